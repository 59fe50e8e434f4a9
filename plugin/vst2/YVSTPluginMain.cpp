// Instance creation for VST 2 hosts.
#include "core/YBoundary.h"
#include "plugin/vst2/YAudioPluginVSTAdapter.h"

AudioEffect* YCreateVSTAdapter(audioMasterCallback host)
{
    YPluginInstanceCount count;
    YEnsureModule(count);
    YAudioPlugin* plugin = YCreatePluginInstance();
    if (plugin == nullptr)
        return nullptr; // the count goes with it, and the module with the last one
    // If the adapter's constructor throws, its destructor does not run, so the plug-in is deleted
    // here before the exception goes on to the boundary in YVSTPluginMain.
    try {
        return new YAudioPluginVSTAdapter(host, plugin, std::move(count));
    } catch (...) {
        delete plugin;
        throw;
    }
}

AEffect* YVSTPluginMain(audioMasterCallback host)
{
    // A host that answers 0 to the version query gets no plug-in; the check runs before anything
    // is created.
    if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    return YBoundary<AEffect*>("VST Plugin main", nullptr, [host]() -> AEffect* {
        AudioEffect* adapter = YCreateVSTAdapter(host);
        if (adapter == nullptr) {
            YDebugReport(YString("Error creating Vst plugin object."));
            return nullptr;
        }
        return adapter->getAeffect();
    });
}
