/*
 * Draws lines on small bitmaps and compares the pixels they touch with coverage worked out by
 * hand. Canvas fills a bitmap with a marker colour, a draw call writes over it, and Drawn turns
 * the pixels that no longer match the marker into a map from position to alpha. Line and
 * Fractional wrap these steps for integer and floating-point ends, so many checks are one
 * comparison of maps. Other tests keep the bitmap itself, because they also look at the clip
 * rectangle, the pen or the colour channels.
 */
#include "core/YList.h"
#include "graphics/YBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

using Pixel = std::pair<int32_t, int32_t>;
// Pixel -> coverage.
using Plots = std::map<Pixel, int>;

// An untouched pixel: alpha 77 tells it from any coverage written by Copy below.
constexpr YColor Untouched(9, 9, 9, 77);
// Copy with an opaque colour writes alpha = coverage.
constexpr YColor Opaque(200, 100, 50, 255);

// The default fill is what Drawn looks for. A test that passes its own fill has to read pixels
// directly, as Drawn would list the whole canvas.
YBitmap Canvas(int32_t width, int32_t height, YColor fill = Untouched)
{
    YBitmap bitmap(width, height, false);
    bitmap.Fill(fill.GetValue());
    return bitmap;
}

// What a drawing with Copy of the opaque colour plotted: every touched pixel with its alpha.
Plots Drawn(const YBitmap& bitmap)
{
    // A map makes the result independent of plotting order. The whole colour is compared, so a
    // plot that wrote alpha 0 would still be listed.
    Plots plots;
    for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x)
            if (!(bitmap.PixelAt(x, y) == Untouched))
                plots[{x, y}] = bitmap.PixelAt(x, y).alpha;
    return plots;
}

Plots Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t size = 16)
{
    YBitmap bitmap = Canvas(size, size);
    bitmap.DrawLine<YColorOp::Copy>(x0, y0, x1, y1, Opaque);
    return Drawn(bitmap);
}

Plots Fractional(double x0, double y0, double x1, double y1, int32_t width = 16, int32_t height = 16)
{
    YBitmap bitmap = Canvas(width, height);
    bitmap.DrawLineFractional<YColorOp::Copy>(x0, y0, x1, y1, Opaque);
    return Drawn(bitmap);
}

TEST(YBitmapLineTest, CoverageSplitsAcrossTheLineAndTheReverseDrawsTheSame)
{
    // At x = 1 the true height is 0.5, so rows 0 and 1 share the pixel as 128 and 127, which sum
    // to 255. At x = 2 the line meets row 1 exactly and one pixel takes it all.
    const Plots expected{{{0, 0}, 255}, {{1, 1}, 127}, {{1, 0}, 128}, {{2, 1}, 255},
                         {{3, 2}, 127}, {{3, 1}, 128}, {{4, 2}, 255}};
    EXPECT_EQ(Line(0, 0, 4, 2), expected);
    EXPECT_EQ(Line(4, 2, 0, 0), expected);
    // Slope 1/3: at x = 1 the line is a third of the way to row 1, so that row gets 255 / 3 = 85
    // and row 0 keeps 170.
    EXPECT_EQ(Line(0, 0, 3, 1),
              (Plots{{{0, 0}, 255}, {{1, 0}, 170}, {{1, 1}, 85}, {{2, 1}, 170}, {{2, 0}, 85}, {{3, 1}, 255}}));
    // Steep: the split runs along x.
    EXPECT_EQ(
        Line(0, 0, 2, 4),
        (Plots{
            {{0, 0}, 255}, {{1, 1}, 127}, {{0, 1}, 128}, {{1, 2}, 255}, {{2, 3}, 127}, {{1, 3}, 128}, {{2, 4}, 255}}));
}

TEST(YBitmapLineTest, StraightDiagonalAndSinglePointLines)
{
    // Straight and 45 degree lines meet the pixels exactly; a stray partly covered neighbour would
    // show as an extra map entry.
    Plots horizontal;
    for (int32_t x = 2; x <= 9; ++x)
        horizontal[{x, 5}] = 255;
    EXPECT_EQ(Line(2, 5, 9, 5), horizontal);
    Plots vertical;
    for (int32_t y = 9; y >= 3; --y)
        vertical[{4, y}] = 255;
    EXPECT_EQ(Line(4, 9, 4, 3), vertical);
    EXPECT_EQ(Line(0, 0, 3, 3), (Plots{{{0, 0}, 255}, {{1, 1}, 255}, {{2, 2}, 255}, {{3, 3}, 255}}));
    EXPECT_EQ(Line(3, 3, 0, 6), (Plots{{{3, 3}, 255}, {{2, 4}, 255}, {{1, 5}, 255}, {{0, 6}, 255}}));
    // Equal ends still plot one pixel here, unlike LineTo, which draws nothing when the target is
    // the pen.
    EXPECT_EQ(Line(7, 7, 7, 7), (Plots{{{7, 7}, 255}}));
}

