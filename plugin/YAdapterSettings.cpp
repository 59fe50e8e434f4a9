// The adapter's settings: its own keys, the effect's, the controllers and the current preset.
// Loaded numbers are kept as they were stored; where one is used as an index, the use checks
// its range.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginKeywordTables.h"
#include "plugin/YPluginPresetManager.h"
#include "plugin/YPluginWindowServices.h"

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
        // The editor's thread reads the mode while a load writes it.
        int32_t mode = channelModeRequested;
        if (item.HasAttribute(YString("ChannelMode")))
            mode = YChannelModeKeywords.Find(item.GetCachedAttribute());
        if (item.HasAttribute(YString("EnableSurroundProcessing")))
            mode = item.GetCachedAttribute().ToInt64() != 0 ? SurroundMode : 0;
        YStoreRelaxed(channelModeRequested, mode);
        if (mode == SurroundMode && item.HasAttribute(YString("SurroundChannelsEnable"))) {
            const YString enables = item.GetCachedAttribute();
            const int32_t n = std::min(enables.GetLength(), static_cast<int32_t>(SurroundChannels));
            for (int32_t i = 0; i < n; ++i)
                surroundEnablesRequested[i] = enables[i] != u'0' ? 1 : 0;
        }
    }
    // Surround needs more than two channels per group.
    if (channelModeRequested == SurroundMode && channelsPerGroup <= 2)
        YStoreRelaxed(channelModeRequested, int32_t{0});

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
    // Whatever changes the settings as a whole holds the settings lock, so saving reads
    // them without the processing lock: the audio thread goes on meanwhile.
    YLockGuard settingsGuard(settingsLock, -1);
    if (context.IsLoading()) {
        LoadSettingsInTwoSteps(*context.GetItem());
    } else {
        if (effect != nullptr)
            effect->SaveSettings(*context.GetItem());
        StoreStandardSettings(context);
    }
    YAudioPlugin::Store(context);
    if (context.IsLoading())
        ActualiseAfterLoading();
}

// Everything is read first, beside the audio thread. When the loaded settings keep what
// InitProcessing arranges, the values are handed to the audio thread, which stores them at
// the start of its next block, so that no block meets a lock the load holds; when blocks
// do not come soon, the load stores them itself under the locks. Otherwise the load stores
// them under the locks and sets processing up again, which clears the effect's state.
void YAudioEffectPluginToAudioPluginAdapter::LoadSettingsInTwoSteps(YXmlItem& item)
{
    if (effect != nullptr)
        effect->PrepareSettings(item);
    PrepareControllers(item);
    const YString presetKey("CurrentPresetIndex");
    if (presetManager != nullptr && item.HasAttribute(presetKey))
        presetManager->CurrentPreset = ReadInt(item, "CurrentPresetIndex", 0);
    if (effect != nullptr)
        effect->StorePreparedOwnSettings(item);
    ApplyPreparedControllers();

    bool arranged = false;
    {
        // What InitProcessing arranges changes under this lock too; the audio thread waits
        // for it rather than meeting a busy lock.
        YLockGuard dataGuard(processingDataLock, -1);
        arranged = IsProcessingArrangedForSettings();
    }
    if (!arranged) {
        YLockGuard processingGuard(processingLock, -1);
        YLockGuard editorGuard(editorLock, -1);
        YLockGuard dataGuard(processingDataLock, -1);
        ApplyStagedValues();
        InitProcessing();
        return;
    }
    if (!HandStagedValuesToAudioThread()) {
        YLockGuard processingGuard(processingLock, -1);
        YLockGuard editorGuard(editorLock, -1);
        YLockGuard dataGuard(processingDataLock, -1);
        ApplyStagedValues();
    }
    UpdateLatency();
    if (editorCreated != 0 && YThePluginWindowServices != nullptr)
        YThePluginWindowServices->PostCall(GetInitProcessingGUICall());
}

void YAudioEffectPluginToAudioPluginAdapter::ApplyStagedValues()
{
    if (effect != nullptr)
        effect->ApplyPreparedValues();
    interpolationRestart = 1;
}

// Answers whether the audio thread stored the values; false leaves them to the caller.
bool YAudioEffectPluginToAudioPluginAdapter::HandStagedValuesToAudioThread()
{
    using Clock = std::chrono::steady_clock;
    // Blocks a few milliseconds apart or closer take the values at once; a host with longer
    // blocks, or none, leaves them to the load, which then rarely meets one.
    constexpr auto Patience = std::chrono::milliseconds(2);
    constexpr auto Longest = std::chrono::milliseconds(20);
    constexpr auto PollInterval = std::chrono::microseconds(200);
    const uint64_t blocks = blocksBegun.load(std::memory_order_relaxed);
    stagedLoad.store(StagedReady, std::memory_order_release);
    const Clock::time_point start = Clock::now();
    for (;;) {
        const int32_t state = stagedLoad.load(std::memory_order_acquire);
        if (state == StagedDone)
            break;
        const Clock::duration waited = Clock::now() - start;
        const bool idle = waited >= Patience && blocksBegun.load(std::memory_order_relaxed) == blocks;
        if (state == StagedReady && (idle || waited >= Longest)) {
            int32_t expected = StagedReady;
            if (stagedLoad.compare_exchange_strong(expected, StagedNone, std::memory_order_acq_rel))
                return false;
            continue; // the audio thread took them just now
        }
        // Sleeping, not yielding: the wait lasts up to a block, and a yielding loop would keep
        // a processor busy for all of it, beside the host's GUI thread.
        std::this_thread::sleep_for(PollInterval);
    }
    stagedLoad.store(StagedNone, std::memory_order_relaxed);
    return true;
}

