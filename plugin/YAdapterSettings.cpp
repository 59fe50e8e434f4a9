// The adapter's settings: its own keys, the effect's, the controllers and the current preset.
// Loaded numbers are kept as they were stored; where one is used as an index, the use checks
// its range.
#include <algorithm>
#include <cmath>

#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginKeywordTables.h"
#include "plugin/YPluginPresetManager.h"

namespace {

constexpr int32_t SurroundMode = 7;
constexpr int32_t DefaultInterpolationBlockSize = 256;

// A reading beyond 32 bits saturates rather than wrapping into the range of the use.
int32_t ReadInt(const YXmlItem& item, const char* name, int32_t missing)
{
    const YString key = YString::BorrowStatic(name);
    YXmlItem& self = const_cast<YXmlItem&>(item);
    if (!self.HasAttribute(key))
        return missing;
    return static_cast<int32_t>(std::clamp<int64_t>(self.GetCachedAttribute().ToInt64(), INT32_MIN, INT32_MAX));
}

double ReadDouble(const YXmlItem& item, const char* name, double missing)
{
    const YString key = YString::BorrowStatic(name);
    YXmlItem& self = const_cast<YXmlItem&>(item);
    return self.HasAttribute(key) ? self.GetCachedAttribute().ToDouble() : missing;
}

// Written unless it equals the value that a missing attribute stands for.
void WriteInt(YXmlItem& item, const char* name, int32_t value, int32_t omitted)
{
    const YString key = YString::BorrowStatic(name);
    if (value == omitted)
        item.RemoveAttribute(key);
    else
        item.SetAttribute(key, value);
}

void WriteDouble(YXmlItem& item, const char* name, double value, double omitted)
{
    const YString key = YString::BorrowStatic(name);
    if (std::fabs(value - omitted) < 1e-50)
        item.RemoveAttribute(key);
    else
        item.SetAttribute(key, value);
}

uint8_t ReadSwitch(const YXmlItem& item, const char* name)
{
    return ReadInt(item, name, 0) != 0 ? 1 : 0;
}

// Switches are read by the audio thread while loading writes them.
void StoreSwitch(YXmlItem& item, bool storing, const char* name, uint8_t& field)
{
    if (storing)
        WriteInt(item, name, YLoadRelaxed(field), 0);
    else
        YStoreRelaxed(field, ReadSwitch(item, name));
}

// Record values are read by the audio thread while loading writes them.
uint8_t SwitchOf(YPluginParameterRecord& record)
{
    return YLoadRelaxed(record.switchValue.value) != 0 ? 1 : 0;
}

void SetSwitch(YPluginParameterRecord& record, uint8_t on)
{
    YStoreRelaxed(record.switchValue.value, on);
}

double UnitOf(YPluginParameterRecord& record)
{
    return YLoadRelaxed(record.floatValue.value);
}

void SetUnit(YPluginParameterRecord& record, double value)
{
    YStoreRelaxed(record.floatValue.value, value);
}

// A record that a loaded state does not hold is as a new instance has it, so that a load
// gives one result whatever came before it.
void ResetRecord(YMIDIControllerRecord& r)
{
    SetSwitch(r.enabled, 0);
    r.targetIndex = 0;
    r.targetName = YString();
    SetUnit(r.value, r.value.floatValue.defaultValue);
    SetUnit(r.maxValue, r.maxValue.floatValue.defaultValue);
    SetUnit(r.range, r.range.floatValue.defaultValue);
    r.rangeMode = YMIDIRangeModes::Interval;
    SetSwitch(r.invert, 0);
    r.channel = 0;
    r.controller = 1;
}

void ResetRecord(YMIDINoteControllerRecord& r)
{
    SetSwitch(r.enabled, 0);
    SetUnit(r.value, r.value.floatValue.defaultValue);
    SetUnit(r.maxValue, r.maxValue.floatValue.defaultValue);
    r.targetIndex = 0;
    r.targetName = YString();
    r.mode = YMIDINoteControllerModes::Logarithmic;
    r.channel = 0;
    r.note = 48;
}

YString ElementName(const char* base, int32_t index)
{
    return YString::BorrowStatic(base) + YString::FromInt(index);
}

} // namespace

