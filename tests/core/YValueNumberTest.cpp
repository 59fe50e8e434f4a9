#include "core/YValueNumber.h"

#include "core/YCharClass.h"
#include "core/YXmlItem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Double = YValueNumber<double, double, 0, 0>;
using Int = YValueNumber<int, int, 1, 0>;
using Float = YValueNumber<float, double, 0, 0>;
using Int64 = YValueNumber<int64_t, int64_t, 1, 0>;
using Int16 = YValueNumber<short, int, 1, 0>;

YString Text(const YContentRef& content)
{
    return content->text;
}

} // namespace

TEST(YValueNumberTest, ConstructorDerivesStepsFromTheRange)
{
    Double d(YValueBinding<double>(0.0), 0, 100);
    EXPECT_DOUBLE_EQ(d.GetSmallStep(), 0.1);
    EXPECT_DOUBLE_EQ(d.GetLargeStep(), 1.0);
    Int i(YValueBinding<int>(0), 0, 100);
    EXPECT_EQ(i.GetSmallStep(), 1); // 0.1 truncates to 0, raised to 1
    EXPECT_EQ(i.GetLargeStep(), 10);
    Int wide(YValueBinding<int>(0), 0, 10000);
    EXPECT_EQ(wide.GetSmallStep(), 10);
    EXPECT_EQ(wide.GetLargeStep(), 100);
    Int array;
    EXPECT_EQ(array.GetValue(), 0);
    EXPECT_EQ(array.GetMaximum(), 100);
    EXPECT_EQ(array.GetName(), YString("value"));
}

TEST(YValueNumberTest, ConstructorClampsTheBoundVariableAndTakesItsDefault)
{
    double outside = 250;
    Double bound(YValueBinding<double>(&outside), 0, 100);
    EXPECT_EQ(outside, 100);
    EXPECT_EQ(bound.GetDefault(), 100);
    EXPECT_TRUE(bound.IsSet());
    // The value writes the outside variable in place.
    bound.Set01(0.25);
    EXPECT_EQ(outside, 25);

    // A carried number is clamped, but stays the default as given.
    Double own(YValueBinding<double>(-5.0), 0, 100);
    EXPECT_EQ(own.GetValue(), 0);
    EXPECT_EQ(own.GetDefault(), -5);

    Double none(YValueBinding<double>(nullptr), 0, 100);
    EXPECT_FALSE(none.IsSet());
    EXPECT_EQ(none.GetValue(), 0);
}

TEST(YValueNumberTest, NormalisedPositionsRoundIntegersHalfUp)
{
    Int i(YValueBinding<int>(0), 0, 3);
    EXPECT_EQ(Text(i.GetContentFrom01(0.5)), YString("2"));
    EXPECT_EQ(i.GetValue(), 0);
    EXPECT_TRUE(i.Set01(0.5));
    EXPECT_EQ(i.GetValue(), 2);
    EXPECT_FALSE(i.Set01(0.5));
    EXPECT_DOUBLE_EQ(i.Get01(), 2.0 / 3.0);
    // Index i of a choice list rounds back to minimum + i.
    EXPECT_EQ(Text(i.GetContentByIndex(1)), YString("1"));
    EXPECT_TRUE(i.SetByIndex(3));
    EXPECT_EQ(i.GetValue(), 3);

    Int flat(YValueBinding<int>(4), 4, 4);
    EXPECT_EQ(flat.Get01(), 0.0);
    Double d(YValueBinding<double>(0.0), 0, 100);
    d.Set01(2.0);
    EXPECT_EQ(d.GetValue(), 100); // Set01 clips
    EXPECT_EQ(Int(YValueBinding<int>(0), -5, 5).GetCount(), 11);
    EXPECT_EQ(d.GetCount(), 0);
}

TEST(YValueNumberTest, TextAndStoredForms)
{
    YXmlItem item(YString("item"));
    Double d(YValueBinding<double>(1.0 / 3.0), 0, 100);
    EXPECT_EQ(d.ToString(), YString("0.333333"));
    EXPECT_TRUE(d.Store(item));
    EXPECT_EQ(item.GetAttribute(YString("value")), YString("0.333333333333"));
    d.SetValue(100);
    EXPECT_EQ(d.ToString(), YString("100.000000"));
    d.Store(item);
    EXPECT_EQ(item.GetAttribute(YString("value")), YString("100"));

    Float f(YValueBinding<float>(1.0f / 3.0f), 0, 100);
    f.SetName(YString("f"));
    f.Store(item);
    EXPECT_EQ(item.GetAttribute(YString("f")), YString("0.333333"));
    f.SetValue(100);
    f.Store(item);
    EXPECT_EQ(item.GetAttribute(YString("f")), YString("100.000000"));

    Int16 s(YValueBinding<short>(-7), -100, 100);
    s.SetName(YString("s"));
    s.Store(item);
    EXPECT_EQ(item.GetAttribute(YString("s")), YString("-7"));
    s.FromString(YString("12abc"));
    EXPECT_EQ(s.GetValue(), 12);
}