void YAudioEffectPluginToAudioPluginAdapter::ApplyStagedSettings()
{
    int32_t expected = StagedReady;
    if (stagedLoad.load(std::memory_order_relaxed) != StagedReady ||
        !stagedLoad.compare_exchange_strong(expected, StagedTaken, std::memory_order_acquire))
        return;
    ApplyStagedValues();
    stagedLoad.store(StagedDone, std::memory_order_release);
}

void YAudioEffectPluginToAudioPluginAdapter::StoreStandardSettings(YStoreContext& context)
{
    StoreControllers(context);
    YXmlItem& item = *context.GetItem();
    const YString key("CurrentPresetIndex");
    if (context.IsStoring())
        item.SetAttribute(key, presetManager != nullptr ? presetManager->CurrentPreset : 0);
    else if (presetManager != nullptr && item.HasAttribute(key))
        presetManager->CurrentPreset = ReadInt(item, "CurrentPresetIndex", 0);
}

void YAudioEffectPluginToAudioPluginAdapter::StoreControllers(YStoreContext& context)
{
    if (context.IsLoading()) {
        PrepareControllers(*context.GetItem());
        ApplyPreparedControllers();
        return;
    }
    YXmlItem& item = *context.GetItem();
    YXmlItem& controllersItem = *item.GetSubItem(YString("Controllers"));
    YXmlItem& notesItem = *item.GetSubItem(YString("NoteControllers"));
    midiControllers.Edit([&] {
        for (int32_t i = 0; i < YMIDIControllers::ControllerCount; ++i) {
            YMIDIControllerRecord& r = midiControllers.controllers[i];
            const YString name = ElementName("Controller", i);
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
        }
        for (int32_t i = 0; i < YMIDIControllers::NoteControllerCount; ++i) {
            YMIDINoteControllerRecord& r = midiControllers.noteControllers[i];
            const YString name = ElementName("NoteController", i);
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
        }
    });
}

