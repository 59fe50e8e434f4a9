#include "plugin/YParameterDescription.h"

#include <gtest/gtest.h>

#include "core/YValueUnits.h"

TEST(YParameterDescriptionTest, NumbersSwitchesAndTheirTexts)
{
    YParameterDescription d;
    d.SetNumber(YString("Gain"), YString("g"), YString("dB"), 0, 2, 1, YString("{0}"), 7, YParameterTextVolume);
    EXPECT_EQ(d.kind, 1);
    EXPECT_EQ(d.numbers.number.minimum, 0);
    EXPECT_EQ(d.numbers.number.maximum, 2);
    EXPECT_EQ(d.numbers.number.value[0], 1);
    EXPECT_EQ(d.numbers.number.value[2], 1);
    EXPECT_EQ(d.integer, 7);
    YString out;
    EXPECT_EQ(d.textFunction(out, d, YString()), YString("0.00 dB"));
    d.textFunction(out, d, YString("-20"));
    EXPECT_NEAR(d.GetCurrent(), 0.1, 1e-12);
    EXPECT_TRUE(out.IsEmpty());
    d.textFunction(out, d, YString("silence"));
    EXPECT_EQ(d.GetCurrent(), 0.0);

    d.SetCurrent(0.5);
    EXPECT_EQ(YParameterTextVolumeSqr(out, d, YString()), YFormatVolume(0.25));
    YParameterTextVolumeSqr(out, d, YString("0"));
    EXPECT_DOUBLE_EQ(d.GetCurrent(), 1.0);
    EXPECT_EQ(YParameterTextPercent(out, d, YString()), YString("100.0%"));
    YParameterTextPercent(out, d, YString("none"));
    EXPECT_DOUBLE_EQ(d.GetCurrent(), 1.0);

    YParameterDescription s;
    s.SetSwitch(YString("Bypass"), YString(), YString(), 1, 5);
    EXPECT_EQ(s.kind, 4);
    EXPECT_EQ(s.numbers.bytes[0], 1);
    EXPECT_EQ(s.numbers.bytes[1], 1);
    EXPECT_EQ(s.numbers.bytes[2], 5);
    EXPECT_EQ(s.numbers.bytes[3], 0);
}
