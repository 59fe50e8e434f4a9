// The value-control base: its text from the values, the editing operations and their
// notifications, list indices, XML ownership, the stored state and the value bar.
#include "gui/controls/YControlValue.h"

#include "gui/core/control/YStdTypes.h"
#include "core/YValueEnum.h"
#include "core/YValueNumber.h"
#include "core/YXmlItem.h"
#include "gui/controls/YStatics.h"
#include "gui/core/xml/YXmlLoader.h"
#include "support/YGuiTestKit.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace {

using Number = YValueNumber<double, double, 0, 0>;

// Answers a raw pointer that the tests hand to a control together with an ownership flag. The
// starting value also serves as the default: a number made with 50 goes back to 50 on a reset. The
// first of the two steps, 1, is what StepValue(7, false) multiplies.
Number* MakeNumber(double value, double minimum = 0, double maximum = 100)
{
    auto* number = new Number(YValueBinding<double>(value), minimum, maximum);
    number->SetSteps(1, 10);
    number->SetName(YString("v"));
    return number;
}

// A number that claims a count of entries, so that its index can fall between them.
class CountedNumber : public Number
{
public:
    // The base and entries_ are initialised before the body runs, so Set01 works on a complete
    // object. With the range 0..1 the normalised position and the value are the same number.
    CountedNumber(int entries, double at) : Number(YValueBinding<double>(0.0), 0, 1), entries_(entries) { Set01(at); }
    int GetCount() const override { return entries_; }

private:
    int entries_;
};

class ChangeLog : public YEventTarget
{
public:
    void OnChange(YOnNotifyParams*) { ++changes; }
    void OnClose(YOnNotifyParams*) { ++closes; }

    int changes = 0;
    int closes = 0;
};

// Counts the notifications of one control. Connect receives the address of log, so an instance has
// to stay where it was built: a copy would have a log that nothing writes to.
struct Watched
{
    explicit Watched(YControlValue& control)
    {
        control.onChange.Connect<&ChangeLog::OnChange>(&log);
        control.onClose.Connect<&ChangeLog::OnClose>(&log);
    }
    // Runs the global event processor first, so that notifications still waiting there are
    // counted. The result is the total since the connection, not the number since the last call,
    // which is why the expected counts in a test grow.
    int Changes()
    {
        YGlobalEventProcessor().ProcessEvents();
        return log.changes;
    }

    ChangeLog log;
};

std::string Text(YControlValue& control)
{
    return control.GetContent().GetText().ToStdString();
}

} // namespace

TEST(YControlValueTest, WithoutAValueTheControlShowsNothingAndIgnoresEditing)
{
    YControl parent(nullptr, YString("p"));
    YControlValue control(&parent, YString("c"), nullptr, false, nullptr, false);
    Watched watch(control);
    control.Actualise();
    EXPECT_EQ(Text(control), "");
    EXPECT_EQ(control.GetContent()->textFlags, 24);
    // Each editing operation is called once without a value to work on. The single check for 0
    // changes below covers them all.
    control.StepValue(3, false);
    control.ResetToDefault();
    control.SetNormalizedValue(0.5, false);
    control.CycleValue(1);
    YOnStringParams typed{nullptr, nullptr, YString("5")};
    control.ApplyValueText(&typed);
    EXPECT_FALSE(control.IsDiscrete());
    double first = 1, second = 1;
    EXPECT_EQ(control.GetNormalisedValues(first, second), 0);
    EXPECT_EQ(watch.Changes(), 0);
    EXPECT_TRUE(control.HasFlag(YControlValue::FlagListAllowed | YControlValue::FlagTypingAllowed));
}

TEST(YControlValueTest, EditingNotifiesOnlyWhatTheValueReportsAsAChange)
{
    YControl parent(nullptr, YString("p"));
    Number* number = MakeNumber(50);
    YControlValue control(&parent, YString("c"), number, true, nullptr, false);
    Watched watch(control);
    EXPECT_EQ(Text(control), "50.0000");
    EXPECT_EQ(control.GetContent()->textFlags, 25);

    // Positions outside 0..1 are clipped: 1.7 becomes 1 and gives 100, -0.2 becomes 0 and gives 0.
    // Both calls alter the value, so the count reaches 2.
    control.SetNormalizedValue(1.7, false);
    EXPECT_EQ(number->GetValue(), 100);
    EXPECT_EQ(Text(control), "100.0000");
    control.SetNormalizedValue(-0.2, false);
    EXPECT_EQ(number->GetValue(), 0);
    EXPECT_EQ(watch.Changes(), 2);

    // Three ways to leave the value at 0: no step at all, a step below the minimum and setting the
    // position it already has. None may notify, so the count stays at 2.
    control.StepValue(0, false);
    control.StepValue(-1, false); // clipped away at the minimum
    control.SetNormalizedValue(0.0, false);
    EXPECT_EQ(watch.Changes(), 2);

    // Seven steps of 1 lead from 0 to 7, and the first reset leads back to 50, which makes 4
    // changes. The second reset finds the default already in place and adds none.
    control.StepValue(7, false);
    EXPECT_EQ(number->GetValue(), 7);
    control.ResetToDefault();
    EXPECT_EQ(number->GetValue(), 50);
    control.ResetToDefault();
    EXPECT_EQ(watch.Changes(), 4);

    // Typed text goes through the value's parsing and always notifies.
    YOnStringParams typed{nullptr, nullptr, YString("42")};
    control.ApplyValueText(&typed);
    EXPECT_EQ(number->GetValue(), 42);
    control.ApplyValueText(&typed);
    EXPECT_EQ(watch.Changes(), 6);
}