// Reads every controller of a loaded state (names looked up and all) and changes nothing;
// a record the state does not hold is staged as a new instance has it, so that a load
// gives one result whatever came before it.
void YAudioEffectPluginToAudioPluginAdapter::PrepareControllers(YXmlItem& item)
{
    YXmlItem& controllersItem = *item.GetSubItem(YString("Controllers"));
    YXmlItem& notesItem = *item.GetSubItem(YString("NoteControllers"));
    for (int32_t i = 0; i < YMIDIControllers::ControllerCount; ++i) {
        const YMIDIControllerRecord& r = midiControllers.controllers[i];
        StagedController& c = stagedControllers[i];
        c = StagedController{};
        c.value = r.value.floatValue.defaultValue;
        c.maxValue = r.maxValue.floatValue.defaultValue;
        c.range = r.range.floatValue.defaultValue;
        c.mode = YMIDIRangeModes::Interval;
        c.controller = 1;
        const YXmlItem* found = controllersItem.FindSubItem(ElementName("Controller", i));
        if (found == nullptr)
            continue;
        const YXmlItem& e = *found;
        c.enabled = ReadSwitch(e, "Enabled");
        c.targetName = e.GetAttribute(YString("ParameterName"));
        c.targetIndex = FindParameterByName(c.targetName, &c.targetName);
        c.value = ReadDouble(e, "Value", 0.0);
        c.maxValue = ReadDouble(e, "MaxValue", 0.0);
        c.range = ReadDouble(e, "Range", 1.0);
        c.channel = ReadInt(e, "Channel", 0);
        c.controller = ReadInt(e, "Controller", 1);
        c.mode = ReadInt(e, "FullRange", YMIDIRangeModes::UpOnly);
        c.invert = ReadSwitch(e, "Invert");
    }
    for (int32_t i = 0; i < YMIDIControllers::NoteControllerCount; ++i) {
        const YMIDINoteControllerRecord& r = midiControllers.noteControllers[i];
        StagedController& c = stagedNoteControllers[i];
        c = StagedController{};
        c.value = r.value.floatValue.defaultValue;
        c.maxValue = r.maxValue.floatValue.defaultValue;
        c.mode = YMIDINoteControllerModes::Logarithmic;
        c.controller = 48;
        const YXmlItem* found = notesItem.FindSubItem(ElementName("NoteController", i));
        if (found == nullptr)
            continue;
        YXmlItem& e = const_cast<YXmlItem&>(*found);
        c.enabled = ReadSwitch(e, "Enabled");
        c.targetName = e.GetAttribute(YString("ParameterName"));
        c.targetIndex = FindParameterByName(c.targetName, &c.targetName);
        c.mode = e.HasAttribute(YString("Mode")) ? YNoteControllerModeKeywords.Find(e.GetCachedAttribute())
                                                 : YMIDINoteControllerModes::Logarithmic;
        if (e.HasAttribute(YString("Logarithmic")))
            c.mode = e.GetCachedAttribute().ToInt64() != 0 ? YMIDINoteControllerModes::Logarithmic
                                                           : YMIDINoteControllerModes::Linear;
        c.channel = ReadInt(e, "Channel", 0);
        c.controller = ReadInt(e, "Note", 48);
        c.value = ReadDouble(e, "Value", 0.0);
        c.maxValue = ReadDouble(e, "MaxValue", 1.0);
    }
    // Loads for autosave and undo mostly bring the controllers back as they are: then the
    // apply has nothing to write, unless an edit comes in between.
    stagedControllersMatch = false;
    stagedEditCount = midiControllers.Inspect([&] {
        bool same = true;
        for (int32_t i = 0; same && i < YMIDIControllers::ControllerCount; ++i) {
            YMIDIControllerRecord& r = midiControllers.controllers[i];
            const StagedController& c = stagedControllers[i];
            same = SwitchOf(r.enabled) == c.enabled && r.targetIndex == c.targetIndex && r.targetName == c.targetName &&
                   UnitOf(r.value) == c.value && UnitOf(r.maxValue) == c.maxValue && UnitOf(r.range) == c.range &&
                   r.rangeMode == c.mode && SwitchOf(r.invert) == c.invert && r.channel == c.channel &&
                   r.controller == c.controller;
        }
        for (int32_t i = 0; same && i < YMIDIControllers::NoteControllerCount; ++i) {
            YMIDINoteControllerRecord& r = midiControllers.noteControllers[i];
            const StagedController& c = stagedNoteControllers[i];
            same = SwitchOf(r.enabled) == c.enabled && UnitOf(r.value) == c.value &&
                   UnitOf(r.maxValue) == c.maxValue && r.targetIndex == c.targetIndex && r.targetName == c.targetName &&
                   r.mode == c.mode && r.channel == c.channel && r.note == c.controller;
        }
        stagedControllersMatch = same;
    });
}

// Runs under the processing locks: a field is written only where it differs, so that the
// usual load (the same controllers again) frees and counts no strings there.
void YAudioEffectPluginToAudioPluginAdapter::ApplyPreparedControllers()
{
    auto setSwitch = [](YPluginParameterRecord& record, uint8_t on) {
        if (SwitchOf(record) != on)
            SetSwitch(record, on);
    };
    auto setUnit = [](YPluginParameterRecord& record, double value) {
        if (UnitOf(record) != value)
            SetUnit(record, value);
    };
    // The staged copy takes the old text, to be freed by the next load outside the locks.
    auto setName = [](YString& field, YString& staged) {
        if (!(field == staged))
            std::swap(field, staged);
    };
    // The preset triggers are not stored: a load leaves them at rest.
    for (YPluginParameterRecord* trigger : {&presetTriggerPrevious, &presetTriggerNext})
        SetUnit(*trigger, trigger->floatValue.defaultValue);
    // A value that automation changed since the look wins, as if it came after the load.
    if (stagedControllersMatch && midiControllers.GetEditCount() == stagedEditCount)
        return;
    midiControllers.Edit([&] {
        for (int32_t i = 0; i < YMIDIControllers::ControllerCount; ++i) {
            YMIDIControllerRecord& r = midiControllers.controllers[i];
            StagedController& c = stagedControllers[i];
            setSwitch(r.enabled, c.enabled);
            r.targetIndex = c.targetIndex;
            setName(r.targetName, c.targetName);
            setUnit(r.value, c.value);
            setUnit(r.maxValue, c.maxValue);
            setUnit(r.range, c.range);
            r.rangeMode = c.mode;
            setSwitch(r.invert, c.invert);
            r.channel = c.channel;
            r.controller = c.controller;
        }
        for (int32_t i = 0; i < YMIDIControllers::NoteControllerCount; ++i) {
            YMIDINoteControllerRecord& r = midiControllers.noteControllers[i];
            StagedController& c = stagedNoteControllers[i];
            setSwitch(r.enabled, c.enabled);
            setUnit(r.value, c.value);
            setUnit(r.maxValue, c.maxValue);
            r.targetIndex = c.targetIndex;
            setName(r.targetName, c.targetName);
            r.mode = c.mode;
            r.channel = c.channel;
            r.note = c.controller;
        }
    });
}

void YAudioEffectPluginToAudioPluginAdapter::ActualiseAfterLoading()
{
    // A load may come on any thread; the editor follows on its own.
    RequestEditorUpdate();
}
