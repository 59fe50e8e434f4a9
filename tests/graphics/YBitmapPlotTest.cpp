#include "graphics/YBitmap.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

YBitmap Uniform(int32_t width, int32_t height, YColor colour)
{
    YBitmap bitmap(width, height, false);
    bitmap.Fill(colour.GetValue());
    return bitmap;
}

TEST(YBitmapPlotTest, SoftenUniformWhite)
{
    // The first interior pixel sees four white neighbours: 4 x 63 = 252, (252 x 255) >> 8 = 251.
    // Later ones see the softened pixels above and to the left (251 / 4 = 62).
    YBitmap bitmap = Uniform(6, 5, YColor(255, 255, 255, 255));
    bitmap.Soften(1.0f);
    EXPECT_EQ(bitmap.PixelAt(1, 1), YColor(251, 251, 251, 251));
    EXPECT_EQ(bitmap.PixelAt(2, 1), YColor(250, 250, 250, 250));
    EXPECT_EQ(bitmap.PixelAt(1, 2), YColor(250, 250, 250, 250));
    EXPECT_EQ(bitmap.PixelAt(2, 2), YColor(249, 249, 249, 249));
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            if (x == 0 || y == 0 || x == 5 || y == 4) {
                ASSERT_EQ(bitmap.PixelAt(x, y), YColor(255, 255, 255, 255)) << x << ", " << y;
            }
        }
}

TEST(YBitmapPlotTest, SoftenAmountsAndHeights)
{
    // Amount 0 keeps (old x 255) >> 8: one step darker unless 0.
    YBitmap zero = Uniform(4, 4, YColor(100, 0, 255, 1));
    zero.Soften(0.0f);
    EXPECT_EQ(zero.PixelAt(1, 1), YColor(99, 0, 254, 0));
    EXPECT_EQ(zero.PixelAt(0, 1), YColor(100, 0, 255, 1));

    // In place: the pixel right of a softened one sees the softened value.
    YBitmap ramp(4, 3, false);
    for (int32_t i = 0; i < 12; ++i)
        ramp.GetPixels()[i] = YColor(static_cast<uint8_t>(i * 20), 0, 0, 255);
    ramp.Soften(0.5f); // c = 127
    const int32_t first = (100 * 128 + ((20 >> 2) + (180 >> 2) + (80 >> 2) + (120 >> 2)) * 127) >> 8;
    EXPECT_EQ(ramp.PixelAt(1, 1).blue, first);
    const int32_t second = (120 * 128 + ((40 >> 2) + (200 >> 2) + (first >> 2) + (140 >> 2)) * 127) >> 8;
    EXPECT_EQ(ramp.PixelAt(2, 1).blue, second);
    // Height 3: only row 1 changes.
    EXPECT_EQ(ramp.PixelAt(1, 0).blue, 20);
    EXPECT_EQ(ramp.PixelAt(1, 2).blue, 180);

    YBitmap flat = Uniform(5, 2, YColor(255, 255, 255, 255));
    flat.Soften(1.0f);
    for (int32_t i = 0; i < 10; ++i)
        ASSERT_EQ(flat.GetPixels()[i], YColor(255, 255, 255, 255));
    // An amount no byte holds counts as its low byte (2 x 255 = 510 -> 254), NaN as 0.
    YBitmap twice = Uniform(3, 3, YColor(255, 255, 255, 255));
    twice.Soften(2.0f);
    EXPECT_EQ(twice.PixelAt(1, 1).blue, (255 * 1 + 252 * 254) >> 8);
    YBitmap nan = Uniform(3, 3, YColor(255, 255, 255, 255));
    nan.Soften(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nan.PixelAt(1, 1).blue, 254);
}

TEST(YBitmapPlotTest, LineModulate)
{
    YBitmap bitmap = Uniform(10, 10, YColor(200, 100, 50, 7));
    bitmap.SetClipRectangle(YRectangle{2, 2, 7, 7});
    const YColor colour(128, 255, 0, 255);
    bitmap.HorizontalLineModulate(9, 3, -4, colour, 128);
    bitmap.VerticalLineModulate(5, 0, 9, colour, 200);
    bitmap.HorizontalLineModulate(0, 8, 9, colour, 128); // outside the clip rows
    bitmap.VerticalLineModulate(1, 0, 9, colour, 128);   // outside the clip columns
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            YColor expected(200, 100, 50, 7);
            if (y == 3 && x >= 2 && x <= 7) {
                YBitmap::SolidPixel<YColorOp::Modulate>(expected, colour, 255);
                expected.alpha = 128;
            }
            if (x == 5 && y >= 2 && y <= 7) {
                YBitmap::SolidPixel<YColorOp::Modulate>(expected, colour, 255);
                expected.alpha = 200;
            }
            ASSERT_EQ(bitmap.PixelAt(x, y), expected) << x << ", " << y;
        }
}

TEST(YBitmapPlotTest, DirectSpansWriteColourAndAlphaWithoutBlending)
{
    YBitmap bitmap = Uniform(10, 10, YColor(200, 100, 50, 7));
    bitmap.SetClipRectangle(YRectangle{2, 2, 7, 7});
    const YColor colour(10, 20, 30, 99); // its own alpha is replaced
    bitmap.DrawHorizontalLine(9, -4, 3, colour, 240);
    bitmap.DrawVerticalLine(5, 9, 0, colour, 0);
    bitmap.DrawHorizontalLine(0, 9, 8, colour, 240); // outside the clip rows
    bitmap.DrawVerticalLine(1, 0, 9, colour, 240);   // outside the clip columns
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            YColor expected(200, 100, 50, 7);
            if (y == 3 && x >= 2 && x <= 7)
                expected = YColor(10, 20, 30, 240);
            if (x == 5 && y >= 2 && y <= 7)
                expected = YColor(10, 20, 30, 0);
            ASSERT_EQ(bitmap.PixelAt(x, y), expected) << x << ", " << y;
        }
    YBitmap empty;
    empty.DrawVerticalLine(0, 0, 5, colour, 240); // no pixels: nothing, no crash
}

} // namespace
