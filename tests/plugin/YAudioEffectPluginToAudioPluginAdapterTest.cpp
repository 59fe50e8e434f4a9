// The parameter factories: one standard parameter per active record of an effect, section
// names from the groups, the bucket table, and custom parameters over the adapter's records.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginTestSupport.h"

namespace {

typedef YPluginParameterRecord Record;

// The level rider's thirteen records, in the product's layout.
void MakeLevelRiderRecords(SpyEffect& effect, uint8_t* sideChain)
{
    effect.SetRecordCount(13);
    auto dB = YString("{+0.2} dB");
    effect.Record(0).InitGroup(YString("General"), YString(), 0, YString(), nullptr);
    effect.Record(1).InitFloat(YString("Input gain"), YString("inputgain"), YString(), -24, 24, 0, dB);
    effect.Record(2).InitFloat(YString("Output gain"), YString("outputgain"), YString(), -24, 24, 0, dB);
    effect.Record(3).InitFloat(YString("Sensitivity"), YString("Sensitivity"), YString(), 0, 1, 0.5, YString());
    effect.Record(4).InitFloat(YString("Look-ahead"), YString("LookAhead"), YString(), 0, 1, 0, YString());
    effect.Record(5).InitGroup(YString("Advanced"), YString(), 0, YString(), nullptr);
    effect.Record(6).InitFloat(YString("Range"), YString("Range"), YString(), 0, 48, 24, dB);
    effect.Record(7).InitFloat(YString("Speed"), YString("Speed"), YString(), 0, 1, 0.5, YString());
    effect.Record(8).InitFloat(YString("Noise floor"), YString("NoiseFloor"), YString(), -80, 0, -40, dB);
    effect.Record(9).InitGroup(YString("Side-chain"), YString(), 0, YString("SideChainEnable"), sideChain);
    effect.Record(10).InitFloat(YString("Background sensitivity"), YString("SensitivityBackground"), YString(), 0, 1,
                                0.5, YString());
    effect.Record(11).InitFloat(YString("Background gain"), YString("SideChainGain"), YString(), -24, 24, 0, dB);
    effect.Record(12).InitFloat(YString("Automated gain"), YString("AutomatedGain"), YString(), -48, 48, 0, dB);
    effect.Record(12).flags[0] |= Record::Flag0Hidden;
}

struct Fixture
{
    SpyEffect effect;
    YAudioEffectPluginHost host;
    YAudioEffectPluginToAudioPluginAdapter adapter;
    YParameterBucketTable table;
    uint8_t sideChain = 0;