TEST(YValueNumberTest, DefaultFormatShowsFourDecimals)
{
    Double d(YValueBinding<double>(1.5), 0, 100);
    EXPECT_EQ(d.FormatDisplay(), YString("1.5000"));
    EXPECT_EQ(d.GetDisplayText(), YString("1.5000"));
    EXPECT_EQ(Text(d.GetContent()), YString("1.5000"));
    EXPECT_EQ(d.GetContent()->textFlags, 24);
    d.SetDisplayFormat(YString("{0;.1} s"));
    EXPECT_EQ(d.GetDisplayText(), YString("1.5 s"));
    Int i(YValueBinding<int>(42), 0, 100);
    EXPECT_EQ(i.GetDisplayText(), YString("42"));
}

TEST(YValueNumberTest, LoadKeepsAnOutOfRangeNumberUntilTheNextClip)
{
    YXmlItem item(YString("item"));
    item.SetAttribute(YString("value"), YString("250"));
    Double d(YValueBinding<double>(10.0), 0, 100);
    d.Load(item);
    EXPECT_EQ(d.GetValue(), 250);
    d.Clip();
    EXPECT_EQ(d.GetValue(), 100);

    // Without the attribute the default returns.
    YXmlItem empty(YString("item"));
    d.Load(empty);
    EXPECT_EQ(d.GetValue(), 10);

    // A stored text that yields no field leaves a 32-bit value alone; the 64-bit one reads 0.
    item.SetAttribute(YString("value"), YString("abc"));
    Int i(YValueBinding<int>(5), 0, 100);
    i.Load(item);
    EXPECT_EQ(i.GetValue(), 5);
    Int64 l(YValueBinding<int64_t>(5), 0, 100);
    l.Load(item);
    EXPECT_EQ(l.GetValue(), 0);
}

TEST(YValueNumberTest, StepIsCappedByTheLargeStep)
{
    Double d(YValueBinding<double>(50.0), 0, 100);
    EXPECT_TRUE(d.Step(1, 3));
    EXPECT_NEAR(d.GetValue(), 50.8, 1e-12);
    d.SetValue(50);
    d.Step(1, 4);
    EXPECT_NEAR(d.GetValue(), 51.0, 1e-12);
    d.SetValue(99.5);
    EXPECT_TRUE(d.Step(2, 10));
    EXPECT_EQ(d.GetValue(), 100);
    EXPECT_FALSE(d.Step(1, 0));

    Int i(YValueBinding<int>(50), 0, 100);
    EXPECT_FALSE(i.Step(1, -1)); // a negative magnitude gives size 0
    EXPECT_TRUE(i.Step(-1, 2));
    EXPECT_EQ(i.GetValue(), 46);
    // A move far outside the type does not wrap before the clip.
    Int16 s(YValueBinding<short>(0), -100, 100);
    s.SetSteps(1000, 30000);
    s.Step(3, 5);
    EXPECT_EQ(s.GetValue(), 100);
}

TEST(YValueNumberTest, IntegerFineStepsAreDivided)
{
    struct Case
    {
        int steps;
        int moved;
    };
    const Case cases[] = {{1, 1}, {3, 1}, {7, 1}, {8, 2}, {11, 2}, {12, 3}, {-5, -1}, {0, 0}};
    for (const Case& c : cases) {
        Int i(YValueBinding<int>(50), 0, 100);
        EXPECT_EQ(i.StepBy(c.steps), c.moved != 0) << c.steps;
        EXPECT_EQ(i.GetValue(), 50 + c.moved) << c.steps;
    }
    Double d(YValueBinding<double>(50.0), 0, 100);
    d.StepBy(-3);
    EXPECT_NEAR(d.GetValue(), 49.7, 1e-12);
}

