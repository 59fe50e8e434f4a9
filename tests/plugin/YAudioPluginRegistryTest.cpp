// The parameter registry: global indices over the adapters, forwarding, the neutral answers
// for indices a host should not send, temporary adapters and the deferred editor refresh.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "core/YSharedRandom.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YPluginWindowServices.h"
#include "support/YAllocationCounter.h"
#include "system/YSync.h"

namespace {

// An adapter of n parameters that keeps its values and logs what reaches it.
class SpyAdapter : public YAudioPlugin::AutomationAdapter
{
public:
    explicit SpyAdapter(int32_t count, int32_t key = 0, bool isTemporary = false)
    {
        parameterCount = count;
        orderKey = key;
        temporary = isTemporary ? 1 : 0;
        values.assign(static_cast<size_t>(count), 0.25);
    }
    ~SpyAdapter() override
    {
        if (deaths != nullptr)
            ++*deaths;
    }

    void SetParameter(int32_t index, double value, bool /*silent*/) override
    {
        sets.emplace_back(index, value);
        values[static_cast<size_t>(index)] = value;
    }
    double GetValue(int32_t index) override { return values[static_cast<size_t>(index)]; }
    YString GetParameterName(int32_t /*index*/) override { return parameterName; }
    void UpdateControl() override { ++updates; }
    bool IsInterpolated(int32_t index) override { return index == interpolatedIndex; }
    void SetInterpolation(int32_t index, bool on) override { marks.emplace_back(index, on); }

