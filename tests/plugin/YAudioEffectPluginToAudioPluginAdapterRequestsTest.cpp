// Requests that change the whole state never run on the audio thread: a preset switch,
// random settings and a settings load wait as one pending request (the last wins) for the
// automation-update thread or a GUI-thread entry. And the effect's own automation writes
// reach the host adapter exactly once, from whatever thread the effect writes them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "core/YContentData.h"
#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "plugin/YAudioPluginTestSupport.h"
#include "plugin/YEffectAdapterTestSupport.h"
#include "support/YAllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stereo buffers and the 128-slot pointer tables of one block.
struct Block
{
    static constexpr int32_t N = 64;
    std::vector<float> in[2], out[2];
    float* inputs[YAudioPlugin::SlotCount] = {};
    float* outputs[YAudioPlugin::SlotCount] = {};

    Block()
    {
        for (int c = 0; c < 2; ++c) {
            in[c].assign(N, 0.1f);
            out[c].assign(N, 0.0f);
        }
    }
    void Run(YAudioPlugin& plugin)
    {
        for (int c = 0; c < 2; ++c) {
            inputs[c] = in[c].data();
            outputs[c] = out[c].data();
        }
        plugin.ProcessBlock(inputs, outputs, N, true);
    }
};

void StartProcessing(YAudioPlugin& plugin)
{
    plugin.SetSampleRate(44100.0);
    plugin.SetChannelCounts(2, 2);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, ALaterRequestReplacesAnEarlierOne)
{
    CountingAdapter adapter;
    Initialize(adapter);
    // Keep the automation-update thread out of the way while the requests pile up.
    adapter.GetAutomationUpdateThread()->RequestStop();
    adapter.GetAutomationUpdateThread()->Wait(-1);
    CountingPresetManager& manager = *adapter.manager;

    adapter.SwitchPreset(+1);
    adapter.SwitchPreset(-1);
    EXPECT_TRUE(adapter.RunPendingRequest());
    EXPECT_EQ(manager.loads.load(), 1);
    EXPECT_EQ(manager.steps.load(), -1000);
    EXPECT_FALSE(adapter.RunPendingRequest());

    // A preset switch, then random settings: only the random settings run.
    adapter.SwitchPreset(+1);
    adapter.RequestRandomSettingsSmart();
    EXPECT_TRUE(adapter.RunPendingRequest());
    EXPECT_EQ(manager.loads.load(), 1);
    EXPECT_EQ(manager.randomizeCount, 1);

    // A settings load replaced by a switch is dropped, the switch runs.
    adapter.RequestSettingsLoad(new YXmlItem());
    adapter.SwitchPreset(+1);
    EXPECT_TRUE(adapter.RunPendingRequest());
    EXPECT_EQ(manager.loads.load(), 2);
    EXPECT_EQ(adapter.GetPendingKind(), YAudioEffectPluginToAudioPluginAdapter::PendingNone);
}

