#include "graphics/YBitmap.h"

#include <gtest/gtest.h>

namespace {

struct BlitCase
{
    const char* name;
    YRectangle rectangle;
    int32_t sx, sy;
    int32_t sourceSize;
    bool empty;
    YRectangle expected;
    int32_t ex, ey;
};

TEST(YBitmapClipTest, ClipBlit)
{
    YBitmap target(100, 100, false);
    const BlitCase cases[] = {
        {"overhang top left", {-5, -5, 4, 4}, 0, 0, 100, false, {0, 0, 4, 4}, 5, 5},
        {"negative source", {0, 0, 99, 99}, -10, 0, 100, false, {10, 0, 99, 99}, 0, 0},
        {"small source", {0, 0, 99, 99}, 2, 2, 4, false, {0, 0, 1, 1}, 2, 2},
        {"source beyond width", {0, 0, 99, 99}, 4, 0, 4, true, {0, 0, -1, 99}, 4, 0},
        {"empty rectangle", {5, 5, 4, 4}, 0, 0, 100, true, {5, 5, 4, 4}, 0, 0},
    };
    for (const BlitCase& c : cases) {
        YBitmap source(c.sourceSize, c.sourceSize, false);
        YRectangle r = c.rectangle;
        int32_t sx = c.sx, sy = c.sy;
        EXPECT_EQ(target.ClipBlit(r, &source, sx, sy), c.empty) << c.name;
        if (c.empty)
            continue;
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
        EXPECT_EQ(sx, c.ex) << c.name;
        EXPECT_EQ(sy, c.ey) << c.name;
    }
}

TEST(YBitmapClipTest, ClipLineToRectangle)
{
    YVector2DT<double> a{-10, 5}, b{10, 5};
    ASSERT_TRUE(ClipLineToRectangle(0, 0, 9, 9, a, b));
    EXPECT_DOUBLE_EQ(a.x, 0);
    EXPECT_DOUBLE_EQ(a.y, 5);
    EXPECT_DOUBLE_EQ(b.x, 9);
    EXPECT_DOUBLE_EQ(b.y, 5);

    // A vertical line is cut at the bottom and the top; a diagonal at all four sides.
    YVector2DT<double> c{5, 20}, d{5, -20};
    ASSERT_TRUE(ClipLineToRectangle(0, 0, 9, 9, c, d));
    EXPECT_DOUBLE_EQ(c.y, 9);
    EXPECT_DOUBLE_EQ(d.y, 0);
    YVector2DT<double> e{-5, -5}, f{15, 15};
    ASSERT_TRUE(ClipLineToRectangle(0, 0, 9, 9, e, f));
    EXPECT_DOUBLE_EQ(e.x, 0);
    EXPECT_DOUBLE_EQ(e.y, 0);
    EXPECT_DOUBLE_EQ(f.x, 9);
    EXPECT_DOUBLE_EQ(f.y, 9);

    YVector2DT<double> g{1, 1}, h{2, 2};
    EXPECT_FALSE(ClipLineToRectangle(0, 0, 0, 9, g, h));
    YVector2DT<double> i{-3, 0}, j{-3, 9};
    EXPECT_FALSE(ClipLineToRectangle(0, 0, 9, 9, i, j));

    YBitmap bitmap(10, 10, false);
    bitmap.SetClipRectangle(YRectangle{2, 2, 7, 7});
    YVector2DT<double> k{0, 4}, l{9, 4};
    ASSERT_TRUE(bitmap.ClipLine(k, l));
    EXPECT_DOUBLE_EQ(k.x, 2);
    EXPECT_DOUBLE_EQ(l.x, 7);
}

TEST(YBitmapClipTest, SampleBilinear)
{
    YBitmap bitmap(2, 1, false);
    bitmap.PixelAt(0, 0) = YColor(0, 0, 0, 255);
    bitmap.PixelAt(1, 0) = YColor(255, 255, 255, 255);
    EXPECT_EQ(bitmap.SampleBilinear(0.5f, 0.0f), YColor(125, 125, 125, 253));

    YBitmap square(2, 2, false);
    square.Fill(0xFF000000u);
    square.PixelAt(0, 1) = YColor(255, 255, 255, 255);
    square.PixelAt(1, 1) = YColor(255, 255, 255, 255);
    // fy = 127: (255 * 254 >> 8) * 127 ... mixes bottom into top.
    EXPECT_EQ(square.SampleBilinear(0.0f, 0.5f).blue, (254 * 127) >> 8);
}

TEST(YBitmapClipTest, SampleBilinearStaysInsideOneColumnBitmaps)
{
    YBitmap column(1, 3, false);
    column.Fill(0xFF0000FFu);
    column.PixelAt(0, 2) = YColor(0, 0, 0, 255);
    // Neither the right neighbour nor the last row's next pixel is read.
    EXPECT_EQ(column.SampleBilinear(0.0f, 1.0f), YColor(254, 0, 0, 254));
    EXPECT_EQ(column.SampleBilinear(0.0f, 2.0f), YColor(0, 0, 0, 254));
    EXPECT_EQ(YBitmap().SampleBilinear(0.0f, 0.0f), YColor());
}

TEST(YBitmapClipTest, Spans)
{
    YBitmap bitmap(12, 12, false);
    bitmap.Fill(0);
    bitmap.SetClipRectangle(YRectangle{0, 0, 9, 9});
    bitmap.HorizontalLine<YColorOp::Copy>(50, 3, -20, YColor(1, 2, 3, 200));
    for (int32_t x = 0; x < 10; ++x)
        EXPECT_EQ(bitmap.PixelAt(x, 3), YColor(1, 2, 3, 200));
    EXPECT_EQ(bitmap.PixelAt(10, 3).GetValue(), 0u);
    bitmap.HorizontalLine<YColorOp::Copy>(-9, 4, -2, YColor(1, 2, 3, 200));
    bitmap.HorizontalLine<YColorOp::Copy>(0, 10, 5, YColor(1, 2, 3, 200));
    EXPECT_EQ(bitmap.PixelAt(0, 4).GetValue(), 0u);
    EXPECT_EQ(bitmap.PixelAt(0, 10).GetValue(), 0u);

    bitmap.VerticalLine<YColorOp::Overlay>(5, 20, 2, YColor(50, 60, 70, 255));
    EXPECT_EQ(bitmap.PixelAt(5, 1).GetValue(), 0u);
    EXPECT_EQ(bitmap.PixelAt(5, 2), YColor(50, 60, 70, 255));
    EXPECT_EQ(bitmap.PixelAt(5, 3), YColor(49, 59, 69, 255));
    EXPECT_EQ(bitmap.PixelAt(5, 9), YColor(50, 60, 70, 255));
    EXPECT_EQ(bitmap.PixelAt(5, 10).GetValue(), 0u);
    bitmap.VerticalLine<YColorOp::Overlay>(10, 0, 9, YColor(50, 60, 70, 255));
    EXPECT_EQ(bitmap.PixelAt(10, 0).GetValue(), 0u);
}

} // namespace
