/*
 * Fills integer polygons and compares the canvas, pixel by pixel, with a rule for where the fill
 * should land. Polygon and Star build corner lists, Filled paints one on a fresh canvas, with a
 * clip rectangle if given, and Fills checks the result against a predicate written from the
 * geometry. The test over the colour operations does its own loop instead, because the resulting
 * colours differ and only the clip border is common to them.
 */
#include "core/YList.h"
#include "graphics/YBitmap.h"
#include "graphics/YEdgeArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr YColor Untouched(9, 9, 9, 77);
constexpr YColor Opaque(200, 100, 50, 255);

using Points = YArray<YVector2DT<int32_t>>;
// Whether the pixel (x, y) should be filled.
using Inside = std::function<bool(int32_t x, int32_t y)>;

Points Polygon(std::initializer_list<YVector2DT<int32_t>> list)
{
    Points points;
    for (const YVector2DT<int32_t>& point : list)
        points.Add(point);
    return points;
}

YBitmap Canvas(int32_t size = 24)
{
    YBitmap bitmap(size, size, false);
    bitmap.Fill(Untouched.GetValue());
    return bitmap;
}

// The clip has to be set before the fill to have an effect; a null pointer leaves the one the new
// bitmap starts with.
YBitmap Filled(const Points& points, const YRectangle* clip = nullptr, int32_t size = 24)
{
    YBitmap bitmap = Canvas(size);
    if (clip)
        bitmap.SetClipRectangle(*clip);
    bitmap.FillPolygon<YColorOp::Copy>(points, Opaque);
    return bitmap;
}

// Compares every pixel with the expectation; each filled pixel must be written exactly once
// with the colour.
::testing::AssertionResult Fills(const YBitmap& bitmap, const Inside& inside)
{
    // The scan goes row by row and stops at the first mismatch, so the message names a pixel on
    // the topmost wrong row.
    for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x) {
            const YColor expected = inside(x, y) ? Opaque : Untouched;
            if (!(bitmap.PixelAt(x, y) == expected))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
    return ::testing::AssertionSuccess();
}

bool InRange(int32_t v, int32_t low, int32_t high)
{
    return v >= low && v <= high;
}

TEST(YBitmapPolygonTest, RectangleIncludesItsRightAndBottomEdges)
{
    const Points square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_TRUE(Fills(Filled(square), [](int32_t x, int32_t y) { return InRange(x, 0, 10) && InRange(y, 0, 10); }));
}

TEST(YBitmapPolygonTest, TwoPointsDrawOnePixelPerRow)
{
    // The edge runs at x = y / 2 rounded down, so row 3 lands on column 1. The predicate must
    // check the row first: the table has nine entries, the canvas 24 rows.
    const int32_t columns[] = {0, 0, 1, 1, 2, 2, 3, 3, 4};
    EXPECT_TRUE(Fills(Filled(Polygon({{0, 0}, {4, 8}})),
                      [&](int32_t x, int32_t y) { return InRange(y, 0, 8) && x == columns[y]; }));
}

TEST(YBitmapPolygonTest, TriangleTipRowReachesOneColumnBeyondTheTip)
{
    // The right side follows x = 2y down to the tip and x = 20 - 2y below it. Both give 10 on row
    // 5, yet the fill there runs to column 11.
    const Inside triangle = [](int32_t x, int32_t y) {
        if (InRange(y, 0, 4))
            return InRange(x, 0, 2 * y);
        if (y == 5)
            return InRange(x, 0, 11);
        return InRange(y, 6, 10) && InRange(x, 0, 20 - 2 * y);
    };
    EXPECT_TRUE(Fills(Filled(Polygon({{0, 0}, {10, 5}, {0, 10}})), triangle));
    EXPECT_TRUE(Fills(Filled(Polygon({{0, 10}, {10, 5}, {0, 0}})), triangle));
}

