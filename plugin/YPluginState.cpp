#include "plugin/YPluginState.h"

#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "plugin/YAudioPlugin.h"

namespace {

void StoreSettings(YAudioPlugin& plugin, YXmlItem& item, bool saving)
{
    YStoreContext context(saving, &item);
    plugin.Store(context);
}

} // namespace

// The settings lock keeps other saves, loads and presets out while the settings are read or
// written; the audio thread goes on until a load applies what it read.
void YSavePluginState(YAudioPlugin& plugin, YStream& stream)
{
    YXmlItem item(YString("settings"));
    {
        YLockGuard settingsGuard(plugin.GetSettingsLock(), -1);
        StoreSettings(plugin, item, true);
    }
    item.SavePacked(stream, YString("utf-8"));
}

bool YLoadPluginState(YAudioPlugin& plugin, YStream& stream)
{
    // Unpacked and parsed whole before anything changes.
    struct Loading
    {
        YAudioPlugin& plugin;
        explicit Loading(YAudioPlugin& p) : plugin(p) { plugin.BeginSettingsLoad(); }
        ~Loading() { plugin.EndSettingsLoad(); }
    } loading(plugin);
    YXmlItem item;
    if (!item.LoadPacked(stream))
        return false;
    YLockGuard settingsGuard(plugin.GetSettingsLock(), -1);
    YXmlItem previous(YString("settings"));
    StoreSettings(plugin, previous, true);
    try {
        StoreSettings(plugin, item, false);
    } catch (...) {
        StoreSettings(plugin, previous, false);
        return false;
    }
    return true;
}
