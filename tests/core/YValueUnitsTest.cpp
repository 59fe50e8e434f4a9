#include "core/YValueUnits.h"

#include "core/FormatPercent.h"
#include "core/YXmlItem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Double = YValueNumber<double, double, 0, 0>;

YString Text(const YContentRef& content)
{
    return content->text;
}

YString Degrees(const char* prefix, const char* suffix)
{
    YString text = YString::CopyFromAnsi(prefix);
    text += YString::FromChar(0x00B0);
    text += YString::BorrowStatic(suffix);
    return text;
}

} // namespace

TEST(YValueUnitsTest, UnitTexts)
{
    struct Case
    {
        YString (*format)(double);
        double number;
        const char* text;
    };
    const Case cases[] = {
        {YFormatFrequency, 440.5, "441 Hz"},   {YFormatFrequency, 440, "440 Hz"},
        {YFormatFrequency, 12500, "12.5 kHz"}, {YFormatFrequency, 0.5, "0.5000 Hz"},
        {YFormatFrequency, 5, "5.00 Hz"},      {YFormatFrequency, 50, "50.0 Hz"},
        {YFormatFrequency, 0.000001, "0 Hz"},  {YFormatPan, -0.5, "50% left"},
        {YFormatPan, 0.999, "99% right"},      {YFormatPan, 0, "center"},
        {YFormatVolume, 0, "silence"},         {YFormatVolume, 1, "0.00 dB"},
        {YFormatVolume, 0.1, "-20.0 dB"},      {YFormatVolumeNumber, 0.1, "-20.0"},
        {YFormatVolumeNumber, 0, "silence"},   {FormatPercent, 0.5, "50.0%"},
        {FormatPercent, 0.005, "0.50%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.format(c.number), YString::BorrowStatic(c.text)) << c.number << " " << c.text;

    EXPECT_EQ(YFormatDegrees(0.25), Degrees("90", " (25.0%)"));
    EXPECT_EQ(YFormatDegrees(0), Degrees("0", " (0%)"));
}

TEST(YValueUnitsTest, MIDINoteNames)
{
    YValueMIDINote note(YValueBinding<int>(60), 0, 127);
    EXPECT_EQ(note.GetDisplayText(), YString("C5"));
    note.SetValue(69);
    EXPECT_EQ(note.GetDisplayText(), YString("A5"));
    note.SetValue(0);
    EXPECT_EQ(note.GetDisplayText(), YString("C0"));
    EXPECT_EQ(Text(note.GetContentByIndex(61)), YString("C#5"));
    EXPECT_TRUE(Text(note.GetContentByIndex(128)).IsEmpty());
    EXPECT_TRUE(Text(note.GetContentByIndex(-1)).IsEmpty());
    EXPECT_EQ(note.GetContentByIndex(-1)->textFlags, 24);
    // Typed text is the plain number.
    EXPECT_TRUE(note.ParseDisplayText(YString("64")));
    EXPECT_EQ(note.GetValue(), 64);
}

TEST(YValueUnitsTest, StepDoubleSnapsOnEveryClip)
{
    YValueStepDouble v(YValueBinding<double>(0.0), 0.25, 0, 10);
    v.SetValue(0.3);
    v.Clip();
    EXPECT_DOUBLE_EQ(v.GetValue(), 0.25);
    v.SetValue(0.375);
    v.Clip();
    EXPECT_DOUBLE_EQ(v.GetValue(), 0.5);
    // c = 0.1 is below the step: the steps follow c.
    EXPECT_DOUBLE_EQ(v.GetSmallStep(), 0.1);
    EXPECT_DOUBLE_EQ(v.GetLargeStep(), 1.0);
    EXPECT_TRUE(v.Set01(0.51));
    EXPECT_DOUBLE_EQ(v.GetValue(), 5.0);

    YValueStepDouble standard;
    EXPECT_DOUBLE_EQ(standard.GetStep(), 0.01);
    EXPECT_DOUBLE_EQ(standard.GetSmallStep(), 0.1);
    YXmlItem item(YString("value"));
    item.SetAttribute(YString("step"), YString("0.5"));
    standard.LoadDefinition(item);
    standard.SetValue(1.3);
    standard.Clip();
    EXPECT_DOUBLE_EQ(standard.GetValue(), 1.5);
    // A step of 0 leaves the number off any grid instead of turning it into NaN.
    item.SetAttribute(YString("step"), YString("0"));
    standard.LoadDefinition(item);
    standard.SetValue(1.3);
    standard.Clip();
    EXPECT_DOUBLE_EQ(standard.GetValue(), 1.3);
}

TEST(YValueUnitsTest, ScaledValuesBendTheTravel)
{
    Double inner(YValueBinding<double>(0.0), 0, 1);
    YValueScaleSqr sqr(&inner, false);
    EXPECT_TRUE(sqr.Set01(0.5));
    EXPECT_DOUBLE_EQ(inner.GetValue(), 0.25);
    EXPECT_DOUBLE_EQ(sqr.Get01(), 0.5);
    EXPECT_EQ(Text(sqr.GetContentFrom01(0.5)), YString("0.2500"));
    EXPECT_EQ(sqr.GetDisplayText(), inner.GetDisplayText());

    auto* owned = new Double(YValueBinding<double>(0.0), 0, 1);
    owned->SetName(YString("mix"));
    YValueScalePower<4> power(owned, true);
    power.Set01(0.5);
    EXPECT_DOUBLE_EQ(owned->GetValue(), 0.0625);
    EXPECT_NEAR(power.Get01(), 0.5, 1e-12);
    // Stored under the inner value's name.
    YXmlItem item(YString("item"));
    power.Store(item);
    EXPECT_TRUE(item.HasAttribute(YString("mix")));
    EXPECT_TRUE(power.ParseDisplayText(YString("0.5")));
    EXPECT_DOUBLE_EQ(owned->GetValue(), 0.5);
    // Fine steps move along the curved travel.
    power.Set01(0.5);
    power.StepBy(100);
    EXPECT_NEAR(power.Get01(), 0.6, 1e-9);
}

TEST(YValueUnitsTest, FrequencyTravelsLogarithmically)
{
    YValueFrequency f(YValueBinding<double>(1000.0), 20, 20000);
    EXPECT_EQ(f.GetSmallStep(), 1);
    EXPECT_EQ(f.GetLargeStep(), 100);
    f.Set01(0.5);
    EXPECT_NEAR(f.GetValue(), std::sqrt(20.0 * 20000.0), 1e-9);
    EXPECT_NEAR(f.Get01(), 0.5, 1e-12);
    EXPECT_EQ(Text(f.GetContentFrom01(1.0)), YString("20.0 kHz"));
    // A fine step is a thousandth of the logarithmic travel.
    f.StepBy(10);
    EXPECT_NEAR(f.Get01(), 0.51, 1e-9);
    // The unit in typed text is ignored: 2 kHz reads 2 Hz and clips.
    EXPECT_TRUE(f.ParseDisplayText(YString("2 kHz")));
    EXPECT_EQ(f.GetValue(), 20);

    YValueFrequency flat(YValueBinding<double>(100.0), 100, 100);
    EXPECT_EQ(flat.Get01(), 1.0);
    YValueFrequency outside(YValueBinding<double>(100.0), 100, 1000);
    outside.SetValue(10000);
    EXPECT_GT(outside.Get01(), 1.0);

    YValueFrequencyLog log(YValueBinding<double>(2.0), std::log10(20.0), std::log10(20000.0));
    EXPECT_EQ(log.GetDisplayText(), YString("100 Hz"));
    EXPECT_FALSE(log.ParseDisplayText(YString("0")));
    EXPECT_FALSE(log.ParseDisplayText(YString("-5 Hz")));
    EXPECT_TRUE(log.ParseDisplayText(YString("1000 Hz")));
    EXPECT_NEAR(log.GetValue(), 3.0, 1e-12);
}

TEST(YValueUnitsTest, TypedTextInTheUnit)
{
    YValueVolume volume(YValueBinding<double>(1.0), 0, 1);
    EXPECT_DOUBLE_EQ(volume.GetSmallStep(), static_cast<double>(0.0004f));
    EXPECT_DOUBLE_EQ(volume.GetLargeStep(), static_cast<double>(0.1f));
    EXPECT_TRUE(volume.ParseDisplayText(YString("-20 dB")));
    EXPECT_NEAR(volume.GetValue(), 0.1, 1e-12);
    // The display text of zero gain types back as zero gain.
    EXPECT_TRUE(volume.ParseDisplayText(YString("Silence")));
    EXPECT_EQ(volume.GetValue(), 0.0);
    EXPECT_EQ(volume.GetDisplayText(), YString("silence"));
    // A text without a number changes nothing.
    volume.SetValue(0.5);
    EXPECT_FALSE(volume.ParseDisplayText(YString("loud")));
    EXPECT_EQ(volume.GetValue(), 0.5);

    YValuePan pan(YValueBinding<double>(0.0), -1, 1);
    EXPECT_DOUBLE_EQ(pan.GetSmallStep(), static_cast<double>(0.01f));
    EXPECT_TRUE(pan.ParseDisplayText(YString("50")));
    EXPECT_DOUBLE_EQ(pan.GetValue(), 0.5);
    EXPECT_TRUE(pan.ParseDisplayText(YString("-50")));
    EXPECT_DOUBLE_EQ(pan.GetValue(), -0.5);
    pan.SetValue(0);
    EXPECT_TRUE(pan.ParseDisplayText(YString("50% left")));
    EXPECT_DOUBLE_EQ(pan.GetValue(), -0.5);
    EXPECT_EQ(pan.GetDisplayText(), YString("50% left"));
    EXPECT_FALSE(pan.ParseDisplayText(YString("center")));

    YValuePercents percent(YValueBinding<double>(0.0), 0, 1);
    EXPECT_TRUE(percent.ParseDisplayText(YString("12.5 %")));
    EXPECT_DOUBLE_EQ(percent.GetValue(), 0.125);
    EXPECT_EQ(percent.GetDisplayText(), YString("12.5%"));
    EXPECT_FALSE(percent.ParseDisplayText(YString("%")));

    YValueTimeMS time(YValueBinding<double>(0.0), 0, 1);
    EXPECT_TRUE(time.ParseDisplayText(YString("250 ms")));
    EXPECT_DOUBLE_EQ(time.GetValue(), 0.25);
    EXPECT_EQ(time.GetDisplayText(), YString("250 ms"));

    YValueDegreesFrom01 angle(YValueBinding<double>(0.0), 0, 1);
    EXPECT_TRUE(angle.ParseDisplayText(YString("90")));
    EXPECT_DOUBLE_EQ(angle.GetValue(), 0.25);

    YValuePitch pitch(YValueBinding<double>(1.0), 0.25, 4);
    EXPECT_EQ(pitch.GetDisplayText(), YString("+1.00"));
    EXPECT_DOUBLE_EQ(pitch.GetSmallStep(), 0.0375);
}