TEST(YBitmapLineTest, ClippedLinesStartFromTheClippedEnds)
{
    const YRectangle clip{3, 2, 11, 9};
    struct Case
    {
        int32_t x0, y0, x1, y1;
    };
    for (const Case& c : {Case{0, 0, 15, 7}, Case{14, 1, 1, 12}, Case{5, -3, 9, 15}, Case{-20, 30, 30, -20}}) {
        YBitmap clipped = Canvas(16, 16);
        clipped.SetClipRectangle(clip);
        clipped.DrawLine<YColorOp::Copy>(c.x0, c.y0, c.x1, c.y1, Opaque);
        // ClipLineToRectangle moves p and q to the visible ends, and the expected line is drawn
        // between those. Rounded ends can tilt the slope slightly, so cutting the full line down
        // to the clip need not give the same pixels.
        YVector2DT<int32_t> p{c.x0, c.y0}, q{c.x1, c.y1};
        ASSERT_TRUE(ClipLineToRectangle(clip.left, clip.top, clip.right, clip.bottom, p, q));
        Plots expected;
        // The filter is still needed: a split plots two neighbouring pixels, and one of them can
        // lie just outside the clip.
        for (const auto& [pixel, coverage] : Line(p.x, p.y, q.x, q.y))
            if (pixel.first >= clip.left && pixel.first <= clip.right && pixel.second >= clip.top &&
                pixel.second <= clip.bottom)
                expected[pixel] = coverage;
        // Two empty maps would compare equal, so a case that draws nothing must fail here.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(Drawn(clipped), expected) << c.x0 << ", " << c.y0 << " to " << c.x1 << ", " << c.y1;
    }

    YBitmap outside = Canvas(16, 16);
    outside.SetClipRectangle(clip);
    outside.DrawLine<YColorOp::Copy>(0, 0, 15, 1, Opaque);
    EXPECT_TRUE(Drawn(outside).empty());
    YBitmap empty;
    empty.DrawLine<YColorOp::Copy>(0, 0, 5, 5, Opaque);
}