TEST(YBitmapPolygonTest, LShapeLeavesTheInnerHorizontalEdgeEmpty)
{
    const Points shape = Polygon({{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {0, 10}});
    EXPECT_TRUE(Fills(Filled(shape), [](int32_t x, int32_t y) {
        if (InRange(y, 0, 4))
            return InRange(x, 0, 5);
        // The edge from (5, 5) to (10, 5) is not filled: row 5 keeps columns 0 to 5 of the upper
        // part and gets only the end column 10 on the right.
        if (y == 5)
            return InRange(x, 0, 5) || x == 10;
        return InRange(y, 6, 10) && InRange(x, 0, 10);
    }));
}

TEST(YBitmapPolygonTest, FewPointsOrOneRowDrawNothing)
{
    const auto none = [](int32_t, int32_t) { return false; };
    EXPECT_TRUE(Fills(Filled(Points()), none));
    EXPECT_TRUE(Fills(Filled(Polygon({{3, 3}})), none));
    // With all points on row 4 the outline has no height, and no span is drawn even along that
    // row.
    EXPECT_TRUE(Fills(Filled(Polygon({{1, 4}, {9, 4}, {20, 4}})), none));
    YBitmap empty;
    empty.FillPolygon<YColorOp::Copy>(Polygon({{0, 0}, {5, 0}, {5, 5}}), Opaque);
}

Points Star(int32_t tips, double cx, double cy, double outer, double inner)
{
    Points points;
    for (int32_t i = 0; i < 2 * tips; ++i) {
        // Corners alternate between outer and inner radius at steps of pi / tips, so 7 tips give
        // 14 corners. The first is (cx + outer, cy), or (23, 12) for the star below; the casts
        // drop fractions.
        const double angle = 3.14159265358979 * i / tips;
        const double r = i % 2 == 0 ? outer : inner;
        points.Add({static_cast<int32_t>(cx + r * std::cos(angle)), static_cast<int32_t>(cy + r * std::sin(angle))});
    }
    return points;
}

TEST(YBitmapPolygonTest, AClipRectangleCutsSpansAndRows)
{
    const Points star = Star(7, 12, 12, 11, 5);
    // The unclipped fill is the reference: clipping may remove pixels but must not shift an edge.
    const YBitmap whole = Filled(star);
    for (YRectangle clip : {YRectangle{5, 3, 17, 20}, YRectangle{12, 0, 23, 11}, YRectangle{0, 12, 6, 23}}) {
        const YBitmap cut = Filled(star, &clip);
        EXPECT_TRUE(Fills(cut,
                          [&](int32_t x, int32_t y) {
                              return InRange(x, clip.left, clip.right) && InRange(y, clip.top, clip.bottom) &&
                                     whole.PixelAt(x, y) == Opaque;
                          }))
            << clip.left << ", " << clip.top;
    }
}

// An outline that reaches far above the clip rectangle fills what a short one fills.
TEST(YBitmapPolygonTest, FarAwayPointsFillTheirVisiblePart)
{
    constexpr int32_t Min = std::numeric_limits<int32_t>::min(), Max = std::numeric_limits<int32_t>::max();
    const auto rows = [](int32_t y) { return InRange(y, 0, 23); };
    // Max - Min does not fit int32_t, so the heights and widths of these edges need wider
    // arithmetic.
    EXPECT_TRUE(Fills(Filled(Polygon({{2, Min}, {9, Min}, {9, Max}, {2, Max}})),
                      [&](int32_t x, int32_t y) { return rows(y) && InRange(x, 2, 9); }));
    EXPECT_TRUE(Fills(Filled(Polygon({{Min, Min}, {Max, Min}, {Max, Max}, {Min, Max}})),
                      [&](int32_t, int32_t y) { return rows(y); }));
    // The right edge moves 20 columns in 1000040 rows. On row 0 that gives 20 x 1000000 / 1000040
    // = 19.999, cut to column 19; an error built up over the million rows above would show here.
    const YBitmap far = Filled(Polygon({{0, -1000000}, {20, 40}, {0, 40}}));
    EXPECT_TRUE(Fills(far, [&](int32_t x, int32_t y) {
        return InRange(y, 0, 23) && InRange(x, 0, static_cast<int32_t>(20LL * (y + 1000000) / 1000040));
    }));
}

TEST(YBitmapPolygonTest, EveryOperationFillsOnlyInsideTheClip)
{
    const Points star = Star(5, 12, 12, 14, 4);
    const YRectangle clip{4, 5, 19, 18};
    for (int32_t number = 1; number <= 16; ++number) {
        YBitmap bitmap = Canvas();
        bitmap.SetClipRectangle(clip);
        YDispatchColorOp(static_cast<YColorOp>(number),
                         [&]<YColorOp Op>() { bitmap.FillPolygon<Op>(star, YColor(90, 160, 30, 200)); });
        int32_t changed = 0;
        for (int32_t y = 0; y < 24; ++y)
            for (int32_t x = 0; x < 24; ++x) {
                const bool inside = InRange(x, clip.left, clip.right) && InRange(y, clip.top, clip.bottom);
                if (!inside) {
                    ASSERT_EQ(bitmap.PixelAt(x, y), Untouched) << number << " at " << x << ", " << y;
                }
                changed += bitmap.PixelAt(x, y) == Untouched ? 0 : 1;
            }
        // The clip holds 16 x 14 = 224 pixels. Without this count an operation that draws nothing
        // would pass.
        EXPECT_GT(changed, 50) << number;
    }
    // Alphablend covers each pixel once: the blend of one pass.
    YBitmap bitmap = Canvas();
    // The values match (255 x 128 + 9 x 127) >> 8 = 131 and (9 x 127) >> 8 = 4, with alpha 77
    // kept. A second pass would turn 131 into 192.
    bitmap.FillPolygon<YColorOp::Alphablend>(Polygon({{2, 2}, {12, 2}, {12, 12}, {2, 12}}), YColor(255, 0, 0, 128));
    EXPECT_EQ(bitmap.PixelAt(7, 7), YColor(131, 4, 4, 77));
}

} // namespace