    std::vector<std::pair<int32_t, double>> sets;
    std::vector<double> values;
    YString parameterName;
    int updates = 0;
    int* deaths = nullptr;
    int32_t interpolatedIndex = -1;
    std::vector<std::pair<int32_t, bool>> marks;
};

// Records every value the plug-in sends to the host.
class ValueAdapter : public YAudioPluginAdapter
{
public:
    void SendAutomation(int32_t index, double value) override { sent.emplace_back(index, value); }
    void GenerateMIDIEvent(int32_t, const uint8_t*) override {}
    std::vector<std::pair<int32_t, double>> sent;
};

class RegistryPlugin : public YAudioPlugin
{
public:
    YLock& PendingLock() { return pendingLock; }
};

SpyAdapter* Add(YAudioPlugin& plugin, SpyAdapter* adapter)
{
    adapter->plugin = &plugin;
    plugin.AddAutomationAdapter(adapter);
    return adapter;
}

TEST(YAudioPluginRegistry, GlobalIndicesSkipAnEmptyAdapter)
{
    YAudioPlugin plugin;
    SpyAdapter* a = Add(plugin, new SpyAdapter(3));
    SpyAdapter* b = Add(plugin, new SpyAdapter(0));
    SpyAdapter* c = Add(plugin, new SpyAdapter(2));
    plugin.RebuildParameterIndex();
    EXPECT_EQ(a->firstGlobalIndex, 0);
    EXPECT_EQ(b->firstGlobalIndex, 3);
    EXPECT_EQ(c->firstGlobalIndex, 3);

    plugin.SetParameter(3, 0.75, false);
    plugin.SetParameter(4, 0.5, false);
    plugin.SetParameter(2, 0.125, false);
    ASSERT_EQ(c->sets.size(), 2u);
    EXPECT_EQ(c->sets[0], std::make_pair(0, 0.75));
    EXPECT_EQ(c->sets[1], std::make_pair(1, 0.5));
    ASSERT_EQ(a->sets.size(), 1u);
    EXPECT_EQ(a->sets[0], std::make_pair(2, 0.125));
    EXPECT_TRUE(b->sets.empty());
    EXPECT_DOUBLE_EQ(plugin.GetParameter(3), 0.75);
}

TEST(YAudioPluginRegistry, TemporaryAdaptersTakeIndicesButAreNotCounted)
{
    YAudioPlugin plugin;
    Add(plugin, new SpyAdapter(2));
    Add(plugin, new SpyAdapter(2));
    SpyAdapter* temporary = Add(plugin, new SpyAdapter(4, 0, true));
    plugin.RebuildParameterIndex();
    EXPECT_EQ(plugin.totalParameterCount, 8);
    EXPECT_EQ(plugin.GetParameterCount(), 4);
    plugin.SetParameter(7, 0.5, false);
    ASSERT_EQ(temporary->sets.size(), 1u);
    EXPECT_EQ(temporary->sets[0].first, 3);
}

TEST(YAudioPluginRegistry, SortsByOrderKeyKeepingEqualKeysInOrder)
{
    YAudioPlugin plugin;
    SpyAdapter* late = Add(plugin, new SpyAdapter(1, 78));
    SpyAdapter* first = Add(plugin, new SpyAdapter(1, 0));
    SpyAdapter* middle = Add(plugin, new SpyAdapter(1, 73));
    SpyAdapter* second = Add(plugin, new SpyAdapter(1, 0));
    plugin.RebuildParameterIndex();
    EXPECT_EQ(plugin.GetAutomationAdapter(0), first);
    EXPECT_EQ(plugin.GetAutomationAdapter(1), second);
    EXPECT_EQ(plugin.GetAutomationAdapter(2), middle);
    EXPECT_EQ(plugin.GetAutomationAdapter(3), late);
    EXPECT_EQ(late->firstGlobalIndex, 3);
}

TEST(YAudioPluginRegistry, InterpolationEntriesReachTheirAdapters)
{
    YAudioPlugin plugin;
    Add(plugin, new SpyAdapter(2));
    plugin.RebuildParameterIndex();
    EXPECT_EQ(plugin.interpolationEntries.GetCount(), 0);

    SpyAdapter* b = Add(plugin, new SpyAdapter(3));
    b->interpolatedIndex = 1;
    b->values[1] = 0.6;
    plugin.RebuildParameterIndex();
    ASSERT_EQ(plugin.interpolationEntries.GetCount(), 5);
    ASSERT_EQ(plugin.interpolatedEntries.GetCount(), 1);
    EXPECT_EQ(plugin.interpolatedEntries[0], 3);
    const YAudioPlugin::InterpolationEntry& entry = plugin.interpolationEntries[3];
    EXPECT_EQ(entry.adapterIndex, 1);
    EXPECT_EQ(entry.localIndex, 1);
    EXPECT_EQ(entry.interpolated, 1);
    EXPECT_EQ(entry.previous, 0.6);
    EXPECT_EQ(plugin.GetInterpolatedValue(entry), 0.6);
    plugin.SetInterpolatedValue(entry, 0.7);
    EXPECT_EQ(b->sets.back(), std::make_pair(1, 0.7));
    plugin.SetInterpolationMark(entry, true);
    EXPECT_EQ(b->marks.back(), std::make_pair(1, true));
}

TEST(YAudioPluginRegistry, SetParameterIfChangedIgnoresTinyDifferences)
{
    YAudioPlugin plugin;
    SpyAdapter* a = Add(plugin, new SpyAdapter(1));
    plugin.RebuildParameterIndex();
    plugin.SetParameterIfChanged(0, 0.25 + 1e-8, false);
    EXPECT_TRUE(a->sets.empty());
    plugin.SetParameterIfChanged(0, 0.25 + 1e-6, false);
    EXPECT_EQ(a->sets.size(), 1u);
}

// Indices below 0 or at or above the total, and an empty registry, reach no adapter and
// answer neutrally.
TEST(YAudioPluginRegistry, IndicesOutsideTheListAnswerNeutrally)
{
    YAudioPlugin empty;
    empty.RebuildParameterIndex();
    YAudioPlugin plugin;
    SpyAdapter* a = Add(plugin, new SpyAdapter(2));
    a->parameterName = YString("Gain");
    plugin.RebuildParameterIndex();

    for (YAudioPlugin* p : {&empty, &plugin})
        for (int32_t index : {-1, 2, 1000}) {
            SCOPED_TRACE(index);
            p->SetParameter(index, 0.5, false);
            p->SetParameterIfChanged(index, 0.5, false);
            EXPECT_EQ(p->GetParameter(index), 0.0);
            EXPECT_TRUE(p->GetParameterName(index).IsEmpty());
            EXPECT_TRUE(p->GetParameterID(index).IsEmpty());
            EXPECT_TRUE(p->GetParameterValueName(index).IsEmpty());
            EXPECT_TRUE(p->GetParameterValueNameFrom01(index, 0.5).IsEmpty());
            EXPECT_EQ(p->ParseParameterValueName(index, YString("1")), 0.0);
            EXPECT_TRUE(p->GetParameterUnitsName(index).IsEmpty());
            EXPECT_EQ(p->GetParameterType(index), 0);
            EXPECT_EQ(p->GetParameterDefaultValue(index), 0.0);
        }
    EXPECT_TRUE(a->sets.empty());
    EXPECT_EQ(plugin.GetParameterName(1), YString("Gain"));
    EXPECT_EQ(empty.GetParameterCount(), 0);
    empty.SendAllAutomation();
    empty.DestroyTemporaryAutomationAdapters();
    empty.OnAutomationUpdateRequest();
}

TEST(YAudioPluginRegistry, ParameterIdJoinsGroupPathAndName)
{
    YAudioPlugin plugin;
    SpyAdapter* a = Add(plugin, new SpyAdapter(1));
    a->parameterName = YString("Speed");
    plugin.RebuildParameterIndex();
    EXPECT_EQ(plugin.GetParameterID(0), YString("Speed"));
    a->groupName = YString("Effect");
    EXPECT_EQ(plugin.GetParameterID(0), YString("Effect - Speed"));
    a->name = YString("LFO");
    EXPECT_EQ(plugin.GetParameterID(0), YString("Effect - LFO - Speed"));
}

TEST(YAudioPluginRegistry, AutomationGoesToTheHostWithGlobalIndices)
{
    YAudioPlugin plugin;
    ValueAdapter host;
    plugin.adapter = &host;
    Add(plugin, new SpyAdapter(2));
    SpyAdapter* b = Add(plugin, new SpyAdapter(2));
    plugin.RebuildParameterIndex();

    b->SendAutomationValueWithChange(1, 0.0);
    b->SendAutomationValueWithChange(0, 0.5);
    ASSERT_EQ(host.sent.size(), 4u);
    EXPECT_EQ(host.sent[0], std::make_pair(3, 1e-10));
    EXPECT_EQ(host.sent[1], std::make_pair(3, 0.0));
    EXPECT_EQ(host.sent[2], std::make_pair(2, 0.5 - 1e-10));
    EXPECT_EQ(host.sent[3], std::make_pair(2, 0.5));

    host.sent.clear();
    b->values[1] = 0.75;
    b->SendAllAutomation();
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[1], std::make_pair(3, 0.75));

