#include "system/YLibrary.h"
#include "core/YBoundary.h"
#include "core/YMemoryServices.h"

#include "platform/win32/module.h"
#include "platform/win32/msgbox.h"
#include "system/YModule.h"
#include "system/YSync.h"

HINSTANCE YLibraryInstanceHandle = nullptr;
std::atomic<bool> YLibraryAttachFailed{false};
std::atomic<bool> YLibraryUnloading{false};

namespace {

int32_t instanceCount = 0; // guarded by the module-creation lock
void (*attachHook)() = nullptr;

void CreateAndInitializeModule()
{
    YCreateModuleInstance();
    YLoadGlobalResources();
    if (YTheModule != nullptr)
        YTheModule.load()->Initialize();
}

} // namespace

namespace YTesting {
void SetAttachHook(void (*hook)())
{
    attachHook = hook;
}
} // namespace YTesting

YLock& YGetModuleCreationLock()
{
    // Never destroyed: a library that is still loaded at exit runs its detach step, which
    // destroys the module under this lock, after the static objects are gone.
    static constinit YPermanentLock lock;
    return lock.lock;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    try {
        if (reason == DLL_PROCESS_ATTACH) {
            if (YSystemServices* services = YSystemServices::Get())
                services->AttachStep();
            if (attachHook != nullptr)
                attachHook();
            YLibraryInstanceHandle = instance;
            YLibraryAttachFailed.store(false);
        } else if (reason == DLL_PROCESS_DETACH) {
            YLibraryUnloading.store(true);
            YDestroyModuleInstance();
        }
        return TRUE;
    } catch (...) {
    }
    MessageBoxW(nullptr, u"Fatal exception occured. Please contact the developer.", nullptr, MB_ICONWARNING);
    // The loader cannot be told to refuse us: stay loaded, but answer every entry neutrally.
    if (reason == DLL_PROCESS_ATTACH)
        YLibraryAttachFailed.store(true);
    return FALSE;
}

void YCreateModuleInstance()
{
    YBoundary("YCreateModuleInstance", [] {
        YLockGuard guard(YGetModuleCreationLock(), -1);
        YModule* module = YCreateModule();
        YTheModule = module;
        module->InstanceHandle = YLibraryInstanceHandle != nullptr ? YLibraryInstanceHandle : GetModuleHandleW(nullptr);
    });
}

void YDestroyModuleInstance()
{
    YBoundary("YCreateModuleInstance", [] {
        YLockGuard guard(YGetModuleCreationLock(), -1);
        if (YTheModule == nullptr)
            return;
        YModule* module = YTheModule;
        YTheModule = nullptr;
        delete module;
    });
}

void YEnsureModule()
{
    if (YLibraryAttachFailed.load())
        return;
    YBoundary("YEnsureModule", [] {
        YLockGuard guard(YGetModuleCreationLock(), -1);
        if (YTheModule == nullptr)
            CreateAndInitializeModule();
    });
}

void YRegisterPluginInstance()
{
    YBoundary("YRegisterPluginInstance", [] {
        YLockGuard guard(YGetModuleCreationLock(), -1);
        ++instanceCount;
        if (YTheModule == nullptr && !YLibraryAttachFailed.load())
            CreateAndInitializeModule();
    });
}

void YUnregisterPluginInstance()
{
    YBoundary("YUnregisterPluginInstance", [] {
        YLockGuard guard(YGetModuleCreationLock(), -1);
        // Only a counted instance is subtracted; the one that brings the count to zero
        // takes the module with it.
        if (instanceCount > 0 && --instanceCount == 0)
            YDestroyModuleInstance();
    });
}

int32_t YGetPluginInstanceCount()
{
    YLockGuard guard(YGetModuleCreationLock(), -1);
    return instanceCount;
}

extern "C" YModule* YLibraryDLLInitialize(YLibraryServices* services)
{
    if (services == nullptr || YLibraryAttachFailed.load())
        return nullptr;
    if (services->MemoryServices != nullptr)
        YSetMemoryServices(*services->MemoryServices);
    if (services->GlobalLock != nullptr)
        YGlobalLock.store(services->GlobalLock, std::memory_order_release);
    return YBoundary<YModule*>("YLibraryDLLInitialize", nullptr, [services] {
        YLockGuard guard(YGetModuleCreationLock(), -1);
        if (YTheModule == nullptr) {
            YCreateModuleInstance();
            if (YTheModule != nullptr) {
                YTheModule.load()->FilePath = services->Name;
                YTheModule.load()->Initialize();
            }
        }
        return YTheModule.load();
    });
}
