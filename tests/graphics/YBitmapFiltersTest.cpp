#include "graphics/YBitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Edges(const YRectangle& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// A 32-bit bitmap holding the pixels in one row.
YBitmap Row(const std::vector<YColor>& pixels, bool system = false)
{
    YBitmap bitmap(static_cast<int32_t>(pixels.size()), 1, system);
    for (size_t i = 0; i < pixels.size(); ++i)
        bitmap.GetPixels()[i] = pixels[i];
    return bitmap;
}

const std::vector<YColor> Sample = {YColor(0, 0, 255, 10),    YColor(30, 200, 90, 255), YColor(77, 77, 77, 0),
                                    YColor(255, 128, 0, 128), YColor(12, 34, 56, 78),   YColor(0, 0, 0, 255)};

TEST(YBitmapFiltersTest, SaturationZeroTurnsEveryPixelGrey)
{
    YBitmap bitmap = Row(Sample);
    bitmap.AdjustSaturation(0, 0.0f);
    for (size_t i = 0; i < Sample.size(); ++i) {
        const YColor p = bitmap.GetPixels()[i];
        const uint8_t value = std::max({Sample[i].blue, Sample[i].green, Sample[i].red});
        EXPECT_EQ(p, YColor(value, value, value, Sample[i].alpha)) << i;
    }
}

TEST(YBitmapFiltersTest, SaturationIsOffsetPlusScaledAndLimited)
{
    const struct
    {
        int32_t offset;
        float factor;
        uint8_t saturation; // of the pure red pixel, saturation 255 before
    } cases[] = {{0, 1.0f, 255}, {0, 0.5f, 127}, {-300, 1.0f, 0}, {10, 0.1f, 35}, {0, 1.0e30f, 255}, {5, -2.0f, 0}};
    for (const auto& c : cases) {
        YBitmap bitmap = Row({YColor(0, 0, 255, 255)});
        bitmap.AdjustSaturation(c.offset, c.factor);
        uint8_t h, s, v;
        bitmap.GetPixels()[0].GetHSV(h, s, v);
        EXPECT_EQ(s, c.saturation) << c.offset << " " << c.factor;
        EXPECT_EQ(v, 255);
    }
    // Palette mode: the entries change, the indices do not.
    YColor palette[256] = {};
    palette[3] = YColor(0, 0, 255, 9);
    YBitmap indexed;
    indexed.CreatePalette(2, 1, palette);
    indexed.GetIndices()[1] = 3;
    indexed.AdjustSaturation(0, 0.0f);
    EXPECT_EQ(indexed.GetPalette()[3], YColor(255, 255, 255, 9));
    EXPECT_EQ(indexed.GetIndices()[1], 3);
}

TEST(YBitmapFiltersTest, ContrastAndBrightnessInsideTheClipRectangle)
{
    YBitmap same = Row(Sample);
    same.AdjustContrast(255, 0);
    for (size_t i = 0; i < Sample.size(); ++i)
        EXPECT_EQ(same.GetPixels()[i], Sample[i]) << i;

    YBitmap flat = Row(Sample);
    flat.AdjustContrast(0, 0);
    for (size_t i = 0; i < Sample.size(); ++i)
        EXPECT_EQ(flat.GetPixels()[i], YColor(127, 127, 127, Sample[i].alpha)) << i;

    // (k x (d - 127)) / 255 truncates toward zero, then brightness, then the limits.
    YBitmap clipped = Row({YColor(0, 100, 255, 1), YColor(0, 100, 255, 2), YColor(0, 100, 255, 3)});
    clipped.SetClipRectangle(YRectangle{1, 0, 1, 0});
    clipped.AdjustContrast(128, 20);
    EXPECT_EQ(clipped.GetPixels()[0], YColor(0, 100, 255, 1));
    EXPECT_EQ(clipped.GetPixels()[1], YColor(84, 134, 211, 2));
    EXPECT_EQ(clipped.GetPixels()[2], YColor(0, 100, 255, 3));
    clipped.ResetClipRectangle();
    clipped.AdjustContrast(2000, -1000);
    EXPECT_EQ(clipped.GetPixels()[0], YColor(0, 0, 130, 1));

    YColor palette[256] = {};
    palette[0] = YColor(10, 20, 30, 40);
    YBitmap indexed;
    indexed.CreatePalette(1, 1, palette);
    indexed.AdjustContrast(0, 0); // only 32-bit pixels
    EXPECT_EQ(indexed.GetPalette()[0], YColor(10, 20, 30, 40));
}

