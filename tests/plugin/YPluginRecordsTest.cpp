#include <gtest/gtest.h>

#include <cmath>

#include "YPluginTestSupport.h"
#include "core/YSharedRandom.h"
#include "core/YXmlItem.h"

namespace {

using Entries = std::vector<std::string>;

const char* const ModeNames[] = {"Low", "Mid", "High"};

void MakeInteger(YPluginParameterRecord& r, const YString& id, int32_t minimum, int32_t maximum, int32_t def)
{
    r.kind = YPluginParameterRecord::KindInteger;
    r.identifier = id;
    r.integerValue = {minimum, maximum, def, def, def};
}

void MakeEnum(YPluginParameterRecord& r, const YString& id, int32_t def)
{
    r.kind = YPluginParameterRecord::KindEnum;
    r.identifier = id;
    r.enumValue.names = ModeNames;
    r.enumValue.count = 3;
    r.enumValue.defaultIndex = def;
    r.enumValue.index = def;
}

void MakeSwitch(YPluginParameterRecord& r, const YString& id, uint8_t def)
{
    r.kind = YPluginParameterRecord::KindSwitch;
    r.identifier = id;
    r.switchValue = {def, def};
}

// Gain (float 0..2, default 1), Steps (integer 0..10, default 3), Mode (enumeration, default
// Mid), On (switch, default 0), Label (text).
class YPluginRecordsTest : public testing::Test
{
protected:
    YPluginRecordsTest() : effect(5)
    {
        effect.Record(0).InitFloat(YString("Gain"), YString("Gain"), YString(), 0.0, 2.0, 1.0, YString("{0.2}"));
        MakeInteger(effect.Record(1), "Steps", 0, 10, 3);
        MakeEnum(effect.Record(2), "Mode", 1);
        MakeSwitch(effect.Record(3), "On", 0);
        effect.Record(4).kind = YPluginParameterRecord::KindText;
        effect.Record(4).identifier = YString("Label");
    }
    YPluginParameterRecord& Gain() { return effect.Record(0); }
    YPluginParameterRecord& Steps() { return effect.Record(1); }
    YPluginParameterRecord& Mode() { return effect.Record(2); }
    YPluginParameterRecord& On() { return effect.Record(3); }
    YPluginParameterRecord& Label() { return effect.Record(4); }
    void SetAwayFromDefaults()
    {
        Gain().floatValue.value = 0.25;
        Steps().integerValue.value = 9;
        Mode().enumValue.index = 2;
        On().switchValue.value = 1;
        Label().text = YString("tag");
    }