// The Store chain throws on: a load that fails part-way reaches the caller, which puts the
// earlier settings back (YLoadPluginState).
void YAudioEffectPluginToAudioPluginAdapter::Store(YStoreContext& context)
{
    YXmlItem& item = *context.GetItem();
    const bool storing = context.IsStoring();
    if (storing) {
        item.SetAttribute(YString("Version"), processState.settingsVersion);
        const int32_t mode = channelModeRequested;
        // A mode outside the table is never made by loading; it is written as the first.
        item.SetAttribute(YString("ChannelMode"),
                          YChannelModeKeywords.NameAt(mode >= 0 && mode < ChannelModeCount ? mode : 0));
        if (mode == SurroundMode) {
            YString enables;
            for (uint8_t on : surroundEnablesRequested)
                enables += YString::FromChar(on != 0 ? u'1' : u'0');
            item.SetAttribute(YString("SurroundChannelsEnable"), enables);
        }
    } else {
        processState.settingsVersion = ReadInt(item, "Version", 0x050300);
        if (item.HasAttribute(YString("ChannelMode")))
            channelModeRequested = YChannelModeKeywords.Find(item.GetCachedAttribute());
        if (item.HasAttribute(YString("EnableSurroundProcessing")))
            channelModeRequested = item.GetCachedAttribute().ToInt64() != 0 ? SurroundMode : 0;
        if (channelModeRequested == SurroundMode && item.HasAttribute(YString("SurroundChannelsEnable"))) {
            const YString enables = item.GetCachedAttribute();
            const int32_t n = std::min(enables.GetLength(), static_cast<int32_t>(SurroundChannels));
            for (int32_t i = 0; i < n; ++i)
                surroundEnablesRequested[i] = enables[i] != u'0' ? 1 : 0;
        }
    }
    // Surround needs more than two channels per group.
    if (channelModeRequested == SurroundMode && channelsPerGroup <= 2)
        channelModeRequested = 0;

    YXmlItem& trigger = *item.GetSubItem(YString("PreviousNextPresetController"));
    midiControllers.Edit([&] {
        StoreSwitch(item, storing, "ControllersEnabled", midiControllers.controllersEnabled);
        StoreSwitch(item, storing, "NoteControllersEnabled", midiControllers.noteControllersEnabled);
        StoreSwitch(trigger, storing, "Enabled", midiControllers.triggerEnabled);
        if (storing) {
            WriteInt(trigger, "Controller", midiControllers.triggerController, 0);
            WriteInt(trigger, "Channel", midiControllers.triggerChannel, 0);
        } else {
            midiControllers.triggerController = ReadInt(trigger, "Controller", 0);
            midiControllers.triggerChannel = ReadInt(trigger, "Channel", 0);
        }
    });
    StoreSwitch(item, storing, "Bypass", bypass);
    if (storing)
        WriteInt(item, "MaxLFOBlockSize", YLoadRelaxed(interpolationBlockSize), DefaultInterpolationBlockSize);
    else
        YStoreRelaxed(interpolationBlockSize, ReadInt(item, "MaxLFOBlockSize", DefaultInterpolationBlockSize));

    StoreSettings(context);
}

void YAudioEffectPluginToAudioPluginAdapter::StoreSettings(YStoreContext& context)
{
    const bool loading = context.IsLoading();
    // Whatever changes the settings as a whole holds the settings lock, so saving reads
    // them without the processing lock: the audio thread goes on meanwhile. Loading
    // holds all the locks, in their order, while values change.
    YLockGuard settingsGuard(settingsLock, -1);
    {
        YLockGuard processingGuard(loading ? &processingLock : nullptr, -1);
        YLockGuard editorGuard(loading ? &editorLock : nullptr, -1);
        YLockGuard dataGuard(loading ? &processingDataLock : nullptr, -1);
        if (effect != nullptr) {
            if (loading)
                effect->LoadSettings(*context.GetItem());
            else
                effect->SaveSettings(*context.GetItem());
        }
        StoreStandardSettings(context);
        if (loading) {
            interpolationRestart = 1;
            InitProcessing();
        }
    }
    YAudioPlugin::Store(context);
    if (loading)
        ActualiseAfterLoading();
}

void YAudioEffectPluginToAudioPluginAdapter::StoreStandardSettings(YStoreContext& context)
{
    StoreControllers(context);
    YXmlItem& item = *context.GetItem();
    const YString key("CurrentPresetIndex");
    if (context.IsStoring())
        item.SetAttribute(key, presetManager != nullptr ? presetManager->currentPresetIndex : 0);
    else if (presetManager != nullptr && item.HasAttribute(key))
        presetManager->currentPresetIndex = ReadInt(item, "CurrentPresetIndex", 0);
}