    SpyAdapter orphan(1);
    orphan.SendAutomation(0);
    orphan.SendAutomationValue(0, 1.0);
    EXPECT_EQ(host.sent.size(), 2u);
}

TEST(YAudioPluginRegistry, RandomizeZeroKeepsValuesAndOneDrawsFresh)
{
    YAudioPlugin plugin;
    SpyAdapter* a = Add(plugin, new SpyAdapter(3));
    a->values = {0.0, 0.4, 1.0};
    a->Randomize(0.0);
    ASSERT_EQ(a->sets.size(), 3u);
    EXPECT_EQ(a->values, (std::vector<double>{0.0, 0.4, 1.0}));

    YSharedRandom::SetState(1);
    a->Randomize(1.0);
    YSharedRandom::SetState(1);
    const double first = YSharedRandom::Next() / 32767.0;
    EXPECT_EQ(a->values[0], first);
}

TEST(YAudioPluginRegistry, DestroyTemporaryAdaptersDeletesOnlyOwnedTemporaries)
{
    int deaths = 0;
    YAudioPlugin plugin;
    Add(plugin, new SpyAdapter(1));
    SpyAdapter* owned = Add(plugin, new SpyAdapter(1, 0, true));
    owned->deaths = &deaths;
    SpyAdapter borrowed(1, 0, true);
    borrowed.owned = 0;
    borrowed.deaths = &deaths;
    Add(plugin, &borrowed);
    plugin.RebuildParameterIndex();
    plugin.NeedUpdateEditor(owned);
    plugin.DestroyTemporaryAutomationAdapters();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(plugin.GetAutomationAdapterCount(), 1);
    // The deleted adapter is not refreshed later.
    EXPECT_EQ(plugin.GetPendingEditorUpdateCount(), 0);
    plugin.OnAutomationUpdateRequest();
    plugin.RebuildParameterIndex();
    EXPECT_EQ(plugin.totalParameterCount, 1);
}

