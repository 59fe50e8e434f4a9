#include "graphics/YBitmap.h"

#include <gtest/gtest.h>

namespace {

constexpr YColor Background(5, 6, 7, 8);

// A source whose every pixel differs: blue grows along x, green along y.
YBitmap Gradient(int32_t width, int32_t height)
{
    YBitmap bitmap(width, height, false);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap.PixelAt(x, y) = YColor(uint8_t(x * 25), uint8_t(y * 30), 100, 255);
    return bitmap;
}

YBitmap Canvas(int32_t width, int32_t height)
{
    YBitmap bitmap(width, height, false);
    bitmap.Fill(Background.GetValue());
    return bitmap;
}

// What the Copy step writes for the sample at (u, v) with G = 255.
YColor CopiedSample(const YBitmap& source, float u, float v)
{
    YColor pixel = Background;
    YBitmap::SourcePixel<YColorOp::Copy>(pixel, source.SampleBilinear(u, v), 255);
    return pixel;
}

float Times(float step, int32_t i)
{
    return static_cast<float>(static_cast<double>(step) * i);
}

constexpr YColor Full(255, 255, 255, 255);

TEST(YBitmapStretchTest, StepsMapTheSourceEdgesOntoTheFirstAndLastPixels)
{
    YBitmap source = Gradient(10, 8);
    YBitmap target = Canvas(16, 12);
    target.StretchBlt<YColorOp::Alphablend>(2, 3, 12, 9, &source, 0, 0, 9, 7, Full);
    const float sx = 0.9f;
    const float sy = static_cast<float>(7.0 / 6.0);
    for (int32_t j = 0; j <= 6; ++j) {
        for (int32_t i = 0; i <= 10; ++i) {
            YColor expected = Background;
            YBitmap::SourcePixel<YColorOp::Alphablend>(expected, source.SampleBilinear(Times(sx, i), Times(sy, j)),
                                                       255);
            EXPECT_EQ(target.PixelAt(2 + i, 3 + j), expected) << i << ", " << j;
        }
    }
    // The last column samples u = 9 and the last row v = 7; nothing lies beyond them.
    EXPECT_FLOAT_EQ(Times(sx, 10), 9.0f);
    EXPECT_FLOAT_EQ(Times(sy, 6), 7.0f);
    EXPECT_EQ(target.PixelAt(13, 3), Background);
    EXPECT_EQ(target.PixelAt(2, 10), Background);
    EXPECT_EQ(target.PixelAt(1, 3), Background);
}

TEST(YBitmapStretchTest, TheSamplerMixesNeighboursByTruncatedWeights)
{
    YBitmap source(5, 4, false);
    uint32_t seed = 7;
    for (int32_t i = 0; i < 20; ++i) {
        seed = seed * 1664525u + 1013904223u;
        source.GetPixels()[i] = YColor::FromValue(seed);
    }
    auto channel = [](int32_t a, int32_t b, int32_t f) { return (b * f + a * (255 - f)) >> 8; };
    for (int32_t k = 0; k < 400; ++k) {
        const float u = static_cast<float>(k % 23) * 0.19f;
        const float v = static_cast<float>(k % 17) * 0.21f;
        const int32_t ix = std::min(static_cast<int32_t>(u), 3);
        const int32_t iy = std::min(static_cast<int32_t>(v), 2);
        const int32_t fx = static_cast<int32_t>((u - static_cast<float>(ix)) * 255.0f) & 255;
        const int32_t fy = static_cast<int32_t>((v - static_cast<float>(iy)) * 255.0f) & 255;
        const YColor a = source.PixelAt(ix, iy), b = source.PixelAt(ix + 1, iy);
        const YColor c = source.PixelAt(ix, iy + 1), d = source.PixelAt(ix + 1, iy + 1);
        auto mixed = [&](uint8_t YColor::*field) {
            return static_cast<uint8_t>(channel(channel(a.*field, b.*field, fx), channel(c.*field, d.*field, fx), fy));
        };
        const YColor expected(mixed(&YColor::blue), mixed(&YColor::green), mixed(&YColor::red), mixed(&YColor::alpha));
        EXPECT_EQ(source.SampleBilinear(u, v), expected) << u << ", " << v;
    }
}

TEST(YBitmapStretchTest, CopyOfAWholePixelStillPassesTheSamplersMix)
{
    YBitmap source(1, 1, false);
    source.PixelAt(0, 0) = YColor(10, 20, 30, 200);
    YBitmap target = Canvas(5, 5);
    target.StretchBlt<YColorOp::Copy>(0, 0, 4, 4, &source, 0, 0, 0, 0, Full);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(target.PixelAt(x, y), YColor(9, 19, 29, 199)) << x << ", " << y;
}

TEST(YBitmapStretchTest, ZeroStepsAndSourceEdges)
{
    YBitmap source = Gradient(10, 8);
    // One destination column: every pixel of a row samples the source left edge.
    YBitmap target = Canvas(12, 8);
    target.StretchBlt<YColorOp::Copy>(4, 0, 4, 7, &source, 3, 0, 8, 7, Full);
    for (int32_t y = 0; y < 8; ++y)
        EXPECT_EQ(target.PixelAt(4, y), CopiedSample(source, 3, float(y))) << y;
    EXPECT_EQ(target.PixelAt(5, 0), Background);

    // A source left of -3 at one unit per pixel starts 3 pixels in, at u = 0.
    YBitmap shifted = Canvas(12, 8);
    shifted.StretchBlt<YColorOp::Copy>(0, 0, 9, 0, &source, -3, 0, 6, 0, Full);
    EXPECT_EQ(shifted.PixelAt(2, 0), Background);
    for (int32_t x = 3; x <= 9; ++x)
        EXPECT_EQ(shifted.PixelAt(x, 0), CopiedSample(source, float(x - 3), 0)) << x;

    // A source reaching past the right edge shortens the destination: dl + trunc(2 * 9).
    YBitmap shortened = Canvas(45, 2);
    shortened.StretchBlt<YColorOp::Copy>(0, 0, 40, 0, &source, 0, 0, 20, 0, Full);
    EXPECT_EQ(shortened.PixelAt(18, 0), CopiedSample(source, 9, 0));
    EXPECT_EQ(shortened.PixelAt(19, 0), Background);
}

TEST(YBitmapStretchTest, ClippedCallsSampleWhereTheUncutCallSamples)
{
    YBitmap source = Gradient(10, 10);
    YBitmap whole = Canvas(20, 20);
    whole.StretchBlt<YColorOp::Copy>(0, 0, 18, 18, &source, 0, 0, 9, 9, Full);
    YBitmap cut = Canvas(20, 20);
    cut.SetClipRectangle(YRectangle{3, 4, 10, 12});
    cut.StretchBlt<YColorOp::Copy>(0, 0, 18, 18, &source, 0, 0, 9, 9, Full);
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            const bool inside = x >= 3 && x <= 10 && y >= 4 && y <= 12;
            EXPECT_EQ(cut.PixelAt(x, y), inside ? whole.PixelAt(x, y) : Background) << x << ", " << y;
        }
    }
}