void YAudioEffectPluginToAudioPluginAdapter::StoreControllers(YStoreContext& context)
{
    YXmlItem& item = *context.GetItem();
    YXmlItem& controllersItem = *item.GetSubItem(YString("Controllers"));
    YXmlItem& notesItem = *item.GetSubItem(YString("NoteControllers"));
    const bool storing = context.IsStoring();
    midiControllers.Edit([&] {
        for (int32_t i = 0; i < YMIDIControllers::ControllerCount; ++i) {
            YMIDIControllerRecord& r = midiControllers.controllers[i];
            const YString name = ElementName("Controller", i);
            if (storing) {
                // A second save onto the same item must not leave the older element first.
                controllersItem.RemoveSubItems(name);
                if (SwitchOf(r.enabled) == 0)
                    continue;
                YXmlItem& e = *controllersItem.AddSubItem(name);
                WriteInt(e, "Enabled", SwitchOf(r.enabled), 0);
                e.SetAttribute(YString("ParameterName"), r.targetName);
                WriteDouble(e, "Value", UnitOf(r.value), 0.0);
                WriteDouble(e, "MaxValue", UnitOf(r.maxValue), 0.0);
                WriteDouble(e, "Range", UnitOf(r.range), 1.0);
                WriteInt(e, "Channel", r.channel, 0);
                WriteInt(e, "Controller", r.controller, 1);
                e.SetAttribute(YString("FullRange"), r.rangeMode);
                WriteInt(e, "Invert", SwitchOf(r.invert), 0);
                continue;
            }
            const YXmlItem* found = controllersItem.FindSubItem(name);
            if (found == nullptr) {
                ResetRecord(r);
                continue;
            }
            const YXmlItem& e = *found;
            SetSwitch(r.enabled, ReadSwitch(e, "Enabled"));
            r.targetName = e.GetAttribute(YString("ParameterName"));
            r.targetIndex = FindParameterByName(r.targetName, &r.targetName);
            SetUnit(r.value, ReadDouble(e, "Value", 0.0));
            SetUnit(r.maxValue, ReadDouble(e, "MaxValue", 0.0));
            SetUnit(r.range, ReadDouble(e, "Range", 1.0));
            r.channel = ReadInt(e, "Channel", 0);
            r.controller = ReadInt(e, "Controller", 1);
            r.rangeMode = ReadInt(e, "FullRange", YMIDIRangeModes::UpOnly);
            SetSwitch(r.invert, ReadSwitch(e, "Invert"));
        }
        for (int32_t i = 0; i < YMIDIControllers::NoteControllerCount; ++i) {
            YMIDINoteControllerRecord& r = midiControllers.noteControllers[i];
            const YString name = ElementName("NoteController", i);
            if (storing) {
                notesItem.RemoveSubItems(name);
                if (SwitchOf(r.enabled) == 0)
                    continue;
                YXmlItem& e = *notesItem.AddSubItem(name);
                WriteInt(e, "Enabled", SwitchOf(r.enabled), 0);
                e.SetAttribute(YString("ParameterName"), r.targetName);
                e.SetAttribute(YString("Mode"), GetNoteControllerModeName(r.mode));
                WriteInt(e, "Channel", r.channel, 0);
                WriteInt(e, "Note", r.note, 48);
                WriteDouble(e, "Value", UnitOf(r.value), 0.0);
                WriteDouble(e, "MaxValue", UnitOf(r.maxValue), 1.0);
                continue;
            }
            const YXmlItem* found = notesItem.FindSubItem(name);
            if (found == nullptr) {
                ResetRecord(r);
                continue;
            }
            YXmlItem& e = const_cast<YXmlItem&>(*found);
            SetSwitch(r.enabled, ReadSwitch(e, "Enabled"));
            r.targetName = e.GetAttribute(YString("ParameterName"));
            r.targetIndex = FindParameterByName(r.targetName, &r.targetName);
            r.mode = e.HasAttribute(YString("Mode")) ? YNoteControllerModeKeywords.Find(e.GetCachedAttribute())
                                                     : YMIDINoteControllerModes::Logarithmic;
            if (e.HasAttribute(YString("Logarithmic")))
                r.mode = e.GetCachedAttribute().ToInt64() != 0 ? YMIDINoteControllerModes::Logarithmic
                                                               : YMIDINoteControllerModes::Linear;
            r.channel = ReadInt(e, "Channel", 0);
            r.note = ReadInt(e, "Note", 48);
            SetUnit(r.value, ReadDouble(e, "Value", 0.0));
            SetUnit(r.maxValue, ReadDouble(e, "MaxValue", 1.0));
        }
        if (!storing)
            // The preset triggers are not stored: a load leaves them at rest.
            for (YPluginParameterRecord* trigger : {&presetTriggerPrevious, &presetTriggerNext})
                SetUnit(*trigger, trigger->floatValue.defaultValue);
    });
}

void YAudioEffectPluginToAudioPluginAdapter::ActualiseAfterLoading()
{
    InvalidateEditor();
}
