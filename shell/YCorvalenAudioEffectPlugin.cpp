#include "shell/YCorvalenAudioEffectPlugin.h"

#include "core/YBoundary.h"
#include "core/YStoreContext.h"
#include "gui/lists/YMenu.h"
#include "presets/YPresetManagerT.h"
#include "shell/YCustomEditor.h"
#include "shell/YSettingsWindow.h"
#include "shell/YSpecialEventTarget.h"

#include <algorithm>
#include <cstdint>

namespace {

// The attribute as an integer, when the item has it; a reading beyond 32 bits saturates
// rather than wrapping into the range.
bool ReadInteger(YXmlItem& item, const YString& name, int32_t& value)
{
    if (!item.HasAttribute(name))
        return false;
    value = static_cast<int32_t>(std::clamp<int64_t>(item.GetAttribute(name).ToInt64(), INT32_MIN, INT32_MAX));
    return true;
}

} // namespace

YCorvalenAudioEffectPlugin::YCorvalenAudioEffectPlugin() = default;

YCorvalenAudioEffectPlugin::~YCorvalenAudioEffectPlugin()
{
    // While the shell's contents can still be taken down, and with no pass of the
    // automation-update thread running into them.
    StopAutomationUpdateThread();
    // The shell's own windows before the editor that owns them.
    delete settingsWindow;
    delete mainMenu;
    if (ownsControllerEditorWindow != 0)
        delete controllerEditorWindow;
    controllerEditorWindow = nullptr;
    DestroyEditor();
    // Nothing of the shell may run on the automation-update thread once its part is gone.
    ClearAutomationAdapters();
}

void YCorvalenAudioEffectPlugin::Initialize(const YString& productName, const YString& maker,
                                            YPluginInterfaceFunction function, YEditorSize minimalEditorSizeGiven)
{
    YBoundary("YCorvalenAudioEffectPlugin::Initialize", [&] {
        YAudioEffectPluginToAudioPluginAdapter::Initialize(productName, maker, function, minimalEditorSizeGiven);
        if (!HasEffect())
            return;
        editorMode = GetEditorMode();
        YXmlItem& first = snapshots_[0];
        first.Name = YString("Settings");
        YStoreContext context(true, &first);
        Store(context);
        for (int32_t i = 1; i < SnapshotCount; ++i)
            snapshots_[i].Assign(first);
    });
}

// Throws on, as the adapter's Store does: the caller of a failed load puts the earlier
// settings back.
void YCorvalenAudioEffectPlugin::Store(YStoreContext& context)
{
    YLockGuard settingsGuard(GetSettingsLock(), -1);
    YXmlItem& item = *context.GetItem();
    if (context.IsStoring()) {
        item.SetAttribute(YString("upsampling"), upsamplingFactor);
        item.SetAttribute(YString("hqupsampling"), static_cast<int32_t>(highQualityOversampling));
        item.SetAttribute(YString("AuditionDifference"), static_cast<int32_t>(YLoadRelaxed(auditionDifference)));
        item.SetAttribute(YString("PresetIndex"), currentSnapshot_);
        for (int32_t i = 0; i < SnapshotCount; ++i) {
            if (i == currentSnapshot_)
                continue;
            const YString name = YString("Preset") + YString::FromInt(i);
            YXmlItem* sub = item.GetSubItem(name);
            sub->Assign(snapshots_[i]);
            sub->Name = name;
        }
    } else {
        int32_t value = 0;
        // A factor below 1 would divide by nothing: such a text keeps the current one. A
        // larger one than the editor offers is held to the largest.
        if (ReadInteger(item, YString("upsampling"), value) && value >= 1)
            SetUpsamplingFactor(value);
        highQualityOversampling = 1;
        if (ReadInteger(item, YString("hqupsampling"), value))
            highQualityOversampling = value != 0 ? 1 : 0;
        if (ReadInteger(item, YString("AuditionDifference"), value))
            YStoreRelaxed(auditionDifference, static_cast<uint8_t>(value != 0 ? 1 : 0));
        if (ReadInteger(item, YString("PresetIndex"), value) && value >= 0 && value < SnapshotCount)
            currentSnapshot_ = value;
        for (int32_t i = 0; i < SnapshotCount; ++i) {
            if (i == currentSnapshot_)
                continue;
            const YString name = YString("Preset") + YString::FromInt(i);
            if (const YXmlItem* sub = item.FindSubItem(name))
                snapshots_[i].Assign(*sub);
        }
    }
    YAudioEffectPluginToAudioPluginAdapter::Store(context);
}

YPluginPresetManager* YCorvalenAudioEffectPlugin::CreatePresetManager()
{
    return new YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter>(this);
}

YAudioPlugin::YEditor* YCorvalenAudioEffectPlugin::CreateEditorControl(YControl* parent, const YString& name)
{
    return new YCustomEditor(parent, name, this);
}