// A preset switch holds the settings lock; the preset's load takes the processing locks only
// to apply what it read, so blocks go on while the switch runs.
TEST(YAudioEffectPluginToAudioPluginAdapter, RequestsRunUnderTheSettingsLockOnTheAutomationThreadWithoutAnyGUI)
{
    CountingAdapter adapter;
    Initialize(adapter);
    std::atomic<bool> locked{false};
    std::atomic<std::thread::id> where{};
    adapter.manager->onLoad = [&](int32_t) {
        where.store(std::this_thread::get_id());
        locked.store(HeldElsewhere(adapter.GetSettingsLock()) && !HeldElsewhere(adapter.GetProcessingLock()));
    };
    ASSERT_TRUE(YThePluginWindowServices == nullptr || !YThePluginWindowServices->HasGUIInstance());
    adapter.SwitchPreset(+1);
    const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
    while (adapter.manager->loads.load(std::memory_order_acquire) == 0 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(adapter.manager->loads.load(), 1);
    EXPECT_NE(where.load(), std::this_thread::get_id());
    EXPECT_TRUE(locked.load());
}

TEST(YAudioEffectPluginToAudioPluginAdapter, AGUIThreadEntryRunsTheRequestToo)
{
    CountingAdapter adapter;
    Initialize(adapter);
    adapter.GetAutomationUpdateThread()->RequestStop();
    adapter.GetAutomationUpdateThread()->Wait(-1);
    adapter.SwitchPreset(-1);
    adapter.ProcessUpdate();
    EXPECT_EQ(adapter.manager->loads.load(), 1);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, TriggerSwitchesWhileBlocksRunAreAppliedOffTheAudioThreadSoon)
{
    CountingAdapter adapter;
    Initialize(adapter);
    StartProcessing(adapter);
    std::mutex mutex;
    std::vector<Clock::time_point> applied;
    std::thread::id audioThread;
    std::atomic<bool> onAudioThread{false};
    std::atomic<bool> unlocked{false};
    adapter.manager->onLoad = [&](int32_t) {
        if (std::this_thread::get_id() == audioThread)
            onAudioThread = true;
        // The audio thread never takes the settings lock: only the runner can hold it.
        if (!HeldElsewhere(adapter.GetSettingsLock()))
            unlocked = true;
        std::lock_guard<std::mutex> guard(mutex);
        applied.push_back(Clock::now());
    };

    constexpr int Switches = 3;
    std::vector<Clock::time_point> requested;
    requested.reserve(Switches);
    int64_t allocations = -1;
    std::thread audio([&] {
        audioThread = std::this_thread::get_id();
        Block block;
        for (int i = 0; i < 8; ++i)
            block.Run(adapter); // the first blocks grow the work buffers
        YAllocationCounter::ThreadScope scope;
        for (int s = 0; s < Switches; ++s) {
            YStoreRelaxed(adapter.presetTriggerNext.floatValue.value, 1.0);
            requested.push_back(Clock::now());
            // Blocks go on as a host's would while the switch waits.
            const Clock::time_point until = Clock::now() + std::chrono::milliseconds(300);
            while (Clock::now() < until) {
                block.Run(adapter);
                YStoreRelaxed(adapter.presetTriggerNext.floatValue.value, 0.0);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        allocations = scope.Count();
    });
    audio.join();

    EXPECT_EQ(allocations, 0);
    EXPECT_FALSE(onAudioThread.load());
    EXPECT_FALSE(unlocked.load());
    std::lock_guard<std::mutex> guard(mutex);
    ASSERT_EQ(applied.size(), static_cast<size_t>(Switches));
    for (int s = 0; s < Switches; ++s) {
        SCOPED_TRACE(s);
        EXPECT_LT(applied[s] - requested[s], std::chrono::milliseconds(200));
    }
    EXPECT_GT(adapter.Effect().processCount.load(), 100);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, TheEffectsAutomationWritesReachTheHostExactlyOnce)
{
    CountingAdapter adapter;
    Initialize(adapter);
    RecordingAdapter host;
    adapter.adapter = &host;
    StartProcessing(adapter);
    int listened = 0;
    adapter.SetParameterChangedListener(
        [](void* context, int32_t record) {
            if (record == AdapterTestEffect::RecordLevel)
                ++*static_cast<int*>(context);
        },
        &listened);
    adapter.Effect().writeAutomation = true;
    ASSERT_EQ(adapter.GetEditor(), nullptr);

    Block block;
    block.Run(adapter);
    block.Run(adapter);
    // The level record is the second parameter: 0.25 of 0..1.
    const std::vector<std::string> expected = {"automation 1 0.250000", "automation 1 0.250000"};
    EXPECT_EQ(host.entries, expected);
    EXPECT_EQ(listened, 2);

    // The audio thread sends without allocating in the adapter (a host that only counts).
    struct CountingHost : RecordingAdapter
    {
        void SendAutomation(int32_t, double) override { ++count; }
        int count = 0;
    } counting;
    adapter.adapter = &counting;
    YAllocationCounter::ThreadScope scope;
    block.Run(adapter);
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_EQ(counting.count, 1);
    adapter.adapter = nullptr;
}

TEST(YAudioEffectPluginToAudioPluginAdapter, RandomSettingsChangeRandomisableParametersAndRestartInterpolation)
{
    ScopedAdapterHooks scoped;
    CountingAdapter adapter;
    Initialize(adapter);
    YPluginParameterRecord& gain = adapter.Effect().GetRecord(AdapterTestEffect::RecordGain);
    YPluginParameterRecord& level = adapter.Effect().GetRecord(AdapterTestEffect::RecordLevel);
    level.flags[0] = static_cast<uint8_t>(level.flags[0] & ~YPluginParameterRecord::Flag0Randomizable);
    adapter.interpolationRestart = 0;
    const int before = scoped.hooks.initCount;
    bool changed = false;
    for (int attempt = 0; attempt < 4 && !changed; ++attempt) {
        adapter.GenerateRandomSettings(1.0);
        changed = gain.floatValue.value != 0.0;
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(level.floatValue.value, 0.0);
    EXPECT_GT(scoped.hooks.initCount, before);
    EXPECT_EQ(adapter.interpolationRestart, 1);

    // Smart random settings: nothing loaded, nothing re-initialised; loaded, the plug-in restarts.
    adapter.interpolationRestart = 0;
    const int afterPlain = scoped.hooks.initCount;
    adapter.manager->randomizeAnswer = 0;
    EXPECT_EQ(adapter.GenerateRandomSettingsSmart(), 0);
    EXPECT_EQ(scoped.hooks.initCount, afterPlain);
    EXPECT_EQ(adapter.interpolationRestart, 0);
    adapter.manager->randomizeAnswer = 9;
    EXPECT_EQ(adapter.GenerateRandomSettingsSmart(), 9);
    EXPECT_EQ(scoped.hooks.initCount, afterPlain + 1);
    EXPECT_EQ(adapter.interpolationRestart, 1);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, PresetOwnerOperations)
{
    CountingAdapter adapter;
    Initialize(adapter);
    RecordingAdapter host;
    adapter.adapter = &host;

    YXmlItem named;
    named.SetAttribute(YString("name"), YString("Warm"));
    EXPECT_EQ(adapter.GetPresetCaption(named), YString("Warm"));
    EXPECT_EQ(adapter.GetPresetCaption(YXmlItem()), YString("Unnamed preset"));
    // As the manager's target: the caption of lists, none without a "name".
    YContentRef content;
    EXPECT_TRUE(adapter.DescribePreset(named, content, nullptr));
    EXPECT_EQ(content.GetText(), YString("Warm"));
    YXmlItem nameless;
    EXPECT_FALSE(adapter.DescribePreset(nameless, content, nullptr));
    EXPECT_EQ(content.GetText(), YString("Warm"));

    // Loading sends every parameter to the host, in index order.
    EXPECT_TRUE(adapter.ApplyPreset(named, nullptr));
    const std::vector<std::string> expected = {"automation 0 0.500000", "automation 1 0.000000"};
    ASSERT_EQ(host.entries.size(), static_cast<size_t>(adapter.GetParameterCount()));
    EXPECT_EQ(std::vector<std::string>(host.entries.begin(), host.entries.begin() + 2), expected);
    EXPECT_EQ(host.entries.back(), "automation " + std::to_string(adapter.GetParameterCount() - 1) + " 0.000000");

    // Storing asks the name with the index and the replacing flag; a cancel stores nothing.
    YXmlItem element;
    adapter.manager->askAnswer = false;
    EXPECT_FALSE(adapter.StorePreset(element, 3, nullptr, true));
    EXPECT_EQ(adapter.manager->askedIndex, 3);
    EXPECT_TRUE(adapter.manager->askedReplacing);
    EXPECT_EQ(element.GetSubItemCount() + element.GetAttributeCount(), 0);
    adapter.manager->askAnswer = true;
    EXPECT_TRUE(adapter.StorePreset(element, 4, nullptr, false));
    EXPECT_EQ(adapter.manager->askedIndex, 4);
    EXPECT_FALSE(adapter.manager->askedReplacing);
    EXPECT_GT(element.GetSubItemCount() + element.GetAttributeCount(), 0);
    adapter.adapter = nullptr;
}

} // namespace