TEST(YValueNumberTest, DescriptionKeysInOrder)
{
    YXmlItem item(YString("value"));
    item.SetAttribute(YString("id"), YString("gain"));
    item.SetAttribute(YString("min"), YString("0"));
    item.SetAttribute(YString("max"), YString("1000"));
    item.SetAttribute(YString("value"), YString("30"));
    Int i(YValueBinding<int>(0), 0, 100);
    i.LoadDefinition(item);
    EXPECT_EQ(i.GetName(), YString("gain"));
    EXPECT_EQ(i.GetValue(), 30);
    EXPECT_EQ(i.GetDefault(), 30);
    // The steps stay those of the constructor's range.
    EXPECT_EQ(i.GetSmallStep(), 1);
    EXPECT_EQ(i.GetLargeStep(), 10);

    item.SetAttribute(YString("default"), YString("20"));
    item.SetAttribute(YString("inc"), YString("25"));
    item.SetAttribute(YString("format"), YString("{0} ms"));
    Int j(YValueBinding<int>(0), 0, 100);
    j.LoadDefinition(item);
    EXPECT_EQ(j.GetDefault(), 20);
    EXPECT_EQ(j.GetValue(), 30);
    EXPECT_EQ(j.GetSmallStep(), 25);
    EXPECT_EQ(j.GetLargeStep(), 25); // raised to "inc" without "maxinc"
    EXPECT_EQ(j.GetDisplayText(), YString("30 ms"));
    EXPECT_TRUE(j.SetToDefault());
    EXPECT_EQ(j.GetValue(), 20);
    EXPECT_FALSE(j.SetToDefault());
}

TEST(YValueNumberTest, TypedTextReadsThroughTheDisplayFormat)
{
    Int i(YValueBinding<int>(5), 0, 100);
    EXPECT_TRUE(i.ParseDisplayText(YString("42")));
    EXPECT_EQ(i.GetValue(), 42);
    EXPECT_TRUE(i.ParseDisplayText(YString("250")));
    EXPECT_EQ(i.GetValue(), 100);
    EXPECT_FALSE(i.ParseDisplayText(YString("abc")));
    EXPECT_EQ(i.GetValue(), 100);

    // Text without a number changes nothing for the other instances either.
    Double d(YValueBinding<double>(5.0), 0, 100);
    EXPECT_FALSE(d.ParseDisplayText(YString("abc")));
    EXPECT_EQ(d.GetValue(), 5);
    Int64 l(YValueBinding<int64_t>(5), 0, 100);
    EXPECT_FALSE(l.ParseDisplayText(YString("abc")));
    EXPECT_EQ(l.GetValue(), 5);

    d.SetDisplayFormat(YString("{0;.2} dB"));
    EXPECT_TRUE(d.ParseDisplayText(YString("-3.50 dB")));
    EXPECT_EQ(d.GetValue(), 0); // -3.5 clips to the minimum

    Int hex(YValueBinding<int>(0), 0, 1000);
    hex.SetDisplayFormat(YString("{0x}"));
    EXPECT_TRUE(hex.ParseDisplayText(YString("ff")));
    EXPECT_EQ(hex.GetValue(), 255);
    EXPECT_EQ(hex.GetDisplayText(), YString("FF"));

    EXPECT_EQ(i.GetCharFilter(), &YCharFilter::IntegerFilter::Instance);
    EXPECT_EQ(d.GetCharFilter(), &YCharFilter::FloatFilter::Instance);
}

namespace {

YString& ShowStars(YString& out, YValue&, const YString& typed)
{
    if (typed.IsEmpty())
        out = YString("***");
    return out;
}

} // namespace

TEST(YValueNumberTest, DisplayTextFunctionReplacesTheText)
{
    Double d(YValueBinding<double>(5.0), 0, 100);
    d.SetDisplayTextFunction(ShowStars);
    EXPECT_EQ(d.GetDisplayText(), YString("***"));
    EXPECT_EQ(Text(d.GetContent()), YString("***"));
    EXPECT_TRUE(d.ParseDisplayText(YString("whatever")));
    // Stored and plain texts never go through the function.
    EXPECT_EQ(d.ToString(), YString("5.000000"));
}

TEST(YStorableTest, BaseStoresAnEmptyAttributeUnderItsName)
{
    YStorable storable;
    YXmlItem item(YString("item"));
    EXPECT_TRUE(storable.Store(item));
    EXPECT_TRUE(item.HasAttribute(YString("value")));
    EXPECT_TRUE(item.GetCachedAttribute().IsEmpty());
    EXPECT_FALSE(storable.SetToDefault());
    storable.Load(item);
    EXPECT_EQ(storable.ToString(), YString());
}
