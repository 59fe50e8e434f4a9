// The module's VST 3 exports. Linked into the plug-in itself (not into the library the tests
// use), as it calls the product's instance factory.
#include "platform/vst3/vst3entry.h"
#include "plugin/YPluginInstances.h"
#include "plugin/vst3/YAudioPluginVST3Factory.h"

#include <atomic>

namespace {

Steinberg::FUnknown* YCreateVST3Instance(void* /*context*/)
{
    return YCreateVST3InstanceWith(YCreatePluginInstance);
}

// Entries not yet matched by an exit.
std::atomic<int> moduleEntries{0};

} // namespace

extern "C" {

Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    return YGetVST3PluginFactory(YCreateVST3Instance);
}

// The library's own load step has already run when a host calls these: they only keep count.
bool ModuleEntry(void* /*sharedLibraryHandle*/)
{
    moduleEntries.fetch_add(1);
    return true;
}

bool ModuleExit()
{
    int entries = moduleEntries.load();
    while (entries > 0)
        if (moduleEntries.compare_exchange_weak(entries, entries - 1))
            return true;
    return false;
}
}
