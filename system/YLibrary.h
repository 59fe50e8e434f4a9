#pragma once
// Bringing the library up and down: the DLL's attach and detach steps, the one module's
// creation and destruction, instance counting, and sharing memory functions and the
// library-wide lock with a sibling library through YLibraryDLLInitialize.
#include <atomic>
#include <cstdint>

#include "core/YMemoryServices.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "platform/win32/wintypes.h"

class YModule;
class YLock;
class YSynchronizer;

// The record a loading library passes to YLibraryDLLInitialize.
struct YLibraryServices
{
    YMemoryServiceTable* MemoryServices;
    YSynchronizer* GlobalLock;
    YString Name;
};

// The DLL's instance handle, recorded at process attach.
extern HINSTANCE YLibraryInstanceHandle;
// Set when the attach step failed: every entry point then answers its neutral result.
extern std::atomic<bool> YLibraryAttachFailed;
// Set by the detach step: from then on stopping a thread never waits without bound.
extern std::atomic<bool> YLibraryUnloading;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

void YCreateModuleInstance();
void YDestroyModuleInstance();
// Creates and initialises the module under the module-creation lock when there is none.
void YEnsureModule();

// The module-creation lock: creating, counting and destroying the module all run under it,
// so an adapter that holds it from YEnsureModule until it registered its instance never
// sees the module deleted in between.
YLock& YGetModuleCreationLock();

// Live plug-in instances of both adapters; the module is destroyed when the last one goes.
// Registering makes sure the module exists, so a counted instance always has one.
void YRegisterPluginInstance();
void YUnregisterPluginInstance();
int32_t YGetPluginInstanceCount();

extern "C" Y_DLL_EXPORT YModule* YLibraryDLLInitialize(YLibraryServices* services);

namespace YTesting {
// Called inside the attach step; a hook that throws makes the attach fail. Null removes it.
void SetAttachHook(void (*hook)());
} // namespace YTesting
