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

void YSavePluginState(YAudioPlugin& plugin, YStream& stream)
{
    YXmlItem item(YString("settings"));
    StoreSettings(plugin, item, true);
    item.SavePacked(stream, YString("utf-8"));
}

bool YLoadPluginState(YAudioPlugin& plugin, YStream& stream)
{
    YXmlItem item;
    if (!item.LoadPacked(stream))
        return false;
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