TEST(YBitmapLineTest, TheIntegerClipperOrdersByXAndHoldsAtTheExtremes)
{
    constexpr int32_t Min = std::numeric_limits<int32_t>::min(), Max = std::numeric_limits<int32_t>::max();
    struct Case
    {
        YVector2DT<int32_t> p, q;
        bool visible;
        YVector2DT<int32_t> expectedP, expectedQ;
    };
    // A visible line comes back with the smaller x in p, so the first case returns its ends
    // swapped. Max - Min is 2^32 - 1, which does not fit int32_t, so a clipper that subtracts
    // coordinates in 32 bits fails on the extreme rows.
    const Case cases[] = {
        {{8, 1}, {2, 5}, true, {2, 5}, {8, 1}},
        {{Min, Min}, {Max, Max}, true, {0, 0}, {9, 9}},
        {{Max, -Max}, {-Max, Max}, true, {0, 0}, {0, 0}}, // y = -x touches the corner
        {{Max, Min}, {Min, Max}, false, {}, {}},          // y = -1 - x passes it
        {{Min, 5}, {Max, 5}, true, {0, 5}, {9, 5}},
        {{4, Min}, {4, Max}, true, {4, 0}, {4, 9}},
        {{Min, Min}, {Max, Min}, false, {}, {}},
        {{-5, 25}, {25, -5}, false, {}, {}}, // passes the corner (9, 9) on the outside
        {{0, 0}, {0, 0}, true, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        YVector2DT<int32_t> p = c.p, q = c.q;
        ASSERT_EQ(ClipLineToRectangle(0, 0, 9, 9, p, q), c.visible) << c.p.x << ", " << c.p.y;
        // What p and q hold after a false result is left open.
        if (!c.visible)
            continue;
        EXPECT_EQ(p.x, c.expectedP.x);
        EXPECT_EQ(p.y, c.expectedP.y);
        EXPECT_EQ(q.x, c.expectedQ.x);
        EXPECT_EQ(q.y, c.expectedQ.y);
    }
    YVector2DT<int32_t> p{1, 1}, q{2, 2};
    // The right edge -1 lies left of edge 0, so the rectangle holds no pixel at all.
    EXPECT_FALSE(ClipLineToRectangle(0, 0, -1, 9, p, q));

    // A line between the extremes draws its visible piece.
    YBitmap bitmap = Canvas(10, 10);
    // The visible piece runs from (0, 0) to (9, 9), a diagonal without split pixels, hence exactly
    // ten.
    bitmap.DrawLine<YColorOp::Copy>(Min, Min, Max, Max, Opaque);
    EXPECT_EQ(Drawn(bitmap).size(), 10u);
}

TEST(YBitmapLineTest, LineToAndPolyLineFollowThePen)
{
    YBitmap bitmap = Canvas(16, 16);
    bitmap.Pen() = {3, 3};
    bitmap.LineTo<YColorOp::Copy>({3, 3}, Opaque);
    EXPECT_TRUE(Drawn(bitmap).empty());
    bitmap.LineTo<YColorOp::Copy>({6, 3}, Opaque);
    // Columns 3 to 6: the pen's own pixel is part of the line.
    EXPECT_EQ(Drawn(bitmap).size(), 4u);
    EXPECT_EQ(bitmap.Pen().x, 6);

    YBitmap polyline = Canvas(16, 16);
    YArray<YVector2DT<int32_t>> points;
    // An empty list leaves the pen alone; a single point then moves it to (7, 8) without plotting.
    polyline.PolyLine<YColorOp::Copy>(points, Opaque);
    EXPECT_EQ(polyline.Pen().x, 0);
    points.Add({7, 8});
    polyline.PolyLine<YColorOp::Copy>(points, Opaque);
    EXPECT_TRUE(Drawn(polyline).empty());
    EXPECT_EQ(polyline.Pen().x, 7);
    EXPECT_EQ(polyline.Pen().y, 8);

    // Each joint is plotted twice; a repeated point draws nothing of its own.
    YBitmap add = Canvas(16, 16, YColor(0, 0, 0, 255));
    YArray<YVector2DT<int32_t>> path;
    for (YVector2DT<int32_t> point : {YVector2DT<int32_t>{0, 0}, {5, 0}, {5, 0}, {5, 5}})
        path.Add(point);
    add.PolyLine<YColorOp::Add>(path, YColor(10, 0, 0, 255));
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const bool onPath = (y == 0 && x <= 5) || (x == 5 && y <= 5);
            // Only (5, 0) belongs to two segments: 10 + 10 = 20. It would be 30 if the repeated
            // point there were plotted as a segment.
            const int expected = x == 5 && y == 0 ? 20 : onPath ? 10 : 0;
            ASSERT_EQ(add.PixelAt(x, y).blue, expected) << x << ", " << y;
        }
    EXPECT_EQ(add.Pen().y, 5);
}

TEST(YBitmapLineTest, AntialiasedWritesTheAlphaByteScaledByCoverage)
{
    YBitmap bitmap = Canvas(16, 16);
    // The colour's own alpha 9 is not used; the alpha written is 240 x coverage / 255. Coverage
    // 128 gives 120.47 and 127 gives 119.53, cut to 120 and 119, while the fully covered ends keep
    // 240.
    bitmap.DrawLineAntialiased(0, 0, 4, 2, YColor(1, 2, 3, 9), 240);
    const Plots plots = Drawn(bitmap);
    EXPECT_EQ(plots.at({0, 0}), 240);
    EXPECT_EQ(plots.at({4, 2}), 240);
    EXPECT_EQ(plots.at({1, 0}), 120);
    EXPECT_EQ(plots.at({1, 1}), 119);
    EXPECT_EQ(bitmap.PixelAt(1, 0), YColor(1, 2, 3, 120));

    bitmap.Pen() = {0, 8};
    bitmap.LineToWithAlpha({0, 8}, Opaque, 255);
    EXPECT_EQ(Drawn(bitmap).size(), plots.size());
    bitmap.LineToWithAlpha({3, 8}, Opaque, 255);
    EXPECT_EQ(Drawn(bitmap).size(), plots.size() + 4);
    EXPECT_EQ(bitmap.Pen().x, 3);
}