    SpyEffect effect;
    YXmlItem item{YString("settings")};
};

TEST_F(YPluginRecordsTest, SaveWritesEachKindUnderParameterAndIdentifier)
{
    SetAwayFromDefaults();
    effect.SaveSettings(item);
    EXPECT_EQ(item.GetAttribute(YString("parameterGain")).ToDouble(), 0.25);
    EXPECT_EQ(item.GetAttribute(YString("parameterSteps")), YString("9"));
    EXPECT_EQ(item.GetAttribute(YString("parameterModeEnum")), YString("High"));
    EXPECT_FALSE(item.HasAttribute(YString("parameterMode")));
    EXPECT_EQ(item.GetAttribute(YString("parameterOn")), YString("1"));
    EXPECT_EQ(item.GetAttribute(YString("parameterLabel")), YString("tag"));
    EXPECT_EQ(item.GetAttributeCount(), 5);
}

TEST_F(YPluginRecordsTest, SavedSettingsLoadBack)
{
    SetAwayFromDefaults();
    effect.SaveSettings(item);
    Gain().floatValue.value = 1.0;
    Steps().integerValue.value = 3;
    Mode().enumValue.index = 0;
    On().switchValue.value = 0;
    Label().text = YString();
    effect.LoadSettings(item);
    EXPECT_EQ(Gain().floatValue.value, 0.25);
    EXPECT_EQ(Gain().floatValue.rampStart, 0.25);
    EXPECT_EQ(Steps().integerValue.value, 9);
    EXPECT_EQ(Mode().enumValue.index, 2);
    EXPECT_EQ(Mode().enumValue.loadedByName, 1);
    EXPECT_EQ(On().switchValue.value, 1);
    EXPECT_EQ(Label().text, YString("tag"));
}

TEST_F(YPluginRecordsTest, MissingAttributesLoadTheDefaults)
{
    SetAwayFromDefaults();
    effect.LoadSettings(item);
    EXPECT_EQ(Gain().floatValue.value, 1.0);
    EXPECT_EQ(Steps().integerValue.value, 3);
    EXPECT_EQ(Mode().enumValue.index, 1);
    EXPECT_EQ(Mode().enumValue.loadedByName, 0);
    EXPECT_EQ(On().switchValue.value, 0);
    EXPECT_TRUE(Label().text.IsEmpty());
}

TEST_F(YPluginRecordsTest, OutOfRangeValuesAreClampedAndUnknownNamesGiveTheDefault)
{
    struct Case
    {
        const char* name;
        const char* value;
        int32_t steps;
        double gain;
        int32_t mode;
    } cases[] = {
        {"parameterSteps", "99", 10, 1.0, 1},    {"parameterSteps", "-5", 0, 1.0, 1},
        {"parameterGain", "7.5", 3, 2.0, 1},     {"parameterGain", "-1", 3, 0.0, 1},
        {"parameterGain", "nan", 3, 1.0, 1},     {"parameterModeEnum", "Loud", 3, 1.0, 1},
        {"parameterModeEnum", "low", 3, 1.0, 1}, // names compare exactly
        {"parameterModeEnum", "Low", 3, 1.0, 0}, {"parameterMode", "7", 3, 1.0, 2},
        {"parameterMode", "-2", 3, 1.0, 0},
    };
    for (const Case& c : cases) {
        YXmlItem one{YString("settings")};
        one.SetAttribute(YString::BorrowStatic(c.name), YString::BorrowStatic(c.value));
        SetAwayFromDefaults();
        effect.LoadSettings(one);
        EXPECT_EQ(Steps().integerValue.value, c.steps) << c.name << "=" << c.value;
        EXPECT_EQ(Gain().floatValue.value, c.gain) << c.name << "=" << c.value;
        EXPECT_EQ(Mode().enumValue.index, c.mode) << c.name << "=" << c.value;
    }
}

TEST_F(YPluginRecordsTest, ASwitchLoadsAsZeroOrOne)
{
    const std::pair<const char*, uint8_t> cases[] = {{"-1", 1}, {"255", 1}, {"256", 1}, {"2", 1},
                                                     {"1", 1},  {"0", 0},   {"junk", 0}};
    for (const auto& [text, on] : cases) {
        YXmlItem one{YString("settings")};
        one.SetAttribute(YString("parameterOn"), YString::BorrowStatic(text));
        effect.LoadSettings(one);
        EXPECT_EQ(On().switchValue.value, on) << text;
        YXmlItem saved{YString("settings")};
        effect.SaveSettings(saved);
        EXPECT_EQ(saved.GetAttribute(YString("parameterOn")), YString::FromInt(on)) << text;
    }
}

TEST_F(YPluginRecordsTest, LoadRunsStoreThenTheUpdateSteps)
{
    ScopedSpyLog spy;
    effect.SaveSettings(item);
    EXPECT_EQ(spy.log.entries, (Entries{"Store saving"}));
    EXPECT_TRUE(effect.lockFreeDuringStore);
    spy.log.entries.clear();
    YLock hostLock;
    effect.SetLockPointer(&hostLock);
    effect.LoadSettings(item);
    EXPECT_EQ(spy.log.entries, (Entries{"Store loading", "OnSettingsLoaded", "UpdateParameters", "ResetValueRamps"}));
    EXPECT_FALSE(effect.lockFreeDuringStore); // loading holds the host's lock around Store
    EXPECT_EQ(hostLock.Lock(0), 0);
    hostLock.Unlock();
}

// Two numbered groups of the same layout: Band 1 (switch), Gain 1, Q 1, Band 2 (switch), Gain 2, Q 2.
class YPluginGroupTest : public testing::Test
{
protected:
    YPluginGroupTest() : effect(6)
    {
        effect.Record(0).InitGroup(YString("Band 1"), YString(), 0, YString("Band 1"), &switches[0]);
        effect.Record(1).InitFloat(YString("Gain"), YString("Gain 1"), YString(), 0.0, 1.0, 0.5, YString());
        MakeInteger(effect.Record(2), "Q 1", 0, 20, 4);
        effect.Record(3).InitGroup(YString("Band 2"), YString(), 0, YString("Band 2"), &switches[1]);
        effect.Record(4).InitFloat(YString("Gain"), YString("Gain 2"), YString(), 0.0, 1.0, 0.5, YString());
        MakeInteger(effect.Record(5), "Q 2", 0, 20, 4);
        switches[0] = 1;
        effect.Record(1).floatValue.value = 0.75;
        effect.Record(2).integerValue.value = 11;
        effect.Record(4).floatValue.value = 0.125;
        effect.Record(5).integerValue.value = 2;
    }