TEST(YAudioPluginRegistry, DestroyTemporaryAdaptersWaitsForThePendingLock)
{
    RegistryPlugin plugin;
    SpyAdapter* temporary = Add(plugin, new SpyAdapter(1, 0, true));
    plugin.RebuildParameterIndex();
    plugin.NeedUpdateEditor(temporary);

    std::atomic<bool> done{false};
    plugin.PendingLock().Lock(-1);
    std::thread destroyer([&] {
        plugin.DestroyTemporaryAutomationAdapters();
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load());
    EXPECT_EQ(plugin.GetPendingEditorUpdateCount(), 1);
    plugin.PendingLock().Unlock();
    destroyer.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(plugin.GetPendingEditorUpdateCount(), 0);
}

TEST(YAudioPluginRegistry, AnAdapterWaitingTwiceIsRefreshedOnce)
{
    YAudioPlugin plugin;
    SpyAdapter* a = Add(plugin, new SpyAdapter(1));
    SpyAdapter* b = Add(plugin, new SpyAdapter(1));
    plugin.RebuildParameterIndex();
    plugin.NeedUpdateEditor(a);
    plugin.NeedUpdateEditor(b);
    plugin.NeedUpdateEditor(a);
    EXPECT_EQ(plugin.GetPendingEditorUpdateCount(), 2);
    plugin.OnAutomationUpdateRequest();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);
    plugin.OnAutomationUpdateRequest();
    EXPECT_EQ(a->updates, 1);
}

TEST(YAudioPluginRegistry, WaitingForARefreshDoesNotAllocateAfterARebuild)
{
    YAudioPlugin plugin;
    std::vector<SpyAdapter*> adapters;
    for (int i = 0; i < 5; ++i)
        adapters.push_back(Add(plugin, new SpyAdapter(1)));
    plugin.RebuildParameterIndex();
    for (int round = 0; round < 2; ++round) {
        {
            YAllocationCounter::Scope scope;
            for (SpyAdapter* a : adapters)
                plugin.NeedUpdateEditor(a);
            EXPECT_EQ(scope.Count(), 0);
        }
        plugin.OnAutomationUpdateRequest();
    }
    EXPECT_EQ(adapters[4]->updates, 2);
}

// A window system that queues posted calls for the test to run as the GUI thread.
class QueueWindowServices : public YPluginWindowServices
{
public:
    bool HasGUIInstance() override { return gui.load(); }
    bool CreateGUIInstance() override { return gui.load(); }
    YRect GetWorkArea() override { return YRect(); }
    void SetTabletMode(int32_t) override {}
    bool PostCall(YPluginPostedCall call) override
    {
        YLockGuard guard(lock, -1);
        queue.push_back(call);
        return true;
    }
    void CancelPostedCalls(YPluginPostedCall call) override
    {
        YLockGuard guard(lock, -1);
        std::erase_if(queue, [&](const YPluginPostedCall& c) {
            return c.function == call.function && c.context == call.context;
        });
    }
    size_t Count()
    {
        YLockGuard guard(lock, -1);
        return queue.size();
    }
    void RunAll()
    {
        std::vector<YPluginPostedCall> calls;
        {
            YLockGuard guard(lock, -1);
            calls.swap(queue);
        }
        for (const YPluginPostedCall& call : calls)
            call.function(call.context);
    }

    std::atomic<bool> gui{true};
    YLock lock;
    std::vector<YPluginPostedCall> queue;
};

TEST(YAudioPluginRegistry, TheUpdateThreadPostsWhileAdaptersWait)
{
    QueueWindowServices services;
    YThePluginWindowServices = &services;
    {
        YAudioPlugin plugin;
        SpyAdapter* a = Add(plugin, new SpyAdapter(1));
        plugin.RebuildParameterIndex();
        ASSERT_NE(plugin.GetAutomationUpdateThread(), nullptr);
        EXPECT_FALSE(plugin.GetAutomationUpdateThread()->PostRequestIfPending());

        plugin.StartAutomationUpdateThread();
        plugin.StartAutomationUpdateThread();
        plugin.NeedUpdateEditor(a);
        for (int i = 0; i < 200 && services.Count() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GT(services.Count(), 0u);
        services.RunAll();
        EXPECT_EQ(a->updates, 1);
        EXPECT_EQ(plugin.GetPendingEditorUpdateCount(), 0);

        // Without a GUI instance nothing is posted.
        services.gui = false;
        plugin.NeedUpdateEditor(a);
        EXPECT_FALSE(plugin.GetAutomationUpdateThread()->PostRequestIfPending());
    }
    // The plug-in's destruction withdrew its queued requests.
    EXPECT_EQ(services.Count(), 0u);
    YThePluginWindowServices = nullptr;
}

} // namespace