TEST(YBitmapLineTest, AddAndOverflowAndCheckerIgnoreCoverage)
{
    YBitmap bitmap = Canvas(8, 8, YColor(100, 0, 0, 255));
    // 100 + 200 = 300 wraps to 300 - 256 = 44, and both pixels of the split at x = 1 get this full
    // sum.
    bitmap.DrawLine<YColorOp::AddAndOverflow>(0, 0, 4, 2, YColor(200, 0, 0, 255));
    EXPECT_EQ(bitmap.PixelAt(1, 0).blue, 44);
    EXPECT_EQ(bitmap.PixelAt(1, 1).blue, 44);
    EXPECT_EQ(bitmap.PixelAt(0, 1).blue, 100);

    YBitmap checker = Canvas(8, 8, YColor(0, 0, 0, 255));
    // The colour depends on whether x + y is even, so the two pixels of the split at x = 1 take
    // different colours, neither weakened by coverage.
    checker.DrawLine(YBitmap::Checker{}, 0, 0, 4, 2, YColor(255, 0, 0, 255), YColor(0, 0, 255, 255));
    EXPECT_EQ(checker.PixelAt(0, 0), YColor(254, 0, 0, 255)); // even: the first colour
    EXPECT_EQ(checker.PixelAt(1, 0), YColor(0, 0, 254, 255));
    EXPECT_EQ(checker.PixelAt(1, 1), YColor(254, 0, 0, 255));
    EXPECT_EQ(checker.PixelAt(0, 1), YColor(0, 0, 0, 255));
}

// Every operation's walk stays inside the clip rectangle.
TEST(YBitmapLineTest, EveryOperationStaysInsideTheClip)
{
    const YRectangle clip{2, 2, 9, 9};
    // YDispatchColorOp turns the run-time number into a template argument, so one lambda serves
    // all the operations tried.
    for (int32_t number = 1; number <= 16; ++number) {
        YBitmap bitmap = Canvas(12, 12);
        bitmap.SetClipRectangle(clip);
        YDispatchColorOp(static_cast<YColorOp>(number), [&]<YColorOp Op>() {
            // Both lines enter through the clip's left edge and leave through its right one, so
            // the start and the end of each walk are cut. The first is at y = 3.08 for x = 2 and
            // at y = 6.16 for x = 9.
            bitmap.DrawLine<Op>(-5, 0, 20, 11, YColor(90, 160, 30, 200));
            bitmap.DrawLineFractional<Op>(-5.5, 0.25, 20.5, 11.75, YColor(90, 160, 30, 200));
        });
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 12; ++x)
                if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) {
                    ASSERT_EQ(bitmap.PixelAt(x, y), Untouched) << number << " at " << x << ", " << y;
                }
    }
}

TEST(YBitmapFractionalLineTest, SplatsAtWholeAndHalfCoordinates)
{
    // A splat is shared among the pixels around its point. On whole coordinates one pixel takes it
    // all; at y = 3.5 rows 3 and 4 take half each.
    EXPECT_EQ(Fractional(2.0, 3.0, 5.0, 3.0), (Plots{{{2, 3}, 255}, {{3, 3}, 255}, {{4, 3}, 255}, {{5, 3}, 255}}));
    EXPECT_EQ(Fractional(2.0, 3.5, 4.0, 3.5),
              (Plots{{{2, 3}, 128}, {{3, 3}, 128}, {{4, 3}, 128}, {{2, 4}, 127}, {{3, 4}, 127}, {{4, 4}, 127}}));
    // One splat, put into (3, 4), (3, 3), (2, 4), (2, 3) in that order: Add counts each once.
    EXPECT_EQ(Fractional(2.5, 3.5, 2.5, 3.5), (Plots{{{3, 4}, 63}, {{3, 3}, 64}, {{2, 4}, 63}, {{2, 3}, 64}}));

    Plots vertical;
    for (int32_t y = 0; y <= 10; ++y)
        vertical[{5, y}] = 255;
    EXPECT_EQ(Fractional(5.0, 0.0, 5.0, 10.0), vertical);
    EXPECT_EQ(Fractional(5.0, 10.0, 5.0, 0.0), vertical);

    // The diagonal's splats fall k x 0.7071 apart; its far end (3, 3) gets none of its own.
    const Plots diagonal = Fractional(0.0, 0.0, 3.0, 3.0);
    // The second splat sits at (0.7071, 0.7071), so (0, 0) gets (1 - 0.7071)^2 x 255 = 21.9 from
    // it, which replaces the 255 of the first splat.
    EXPECT_EQ(diagonal.at({0, 0}), 22);    // Copy: the second splat is the last to touch it
    EXPECT_EQ(diagonal.count({3, 3}), 1u); // from the splats before it
    // The last splat lies at 4 x 0.7071 = 2.83, short of 3, so the corner gets only a part.
    EXPECT_LT(diagonal.at({3, 3}), 255);
}

