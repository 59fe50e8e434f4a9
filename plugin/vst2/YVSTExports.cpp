// The plug-in library's VST 2 entry points. Linked into the plug-in only: a program cannot
// hold a function named "main" that is not its own.
#include "plugin/vst2/YAudioPluginVSTAdapter.h"
#include "system/YLibrary.h"

extern "C" {

Y_DLL_EXPORT AEffect* VSTPluginMain(audioMasterCallback host)
{
    if (YLibraryAttachFailed.load())
        return nullptr;
    return YVSTPluginMain(host);
}

// Older hosts look for "main": the same function under that name.
Y_DLL_EXPORT AEffect* YVSTPluginMainAsMain(audioMasterCallback host) __asm__("main")
    __attribute__((alias("VSTPluginMain")));

// Some hosts call these around loading and unloading; the library needs neither.
Y_DLL_EXPORT bool InitDll()
{
    return true;
}
Y_DLL_EXPORT bool YExitDll() __asm__("ExitDll") __attribute__((alias("InitDll")));
}