TEST(YBitmapStretchTest, RepeatedRowsCountFromTheUnclippedTop)
{
    YBitmap source = Gradient(4, 6);
    YBitmap target = Canvas(4, 18);
    target.StretchBltH<YColorOp::Copy>(0, 0, 3, 17, &source, 0, 2, 3, 4, Full);
    for (int32_t y = 0; y < 18; ++y)
        EXPECT_EQ(target.PixelAt(0, y), CopiedSample(source, 0, float(2 + y % 3))) << y;

    YBitmap clipped = Canvas(4, 18);
    clipped.SetClipRectangle(YRectangle{0, 4, 3, 17});
    clipped.StretchBltH<YColorOp::Copy>(0, 0, 3, 17, &source, 0, 2, 3, 4, Full);
    EXPECT_EQ(clipped.PixelAt(0, 3), Background);
    EXPECT_EQ(clipped.PixelAt(0, 4), CopiedSample(source, 0, 3));
    EXPECT_EQ(clipped.PixelAt(2, 9), target.PixelAt(2, 9));
}

TEST(YBitmapStretchTest, RepeatedColumnsCountFromTheUnclippedLeft)
{
    YBitmap source = Gradient(6, 4);
    YBitmap target = Canvas(24, 4);
    target.SetClipRectangle(YRectangle{5, 0, 23, 3});
    target.StretchBltV<YColorOp::Copy>(0, 0, 23, 3, &source, 2, 0, 4, 3, Full);
    EXPECT_EQ(target.PixelAt(4, 0), Background);
    for (int32_t x = 5; x < 24; ++x)
        EXPECT_EQ(target.PixelAt(x, 1), CopiedSample(source, float(2 + x % 3), 1)) << x;
}

