#include "plugin/YAudioPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "YAudioPluginTestSupport.h"
#include "support/YScratchFolder.h"
#include "system/YLibrary.h"
#include "system/YModule.h"

namespace YLockOrderTesting {
YLockOrder::BreachHandler FailingHandler();
}

namespace {

// Lets a test watch breaches instead of failing on them.
struct BreachRecorder
{
    static inline std::vector<std::string> breaches;
    static void Record(const YOrderedLock& waited, const YOrderedLock& held)
    {
        breaches.push_back(std::string(waited.GetName()) + " after " + held.GetName());
    }
    BreachRecorder()
    {
        breaches.clear();
        YLockOrder::SetBreachHandler(&Record);
    }
    ~BreachRecorder() { YLockOrder::SetBreachHandler(YLockOrderTesting::FailingHandler()); }
};

// Whether another thread could take the lock now (without waiting).
bool FreeForOtherThreads(YSynchronizer& lock)
{
    bool free = false;
    std::thread probe([&] {
        free = lock.Lock(0) == 0;
        if (free)
            lock.Unlock();
    });
    probe.join();
    return free;
}

TEST(YAudioPluginLocks, ReentrantWithTryLockAndCheckedOrder)
{
    ASSERT_TRUE(YLockOrder::IsChecking());
    TestPlugin plugin;
    YOrderedLock* locks[] = {&plugin.GetProcessingLock(), &plugin.GetEditorLock(), &plugin.GetProcessingDataLock()};
    for (YOrderedLock* lock : locks) {
        ASSERT_EQ(lock->Lock(-1), 0);
        EXPECT_EQ(lock->Lock(0), 0) << lock->GetName(); // re-entry by the holder
        EXPECT_FALSE(FreeForOtherThreads(*lock)) << lock->GetName();
        lock->Unlock();
        lock->Unlock();
        EXPECT_TRUE(FreeForOtherThreads(*lock)) << lock->GetName();
    }

    BreachRecorder recorder;
    {
        // In order, and a held lock taken again below a later one: no breach.
        YLockGuard processing(plugin.GetProcessingLock(), -1);
        YLockGuard editor(plugin.GetEditorLock(), -1);
        YLockGuard data(plugin.GetProcessingDataLock(), -1);
        YLockGuard again(plugin.GetProcessingLock(), -1);
    }
    {
        // Skipping one keeps the order.
        YLockGuard processing(plugin.GetProcessingLock(), -1);
        YLockGuard data(plugin.GetProcessingDataLock(), -1);
    }
    {
        // A try cannot deadlock.
        YLockGuard data(plugin.GetProcessingDataLock(), -1);
        EXPECT_EQ(plugin.GetEditorLock().Lock(0), 0);
        plugin.GetEditorLock().Unlock();
    }
    EXPECT_TRUE(recorder.breaches.empty());
#ifndef __SANITIZE_THREAD__
    // ThreadSanitizer rightly reports these deliberate inversions as potential deadlocks.
    {
        YLockGuard data(plugin.GetProcessingDataLock(), -1);
        YLockGuard editor(plugin.GetEditorLock(), -1);
    }
    {
        YLockGuard editor(plugin.GetEditorLock(), -1);
        YLockGuard processing(plugin.GetProcessingLock(), -1);
    }
    EXPECT_EQ(recorder.breaches, (std::vector<std::string>{"editor after processing data", "processing after editor"}));
#endif
}

TEST(YAudioPluginLocks, InitProcessingHoldsTheEditorAndDataLocks)
{
    struct Probe : TestPlugin
    {
        int32_t GetLatency() override
        {
            editorFree = FreeForOtherThreads(GetEditorLock());
            dataFree = FreeForOtherThreads(GetProcessingDataLock());
            return 0;
        }
        bool editorFree = true;
        bool dataFree = true;
    } plugin;
    YLockGuard processing(plugin.GetProcessingLock(), -1);
    plugin.InitProcessing();
    EXPECT_FALSE(plugin.editorFree);
    EXPECT_FALSE(plugin.dataFree);
    EXPECT_TRUE(FreeForOtherThreads(plugin.GetEditorLock()));
}

TEST(YAudioPluginLocks, SetUpsamplingFactorWithTheCurrentFactorTakesNoLock)
{
    TestPlugin plugin;
    std::promise<void> held;
    std::promise<void> release;
    std::thread holder([&] {
        YLockGuard guard(plugin.GetProcessingLock(), -1);
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    auto done = std::async(std::launch::async, [&] { plugin.SetUpsamplingFactor(1); });
    const bool returned = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    release.set_value();
    holder.join();
    done.wait();
    EXPECT_TRUE(returned);
    EXPECT_EQ(plugin.initCount, 0);

    plugin.SetUpsamplingFactor(2);
    EXPECT_EQ(plugin.initCount, 1);
    EXPECT_EQ(plugin.GetUpsamplingFactor(), 2);
}

TEST(YAudioPlugin, TheUpsamplingFactorIsHeldToTheEditorsFactors)
{
    TestPlugin plugin;
    const std::pair<int32_t, int32_t> cases[] = {{4096, 16}, {INT32_MAX, 16}, {16, 16}, {3, 3}, {0, 1}, {-5, 1}};
    for (const auto& [given, held] : cases) {
        plugin.SetUpsamplingFactor(given);
        EXPECT_EQ(plugin.GetUpsamplingFactor(), held) << given;
    }
}

TEST(YAudioPlugin, ConstructsWithoutBuiltInPresets)
{
    // The test program's module carries no "ypresets" resource.
    YEnsureModule();
    ASSERT_NE(YTheModule.load(), nullptr);
    ASSERT_FALSE(YTheModule.load()->ResourceArchive.HasResource(YString("ypresets")));
    TestPlugin plugin;
    EXPECT_EQ(plugin.GetFactoryPresetCount(), 0);
    EXPECT_EQ(plugin.makerName, YString("Corvalen"));
    EXPECT_EQ(plugin.channelCountInUse, -1);
}

TEST(YAudioPlugin, FactoryPresetsFromAFile)
{
    YScratchFolder folder;
    folder.Write("presets.xml", "<presets><preset name=\"A\"/><folder/><preset name=\"B\"/></presets>");
    folder.Write("broken.xml", "<presets><preset name=\"C\"></presets>");
    TestPlugin plugin;
    plugin.LoadFactoryPresets(YString::CopyFromAnsi(folder.Windows("missing.xml").c_str()));
    EXPECT_EQ(plugin.GetFactoryPresetCount(), 0);
    plugin.LoadFactoryPresets(YString::CopyFromAnsi(folder.Windows("presets.xml").c_str()));
    ASSERT_EQ(plugin.GetFactoryPresetCount(), 2);
    EXPECT_EQ(plugin.GetFactoryPreset(1)->GetAttribute(YString("name")), YString("B"));
    // A file that fails half-way leaves the list as it was (and its items alive).
    EXPECT_THROW(plugin.LoadFactoryPresets(YString::CopyFromAnsi(folder.Windows("broken.xml").c_str())), YException);
    ASSERT_EQ(plugin.GetFactoryPresetCount(), 2);
    EXPECT_EQ(plugin.GetFactoryPreset(0)->GetAttribute(YString("name")), YString("A"));
}

TEST(YAudioPlugin, ALatencyChangeWithoutSetUpIsReportedAndTheDelayQueuesFollow)
{
    TestPlugin plugin;
    RecordingAdapter adapter;
    plugin.adapter = &adapter;
    plugin.latency = 100;
    plugin.InitProcessing();
    plugin.UpdateLatency();
    adapter.entries.clear();
    const int inits = plugin.initCount;

    // The held samples stay: bypass stays aligned with what the host compensates.
    const float marker[2] = {7.0f, 8.0f};
    plugin.GetBypassQueue(0).Write(marker, 2);
    plugin.latency = 150;
    plugin.UpdateLatency();
    EXPECT_EQ(adapter.entries, std::vector<std::string>{"latency"});
    EXPECT_EQ(plugin.initCount, inits);
    EXPECT_EQ(plugin.totalLatency, 150);
    EXPECT_EQ(plugin.GetBypassQueue(0).GetSize(), 150);
    EXPECT_EQ(plugin.GetBypassQueue(1).GetSize(), 150);
    EXPECT_EQ(plugin.GetAuditionQueue(0).GetSize(), 150);

    // On the audio thread the report is only marked; another thread makes it.
    std::thread([&] {
        plugin.NoteAudioThread();
        plugin.latency = 40;
        plugin.UpdateLatency();
    }).join();
    EXPECT_EQ(adapter.entries.size(), 1u);
    EXPECT_EQ(plugin.totalLatency, 150);
    plugin.RunPendingLatencyReport();
    EXPECT_EQ(adapter.entries, (std::vector<std::string>{"latency", "latency"}));
    EXPECT_EQ(plugin.GetBypassQueue(0).GetSize(), 40);
    plugin.RunPendingLatencyReport(); // nothing left
    EXPECT_EQ(adapter.entries.size(), 2u);
}

TEST(YAudioPlugin, BypassQueuesHoldTheTotalLatency)
{
    TestPlugin plugin(2); // a side chain: two input groups, one output group
    plugin.latency = 100;
    plugin.InitProcessing();
    EXPECT_EQ(plugin.totalLatency, 100);
    for (int32_t slot : {0, 1})
        EXPECT_EQ(plugin.GetBypassQueue(slot).GetSize(), 100) << slot;
    // Only the groups that both sides have.
    EXPECT_EQ(plugin.GetBypassQueue(8).GetSize(), 0);

    // A shorter latency drops the oldest samples.
    float marker[3] = {1.0f, 2.0f, 3.0f};
    plugin.GetBypassQueue(0).Write(marker, 3);
    plugin.latency = 2;
    plugin.InitProcessing();
    ASSERT_EQ(plugin.GetBypassQueue(0).GetSize(), 2);
    float out[2];
    plugin.GetBypassQueue(0).Read(out, 2);
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[1], 3.0f);

    // No latency: the queues stay as they are.
    plugin.latency = 0;
    plugin.InitProcessing();
    EXPECT_EQ(plugin.GetBypassQueue(0).GetSize(), 0);
    EXPECT_EQ(plugin.GetBypassQueue(1).GetSize(), 2);
}

TEST(YAudioPlugin, OversampledLatencyAddsTheResampler)
{
    TestPlugin plugin;
    plugin.latency = 1000;
    plugin.SetSampleRate(44100.0);
    plugin.SetUpsamplingFactor(2);
    EXPECT_EQ(plugin.GetTotalLatency(), 500 + 768);
    EXPECT_EQ(plugin.GetBypassQueue(0).GetSize(), 500 + 768);
    EXPECT_DOUBLE_EQ(plugin.sampleRate, 88200.0);
    ASSERT_NE(plugin.GetResampler(1), nullptr);
    EXPECT_EQ(plugin.GetResampler(1)->factor, 2);

    plugin.highQualityOversampling = 0;
    plugin.InitProcessing();
    EXPECT_EQ(plugin.totalLatency, 500);
}

TEST(YAudioPlugin, ChannelModesSizeTheUnprocessedDelays)
{
    TestPlugin stereo;
    stereo.latency = 64;
    stereo.channelModeRequested = 1; // left only
    stereo.InitProcessing();
    EXPECT_EQ(stereo.processedChannelCount, 1);
    EXPECT_EQ(stereo.GetMonoDelayQueue().GetSize(), 64);
    EXPECT_EQ(stereo.processedOutputChannels, 1);

    TestPlugin surround(1, true);
    surround.latency = 32;
    surround.channelModeRequested = 7;
    surround.channelCountInUse = 8;
    surround.surroundEnablesRequested[2] = 0;
    surround.surroundEnablesRequested[5] = 0;
    surround.InitProcessing();
    EXPECT_EQ(surround.activeEnableCount, 6);
    EXPECT_EQ(surround.processedChannelCount, 6);
    EXPECT_EQ(surround.inputChannels, 8);
    EXPECT_EQ(surround.processedInputChannels, 6);
    for (int32_t slot = 0; slot < 8; ++slot)
        EXPECT_EQ(surround.GetSurroundQueue(slot).GetSize(), 32) << slot;

    // A mode outside the table runs as mode 0 instead of reading past it.
    TestPlugin unknown;
    unknown.channelModeRequested = 8;
    unknown.InitProcessing();
    EXPECT_EQ(unknown.channelModeActive, 0);
    EXPECT_EQ(unknown.processedChannelCount, 2);
}

TEST(YAudioPluginQueries, SetChannelCountsInitialisesOnANewCount)
{
    TestPlugin plugin;
    plugin.SetChannelCounts(2, 2);
    plugin.SetChannelCounts(2, 2);
    EXPECT_EQ(plugin.initCount, 1);
    plugin.SetChannelCounts(1, 2);
    EXPECT_EQ(plugin.initCount, 1);
    EXPECT_EQ(plugin.connectedInputChannels, 1);
    EXPECT_EQ(plugin.connectedOutputChannels, 2);

    TestPlugin other;
    other.SetChannelCounts(-1, 2);
    EXPECT_EQ(other.channelCountInUse, 2);
    EXPECT_EQ(other.initCount, 1);
}

TEST(YAudioPluginQueries, TailAndRate)
{
    struct Case
    {
        int32_t tail, factor, expected;
    } cases[] = {{1000, 2, 500 + 16384}, {0, 1, 0}, {1000, 1, 1000}, {-1, 1, -1}, {-1, 2, 16383}};
    for (const Case& c : cases) {
        TestPlugin plugin;
        plugin.tail = c.tail;
        plugin.SetUpsamplingFactor(c.factor);
        EXPECT_EQ(plugin.GetTailSamples(), c.expected) << c.tail << " at " << c.factor;
    }

    TestPlugin plugin;
    plugin.SetUpsamplingFactor(4);
    const int before = plugin.initCount;
    plugin.SetSampleRate(48000.0);
    EXPECT_DOUBLE_EQ(plugin.baseSampleRate, 48000.0);
    EXPECT_DOUBLE_EQ(plugin.sampleRate, 192000.0);
    EXPECT_EQ(plugin.initCount, before);
}

TEST(YAudioPluginQueries, ChannelCountsFollowTheMode)
{
    TestPlugin plugin;
    // Before the host reports, the channels per group stand in for the count in use.
    EXPECT_EQ(plugin.GetInputChannels(), 2);
    EXPECT_EQ(plugin.GetOutputGroups(), 1);

    plugin.channelModeRequested = 4; // side only: needs two inputs
    plugin.SetChannelCounts(2, 2);
    EXPECT_EQ(plugin.inputChannels, 2);
    EXPECT_EQ(plugin.GetProcessedOutputChannels(), 1);
    plugin.inputChannels = 1;
    EXPECT_EQ(plugin.GetProcessedOutputChannels(), 2);

    TestPlugin sideChain(2);
    EXPECT_EQ(sideChain.GetInputGroups(), 2);
    EXPECT_EQ(sideChain.GetOutputGroups(), 1);

    TestPlugin noInputs;
    noInputs.inputChannelNames.Clear();
    EXPECT_EQ(noInputs.GetInputChannels(), 0);
    EXPECT_EQ(noInputs.GetProcessedInputChannels(), 0);
    EXPECT_EQ(noInputs.GetOutputChannels(), 2);
}

TEST(YAudioPluginQueries, TransportWhilePlayingAndStopped)
{
    TestPlugin plugin;
    plugin.tempo = 96.0;
    plugin.songPosition = 17.5;
    plugin.barStart = 16.0;
    plugin.numerator = 3;
    plugin.denominator = 8;
    YPluginProcessContext record;
    plugin.GetTransportInfo(record);
    EXPECT_EQ(record.tempo, 96.0);
    EXPECT_EQ(record.position, -1.0);
    EXPECT_EQ(record.barStart, -1.0);
    EXPECT_EQ(record.numerator, -1);
    EXPECT_EQ(record.denominator, -1);
    plugin.playing = 1;
    plugin.GetTransportInfo(record);
    EXPECT_EQ(record.position, 17.5);
    EXPECT_EQ(record.barStart, 16.0);
    EXPECT_EQ(record.numerator, 3);
    EXPECT_EQ(record.denominator, 8);
}

TEST(YAudioPlugin, HostAdapterCalls)
{
    TestPlugin plugin;
    const uint8_t bytes[4] = {0x90, 60, 100, 0};
    plugin.SendMIDIEvent(3, bytes); // no adapter: nothing
    plugin.SendAutomationToHost(1, 0.5);
    EXPECT_FALSE(plugin.ChangeEditorSize(YEditorSize{10, 10}));

    RecordingAdapter adapter;
    plugin.adapter = &adapter;
    plugin.SendMIDIEvent(3, bytes);
    plugin.SendAutomationToHost(1, 0.5);
    plugin.UpdateLatency(); // 0: unchanged
    plugin.latency = 12;
    plugin.UpdateLatency();
    plugin.UpdateLatency();
    auto* editor = new FakeEditor();
    plugin.editor = editor;
    EXPECT_TRUE(plugin.ChangeEditorSize(YEditorSize{800, 600}));
    EXPECT_EQ(editor->size.width, 800);
    adapter.acceptSize = false;
    EXPECT_FALSE(plugin.ChangeEditorSize(YEditorSize{100, 100}));
    EXPECT_EQ(editor->size.width, 800);
    EXPECT_EQ(adapter.entries, (std::vector<std::string>{"midi 3 144", "automation 1 " + std::to_string(0.5), "latency",
                                                         "size 800x600", "size 100x100"}));
    EXPECT_EQ(plugin.lastReportedLatency, 12);

    plugin.SetEditorOpen(true);
    EXPECT_EQ(plugin.editorOpen.load(), 1);
}

} // namespace

namespace {

TEST(YAudioPluginQueries, HostParameterListCarriesTheControllers)
{
    struct TwoParameters : TestPlugin
    {
        int32_t GetParameterCount() override { return 2; }
        YString GetParameterID(int32_t index) override { return index == 0 ? YString("On") : YString("Gain"); }
        int32_t GetParameterType(int32_t index) override { return index == 0 ? 4 : 1; }
        double GetParameterDefaultValue(int32_t index) override { return index == 0 ? 1.0 : 0.3; }
    } plugin;
    YArray<YHostParameterInfo> list;
    plugin.BuildHostParameterList(list);
    ASSERT_EQ(list.GetCount(), 2 + 1 + 130);
    EXPECT_EQ(list[0].title, YString("On"));
    EXPECT_EQ(list[0].stepCount, 1);
    EXPECT_EQ(list[1].stepCount, 0);
    EXPECT_EQ(list[1].defaultValue, static_cast<double>(0.3f)); // single precision
    EXPECT_EQ(list[1].flags, YHostParameterInfo::CanAutomate);
    EXPECT_EQ(list[1].id, 1);
    EXPECT_EQ(list[2].title, YString("Bypass"));
    EXPECT_EQ(list[2].id, 0x7FFF);
    EXPECT_EQ(list[2].stepCount, 1);
    EXPECT_EQ(list[2].flags, YHostParameterInfo::CanAutomate | YHostParameterInfo::IsBypass);
    EXPECT_EQ(list[3].title, YString("Controller 1"));
    EXPECT_EQ(list[3].id, 10000);
    EXPECT_EQ(list[132].title, YString("Controller 130"));
    EXPECT_EQ(list[132].id, 10129);
    EXPECT_EQ(list[132].flags, 0);
}

} // namespace
