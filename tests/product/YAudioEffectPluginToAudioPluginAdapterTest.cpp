// The parameter factory on the level rider itself: ten float parameters and the side-chain
// group switch, eleven bucket pairs, record 9 in bucket 1.
#include <gtest/gtest.h>

#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginHost.h"
#include "product/YOmbrelAudioEffectPlugin.h"

namespace {

TEST(YAudioEffectPluginToAudioPluginAdapter, TheLevelRidersRecords)
{
    YOmbrelAudioEffectPlugin effect;
    YAudioEffectPluginHost host;
    host.info = &effect.GetInfo();
    YAudioEffectPluginToAudioPluginAdapter adapter;
    YParameterBucketTable table;
    adapter.CreateParameters(&host, &effect, table, nullptr, YString());
    adapter.RebuildParameterIndex();

    int floats = 0;
    int groups = 0;
    for (int32_t i = 0; i < adapter.GetAutomationAdapterCount(); ++i) {
        YAudioPlugin::AutomationAdapter* a = adapter.GetAutomationAdapter(i);
        floats += dynamic_cast<ParameterFloatT<ParameterBase>*>(a) != nullptr;
        groups += dynamic_cast<ParameterGroupT<ParameterBase>*>(a) != nullptr;
    }
    EXPECT_EQ(floats, 10);
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(table.count, 11);
    ParameterBase* group = table.Find(9);
    ASSERT_NE(group, nullptr);
    EXPECT_NE(dynamic_cast<ParameterGroupT<ParameterBase>*>(group), nullptr);
    bool inBucketOne = false;
    for (int32_t i = 0; i < table.buckets[1].GetCount(); ++i)
        inBucketOne = inBucketOne || table.buckets[1][i].recordIndex == 9;
    EXPECT_TRUE(inBucketOne);
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(table.Find(5), nullptr);
    EXPECT_EQ(adapter.GetParameterID(0), YString("General - Input gain"));
    // The effect's lock pointer must not outlive the adapter's lock.
    effect.SetLockPointer(nullptr);
}

} // namespace
