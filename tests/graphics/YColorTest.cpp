/*
 * Checks a colour's conversions to and from hue, saturation and value, a packed 32-bit number and
 * hexadecimal text. The tables give exact expected bytes, including the rounding of the hue
 * conversion. Targets are preset to other values, so a result that was not written shows up.
 */
#include "graphics/YColor.h"

#include <gtest/gtest.h>

namespace {

// The way back has its own expected colour because the hue has just 256 steps: pure blue becomes
// hue 170 and returns with green 3.
struct HSVCase
{
    YColor colour; // blue, green, red
    uint8_t hue, saturation, value;
    YColor back; // SetHSV of the triple
};

TEST(YColorTest, ConvertsToHSVAndBack)
{
    const HSVCase cases[] = {
        {YColor(77, 77, 77, 9), 0, 0, 77, YColor(77, 77, 77, 9)},
        {YColor(0, 0, 255, 9), 0, 255, 255, YColor(0, 0, 255, 9)},
        {YColor(0, 255, 0, 9), 85, 255, 255, YColor(0, 255, 1, 9)},
        {YColor(255, 0, 0, 9), 170, 255, 255, YColor(255, 3, 0, 9)},
        {YColor(255, 0, 255, 9), 214, 255, 255, YColor(251, 0, 255, 9)},
        {YColor(0, 128, 255, 9), 21, 255, 255, YColor(0, 126, 255, 9)},
    };
    for (const HSVCase& c : cases) {
        uint8_t h = 1, s = 1, v = 1;
        c.colour.GetHSV(h, s, v);
        EXPECT_EQ(h, c.hue) << int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue);
        EXPECT_EQ(s, c.saturation);
        EXPECT_EQ(v, c.value);
        // Alpha is not part of the triple, so the 9 has to survive.
        YColor back(1, 2, 3, 9);
        back.SetHSV(h, s, v);
        EXPECT_EQ(back, c.back) << "hue " << int(h);
    }
}

TEST(YColorTest, SetHSVCornersAndAlpha)
{
    struct Case
    {
        uint8_t h, s, v;
        YColor expected;
    } cases[] = {
        {128, 0, 77, YColor(77, 77, 77, 42)},
        {255, 255, 255, YColor(5, 0, 255, 42)},
        {43, 255, 255, YColor(0, 255, 253, 42)},
    };
    for (const Case& c : cases) {
        YColor colour(9, 9, 9, 42);
        colour.SetHSV(c.h, c.s, c.v);
        EXPECT_EQ(colour, c.expected) << int(c.h);
    }
}

TEST(YColorTest, ValueIsLittleEndianWord)
{
    YColor c = YColor::FromValue(0x11223344u);
    // Blue is the lowest byte and alpha the highest, so the number reads as alpha, red, green,
    // blue.
    EXPECT_EQ(c, YColor(0x44, 0x33, 0x22, 0x11));
    EXPECT_EQ(c.GetValue(), 0x11223344u);
}

TEST(YColorTest, HexTextIsRedGreenBlueAlpha)
{
    // The constructor takes blue first and the text starts with red, so the digits come out in
    // ascending order.
    const YColor colour(0x56, 0x34, 0x12, 0x78);
    EXPECT_EQ(colour.ToHexString().ToStdString(), "12345678");
    YString target("old");
    // This form replaces the old text of the string passed in and also returns the result.
    EXPECT_EQ(colour.ToHexString(target).ToStdString(), "12345678");
    EXPECT_EQ(target.ToStdString(), "12345678");
    // Two digits for every channel, leading zeros kept.
    EXPECT_EQ(YColor(0x0A, 0, 0xFF, 1).ToHexString().ToStdString(), "FF000A01");

    YColor parsed;
    EXPECT_EQ(ParseColorAttribute(parsed, colour.ToHexString()), colour);
    EXPECT_EQ(parsed, colour);
}

TEST(YColorTest, ParsesEightDigitsWithAlphaAndOtherLengthsOpaque)
{
    const struct
    {
        const char* text;
        YColor expected; // blue, green, red, alpha
    } cases[] = {
        {"FF000080", YColor(0, 0, 255, 128)},
        {"00FF00", YColor(0, 255, 0, 255)},
        {"123456", YColor(0x56, 0x34, 0x12, 255)},
        {"", YColor(0, 0, 0, 255)},
        {"zz", YColor(0, 0, 0, 255)},
        {"12xyz", YColor(0x12, 0, 0, 255)}, // the hexadecimal prefix only
        {"abcdef12", YColor(0xEF, 0xCD, 0xAB, 0x12)},
        {"1234567890", YColor(0x90, 0x78, 0x56, 255)}, // not eight: RRGGBB of the low bytes
    };
    for (const auto& c : cases) {
        YColor colour(1, 2, 3, 4);
        EXPECT_EQ(ParseColorAttribute(colour, YString::BorrowStatic(c.text)), c.expected) << c.text;
        EXPECT_EQ(colour, c.expected) << c.text;
    }
}

} // namespace