TEST(YControlValueTest, ARangeKeepsItsLimitsInOrderAndShowsBoth)
{
    YControl parent(nullptr, YString("p"));
    Number* low = MakeNumber(80);
    Number* high = MakeNumber(20);
    // The limits arrive in the wrong order, 80 and 20. The control exchanges the values inside the
    // two numbers and not the pointers, so low itself reads 20 afterwards.
    YControlValue control(&parent, YString("c"), low, true, high, true);
    Watched watch(control);
    EXPECT_EQ(low->GetValue(), 20);
    EXPECT_EQ(high->GetValue(), 80);
    EXPECT_EQ(Text(control), "20.0000 .. 80.0000");
    EXPECT_FALSE(control.IsDiscrete());
    double first = 0, second = 0;
    EXPECT_EQ(control.GetNormalisedValues(first, second), 2);
    EXPECT_DOUBLE_EQ(first, 0.2);
    EXPECT_DOUBLE_EQ(second, 0.8);

    // The second argument selects the upper limit: 80 + 5 gives 85, while the lower one stays at
    // 20.
    control.StepValue(5, true);
    EXPECT_EQ(high->GetValue(), 85);
    EXPECT_EQ(Text(control), "20.0000 .. 85.0000");
    // The swap itself sends nothing.
    EXPECT_EQ(watch.Changes(), 1);
}

TEST(YControlValueTest, ListIndicesRoundHalfUpAndCyclingWraps)
{
    struct Case
    {
        int entries;
        double at;
        int32_t index;
    };
    // The position is spread over the steps between entries: 3 entries have 2 steps, so 0.75 gives
    // 1.5 and rounds up to 2, while 0.74 gives 1.48 and becomes 1. One entry or none must give
    // index 0, and position 1.0 the last index, 4 of 5.
    for (const Case& c : {Case{3, 0.75, 2}, Case{3, 0.74, 1}, Case{1, 0.9, 0}, Case{0, 0.9, 0}, Case{5, 1.0, 4}}) {
        CountedNumber value(c.entries, c.at);
        EXPECT_EQ(GetValueIndex(&value), c.index) << c.entries << " " << c.at;
    }

    YControl parent(nullptr, YString("p"));
    auto* list = new YValueEnum<YModalValue>(YValueBinding<int>(0));
    YControlValue control(&parent, YString("c"), list, true, nullptr, false);
    Watched watch(control);
    EXPECT_TRUE(control.IsDiscrete());
    // One step back from index 0 wraps to 4, the last of five entries, and one step forward
    // returns to 0. The 4 has to follow if the enumeration changes its length.
    control.CycleValue(-1);
    EXPECT_EQ(list->GetIndex(), 4);
    control.CycleValue(1);
    EXPECT_EQ(list->GetIndex(), 0);
    EXPECT_EQ(watch.Changes(), 2);

    // A continuous value or a range does not cycle.
    Number* number = MakeNumber(10);
    // The control was given the list as its own, so the list pointer is not used after this call.
    control.SetValue(number, true);
    control.CycleValue(1);
    EXPECT_EQ(number->GetValue(), 10);
}

namespace {

class YControlValueXmlTest : public ::testing::Test
{
protected:
    YControlValueXmlTest()
    {
        // The registration is global to the process, while the test framework builds a new fixture
        // for each test. The static flag limits the registration to the first one.
        static std::once_flag registered;
        std::call_once(registered, [] { YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators); });
    }

    // Loads the text into a new item that the fixture keeps. The next call replaces that item, so
    // a returned reference is good only until then.
    YXmlItem& Parse(const std::string& xml)
    {
        YMemoryStream stream;
        stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
        // Writing leaves the stream position at the end; without going back, Load would find
        // nothing to read.
        stream.Seek(0, YStreamOrigin::Begin);
        item = std::make_unique<YXmlItem>();
        EXPECT_TRUE(item->Load(stream));
        return *item;
    }

    YGuiEnvironment environment;
    YControl parent{nullptr, YString("p")};
    std::unique_ptr<YXmlItem> item;
};

} // namespace