    Fixture() { host.info = &effect.GetInfo(); }
    void Create() { adapter.CreateParameters(&host, &effect, table, nullptr, YString("Rider")); }
};

TEST(YAudioEffectPluginToAudioPluginAdapter, TheLevelRiderGetsTenFloatsAndOneGroup)
{
    Fixture f;
    MakeLevelRiderRecords(f.effect, &f.sideChain);
    f.Create();
    f.adapter.RebuildParameterIndex();

    int floats = 0;
    int groups = 0;
    for (int32_t i = 0; i < f.adapter.GetAutomationAdapterCount(); ++i) {
        YAudioPlugin::AutomationAdapter* a = f.adapter.GetAutomationAdapter(i);
        floats += dynamic_cast<ParameterFloatT<ParameterBase>*>(a) != nullptr;
        groups += dynamic_cast<ParameterGroupT<ParameterBase>*>(a) != nullptr;
    }
    EXPECT_EQ(floats, 10);
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(f.adapter.GetParameterCount(), 11);
    EXPECT_EQ(f.table.count, 11);
    int pairs = 0;
    for (const YArray<YParameterBucketTable::Pair>& bucket : f.table.buckets)
        pairs += bucket.GetCount();
    EXPECT_EQ(pairs, 11);
    // Bucket 1 holds records 1 and 9.
    ASSERT_EQ(f.table.buckets[1].GetCount(), 2);
    EXPECT_EQ(f.table.buckets[1][0].recordIndex, 1);
    EXPECT_EQ(f.table.buckets[1][1].recordIndex, 9);
    EXPECT_NE(dynamic_cast<ParameterGroupT<ParameterBase>*>(f.table.buckets[1][1].parameter), nullptr);
    EXPECT_EQ(f.table.Find(0), nullptr);
    EXPECT_EQ(f.table.Find(5), nullptr);

    // Section names come from the group before; the group name heads every identifier.
    EXPECT_EQ(f.adapter.GetParameterID(0), YString("Rider - General - Input gain"));
    EXPECT_EQ(f.adapter.GetParameterID(4), YString("Rider - Advanced - Range"));
    EXPECT_EQ(f.adapter.GetParameterID(7), YString("Rider - Side-chain - Side-chain"));
    f.adapter.SetParameter(0, 0.75, false);
    EXPECT_EQ(f.adapter.GetParameterValueName(0), YString("+12.00 dB"));

    // The effect now works under the plug-in's processing-data lock and shared state.
    EXPECT_EQ(f.effect.GetLockPointer(), &f.adapter.GetProcessingDataLock());
    EXPECT_EQ(f.effect.GetInfo().state, &f.adapter.processState);

    f.adapter.SetParameter(7, 1.0, false);
    EXPECT_EQ(f.sideChain, 1);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, SkippedRecordsStillCount)
{
    Fixture f;
    f.effect.SetRecordCount(4);
    f.effect.Record(0).InitFloat(YString("Off"), YString("off"), YString(), 0, 1, 0, YString());
    f.effect.Record(0).flags[0] = static_cast<uint8_t>(f.effect.Record(0).flags[0] & ~Record::Flag0Active);
    f.effect.Record(1).kind = Record::KindText;
    f.effect.Record(2).kind = Record::KindNone;
    f.effect.Record(3).InitFloat(YString("On"), YString("on"), YString(), 0, 1, 0, YString());
    f.Create();
    EXPECT_EQ(f.adapter.GetAutomationAdapterCount(), 1);
    ASSERT_NE(f.table.Find(3), nullptr);
    EXPECT_EQ(f.table.Find(3)->recordIndex, 3);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, AnUnknownKindThrowsAndKeepsTheEarlierParameters)
{
    Fixture f;
    f.effect.SetRecordCount(3);
    f.effect.Record(0).InitFloat(YString("A"), YString("a"), YString(), 0, 1, 0, YString());
    f.effect.Record(1).kind = 6;
    f.effect.Record(2).InitFloat(YString("B"), YString("b"), YString(), 0, 1, 0, YString());
    try {
        f.Create();
        FAIL() << "no exception";
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage(), YString("Invalid plugin parameter type."));
    }
    EXPECT_EQ(f.adapter.GetAutomationAdapterCount(), 1);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, FurtherRecordsAreTemporaryWithDynamicParameters)
{
    Fixture f;
    f.effect.SetRecordCount(1);
    f.effect.Record(0).InitFloat(YString("A"), YString("a"), YString(), 0, 1, 0, YString());
    Record further;
    further.InitFloat(YString("B"), YString("b"), YString(), 0, 1, 0, YString());
    f.effect.GetInfo().furtherRecords.Add(&further);
    f.Create();
    EXPECT_EQ(f.adapter.GetAutomationAdapterCount(), 1);

    f.effect.GetInfo().flags |= YPluginInfo::FlagDynamicParameters | YPluginInfo::FlagTimeInfo;
    f.adapter.DestroyTemporaryAutomationAdapters();
    YAudioEffectPluginToAudioPluginAdapter second;
    second.CreateParameters(&f.host, &f.effect, f.table, nullptr, YString());
    second.RebuildParameterIndex();
    EXPECT_EQ(second.GetAutomationAdapterCount(), 2);
    EXPECT_EQ(second.GetParameterCount(), 1);
    EXPECT_EQ(second.totalParameterCount, 2);
    EXPECT_EQ(f.table.count, 2);
    ASSERT_NE(f.table.Find(1), nullptr);
    EXPECT_EQ(f.table.Find(1)->temporary, 1);
    EXPECT_EQ(second.dynamicParameters, 1);
    EXPECT_EQ(second.timeInformationWanted, 1);
    EXPECT_EQ(second.transportWanted, 1);
    f.effect.GetInfo().furtherRecords.Clear();
    f.effect.SetLockPointer(nullptr);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, CustomParametersByKind)
{
    YAudioEffectPluginToAudioPluginAdapter adapter;
    Record records[5];
    records[0].InitFloat(YString("F"), YString("f"), YString(), 0, 1, 0, YString());
    records[1].kind = Record::KindInteger;
    records[2].kind = Record::KindEnum;
    records[3].kind = Record::KindSwitch;
    records[4].kind = Record::KindGroup;
    const char* expected[] = {
        typeid(ParameterFloatT<ParameterBaseCustom>).name(), typeid(ParameterIntT<ParameterBaseCustom>).name(),
        typeid(ParameterEnumT<ParameterBaseCustom>).name(), typeid(ParameterBoolT<ParameterBaseCustom>).name()};
    for (int i = 0; i < 4; ++i) {
        ParameterBaseCustom* p = adapter.CreateCustomParameter(&records[i], YString("Adapter"), 73);
        EXPECT_STREQ(typeid(*p).name(), expected[i]);
        EXPECT_EQ(records[i].pointers[2], p);
        EXPECT_EQ(p->orderKey, 73);
        EXPECT_EQ(p->groupName, YString("Adapter"));
        EXPECT_EQ(p->plugin, &adapter);
    }
    EXPECT_THROW(adapter.CreateCustomParameter(&records[4], YString(), 0), YException);
    EXPECT_EQ(adapter.GetAutomationAdapterCount(), 4);
}

} // namespace