    uint8_t switches[2] = {0, 0};
    SpyEffect effect;
    YXmlItem item{YString("group")};
};

TEST_F(YPluginGroupTest, SaveGroupStopsBeforeTheNextGroup)
{
    effect.SaveGroup(0, item);
    EXPECT_EQ(item.GetAttributeCount(), 3);
    EXPECT_EQ(item.GetAttribute(YString("parameterBand")), YString("1"));
    EXPECT_EQ(item.GetAttribute(YString("parameterGain")).ToDouble(), 0.75);
    EXPECT_EQ(item.GetAttribute(YString("parameterQ")), YString("11"));
}

TEST_F(YPluginGroupTest, SaveGroupFromTheLastGroupRunsToTheEnd)
{
    effect.SaveGroup(3, item);
    EXPECT_EQ(item.GetAttributeCount(), 3);
    EXPECT_EQ(item.GetAttribute(YString("parameterBand")), YString("0"));
    EXPECT_EQ(item.GetAttribute(YString("parameterGain")).ToDouble(), 0.125);
    EXPECT_EQ(item.GetAttribute(YString("parameterQ")), YString("2"));
}

struct Probe
{
    static inline int groupLoads = 0;
    static intptr_t Function(intptr_t, int32_t code, YPluginNotifyParams*)
    {
        if (code == 2)
            ++groupLoads;
        return 0;
    }
};

TEST_F(YPluginGroupTest, AGroupSavedFromOneLoadsIntoAnotherAndTellsTheHost)
{
    effect.SetCallback(0, &Probe::Function);
    effect.SaveGroup(0, item);
    effect.LoadGroup(3, item);
    EXPECT_EQ(switches[1], 1);
    EXPECT_EQ(effect.Record(4).floatValue.value, 0.75);
    EXPECT_EQ(effect.Record(4).floatValue.rampStart, 0.75);
    EXPECT_EQ(effect.Record(5).integerValue.value, 11);
    EXPECT_EQ(Probe::groupLoads, 1);
    // The first group is untouched.
    EXPECT_EQ(effect.Record(2).integerValue.value, 11);
    EXPECT_EQ(effect.Record(1).floatValue.value, 0.75);
}

TEST(YPluginGroupNames, LeadingAndTrailingDigitsAndBlanksAreTrimmed)
{
    for (const char* id : {"Gain 1", "Gain 12", " Gain 2 ", "3 Gain", "12Gain7"}) {
        SpyEffect effect(1);
        effect.Record(0).InitFloat(YString("Gain"), YString::CopyFromAnsi(id), YString(), 0.0, 1.0, 0.5, YString());
        YXmlItem item{YString("group")};
        effect.SaveGroup(0, item);
        EXPECT_TRUE(item.HasAttribute(YString("parameterGain"))) << id;
        EXPECT_EQ(item.GetAttributeCount(), 1) << id;
    }
}

TEST(YPluginGroupNames, WholeSettingsKeepTheFullIdentifier)
{
    SpyEffect effect(1);
    effect.Record(0).InitFloat(YString("Gain"), YString("Gain 1"), YString(), 0.0, 1.0, 0.5, YString());
    YXmlItem item{YString("settings")};
    effect.SaveSettings(item);
    EXPECT_TRUE(item.HasAttribute(YString("parameterGain 1")));
}

class YPluginRandomTest : public testing::Test
{
protected:
    YPluginRandomTest() : effect(8)
    {
        for (int32_t curve = 0; curve < 3; ++curve) {
            effect.Record(curve).InitFloat(YString("F"), YString("F"), YString(), -2.0, 6.0, 1.0, YString());
            effect.Record(curve).floatValue.curve = curve;
            effect.Record(curve).floatValue.value = 0.3 + curve;
        }
        effect.Record(3).InitFloat(YString("W"), YString("W"), YString(), -3.0, 7.0, 0.0, YString());
        effect.Record(3).flags[1] |= YPluginParameterRecord::Flag1WholeNumbers;
        effect.Record(3).floatValue.value = 4.0;
        MakeInteger(effect.Record(4), "I", -5, 50, 0);
        effect.Record(4).integerValue.value = 17;
        MakeEnum(effect.Record(5), "E", 0);
        effect.Record(5).enumValue.index = 2;
        MakeSwitch(effect.Record(6), "S", 0);
        effect.Record(6).switchValue.value = 1;
        MakeSwitch(effect.Record(7), "T", 0);
    }
    SpyEffect effect;
};

TEST_F(YPluginRandomTest, AmountZeroKeepsEveryValue)
{
    for (int round = 0; round < 50; ++round) {
        effect.Randomize(0.0);
        for (int32_t curve = 0; curve < 3; ++curve)
            EXPECT_NEAR(effect.Record(curve).floatValue.value, 0.3 + curve, 1e-9) << "curve " << curve;
        EXPECT_EQ(effect.Record(3).floatValue.value, 4.0);
        EXPECT_EQ(effect.Record(4).integerValue.value, 17);
        EXPECT_EQ(effect.Record(5).enumValue.index, 2);
        EXPECT_EQ(effect.Record(6).switchValue.value, 1);
        EXPECT_EQ(effect.Record(7).switchValue.value, 0);
    }
}

TEST_F(YPluginRandomTest, WholeNumberFloatsLandOnIntegersInsideTheirRange)
{
    bool moved = false;
    for (int round = 0; round < 200; ++round) {
        effect.Randomize(0.5);
        const double v = effect.Record(3).floatValue.value;
        EXPECT_EQ(v, std::floor(v));
        EXPECT_GE(v, -3.0);
        EXPECT_LE(v, 7.0);
        EXPECT_EQ(effect.Record(3).floatValue.rampStart, v);
        moved = moved || v != 4.0;
        EXPECT_GE(effect.Record(4).integerValue.value, -5);
        EXPECT_LE(effect.Record(4).integerValue.value, 50);
        EXPECT_GE(effect.Record(5).enumValue.index, 0);
        EXPECT_LE(effect.Record(5).enumValue.index, 2);
    }
    EXPECT_TRUE(moved);
}

TEST_F(YPluginRandomTest, RecordsThatAreNotRandomisableStayUnlessForced)
{
    YPluginParameterRecord& r = effect.Record(4);
    r.flags[0] &= static_cast<uint8_t>(~YPluginParameterRecord::Flag0Randomizable);
    for (int round = 0; round < 20; ++round)
        effect.Randomize(1.0);
    EXPECT_EQ(r.integerValue.value, 17);
    bool moved = false;
    for (int round = 0; round < 20 && !moved; ++round) {
        YPlugin::RandomizeParameterRecord(r, true, 1.0);
        moved = r.integerValue.value != 17;
    }
    EXPECT_TRUE(moved);
}

TEST(YPluginRandomRanges, AFloatWithoutARangeStaysOnItsLimit)
{
    YPluginParameterRecord r;
    r.InitFloat(YString("F"), YString("F"), YString(), 2.0, 2.0, 2.0, YString());
    YPlugin::RandomizeParameterRecord(r, false, 0.5);
    EXPECT_EQ(r.floatValue.value, 2.0);
    YPluginParameterRecord e;
    MakeEnum(e, "E", 0);
    e.enumValue.count = 0;
    YPlugin::RandomizeParameterRecord(e, false, 1.0);
    EXPECT_EQ(e.enumValue.index, 0);
}

class CountingPresets : public YPluginPresetRandomizer
{
public:
    explicit CountingPresets(int* deaths = nullptr) : deaths_(deaths) {}
    ~CountingPresets() override
    {
        if (deaths_ != nullptr)
            ++*deaths_;
    }
    int32_t Randomize() override { return ++runs; }
    int runs = 0;

private:
    int* deaths_;
};

// The generator state from which, after `earlier` steps, the next step's upper sixteen bits
// are the wanted value.
uint32_t StateBefore(uint32_t high, int earlier)
{
    // The inverse of the multiplier modulo 2^32 (Newton's iteration).
    uint32_t inverse = 214013u;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 214013u * inverse;
    uint32_t state = high << 16;
    for (int step = 0; step <= earlier; ++step)
        state = (state - 2531011u) * inverse;
    return state;
}

TEST(YPluginModulators, TheDivisorDecidesWhichSignalGeneratorsMixPresets)
{
    SpyEffect effect;
    YPluginModulationEntry entries[4];
    CountingPresets presets[4];
    for (int i = 0; i < 4; ++i)
        entries[i].presets = &presets[i];
    entries[1].kind = 1;
    entries[2].kind = 2; // not a signal generator
    entries[3].randomDivisor = 0;
    effect.GetInfo().modulations = entries;
    effect.GetInfo().modulationCount = 4;

    YSharedRandom::SetState(StateBefore(0, 0));
    EXPECT_EQ(YSharedRandom::NextHigh(), 0u);
    for (int i = 0; i < 10; ++i)
        effect.RandomizeModulators();
    EXPECT_EQ(presets[0].runs, 10);
    EXPECT_EQ(presets[1].runs, 10);
    EXPECT_EQ(presets[2].runs, 0);

    // Divisor 0: the draw is taken as it is, so only a draw of 0 passes (the fourth entry
    // gets the fourth draw of a pass).
    const int before = presets[3].runs;
    for (uint32_t draw : {0u, 5u, 65535u}) {
        YSharedRandom::SetState(StateBefore(draw, 3));
        effect.RandomizeModulators();
        EXPECT_EQ(presets[3].runs, before + 1) << "draw " << draw;
    }
    entries[3].randomDivisor = 5;
    YSharedRandom::SetState(StateBefore(5, 3));
    effect.RandomizeModulators();
    EXPECT_EQ(presets[3].runs, before + 2);
    YSharedRandom::SetState(StateBefore(6, 3));
    effect.RandomizeModulators();
    EXPECT_EQ(presets[3].runs, before + 2);
}

TEST(YPluginModulators, FullRandomSettingsAlsoMixThePresets)
{
    SpyEffect effect;
    YPluginModulationEntry entry;
    CountingPresets presets;
    entry.presets = &presets;
    effect.GetInfo().modulations = &entry;
    effect.GetInfo().modulationCount = 1;
    effect.Randomize(0.5);
    EXPECT_EQ(presets.runs, 0);
    effect.Randomize(1.0);
    EXPECT_EQ(presets.runs, 1);
}

TEST(YPluginModulators, AttachedPresetManagersRunAndDieWithTheirOwningRecord)
{
    int deaths = 0;
    {
        SpyEffect effect(3);
        effect.Record(0).Attach(new CountingPresets(&deaths), true);
        CountingPresets borrowed(&deaths);
        effect.Record(2).Attach(&borrowed, false);
        effect.RandomizeAttachedPresets();
        EXPECT_EQ(static_cast<CountingPresets*>(effect.Record(0).attached)->runs, 1);
        EXPECT_EQ(borrowed.runs, 1);
        effect.Record(2).Attach(nullptr, false);
    }
    EXPECT_EQ(deaths, 2); // the owned one with its record, the borrowed one with its scope
}

TEST(YPluginRecordTest, DefaultsModeFlagsAndGroups)
{
    YPluginParameterRecord r;
    EXPECT_EQ(r.flags[0], 0x61);
    EXPECT_EQ(r.flags[1], 0x05);
    EXPECT_EQ(r.flags[2], 0x04);
    EXPECT_EQ(r.ownsAttached, 1);
    uint8_t place = 1;
    r.InitGroup(YString("G"), YString(), 1, YString("G"), &place);
    EXPECT_TRUE(r.GetModeFlag(0));
    EXPECT_TRUE(r.GetModeFlag(1));
    EXPECT_TRUE(r.GetModeFlag(2));
    EXPECT_FALSE(r.GetModeFlag(3));
    EXPECT_EQ(r.groupValue.switchDefault, 1);
    EXPECT_EQ(r.columns[0], 1);
    EXPECT_EQ(r.columns[2], 2);
    r.InitGroup(YString("G"), YString(), 0, YString("G"), nullptr);
    EXPECT_FALSE(r.GetModeFlag(1));
    EXPECT_EQ(r.groupValue.switchDefault, 0);
}

} // namespace