TEST_F(YControlValueXmlTest, ReadingXmlTwiceDropsOnlyTheOwnedValue)
{
    YControlValue control(&parent, YString("c"), nullptr, false, nullptr, false);
    control.LoadFromXml(&Parse(R"(<knob><value type="int" min="0" max="10" default="3"/>)"
                               R"(<maxvalue type="int" min="0" max="10" default="7"/></knob>)"));
    ASSERT_NE(control.GetValue(), nullptr);
    ASSERT_NE(control.GetMaximumValue(), nullptr);
    EXPECT_TRUE(control.HasFlag(YControlValue::FlagOwnsValue | YControlValue::FlagOwnsMaximum));

    // An element without value children drops both values made by the previous load, because the
    // control owns them.
    control.LoadFromXml(&Parse("<knob/>"));
    EXPECT_EQ(control.GetValue(), nullptr);
    EXPECT_EQ(control.GetMaximumValue(), nullptr);
    EXPECT_EQ(Text(control), "");

    // Lives on the stack and is handed over with ownership false, so the control must not delete
    // it. The same empty element that cleared the owned values leaves this one in place.
    Number outside(YValueBinding<double>(4.0), 0, 10);
    control.SetValue(&outside, false);
    control.LoadFromXml(&Parse("<knob/>"));
    EXPECT_EQ(control.GetValue(), &outside);
    EXPECT_EQ(Text(control), "4.0000");

    // A new "value" child replaces the unowned value without deleting it.
    control.LoadFromXml(&Parse(R"(<knob><value type="double"/></knob>)"));
    EXPECT_NE(control.GetValue(), &outside);
    EXPECT_TRUE(control.HasFlag(YControlValue::FlagOwnsValue));
    // An unknown type leaves no value.
    control.LoadFromXml(&Parse(R"(<knob><value type="nosuchtype"/></knob>)"));
    EXPECT_EQ(control.GetValue(), nullptr);
}

TEST_F(YControlValueXmlTest, TheStateKeepsBothValuesOfARange)
{
    Number* low = MakeNumber(10);
    Number* high = MakeNumber(60);
    high->SetName(YString("hi"));
    YControlValue control(&parent, YString("c"), low, true, high, true);
    Watched watch(control);
    YXmlItem state(YString("c"));
    EXPECT_TRUE(control.SaveState(&state));
    ASSERT_NE(state.FindSubItem(YString("MaxValue")), nullptr);

    // Changes the numbers directly, past the control, so that the old values can come back only
    // from the stored state. Both limits are restored, yet onClose is sent just once.
    low->SetValue(30);
    high->SetValue(90);
    control.LoadState(&state);
    EXPECT_EQ(low->GetValue(), 10);
    EXPECT_EQ(high->GetValue(), 60);
    EXPECT_EQ(Text(control), "10.0000 .. 60.0000");
    EXPECT_EQ(watch.log.closes, 1);
}

namespace {

// Gives the bar a known colour whose three components differ, so that an exchange of components
// would show in the recorded text.
class StateColourRecorder : public YRecordingDrawer
{
public:
    YColor GetStateColor(int32_t) override { return YColor(0x30, 0x20, 0x10, 0xFF); }
};

} // namespace

TEST(YControlValueTest, TheValueBarEndsAtTheRoundedPositionWithItsAlpha)
{
    struct Case
    {
        double at;
        uint8_t alpha;
        const char* fill;
    };
    // The right edge is the left edge plus the rounded share of the width of 100: 0.125 gives
    // 12.5, rounded to 13, and 10 + 13 is 23. The first two digits of the colour are the alpha in
    // hexadecimal, so 50 appears as 32 and 128 as 80. Position 0 still records a fill, of zero
    // width.
    const Case cases[] = {
        {0.5, 50, "fill 10 2 60 8 32102030 op 1"},
        {0.0, 50, "fill 10 2 10 8 32102030 op 1"},
        {1.0, 255, "fill 10 2 110 8 ff102030 op 1"},
        {0.125, 128, "fill 10 2 23 8 80102030 op 1"}, // 12.5 goes up
    };
    for (const Case& c : cases) {
        YControl parent(nullptr, YString("p"));
        Number* number = MakeNumber(0, 0, 1);
        number->Set01(c.at);
        YControlValue control(&parent, YString("c"), number, true, nullptr, false);
        control.barAlpha = c.alpha;
        control.contentRect = {10, 2, 110, 8};
        StateColourRecorder drawer;
        control.PaintContent(&drawer);
        ASSERT_FALSE(drawer.calls.empty());
        // The bar has to be the first thing drawn, as only calls[0] is compared. The text is cut
        // after the first digit behind " op ", so whatever follows in the record does not matter.
        EXPECT_EQ(drawer.calls[0].substr(0, drawer.calls[0].find(" op ") + 5), c.fill) << c.at;
    }
    YControl parent(nullptr, YString("p"));
    YControlValue plain(&parent, YString("c"), MakeNumber(5), true, nullptr, false);
    StateColourRecorder drawer;
    plain.PaintContent(&drawer);
    // Searching backwards from position 0 can match only there, so this tests whether the call
    // starts with "fill". A control whose barAlpha was not set must draw no bar.
    for (const std::string& call : drawer.calls)
        EXPECT_NE(call.rfind("fill", 0), 0u) << call;
}
