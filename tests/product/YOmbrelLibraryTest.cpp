// The built plug-in library runs the DLL's attach step when it is loaded and the detach step
// when it is unloaded, as a host's dlopen and dlclose see it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <type_traits>
#include <vector>

#include "platform/win32/module.h"
#include "platform/win32/testing.h"

namespace {

struct Step
{
    HINSTANCE instance;
    DWORD reason;
};
std::vector<Step> gSteps;
// A library that another test left loaded detaches at exit, after gSteps is gone.
bool gRecording = false;

} // namespace

extern "C" __attribute__((visibility("default"))) void Win32TestingModuleLife(HINSTANCE instance, DWORD reason)
{
    if (gRecording)
        gSteps.push_back({instance, reason});
}

static_assert(std::is_same_v<decltype(&Win32TestingModuleLife), Win32Testing::ModuleLifeObserver>);

TEST(YOmbrelLibrary, LoadingAndUnloadingRunAttachAndDetach)
{
    struct Recording
    {
        Recording() { gRecording = true; }
        ~Recording() { gRecording = false; }
    } recording;
    for (const char* path : {YOMBREL_PLUGIN_PATH, YOMBREL_VST3_PLUGIN_PATH}) {
        SCOPED_TRACE(path);
        gSteps.clear();
        void* handle = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << ::dlerror();
        ASSERT_EQ(gSteps.size(), 1u);
        EXPECT_EQ(gSteps[0].reason, DLL_PROCESS_ATTACH);
        // The instance is the loaded library itself, not the test program.
        EXPECT_EQ(static_cast<void*>(gSteps[0].instance), static_cast<void*>(handle));
        // The hand-over entry is exported; the library's own classes are not.
        EXPECT_NE(::dlsym(handle, "YLibraryDLLInitialize"), nullptr);
        EXPECT_EQ(::dlsym(handle, "_Z11DllMainP11HINSTANCE__jPv"), nullptr);
        EXPECT_EQ(::dlsym(handle, "_Z13YCreateModulev"), nullptr);
        EXPECT_EQ(::dlclose(handle), 0);
        ASSERT_EQ(gSteps.size(), 2u);
        EXPECT_EQ(gSteps[1].reason, DLL_PROCESS_DETACH);
        EXPECT_EQ(gSteps[1].instance, gSteps[0].instance);
        // Really unloaded: nothing keeps the library in the process.
        EXPECT_EQ(::dlopen(path, RTLD_NOW | RTLD_NOLOAD), nullptr);
    }
}
