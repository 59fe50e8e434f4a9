// The standard parameters: normalisation per kind, value texts and parsing, interpolation's
// second value, and what each flavour tells of a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/YFormatter.h"
#include "plugin/ParameterMainBase.h"
#include "plugin/YPlugin.h"
#include "plugin/YAudioPluginTestSupport.h"
#include "plugin/YPluginValueTexts.h"
#include "plugin/YPluginWindowServices.h"

namespace {

typedef YPluginParameterRecord Record;

// The order matters: the enum tests read a name's index over the last index, so "Medium", index 1
// in 0..2, stands at position 0.5.
const char* const LevelNames[] = {"Low", "Medium", "High"};
const char* const FourNames[] = {"A", "B", "C", "D"};
const char* const OneName[] = {"Only"};

// Stands in for an effect and keeps the index of each change it is told of, in order. A test can
// then check both that a notice came and which index it carried; the processing calls do nothing.
class ChangeEffect : public YAudioEffectPlugin
{
public:
    int32_t InitProcessing(int32_t, double) override { return 0; }
    void Process(YPluginProcessContext*, float**, float**, int32_t) override {}
    void OnParameterChanged(int32_t index) override { changed.push_back(index); }
    std::vector<int32_t> changed;
};

void MakeFloat(Record& r, double lo, double hi, double value, int32_t curve = Record::CurveLinear)
{
    r.InitFloat(YString("Gain"), YString("gain"), YString(), lo, hi, value, YString());
    // The curve is set after InitFloat, which is given none here and fills the record first.
    r.floatValue.curve = curve;
}

// The same number becomes the current value and the default, so a test that needs the two apart
// has to change one of them afterwards.
void MakeInteger(Record& r, int32_t lo, int32_t hi, int32_t value)
{
    r.kind = Record::KindInteger;
    r.integerValue.minimum = lo;
    r.integerValue.maximum = hi;
    r.integerValue.defaultValue = value;
    r.integerValue.value = value;
}

void MakeEnum(Record& r, const char* const* names, int32_t count, int32_t index)
{
    r.kind = Record::KindEnum;
    // The record takes the pointer, not the texts, so the array must outlive the record; the tests
    // pass arrays with static storage.
    r.enumValue.names = names;
    r.enumValue.count = count;
    r.enumValue.index = index;
    r.enumValue.defaultIndex = index;
}

// Holds a record, the parameter flavour P over it and an effect that listens. Fill the record
// before Init, because the order key and other settings are expected to be in place by then. Init
// hands out the addresses of the members, so a Wrapped must stay where it is afterwards.
template <class P>
struct Wrapped
{
    Record record;
    P parameter;
    ChangeEffect effect;
    void Init(YPluginParameterPanel** panel = nullptr, YAudioPlugin* plugin = nullptr)
    {
        // The 4 is the record's index, which the effect and the panel are told. It differs on
        // purpose from 0, the index the tests pass to the parameter itself, so a mix-up of the two
        // would show.
        parameter.Init(plugin, &effect, panel, &record, 4, YString("General"));
    }
};

TEST(ParameterFloatT, PositionsMapThroughTheCurve)
{
    // Over -24..24 the span is 48. At position 0.5 the linear curve gives -24 + 48 * 0.5 = 0, the
    // square one -24 + 48 * 0.25 = -12 and the fourth power -24 + 48 * 0.0625 = -21. At 1.0 the
    // maximum is reached.
    struct Case
    {
        int32_t curve;
        double position;
        double value;
    } cases[] = {
        {Record::CurveLinear, 0.5, 0.0},
        {Record::CurveSquare, 0.5, -12.0},
        {Record::CurveFourth, 0.5, -21.0},
        {Record::CurveLinear, 1.0, 24.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        Wrapped<ParameterFloatT<ParameterBase>> w;
        MakeFloat(w.record, -24.0, 24.0, 0.0, c.curve);
        w.Init();
        w.parameter.SetParameter(0, c.position, false);
        EXPECT_DOUBLE_EQ(w.record.floatValue.value, c.value);
        // Reading the position back has to undo the curve, which takes a root for two of the
        // curves, so a small tolerance is allowed.
        EXPECT_NEAR(w.parameter.GetValue(0), c.position, 1e-12);
        // The default reads 0.5 under each of the curves. It is not put through the inverse curve,
        // which for 0.0 on the square curve would give about 0.707.
        EXPECT_DOUBLE_EQ(w.parameter.GetParameterDefaultValue(0), 0.5);
        EXPECT_EQ(w.parameter.GetParameterType(0), 1);
    }
}

TEST(ParameterFloatT, EqualEndsNormaliseToZero)
{
    // With minimum equal to maximum the normalisation would divide zero by zero. Values, defaults
    // and parsed texts must give a plain 0.0 instead, and a write at any position leaves the value
    // at the one it can have.
    Wrapped<ParameterFloatT<ParameterBase>> w;
    MakeFloat(w.record, 3.0, 3.0, 3.0, Record::CurveSquare);
    w.Init();
    EXPECT_EQ(w.parameter.GetValue(0), 0.0);
    EXPECT_EQ(w.parameter.GetParameterDefaultValue(0), 0.0);
    EXPECT_EQ(w.parameter.ParseParameterValueName(0, YString("5")), 0.0);
    w.parameter.SetParameter(0, 0.7, true);
    EXPECT_EQ(w.record.floatValue.value, 3.0);

    Wrapped<ParameterIntT<ParameterBase>> i;
    MakeInteger(i.record, 7, 7, 7);
    i.Init();
    EXPECT_EQ(i.parameter.GetValue(0), 0.0);
    EXPECT_EQ(i.parameter.GetParameterDefaultValue(0), 0.0);
    EXPECT_EQ(i.parameter.ParseParameterValueName(0, YString("7")), 0.0);
}

TEST(ParameterFloatT, TextsFromFormatFunctionOrNumber)
{
    Wrapped<ParameterFloatT<ParameterBase>> w;
    MakeFloat(w.record, -24.0, 24.0, 0.0);
    w.record.format = YString("{+0.2} dB");
    w.Init();
    // Position 0.75 stands for -24 + 48 * 0.75 = 12, and the text is built from that number
    // through the record's format. The next check shows that asking for a text does not write the
    // value.
    EXPECT_EQ(w.parameter.GetParameterValueNameFrom01(0, 0.75), YFormatter(YString("{+0.2} dB")).Arg(12.0).ToString());
    EXPECT_EQ(w.record.floatValue.value, 0.0);
    // Parsing goes the other way: (12 + 24) / 48 = 0.75.
    EXPECT_DOUBLE_EQ(w.parameter.ParseParameterValueName(0, YString("12")), 0.75);

    // The format is cleared after Init and the next call already follows it, so the parameter
    // reads the record afresh; an empty format falls back to the plain number.
    w.record.format = YString();
    EXPECT_EQ(w.parameter.GetParameterValueName(0), YString::FromDouble(0.0, 6));
}

// The percentage text shows 0.5 as 50.0% and parses "25" as 0.25 without changing the parameter.
TEST(ParameterFloatT, ValueTextFunctionWorksOnACopy)
{
    Wrapped<ParameterFloatT<ParameterBase>> w;
    // The start value 0.1 differs from both positions used below, so a text call that wrote into
    // the record would be caught by the last check.
    w.record.InitFloat(YString("Mix"), YString("mix"), YString(), 0.0, 1.0, 0.1, YString(), &PercentValueText);
    w.Init();
    EXPECT_EQ(w.parameter.GetParameterValueNameFrom01(0, 0.5), YString("50.0%"));
    EXPECT_DOUBLE_EQ(w.parameter.ParseParameterValueName(0, YString("25")), 0.25);
    EXPECT_DOUBLE_EQ(w.record.floatValue.value, 0.1);
}

TEST(ParameterFloatT, InterpolationWritesTheSecondValue)
{
    Wrapped<ParameterFloatT<ParameterBase>> w;
    MakeFloat(w.record, 0.0, 1.0, 0.2);
    w.record.flags[0] |= Record::Flag0Interpolated;
    w.Init();
    EXPECT_TRUE(w.parameter.IsInterpolated(0));
    // Switching interpolation on first copies the current value, 0.2, into the second one, so the
    // two start out equal.
    w.parameter.SetInterpolation(0, true);
    EXPECT_DOUBLE_EQ(w.record.floatValue.second, 0.2);
    // While interpolation is on, a write goes to the second value and the first stays at 0.2.
    // GetValue keeps reading the first, yet a text asked for 0.75 must show 0.75.
    w.parameter.SetParameter(0, 0.75, false);
    EXPECT_DOUBLE_EQ(w.record.floatValue.second, 0.75);
    EXPECT_DOUBLE_EQ(w.record.floatValue.value, 0.2);
    EXPECT_DOUBLE_EQ(w.parameter.GetValue(0), 0.2);
    EXPECT_EQ(w.parameter.GetParameterValueNameFrom01(0, 0.75), YString::FromDouble(0.75, 6));
    // With interpolation off again, writes go back to the first value.
    w.parameter.SetInterpolation(0, false);
    w.parameter.SetParameter(0, 0.5, false);
    EXPECT_DOUBLE_EQ(w.record.floatValue.value, 0.5);
}

TEST(ParameterIntT, PositionsRoundHalfUp)
{
    struct Case
    {
        double position;
        // Over 0..10, position 0.45 gives 4.5 and rounds up to 5, while 0.44 gives 4.4 and rounds
        // to 4. Positions outside 0..1 are held to the ends; unlimited, 1e12 would give 1e13, far
        // beyond an int32_t.
        int32_t value;
    } cases[] = {{0.45, 5}, {0.44, 4}, {0.0, 0}, {1.0, 10}, {-3.0, 0}, {1e12, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Wrapped<ParameterIntT<ParameterBase>> w;
        // The start value 3 is not the expected result of any case, so a write that did nothing
        // would fail.
        MakeInteger(w.record, 0, 10, 3);
        w.Init();
        w.parameter.SetParameter(0, c.position, false);
        EXPECT_EQ(w.record.integerValue.value, c.value);
    }
    Wrapped<ParameterIntT<ParameterBase>> w;
    MakeInteger(w.record, 0, 10, 3);
    w.Init();
    EXPECT_DOUBLE_EQ(w.parameter.GetValue(0), 0.3);
    EXPECT_EQ(w.parameter.GetParameterValueName(0), YString("3"));
    EXPECT_EQ(w.parameter.GetParameterValueNameFrom01(0, 0.45), YString("5"));
    EXPECT_DOUBLE_EQ(w.parameter.ParseParameterValueName(0, YString("8")), 0.8);
    EXPECT_EQ(w.parameter.GetParameterType(0), 2);
}

TEST(ParameterEnumT, PositionsPickAnEntry)
{
    struct Case
    {
        double position;
        // Four entries have indexes 0..3, so index i reads back as i / 3. The position set is not
        // kept: 0.5 picks index 2 and then reads as 2/3.
        int32_t index;
    } cases[] = {{0.5, 2}, {0.0, 0}, {1.0, 3}, {0.3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Wrapped<ParameterEnumT<ParameterBase>> w;
        MakeEnum(w.record, FourNames, 4, 0);
        w.Init();
        w.parameter.SetParameter(0, c.position, false);
        EXPECT_EQ(w.record.enumValue.index, c.index);
        EXPECT_DOUBLE_EQ(w.parameter.GetValue(0), c.index / 3.0);
    }
}

TEST(ParameterEnumT, NamesParseAndShow)
{
    Wrapped<ParameterEnumT<ParameterBase>> w;
    MakeEnum(w.record, LevelNames, 3, 0);
    w.Init();
    EXPECT_DOUBLE_EQ(w.parameter.ParseParameterValueName(0, YString("Medium")), 0.5);
    // A text that matches no entry parses as 0.0, which is also the position of the first entry.
    EXPECT_EQ(w.parameter.ParseParameterValueName(0, YString("Other")), 0.0);
    EXPECT_EQ(w.parameter.GetParameterValueName(0), YString("Low"));
    EXPECT_EQ(w.parameter.GetParameterValueNameFrom01(0, 1.0), YString("High"));
    EXPECT_EQ(w.record.enumValue.index, 0);
    EXPECT_EQ(w.parameter.GetParameterType(0), 3);
}

TEST(ParameterEnumT, OneEntryNormalisesToZero)
{
    Wrapped<ParameterEnumT<ParameterBase>> w;
    // With a single entry the last index is 0, and dividing by it has to be avoided; the full
    // position 1.0 must still pick index 0.
    MakeEnum(w.record, OneName, 1, 0);
    w.Init();
    EXPECT_EQ(w.parameter.GetValue(0), 0.0);
    EXPECT_EQ(w.parameter.GetParameterDefaultValue(0), 0.0);
    EXPECT_EQ(w.parameter.ParseParameterValueName(0, YString("Only")), 0.0);
    w.parameter.SetParameter(0, 1.0, false);
    EXPECT_EQ(w.record.enumValue.index, 0);
}

TEST(ParameterBoolT, OnFromHalf)
{
    Wrapped<ParameterBoolT<ParameterBase>> w;
    w.record.kind = Record::KindSwitch;
    w.Init();
    // The threshold belongs to the on side: 0.5 switches on and 0.49 switches off. Reading gives
    // 1.0 or 0.0, not the position that was set.
    w.parameter.SetParameter(0, 0.5, false);
    EXPECT_EQ(w.record.switchValue.value, 1);
    EXPECT_EQ(w.parameter.GetValue(0), 1.0);
    EXPECT_EQ(w.parameter.GetParameterValueName(0), YString("On"));
    w.parameter.SetParameter(0, 0.49, false);
    EXPECT_EQ(w.record.switchValue.value, 0);
    EXPECT_EQ(w.parameter.GetParameterValueNameFrom01(0, 0.3), YString("Off"));
    EXPECT_EQ(w.parameter.GetParameterValueNameFrom01(0, 0.5), YString("On"));
    // The default is the default state, not the middle: a host's reset must not turn it on.
    EXPECT_EQ(w.parameter.GetParameterDefaultValue(0), 0.0);
    w.record.switchValue.defaultValue = 1;
    EXPECT_EQ(w.parameter.GetParameterDefaultValue(0), 1.0);
    EXPECT_EQ(w.parameter.GetParameterType(0), 4);
}

// Keeps control refreshes and layout refreshes apart, so a test can tell which of the two a
// parameter asked for.
class SpyPanel : public YPluginParameterPanel
{
public:
    void UpdateControl(int32_t recordIndex) override { controls.push_back(recordIndex); }
    void UpdateLayout() override { ++layouts; }
    std::vector<int32_t> controls;
    int layouts = 0;
};

TEST(ParameterGroupT, SwitchesTheGroupByteAndRelaysOut)
{
    uint8_t sideChain = 0;
    SpyPanel panel;
    // The parameter gets the address of this pointer rather than the panel itself, so a panel may
    // appear or change after Init.
    YPluginParameterPanel* place = &panel;
    YAudioPlugin plugin;
    Wrapped<ParameterGroupT<ParameterBase>> w;
    // The group's state lives in the caller's byte, which the record points to, so the byte is
    // declared before the record and outlives it.
    w.record.InitGroup(YString("Side-chain"), YString(), 0, YString("SideChainEnable"), &sideChain);
    w.Init(&place, &plugin);
    // Off by default: a host's reset leaves the side chain off.
    EXPECT_EQ(w.parameter.GetParameterDefaultValue(0), 0.0);
    w.parameter.SetParameter(0, 0.8, false);
    EXPECT_EQ(sideChain, 1);
    EXPECT_EQ(w.parameter.GetValue(0), 1.0);
    EXPECT_EQ(w.parameter.GetParameterValueName(0), YString("On"));
    // The write just queues an update; the panel is reached when OnAutomationUpdateRequest runs. A
    // group asks for a new layout and leaves the single controls alone.
    EXPECT_EQ(plugin.GetPendingEditorUpdateCount(), 1);
    plugin.OnAutomationUpdateRequest();
    EXPECT_EQ(panel.layouts, 1);
    EXPECT_TRUE(panel.controls.empty());
}

TEST(ParameterBase, ChangesReachTheEffectThePanelAndTheUpdateRequest)
{
    SpyPanel panel;
    YPluginParameterPanel* place = nullptr;
    YAudioPlugin plugin;
    Wrapped<ParameterFloatT<ParameterBase>> w;
    MakeFloat(w.record, 0.0, 1.0, 0.5);
    w.record.name = YString("Speed");
    w.record.extraFirst = YString("B");
    w.record.extraSecond = YString("A");
    w.record.orderKey = 12;
    w.Init(&place, &plugin);
    EXPECT_EQ(w.parameter.GetParameterName(0), YString("Speed"));
    // The path runs from extraSecond through extraFirst to the group name given to Init, the
    // reverse of what the field names suggest.
    EXPECT_EQ(w.parameter.GetParameterPath(0), YString("A - B - General"));
    EXPECT_EQ(w.parameter.orderKey, 12);

    // Clearing the flags first means the update request seen below must come from the writes in
    // this test.
    w.effect.GetInfo().flags = 0;
    // With true as the third argument the effect is not told of the write; with false it gets the
    // record's index 4.
    w.parameter.SetParameter(0, 0.25, true);
    EXPECT_TRUE(w.effect.changed.empty());
    w.parameter.SetParameter(0, 0.5, false);
    EXPECT_EQ(w.effect.changed, std::vector<int32_t>{4});
    EXPECT_NE(w.effect.GetInfo().flags & YPluginInfo::FlagUpdateRequest, 0);

    // No panel yet: the refresh does nothing; with one, the record's control is refreshed.
    plugin.OnAutomationUpdateRequest();
    place = &panel;
    w.parameter.SetParameter(0, 0.6, false);
    plugin.OnAutomationUpdateRequest();
    EXPECT_EQ(panel.controls, std::vector<int32_t>{4});
}

TEST(ParameterBase, SetParameterIfChangedWithTheCurrentValueDoesNothing)
{
    Wrapped<ParameterFloatT<ParameterBase>> w;
    // 6.0 lies at (6 + 24) / 48 = 0.625. Handing that position straight back must not count as a
    // change, or a value that merely echoes back would notify the effect again.
    MakeFloat(w.record, -24.0, 24.0, 6.0);
    w.Init();
    w.parameter.SetParameterIfChanged(0, w.parameter.GetValue(0), false);
    EXPECT_TRUE(w.effect.changed.empty());
    w.parameter.SetParameterIfChanged(0, 0.1, false);
    EXPECT_EQ(w.effect.changed.size(), 1u);
}

TEST(ParameterBase, RandomizeUsesTheRecordRandomiser)
{
    Wrapped<ParameterFloatT<ParameterBase>> w;
    MakeFloat(w.record, 0.0, 1.0, 0.3);
    // The bit is cleared before Init, and even the full amount 1.0 must then leave the value at
    // 0.3. The cast is needed because ~ and & work on int.
    w.record.flags[0] = static_cast<uint8_t>(w.record.flags[0] & ~Record::Flag0Randomizable);
    w.Init();
    EXPECT_FALSE(w.parameter.IsRandomizable());
    w.parameter.Randomize(1.0);
    EXPECT_DOUBLE_EQ(w.record.floatValue.value, 0.3);
}

// The two functions share a signature and differ in the word they log, so the entries show which
// route ran and in what order. The context pointer must be the log itself.
struct CallbackLog
{
    std::vector<std::string> entries;
    static void Callback(void* context, ParameterBaseCustom*)
    {
        static_cast<CallbackLog*>(context)->entries.push_back("callback");
    }
    static void Handler(void* context, ParameterBaseCustom*)
    {
        static_cast<CallbackLog*>(context)->entries.push_back("event");
    }
};

TEST(ParameterBaseCustom, CallbacksRunAtOnceAndTheEventOnTheGuiThread)
{
    PostingServices services;
    // The global points to a local object, so it has to be reset before the test ends. The inner
    // scope destroys the parameter while the services still exist, which lets the test look at
    // what stays queued.
    YThePluginWindowServices = &services;
    CallbackLog log;
    YAudioPlugin plugin;
    Record record;
    record.kind = Record::KindSwitch;
    {
        ParameterBoolT<ParameterBaseCustom> parameter;
        parameter.Init(&plugin, &record);
        parameter.AddChangeCallback(&CallbackLog::Callback, &log);
        parameter.AddChangeHandler(&CallbackLog::Handler, &log);
        parameter.SetParameter(0, 1.0, true);
        EXPECT_EQ(log.entries, std::vector<std::string>{"callback"});
        EXPECT_EQ(plugin.GetPendingEditorUpdateCount(), 0);
        parameter.editorUpdate = 1;
        parameter.SetParameter(0, 0.0, false);
        EXPECT_EQ(plugin.GetPendingEditorUpdateCount(), 1);
        // The handler takes two steps: this call posts it to the window services, and it runs when
        // the posted function is called, done by hand below.
        plugin.OnAutomationUpdateRequest();
        ASSERT_EQ(services.posted.size(), 1u);
        services.posted[0].function(services.posted[0].context);
        EXPECT_EQ(log.entries.back(), "event");
        parameter.UpdateControl();
        // UpdateControl posts at once, without going through the plug-in's queue. The count is 2
        // because running the first posted function by hand did not remove it from the list.
        EXPECT_EQ(services.posted.size(), 2u);
    }
    // A destroyed parameter leaves no queued change behind.
    EXPECT_TRUE(services.posted.empty());
    YThePluginWindowServices = nullptr;
}

TEST(YPluginParameterRecord, CopySharesButNeverOwnsTheAttachment)
{
    class Presets : public YPluginPresetRandomizer
    {
    public:
        int32_t Randomize() override { return 0; }
    };
    Record original;
    MakeFloat(original, 1.0, 2.0, 1.5);
    original.extraEntries.Add(42);
    // The original owns the attachment. A copy points to the same object with its owning mark at
    // 0, since two owners would delete it twice.
    original.Attach(new Presets, true);
    {
        Record copy;
        copy.Copy(original);
        EXPECT_EQ(copy.attached, original.attached);
        EXPECT_EQ(copy.ownsAttached, 0);
        EXPECT_EQ(copy.floatValue.value, 1.5);
        ASSERT_EQ(copy.extraEntries.GetCount(), 1);
        EXPECT_EQ(copy.extraEntries[0], 42);
    }
    // The copy has gone by now, and the original still has its attachment. The paths below show
    // that empty parts leave no separator and that extraSecond comes before extraFirst.
    EXPECT_NE(original.attached, nullptr);
    original.extraSecond = YString("Second");
    EXPECT_EQ(original.GetPath(), YString("Second"));
    original.extraFirst = YString("First");
    EXPECT_EQ(original.GetPath(), YString("Second - First"));
}

} // namespace
