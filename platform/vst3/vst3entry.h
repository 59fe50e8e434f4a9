#pragma once
// The exports a VST 3 host looks for in the module: the factory, and the module entry and exit
// that Linux hosts call right after loading and right before unloading it. A host may call the
// entry more than once; each call is matched by one exit, and only the first entry and the last
// exit do work.
#include "platform/vst3/ipluginbase.h"

extern "C" {
__attribute__((visibility("default"))) Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();
// Called once after the module is loaded, with its handle from dlopen; false makes the host unload.
__attribute__((visibility("default"))) bool ModuleEntry(void* sharedLibraryHandle);
// Called once before the module is unloaded.
__attribute__((visibility("default"))) bool ModuleExit();
}