TEST(YBitmapFiltersTest, ColorizeTakesTheHueAndTintTheHueAndSaturation)
{
    // Colorize: blue's hue with the pixel's saturation and value.
    YBitmap red = Row({YColor(0, 0, 255, 7), YColor(100, 100, 100, 8)});
    red.Colorize(YColor(255, 0, 0, 255));
    EXPECT_EQ(red.GetPixels()[0], YColor(254, 2, 0, 7));
    EXPECT_EQ(red.GetPixels()[1], YColor(99, 99, 99, 8)); // grey stays grey

    // Tint: red's hue and saturation with the pixel's value.
    YBitmap grey = Row({YColor(100, 100, 100, 8)});
    grey.Tint(YColor(0, 0, 255, 255));
    EXPECT_EQ(grey.GetPixels()[0], YColor(0, 0, 99, 8));

    // The colour's alpha blends the result over the pixel; alpha 0 changes nothing.
    YBitmap half = Row({YColor(100, 100, 100, 8)});
    half.Tint(YColor(0, 0, 255, 128));
    EXPECT_EQ(half.GetPixels()[0], YColor(49, 49, 99, 8));
    // Alpha 0 keeps d x 255 >> 8 of every channel: the blend is fixed point throughout.
    YBitmap none = Row(Sample);
    none.Colorize(YColor(255, 0, 0, 0));
    for (size_t i = 0; i < Sample.size(); ++i) {
        const YColor d = Sample[i];
        EXPECT_EQ(none.GetPixels()[i],
                  YColor(static_cast<uint8_t>(d.blue * 255 >> 8), static_cast<uint8_t>(d.green * 255 >> 8),
                         static_cast<uint8_t>(d.red * 255 >> 8), d.alpha))
            << i;
    }
}

// The whole source stretched over the whole target by the Copy kernel.
YBitmap Stretched(YBitmap& source, int32_t width, int32_t height)
{
    YBitmap expected(width, height, true);
    expected.StretchBlt<YColorOp::Copy>(0, 0, width - 1, height - 1, &source, 0.0f, 0.0f,
                                        static_cast<float>(source.GetWidth() - 1),
                                        static_cast<float>(source.GetHeight() - 1), YColor(0, 0, 0, 255));
    return expected;
}

void ExpectSamePixels(const YBitmap& a, const YBitmap& b)
{
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        for (int32_t x = 0; x < a.GetWidth(); ++x)
            EXPECT_EQ(a.PixelAt(x, y), b.PixelAt(x, y)) << x << "," << y;
}

TEST(YBitmapFiltersTest, ResizeStretchesIntoADIBSection)
{
    YBitmap bitmap = Row({YColor(0, 0, 0, 255), YColor(200, 100, 50, 255)});
    const YColor* before = bitmap.GetPixels();
    bitmap.Resize(2, 1);
    EXPECT_EQ(bitmap.GetPixels(), before); // the same size changes nothing

    YBitmap original(bitmap);
    bitmap.Resize(3, 2);
    EXPECT_TRUE(bitmap.PixelsInSysBitmap());
    ExpectSamePixels(bitmap, Stretched(original, 3, 2));
    // The bilinear middle of the two pixels, after both 8-bit mixes.
    EXPECT_EQ(bitmap.PixelAt(1, 0), YColor(98, 48, 23, 253));
    EXPECT_EQ(Edges(bitmap.GetClipRectangle()), (std::vector<int32_t>{0, 0, 2, 1}));

    bitmap.Resize(0, 4);
    EXPECT_EQ(bitmap.GetWidth(), 0);
    EXPECT_EQ(bitmap.GetPixels(), nullptr);
}

TEST(YBitmapFiltersTest, PaletteSourcesBecomeTheSamePictureInPixels)
{
    YColor palette[256] = {};
    palette[1] = YColor(1, 2, 3, 4);
    palette[2] = YColor(5, 6, 7, 8);
    for (const int32_t width : {4, 3}) { // 4: indices in a DIB section; 3: in the block
        YBitmap source;
        source.CreatePalette(width, 2, palette);
        for (int32_t i = 0; i < width * 2; ++i)
            source.GetIndices()[i] = static_cast<uint8_t>(1 + i % 2);
        source.SetClipRectangle(YRectangle{1, 0, 2, 1});
        const bool hadSection = source.GetSysBitmap() != nullptr;
        EXPECT_EQ(hadSection, width == 4);

        YBitmap resized;
        resized.ResizeFrom(source, width + 1, 3);
        EXPECT_FALSE(source.IsPaletteMode());
        EXPECT_EQ(source.PixelsInSysBitmap(), hadSection);
        EXPECT_EQ(source.GetClipRectangle().left, 1);
        EXPECT_EQ(source.GetClipRectangle().right, 2);
        YBitmap pixels(width, 2, false);
        for (int32_t i = 0; i < width * 2; ++i) {
            EXPECT_EQ(source.GetPixels()[i], palette[1 + i % 2]) << width << " " << i;
            pixels.GetPixels()[i] = palette[1 + i % 2];
        }
        ExpectSamePixels(resized, Stretched(pixels, width + 1, 3));
    }
    // Resizing a palette bitmap itself.
    YBitmap indexed;
    indexed.CreatePalette(1, 1, palette);
    indexed.GetIndices()[0] = 2;
    indexed.Resize(2, 2);
    EXPECT_FALSE(indexed.IsPaletteMode());
    YBitmap single = Row({palette[2]});
    ExpectSamePixels(indexed, Stretched(single, 2, 2));
}

} // namespace