TEST(YBitmapStretchTest, NothingToSampleDrawsNothing)
{
    YBitmap source = Gradient(6, 6);
    YBitmap target = Canvas(8, 8);
    // Rows or columns wholly outside the source leave no period to repeat.
    target.StretchBltH<YColorOp::Copy>(0, 0, 7, 7, &source, 0, 10, 5, 12, Full);
    target.StretchBltV<YColorOp::Copy>(0, 0, 7, 7, &source, 8, 0, 9, 5, Full);
    // Inverted rectangles, a start beyond the source with a zero step, missing sources.
    target.StretchBlt<YColorOp::Copy>(7, 0, 0, 7, &source, 0, 0, 5, 5, Full);
    target.StretchBlt<YColorOp::Copy>(0, 0, 7, 7, &source, 5, 0, 0, 5, Full);
    target.StretchBlt<YColorOp::Copy>(3, 0, 3, 7, &source, 100, 0, 100, 5, Full);
    target.StretchBlt<YColorOp::Copy>(0, 0, 7, 7, nullptr, 0, 0, 5, 5, Full);
    target.StretchBltH<YColorOp::Copy>(0, 0, 7, 7, &source, 0, 4, 5, 3, Full);
    target.StretchBltV<YColorOp::Copy>(0, 0, 7, 7, &source, 4, 0, 3, 5, Full);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(target.PixelAt(x, y), Background) << x << ", " << y;
}

TEST(YBitmapStretchTest, EveryOperationRunsItsSourceStepOnTheSample)
{
    YBitmap source = Gradient(4, 4);
    for (int32_t op = 1; op <= 16; ++op) {
        const YColorOp colorOp = static_cast<YColorOp>(op);
        YBitmap both = Canvas(7, 7), across = Canvas(7, 4), down = Canvas(4, 7);
        YDispatchColorOp(colorOp, [&]<YColorOp Op>() {
            both.StretchBlt<Op>(0, 0, 6, 6, &source, 0, 0, 3, 3, YColor(0, 0, 0, 180));
            across.StretchBltH<Op>(0, 0, 6, 3, &source, 0, 0, 3, 3, YColor(0, 0, 0, 180));
            down.StretchBltV<Op>(0, 0, 3, 6, &source, 0, 0, 3, 3, YColor(0, 0, 0, 180));
        });
        auto expect = [&](const YBitmap& target, int32_t x, int32_t y, float u, float v) {
            YColor expected = Background;
            YDispatchColorOp(
                colorOp, [&]<YColorOp Op>() { YBitmap::SourcePixel<Op>(expected, source.SampleBilinear(u, v), 180); });
            EXPECT_EQ(target.PixelAt(x, y), expected) << op << " at " << x << ", " << y;
        };
        expect(both, 3, 5, 1.5f, 2.5f);
        expect(across, 5, 2, 2.5f, 2.0f);
        expect(down, 1, 3, 1.0f, 1.5f);
    }
}

} // namespace

// Rows are sampled two pixels at a time; every pixel still equals the one-pixel sampler's,
// in every channel and for even and odd row lengths.
TEST(YBitmapStretchTest, PairsOfSamplesEqualTheSingleSampler)
{
    YBitmap source(7, 5, false);
    uint32_t seed = 12345;
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) {
            seed = seed * 1664525u + 1013904223u;
            source.PixelAt(x, y) = YColor::FromValue(seed);
        }
    for (const int32_t width : {2, 3, 16, 37}) {
        YBitmap target = Canvas(width, 9);
        target.StretchBlt<YColorOp::Copy>(0, 0, width - 1, 8, &source, 0, 0, 6, 4, Full);
        const float sx = static_cast<float>(6.0 / (width - 1));
        const float sy = 0.5f;
        for (int32_t j = 0; j < 9; ++j)
            for (int32_t i = 0; i < width; ++i)
                EXPECT_EQ(target.PixelAt(i, j), CopiedSample(source, Times(sx, i), Times(sy, j)))
                    << width << ": " << i << ", " << j;
    }
}