TEST(YBitmapFractionalLineTest, NearlyVerticalWalksAlongYFromTheTop)
{
    // The line drifts 0.2 of a column over 400 rows. Both directions must give the same map, so
    // the result may not depend on which end is passed first.
    EXPECT_EQ(Fractional(5.0, 400.0, 5.2, 0.0, 8, 410), Fractional(5.2, 0.0, 5.0, 400.0, 8, 410));
    const Plots plots = Fractional(5.0, 400.0, 5.2, 0.0, 8, 410);
    EXPECT_EQ(plots.count({5, 0}), 1u);
    EXPECT_EQ(plots.count({5, 400}), 1u);
}

TEST(YBitmapFractionalLineTest, ThinClipRectanglesAndBadPointsDrawNothing)
{
    // One strip is a single column, the other a single row. The last two lines run exactly along
    // them and still draw nothing.
    for (YRectangle clip : {YRectangle{4, 0, 4, 15}, YRectangle{0, 4, 15, 4}}) {
        YBitmap bitmap = Canvas(16, 16);
        bitmap.SetClipRectangle(clip);
        bitmap.DrawLineFractional<YColorOp::Copy>(0.0, 0.0, 15.0, 15.0, Opaque);
        bitmap.DrawLineFractional<YColorOp::Copy>(4.0, 0.0, 4.0, 15.0, Opaque);
        bitmap.DrawLineFractional<YColorOp::Copy>(0.0, 4.0, 15.0, 4.0, Opaque);
        EXPECT_TRUE(Drawn(bitmap).empty());
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The first element names the tuple type for the others. Bad values have to be turned away
    // before they become pixel coordinates, since converting NaN or infinity to an integer is
    // undefined in C++.
    for (auto [x0, y0, x1, y1] : {std::tuple{nan, 1.0, 5.0, 5.0},
                                  {1.0, 1.0, 5.0, nan},
                                  {-infinity, 2.0, 5.0, 2.0},
                                  {1.0, 1.0, infinity, infinity}})
        EXPECT_TRUE(Fractional(x0, y0, x1, y1).empty());
    // Huge but finite ends are clipped like any other.
    EXPECT_EQ(Fractional(-1e300, 3.0, 1e300, 3.0).size(), 16u);
    // 1e308 - (-1e308) overflows to infinity although both ends are finite. These two calls only
    // have to return; their pixels are not compared.
    Fractional(-1e308, -1e308, 1e308, 1e308);
    Fractional(-1e308, 1e308, 1e308, -1e308);
}

TEST(YBitmapFractionalLineTest, LineToAntialiasedMovesThePenOnlyWhenItDraws)
{
    YBitmap bitmap = Canvas(16, 16);
    bitmap.PenAntialiased() = {2.0, 2.0};
    // Doubles near 2 lie about 4e-16 apart, so 2.0 + 5e-51 is 2.0 again and the target equals the
    // pen. Near 0 such tiny steps exist, so 1e-50 below is a different point: it plots a splat and
    // moves the pen.
    bitmap.LineToAntialiased<YColorOp::Copy>({2.0 + 5e-51, 2.0}, Opaque);
    EXPECT_TRUE(Drawn(bitmap).empty());
    bitmap.PenAntialiased() = {0.0, 0.0};
    bitmap.LineToAntialiased<YColorOp::Copy>({1e-50, 0.0}, Opaque);
    EXPECT_EQ(Drawn(bitmap), (Plots{{{0, 0}, 255}}));
    EXPECT_EQ(bitmap.PenAntialiased().x, 1e-50);
    bitmap.LineToAntialiased<YColorOp::Copy>({3.0, 0.0}, Opaque);
    EXPECT_EQ(Drawn(bitmap).size(), 4u);

    // A point that is not finite draws nothing but is the pen afterwards; the next finite
    // point draws nothing from it either and becomes the pen.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    YBitmap chain = Canvas(16, 16);
    chain.LineToAntialiased<YColorOp::Copy>({nan, 4.0}, Opaque);
    EXPECT_TRUE(std::isnan(chain.PenAntialiased().x));
    chain.LineToAntialiased<YColorOp::Copy>({6.0, 4.0}, Opaque);
    EXPECT_TRUE(Drawn(chain).empty());
    chain.LineToAntialiased<YColorOp::Copy>({8.0, 4.0}, Opaque);
    EXPECT_EQ(Drawn(chain).size(), 3u);
}

} // namespace
