// The shared object's constructor and destructor run the DLL's process-attach and
// process-detach steps, as the Windows loader calls DllMain. Linked only into the plug-in.
#include "platform/win32/module.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

HINSTANCE OwnInstance()
{
    return reinterpret_cast<HINSTANCE>(Win32Module::FromAddress(reinterpret_cast<const void*>(&OwnInstance)));
}

// A constructor cannot refuse the load: DllMain's own failure handling leaves the library
// loaded but unusable, and the detach step still runs at unload, as after a refused attach.
__attribute__((constructor)) void ProcessAttach()
{
    DllMain(OwnInstance(), DLL_PROCESS_ATTACH, nullptr);
}

__attribute__((destructor)) void ProcessDetach()
{
    DllMain(OwnInstance(), DLL_PROCESS_DETACH, nullptr);
}

} // namespace
