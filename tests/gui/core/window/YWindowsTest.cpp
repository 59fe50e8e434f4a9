// The GUI instance's own life: what its destructor releases.
#include "gui/core/window/YWindows.h"

#include "platform/win32/windows.h"
#include "platform/win32/wpath.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

TEST(YWindowsTest, TheDestructorFreesTheLoadedModuleItHolds)
{
    const std::string path = std::string(YOMBREL_FIXTURE_DIR) + "/YGuiLoadedModuleFixture.so";
    {
        YGuiEnvironment gui;
        HMODULE module = LoadLibraryW(Win32Path::FromPosix(path).c_str());
        ASSERT_NE(module, nullptr);
        gui.windows->libraryHandle = module;
    }
    void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr);
    if (still != nullptr) {
        dlclose(still);
        dlclose(still);
    }
}

} // namespace
