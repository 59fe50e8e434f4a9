// The shared object's constructor and destructor run the DLL's process-attach and
// process-detach steps, as the Windows loader calls DllMain. Linked into the plug-in and into
// the test fixtures that watch a real load.
#include "platform/win32/module.h"
#include "platform/win32/testing.h"

#include <dlfcn.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

HINSTANCE OwnInstance()
{
    return reinterpret_cast<HINSTANCE>(Win32Module::FromAddress(reinterpret_cast<const void*>(&OwnInstance)));
}

void Run(DWORD reason)
{
    const HINSTANCE instance = OwnInstance();
    DllMain(instance, reason, nullptr);
    auto observer =
        reinterpret_cast<Win32Testing::ModuleLifeObserver>(::dlsym(RTLD_DEFAULT, Win32Testing::ModuleLifeObserverName));
    if (observer != nullptr)
        observer(instance, reason);
}

// A constructor cannot refuse the load: DllMain's own failure handling leaves the library
// loaded but unusable, and the detach step still runs at unload, as after a refused attach.
__attribute__((constructor)) void ProcessAttach()
{
    Run(DLL_PROCESS_ATTACH);
}

__attribute__((destructor)) void ProcessDetach()
{
    Run(DLL_PROCESS_DETACH);
}

} // namespace
