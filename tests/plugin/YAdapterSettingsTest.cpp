// The adapter's settings keys: what a default instance writes, the defaults of missing keys,
// the controller elements and their older forms, surround at two channels per group, and
// loaded numbers kept as they were stored.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "support/YAllocationCounter.h"
#include "plugin/YEffectAdapterTestSupport.h"
#include "system/YByteArray.h"

namespace {

std::unique_ptr<YXmlItem> Save(YAudioPlugin& plugin)
{
    auto item = std::make_unique<YXmlItem>(YString("settings"));
    YStoreContext context(true, item.get());
    plugin.Store(context);
    return item;
}

void Load(YAudioPlugin& plugin, YXmlItem& item)
{
    YStoreContext context(false, &item);
    plugin.Store(context);
}

// A child of the group element with the attributes given as name, value pairs.
void AddElement(YXmlItem& settings, const char* group, const char* name,
                std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    YXmlItem& e = *settings.GetSubItem(YString::CopyFromAnsi(group))->AddSubItem(YString::CopyFromAnsi(name));
    for (const auto& [key, value] : attributes)
        e.SetAttribute(YString::CopyFromAnsi(key), YString::CopyFromAnsi(value));
}

std::string Attribute(const YXmlItem& item, const char* name)
{
    const YString key = YString::CopyFromAnsi(name);
    YXmlItem& self = const_cast<YXmlItem&>(item);
    if (!self.HasAttribute(key))
        return "<none>";
    const YByteArray bytes = self.GetCachedAttribute().ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

TEST(YAdapterSettings, ADefaultInstanceWritesItsKeys)
{
    CountingAdapter adapter;
    Initialize(adapter);
    const auto item = Save(adapter);
    EXPECT_EQ(Attribute(*item, "Version"), "461312");
    EXPECT_EQ(Attribute(*item, "ChannelMode"), "Left + Right");
    EXPECT_EQ(Attribute(*item, "MaxLFOBlockSize"), "32");
    EXPECT_EQ(Attribute(*item, "CurrentPresetIndex"), "0");
    for (const char* absent : {"ControllersEnabled", "NoteControllersEnabled", "Bypass", "SurroundChannelsEnable"})
        EXPECT_EQ(Attribute(*item, absent), "<none>") << absent;
    for (const char* child : {"Controllers", "NoteControllers", "PreviousNextPresetController"}) {
        const YXmlItem* sub = item->FindSubItem(YString::CopyFromAnsi(child));
        ASSERT_NE(sub, nullptr) << child;
        EXPECT_EQ(sub->GetSubItemCount(), 0) << child;
        EXPECT_EQ(sub->GetAttributeCount(), 0) << child;
    }
}

TEST(YAdapterSettings, MissingKeysLoadTheirOwnDefaults)
{
    CountingAdapter adapter;
    Initialize(adapter);
    YXmlItem empty(YString("settings"));
    Load(adapter, empty);
    EXPECT_EQ(adapter.interpolationBlockSize, 256); // not the construction value 32
    EXPECT_EQ(adapter.processState.settingsVersion, 328448);
    YXmlItem given(YString("settings"));
    given.SetAttribute(YString("Version"), YString("461000"));
    given.SetAttribute(YString("MaxLFOBlockSize"), YString("8"));
    given.SetAttribute(YString("CurrentPresetIndex"), YString("5"));
    Load(adapter, given);
    EXPECT_EQ(adapter.processState.settingsVersion, 461000);
    EXPECT_EQ(adapter.interpolationBlockSize, 8);
    EXPECT_EQ(adapter.manager->CurrentPreset, 5);
}

TEST(YAdapterSettings, NumbersBeyondThirtyTwoBitsSaturateRatherThanWrap)
{
    CountingAdapter adapter;
    Initialize(adapter);
    YXmlItem given(YString("settings"));
    // Each would wrap to a small number in range: 8, 5 and 0x070A00.
    given.SetAttribute(YString("MaxLFOBlockSize"), YString("4294967304"));
    given.SetAttribute(YString("CurrentPresetIndex"), YString("4294967301"));
    given.SetAttribute(YString("Version"), YString("-4294505984"));
    Load(adapter, given);
    EXPECT_EQ(adapter.interpolationBlockSize, INT32_MAX);
    EXPECT_EQ(adapter.manager->CurrentPreset, INT32_MAX);
    EXPECT_EQ(adapter.processState.settingsVersion, INT32_MIN);
}

TEST(YAdapterSettings, ControllerElementsAndTheirOlderForms)
{
    CountingAdapter adapter;
    Initialize(adapter);
    YXmlItem item(YString("settings"));
    AddElement(item, "Controllers", "Controller0", {{"Enabled", "1"}, {"ParameterName", "Level"}});
    AddElement(item, "NoteControllers", "NoteController1",
               {{"Enabled", "1"}, {"Mode", "Switch"}, {"Logarithmic", "0"}});
    AddElement(item, "NoteControllers", "NoteController2", {{"Mode", "No such mode"}});
    // A record that the settings do not hold is as a new instance has it, whatever it was.
    YMIDIControllers& m = adapter.midiControllers;
    YStoreRelaxed(m.controllers[5].enabled.switchValue.value, uint8_t{1});
    m.Edit([&] { m.controllers[5].channel = 9; });
    Load(adapter, item);
    EXPECT_EQ(m.controllers[0].rangeMode, YMIDIRangeModes::UpOnly); // not the construction value 4
    EXPECT_DOUBLE_EQ(m.controllers[0].maxValue.floatValue.value, 0.0);
    EXPECT_DOUBLE_EQ(m.controllers[0].range.floatValue.value, 1.0);
    EXPECT_EQ(m.controllers[0].targetIndex, AdapterTestEffect::RecordLevel);
    EXPECT_EQ(m.controllers[0].controller, 1);
    EXPECT_EQ(m.noteControllers[1].mode, YMIDINoteControllerModes::Linear);
    EXPECT_EQ(m.noteControllers[2].mode, YMIDINoteControllerModes::Linear);
    EXPECT_EQ(m.noteControllers[2].enabled.switchValue.value, 0);
    EXPECT_EQ(m.controllers[5].enabled.switchValue.value, 0);
    EXPECT_EQ(m.controllers[5].channel, 0);
    EXPECT_EQ(m.Acquire().controllers[0].rangeMode, YMIDIRangeModes::UpOnly);
}

TEST(YAdapterSettings, OnlyTheEnabledControllerIsWritten)
{
    CountingAdapter adapter;
    Initialize(adapter);
    YMIDIControllers& m = adapter.midiControllers;
    YStoreRelaxed(m.controllers[2].enabled.switchValue.value, uint8_t{1});
    const auto item = Save(adapter);
    const YXmlItem* controllers = item->FindSubItem(YString("Controllers"));
    ASSERT_EQ(controllers->GetSubItemCount(), 1);
    const YXmlItem& e = *controllers->GetSubItemAt(0);
    EXPECT_EQ(e.Name, YString("Controller2"));
    EXPECT_EQ(Attribute(e, "Enabled"), "1");
    EXPECT_EQ(Attribute(e, "ParameterName"), "");
    EXPECT_EQ(Attribute(e, "FullRange"), "4");
    EXPECT_EQ(Attribute(e, "MaxValue"), "1");
    for (const char* absent : {"Value", "Range", "Channel", "Controller", "Invert"})
        EXPECT_EQ(Attribute(e, absent), "<none>") << absent;
    // Saving twice onto one item leaves one element, the newer.
    YStoreRelaxed(m.controllers[2].value.floatValue.value, 0.5);
    YStoreContext again(true, item.get());
    adapter.Store(again);
    ASSERT_EQ(controllers->GetSubItemCount(), 1);
    EXPECT_EQ(Attribute(*controllers->GetSubItemAt(0), "Value"), "0.5");
}

TEST(YAdapterSettings, SurroundNeedsMoreThanTwoChannelsPerGroup)
{
    CountingAdapter adapter;
    Initialize(adapter);
    ASSERT_EQ(adapter.channelsPerGroup, 2);
    YXmlItem item(YString("settings"));
    item.SetAttribute(YString("ChannelMode"), YString("Surround"));
    Load(adapter, item);
    EXPECT_EQ(adapter.channelModeRequested, 0);
    item.SetAttribute(YString("ChannelMode"), YString("Mono"));
    Load(adapter, item);
    EXPECT_EQ(adapter.channelModeRequested, 3);
    item.SetAttribute(YString("ChannelMode"), YString("no such mode"));
    Load(adapter, item);
    EXPECT_EQ(adapter.channelModeRequested, 0);
    // The older switch overrides the name: on means surround (dropped here), off the first mode.
    item.SetAttribute(YString("ChannelMode"), YString("Mono"));
    item.SetAttribute(YString("EnableSurroundProcessing"), YString("0"));
    Load(adapter, item);
    EXPECT_EQ(adapter.channelModeRequested, 0);
    item.SetAttribute(YString("EnableSurroundProcessing"), YString("1"));
    Load(adapter, item);
    EXPECT_EQ(adapter.channelModeRequested, 0);
    EXPECT_EQ(Attribute(*Save(adapter), "EnableSurroundProcessing"), "<none>");

    adapter.channelModeRequested = 7;
    adapter.surroundEnablesRequested[1] = 0;
    const auto saved = Save(adapter);
    EXPECT_EQ(Attribute(*saved, "ChannelMode"), "Surround");
    EXPECT_EQ(Attribute(*saved, "SurroundChannelsEnable"), "10111111");
    EXPECT_EQ(adapter.channelModeRequested, 0);
}

TEST(YAdapterSettings, LoadedNumbersAreKeptAsStored)
{
    CountingAdapter adapter;
    Initialize(adapter);
    YXmlItem item(YString("settings"));
    AddElement(item, "Controllers", "Controller0",
               {{"Enabled", "1"},
                {"ParameterName", "Level"},
                {"FullRange", "9"},
                {"Channel", "40"},
                {"Controller", "-3"},
                {"Value", "1.5"}});
    AddElement(item, "NoteControllers", "NoteController0",
               {{"Enabled", "1"}, {"ParameterName", "Level"}, {"Mode", "On/Off (all octaves)"}, {"Note", "-7"}});
    item.GetSubItem(YString("PreviousNextPresetController"))->SetAttribute(YString("Controller"), YString("500"));
    item.SetAttribute(YString("MaxLFOBlockSize"), YString("0"));
    Load(adapter, item);
    YMIDIControllers& m = adapter.midiControllers;
    EXPECT_EQ(m.controllers[0].rangeMode, 9);
    EXPECT_EQ(m.controllers[0].channel, 40);
    EXPECT_DOUBLE_EQ(m.controllers[0].value.floatValue.value, 1.5);
    EXPECT_EQ(m.triggerController, 500);
    // Used as a table index, the mode is checked first: no name rather than another's.
    EXPECT_EQ(GetRangeModeName(m.controllers[0].rangeMode), YString());

    // The MIDI path copes: an unknown mode holds the target at Value (clipped by the target),
    // a negative note still finds its pitch class, and a block size of 0 still processes.
    YStoreRelaxed(m.controllers[0].enabled.switchValue.value, uint8_t{1});
    m.Edit([&] {
        m.controllersEnabled = 1;
        m.noteControllersEnabled = 1;
        m.controllers[0].channel = 0;
        m.controllers[0].controller = 3;
    });
    const uint8_t cc[4] = {0xB0, 3, 10, 0};
    adapter.ProcessMIDIEvent(0, cc);
    EXPECT_DOUBLE_EQ(adapter.GetParameter(AdapterTestEffect::RecordLevel), 1.0);
    const uint8_t on[4] = {0x90, 5, 100, 0}; // 5 = -7 mod 12
    adapter.SetParameter(AdapterTestEffect::RecordLevel, 0.5, false);
    adapter.ProcessMIDIEvent(0, on);
    EXPECT_DOUBLE_EQ(adapter.GetParameter(AdapterTestEffect::RecordLevel), 1.0);

    m.Edit([&] {
        m.controllers[0].channel = 40;
        m.controllers[0].controller = -3;
    });
    const auto saved = Save(adapter);
    const YXmlItem& e = *saved->FindSubItem(YString("Controllers"))->GetSubItemAt(0);
    EXPECT_EQ(Attribute(e, "FullRange"), "9");
    EXPECT_EQ(Attribute(e, "Channel"), "40");
    EXPECT_EQ(Attribute(e, "Controller"), "-3");
    EXPECT_EQ(Attribute(e, "Value"), "1.5");
    EXPECT_EQ(Attribute(*saved->FindSubItem(YString("NoteControllers"))->GetSubItemAt(0), "Note"), "-7");
    EXPECT_EQ(Attribute(*saved, "MaxLFOBlockSize"), "0");
}

// A load reads everything first and holds the three locks only while it stores the values;
// a new set-up runs only when the loaded settings change what it arranges (here the channel
// mode), and then under the same locks.
TEST(YAdapterSettings, LoadingHoldsTheThreeLocksOnlyWhileItStores)
{
    struct Row
    {
        const char* channelMode;
        int setUps;
    };
    for (const Row& row : {Row{"Left + Right", 0}, Row{"Mono", 1}}) {
        CountingAdapter adapter;
        Initialize(adapter);
        ScopedAdapterHooks scoped;
        auto allHeld = [&] {
            return HeldElsewhere(adapter.GetProcessingLock()) && HeldElsewhere(adapter.GetEditorLock()) &&
                   HeldElsewhere(adapter.GetProcessingDataLock());
        };
        bool heldWhileStoring = false;
        bool heldWhileSettingUp = true;
        scoped.hooks.onSettingsLoaded = [&] { heldWhileStoring = allHeld(); };
        scoped.hooks.onInitProcessing = [&] { heldWhileSettingUp = heldWhileSettingUp && allHeld(); };
        YXmlItem item(YString("settings"));
        item.SetAttribute(YString("ChannelMode"), YString::CopyFromAnsi(row.channelMode));
        item.SetAttribute(YString("parametergain"), YString("6"));
        Load(adapter, item);
        EXPECT_TRUE(heldWhileStoring) << row.channelMode;
        EXPECT_TRUE(heldWhileSettingUp) << row.channelMode;
        EXPECT_EQ(scoped.hooks.initCount, row.setUps) << row.channelMode;
        EXPECT_EQ(adapter.interpolationRestart, 1);
        EXPECT_DOUBLE_EQ(adapter.Effect().GetRecord(AdapterTestEffect::RecordGain).floatValue.value, 6.0)
            << row.channelMode;
    }
}

// While blocks come, a load that keeps the arrangement hands its values to the audio thread,
// which stores them at the start of a block without allocating; the load returns once they
// are in place.
TEST(YAdapterSettings, WhileBlocksComeTheAudioThreadStoresTheLoadedValues)
{
    CountingAdapter adapter;
    Initialize(adapter);
    adapter.SetSampleRate(44100.0);
    adapter.SetChannelCounts(2, 2);
    adapter.InitProcessing();
    ScopedAdapterHooks scoped;
    std::atomic<std::thread::id> storedOn{};
    scoped.hooks.onSettingsLoaded = [&] { storedOn.store(std::this_thread::get_id()); };
    std::atomic<bool> stop{false};
    std::atomic<std::thread::id> audioId{};
    std::atomic<int64_t> allocations{0};
    std::atomic<bool> running{false};
    std::thread audio([&] {
        audioId.store(std::this_thread::get_id());
        constexpr int32_t N = 32;
        std::vector<float> in[2] = {std::vector<float>(N, 0.1f), std::vector<float>(N, 0.1f)};
        std::vector<float> out[2] = {std::vector<float>(N), std::vector<float>(N)};
        float* inputs[YAudioPlugin::SlotCount] = {in[0].data(), in[1].data()};
        float* outputs[YAudioPlugin::SlotCount] = {out[0].data(), out[1].data()};
        for (int i = 0; i < 8; ++i)
            adapter.ProcessBlock(inputs, outputs, N, true);
        YAllocationCounter::ThreadScope scope;
        running = true;
        while (!stop.load())
            adapter.ProcessBlock(inputs, outputs, N, true);
        allocations = scope.Count();
    });
    while (!running.load())
        std::this_thread::yield();
    // A load falls back to storing the values itself when no block begins for a while, which
    // a thread descheduled on a busy machine can cause now and then.
    int onAudioThread = 0;
    for (int i = 0; i < 20; ++i) {
        const int gain = i % 2 == 0 ? 6 : -3;
        YXmlItem item(YString("settings"));
        item.SetAttribute(YString("parametergain"), YString::FromInt(gain));
        Load(adapter, item);
        EXPECT_DOUBLE_EQ(adapter.Effect().GetRecord(AdapterTestEffect::RecordGain).floatValue.value, gain);
        onAudioThread += storedOn.load() == audioId.load() ? 1 : 0;
    }
    EXPECT_GT(onAudioThread, 10);
    stop = true;
    audio.join();
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(scoped.hooks.initCount, 0); // no new set-up
}

} // namespace
