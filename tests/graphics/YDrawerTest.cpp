/*
 * Checks how a YDrawer placed over another drawer shifts coordinates by its origin, and how its
 * generic operations break tiling, banding and aligned placement down into simpler blits.
 * TestDrawer stands at the end of the chain: it owns the pixels and the clip rectangle, notes the
 * calls that reach it and carries out plain blits. A test draws through a view, then reads the
 * recorded calls, the clip or the pixels of the target. Rectangles include their right and bottom
 * edges. Calls pile up in order, so tests with several stages clear the list in between.
 */
#include "graphics/YDrawer.h"

#include "graphics/YBitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Comparing rectangles as text lets a failed expectation print all four edges at once.
std::string Text(const YRectangle& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// One received call, with the fields reused to suit it: a circle keeps its centre in destination
// and its radius in source.left, and a plain blit keeps its source corner as a one-pixel source.
// Calls that take a colour instead of an alpha leave alpha at 0.
struct Call
{
    std::string name;
    YRectangle destination;
    YRectangle source;
    int32_t alpha = 0;
    YColorOp op = YColorOp::None;
};

// A drawer over its own 100 x 50 bitmap that records the calls it receives and draws blits
// with the kernels.
class TestDrawer : public YDrawer
{
public:
    // Clearing to zero lets a test tell an untouched pixel, which reads as (0, 0, 0, 0), from a
    // drawn one.
    TestDrawer() : bitmap(100, 50, false) { bitmap.Fill(0); }

    int32_t GetWidth() const override { return bitmap.GetWidth(); }
    int32_t GetHeight() const override { return bitmap.GetHeight(); }
    YRectangle GetClipRectangle() const override { return bitmap.GetClipRectangle(); }
    // The clip is held by the bitmap itself, so a clip set through a view can be read back from
    // the target in target coordinates.
    void SetClipRectangle(const YRectangle& r) override { bitmap.SetClipRectangle(r); }
    // This and the state alpha of 77 differ from the 0 and 255 that a view without a target
    // returns, so a test can see that the answer really was forwarded.
    int32_t GetMetric(int32_t index) override { return index * 2; }
    int32_t GetStateAlpha() override { return 77; }
    void BitBlt(YRectangle d, YBitmap* source, int32_t sx, int32_t sy, int32_t alpha, YColorOp op) override
    {
        calls.push_back({"BitBlt", d, {sx, sy, sx, sy}, alpha, op});
        // The operation is known only at run time while the kernel takes it as a template
        // argument, so the dispatcher calls the lambda with the matching one. The alpha travels in
        // the alpha channel of a colour and must fit in 0 to 255.
        YDispatchColorOp(op, [&]<YColorOp Op>() {
            bitmap.BitBltOp<Op>(d.left, d.top, d.right, d.bottom, source, sx, sy, YColor(0, 0, 0, uint8_t(alpha)));
        });
    }
    // Recorded only; the pixels stay as they are, so stretch tests can check rectangles but not
    // colours.
    void StretchBlt(YRectangle d, YBitmap*, YRectangle s, int32_t alpha, YColorOp op) override
    {
        calls.push_back({"StretchBlt", d, s, alpha, op});
    }
    void AlignedTextOut(YFont*, YRectangle r, const YString& text, int32_t, YColor, YColorOp op) override
    {
        calls.push_back({"Text:" + text.ToStdString(), r, {}, 0, op});
    }
    void Circle(int32_t x, int32_t y, int32_t radius, YColor, YColorOp op) override
    {
        calls.push_back({"Circle", {x, y, x, y}, {radius, 0, 0, 0}, 0, op});
    }
    void LineToAntialiased(const YVector2DT<double>& p, YColor, YColorOp op) override
    {
        // The point is kept apart because a Call holds whole numbers and would lose the fraction.
        lastPoint = p;
        calls.push_back({"Line", {}, {}, 0, op});
    }
    void PolyLine(const YArray<YVector2DT<int32_t>>& points, YColor, YColorOp) override
    {
        // The address shows whether the caller's own list or a shifted copy arrived. The contents
        // are saved separately because a copy may be gone once the call returns; the stored
        // address is only compared, never followed. Both are stored before the throw.
        lastList = &points;
        listCopy.assign(points.begin(), points.end());
        if (throwOnList)
            throw YException(YString(), "refused");
    }

    YBitmap bitmap;
    std::vector<Call> calls;
    YVector2DT<double> lastPoint;
    const YArray<YVector2DT<int32_t>>* lastList = nullptr;
    std::vector<YVector2DT<int32_t>> listCopy;
    bool throwOnList = false;
};

// A small source whose pixels tell their position: blue = x, green = y.
struct Source
{
    YBitmap bitmap;
    Source(int32_t width, int32_t height) : bitmap(width, height, false)
    {
        // Coordinates are stored plus one, so pixel (0, 0) is (1, 1, 0, 255) and cannot be
        // mistaken for the cleared target.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                bitmap.PixelAt(x, y) = YColor(uint8_t(x + 1), uint8_t(y + 1), 0, 255);
    }
};

TEST(YDrawerTest, ViewSizeAndClipFollowTheOrigin)
{
    TestDrawer target;
    YDrawer view(&target, 10, 20);
    // Without a size of its own a view reaches to the target's far edge: 100 - 10 = 90 and 50 - 20
    // = 30.
    EXPECT_EQ(view.GetWidth(), 90);
    EXPECT_EQ(view.GetHeight(), 30);
    // The target's clip (0, 0, 99, 49) minus the origin, so the view may also draw left of and
    // above its own zero point.
    EXPECT_EQ(Text(view.GetClipRectangle()), "(-10, -20, 89, 29)");
    // A size of 0 means the rest of the target, separately for each direction: the width is fixed
    // at 40, the height stays 30.
    YDrawer fixed(&target, 10, 20, 40, 0);
    EXPECT_EQ(fixed.GetWidth(), 40);
    EXPECT_EQ(fixed.GetHeight(), 30);
    EXPECT_EQ(view.GetTextShadowLevel(), 0);

    view.SetClipRectangle(YRectangle{0, 0, 9, 9});
    EXPECT_EQ(Text(target.GetClipRectangle()), "(10, 20, 19, 29)");
    EXPECT_EQ(Text(view.GetClipRectangle()), "(0, 0, 9, 9)");

    // A view on a view adds both origins.
    YDrawer inner(&view, 5, 5);
    EXPECT_EQ(inner.GetWidth(), 85);
    // Depends on the clip set through the outer view above: (0, 0, 9, 9) less the inner origin of
    // 5, 5.
    EXPECT_EQ(Text(inner.GetClipRectangle()), "(-5, -5, 4, 4)");
}

TEST(YDrawerTest, ForwardingShiftsDestinationsOnly)
{
    TestDrawer target;
    YDrawer view(&target, 10, 20);
    Source source(4, 4);
    view.BitBlt(YRectangle{0, 0, 3, 3}, &source.bitmap, 1, 2, 77, YColorOp::Copy);
    view.StretchBlt(YRectangle{1, 1, 5, 5}, &source.bitmap, YRectangle{0, 1, 2, 3}, 9, YColorOp::Modulate);
    view.Circle(3, 4, 7, YColor(), YColorOp::Overlay);
    view.LineToAntialiased(YVector2DT<double>{0.25, 0.5}, YColor(), YColorOp::Copy);
    view.AlignedTextOut(nullptr, YRectangle{0, 0, 50, 10}, YString("Gain"), 0, YColor(), YColorOp::Copy);
    ASSERT_EQ(target.calls.size(), 5u);
    EXPECT_EQ(Text(target.calls[0].destination), "(10, 20, 13, 23)");
    // Source coordinates belong to the source bitmap and must not move with the origin; the same
    // goes for the radius of 7 below.
    EXPECT_EQ(Text(target.calls[0].source), "(1, 2, 1, 2)");
    EXPECT_EQ(target.calls[0].alpha, 77);
    EXPECT_EQ(target.calls[0].op, YColorOp::Copy);
    EXPECT_EQ(Text(target.calls[1].destination), "(11, 21, 15, 25)");
    EXPECT_EQ(Text(target.calls[1].source), "(0, 1, 2, 3)");
    EXPECT_EQ(Text(target.calls[2].destination), "(13, 24, 13, 24)");
    EXPECT_EQ(target.calls[2].source.left, 7);
    EXPECT_DOUBLE_EQ(target.lastPoint.x, 10.25);
    EXPECT_DOUBLE_EQ(target.lastPoint.y, 20.5);
    EXPECT_EQ(target.calls[3].op, YColorOp::Copy);
    // Text through a view is drawn with Alphablend whatever the caller asked.
    EXPECT_EQ(target.calls[4].name, "Text:Gain");
    EXPECT_EQ(Text(target.calls[4].destination), "(10, 20, 60, 30)");
    EXPECT_EQ(target.calls[4].op, YColorOp::Alphablend);
    // The blit reached the target's pixels at the shifted place.
    EXPECT_EQ(target.bitmap.PixelAt(10, 20), YColor(2, 3, 0, 77));
}

TEST(YDrawerTest, PointListsAreShiftedThroughACopy)
{
    TestDrawer target;
    YArray<YVector2DT<int32_t>> points;
    points.Add({1, 2});
    points.Add({3, 4});
    YDrawer plain(&target, 0, 0);
    plain.PolyLine(points, YColor(), YColorOp::Copy);
    // With a zero origin there is nothing to shift, so the caller's list is passed on without a
    // copy.
    EXPECT_EQ(target.lastList, &points);

    YDrawer view(&target, 10, 20);
    view.PolyLine(points, YColor(), YColorOp::Copy);
    EXPECT_NE(target.lastList, &points);
    ASSERT_EQ(target.listCopy.size(), 2u);
    EXPECT_EQ(target.listCopy[1].x, 13);
    EXPECT_EQ(target.listCopy[1].y, 24);
    // The shift must be made in the copy alone; the caller's point keeps its 3.
    EXPECT_EQ(points[1].x, 3);

    // A throwing target passes the failure on; the copy goes with it (the sanitizer build
    // would report a leak).
    target.throwOnList = true;
    EXPECT_THROW(view.PolyLine(points, YColor(), YColorOp::Copy), YException);
    EXPECT_EQ(points[0].x, 1);
}

TEST(YDrawerTest, PatBltTilesFromTheTopLeftAndCutsTheLastTiles)
{
    TestDrawer target;
    YDrawer view(&target, 0, 0);
    Source source(5, 5);
    // A 3 x 2 source rectangle over 7 x 3: three columns by two rows of tiles.
    view.PatBlt(YRectangle{0, 0, 6, 2}, &source.bitmap, YRectangle{1, 1, 3, 2}, 255, YColorOp::Copy);
    // Tiles run left to right, then down. Columns start at 0, 3 and 6 and rows at 0 and 2; the
    // last column is cut to one pixel and the last row to one line.
    const char* tiles[] = {"(0, 0, 2, 1)", "(3, 0, 5, 1)", "(6, 0, 6, 1)",
                           "(0, 2, 2, 2)", "(3, 2, 5, 2)", "(6, 2, 6, 2)"};
    ASSERT_EQ(target.calls.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(target.calls[i].name, "BitBlt");
        EXPECT_EQ(Text(target.calls[i].destination), tiles[i]) << i;
        EXPECT_EQ(Text(target.calls[i].source), "(1, 1, 1, 1)") << i;
    }
    // Every tile starts at the source rectangle's corner.
    for (int32_t x : {0, 3, 6})
        EXPECT_EQ(target.bitmap.PixelAt(x, 2), YColor(2, 2, 0, 255)) << x;
    // This pixel lies 2 across and 1 down in the tile that starts at (3, 0), so it comes from
    // source (3, 2), which holds 4 and 3.
    EXPECT_EQ(target.bitmap.PixelAt(5, 1), YColor(4, 3, 0, 255));
    // Column 7 is the first one beyond the inclusive right edge 6 and must stay cleared.
    EXPECT_EQ(target.bitmap.PixelAt(7, 0), YColor(0, 0, 0, 0));
}

TEST(YDrawerTest, StretchBandsTakeFewerSourceLinesInTheLastBand)
{
    TestDrawer target;
    YDrawer view(&target, 0, 0);
    Source source(8, 8);
    // Source rows 2 to 5 make bands 4 rows high. Ten destination rows take 4 + 4 + 2, and the last
    // band reads only source rows 2 and 3, so it is cut and not squeezed. The width is stretched
    // from 6 to 20 in all three.
    view.StretchBltH(YRectangle{0, 0, 19, 9}, &source.bitmap, YRectangle{1, 2, 6, 5}, 200, YColorOp::Darken);
    const char* bands[][2] = {
        {"(0, 0, 19, 3)", "(1, 2, 6, 5)"}, {"(0, 4, 19, 7)", "(1, 2, 6, 5)"}, {"(0, 8, 19, 9)", "(1, 2, 6, 3)"}};
    ASSERT_EQ(target.calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Text(target.calls[i].destination), bands[i][0]) << i;
        EXPECT_EQ(Text(target.calls[i].source), bands[i][1]) << i;
        EXPECT_EQ(target.calls[i].alpha, 200);
        EXPECT_EQ(target.calls[i].op, YColorOp::Darken);
    }

    target.calls.clear();
    // The same with the directions exchanged: bands 4 columns wide, the last one 2 wide from
    // source columns 2 and 3.
    view.StretchBltV(YRectangle{0, 0, 9, 19}, &source.bitmap, YRectangle{2, 1, 5, 6}, 255, YColorOp::Copy);
    const char* columns[][2] = {
        {"(0, 0, 3, 19)", "(2, 1, 5, 6)"}, {"(4, 0, 7, 19)", "(2, 1, 5, 6)"}, {"(8, 0, 9, 19)", "(2, 1, 3, 6)"}};
    ASSERT_EQ(target.calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Text(target.calls[i].destination), columns[i][0]) << i;
        EXPECT_EQ(Text(target.calls[i].source), columns[i][1]) << i;
    }
}

TEST(YDrawerTest, GenericOperationsIgnoreEmptySourcesAndInvertedRectangles)
{
    TestDrawer target;
    YDrawer view(&target, 0, 0);
    YBitmap empty;
    Source source(4, 4);
    view.PatBlt(YRectangle{0, 0, 9, 9}, &empty, YRectangle{0, 0, 1, 1}, 255, YColorOp::Copy);
    view.PatBlt(YRectangle{0, 0, 9, 9}, nullptr, YRectangle{0, 0, 1, 1}, 255, YColorOp::Copy);
    view.PatBlt(YRectangle{0, 0, 9, 9}, &source.bitmap, YRectangle{2, 2, 1, 1}, 255, YColorOp::Copy);
    view.PatBlt(YRectangle{9, 9, 0, 0}, &source.bitmap, YRectangle{0, 0, 1, 1}, 255, YColorOp::Copy);
    view.StretchBltH(YRectangle{0, 0, 9, 9}, &empty, YRectangle{0, 0, 1, 1}, 255, YColorOp::Copy);
    view.StretchBltH(YRectangle{0, 0, 9, 9}, &source.bitmap, YRectangle{0, 3, 1, 1}, 255, YColorOp::Copy);
    view.StretchBltV(YRectangle{0, 0, 9, 9}, &source.bitmap, YRectangle{3, 0, 1, 1}, 255, YColorOp::Copy);
    // With inclusive edges this source is one column wide and the destination below is one row
    // high. Aligned drawing skips both, while PatBlt does accept a one-pixel source.
    view.DrawBitmapAligned(YRectangle{0, 0, 9, 9}, &source.bitmap, YRectangle{0, 0, 0, 3}, 0, 255, YColorOp::Copy);
    view.DrawBitmapAligned(YRectangle{0, 0, 9, 0}, &source.bitmap, YRectangle{0, 0, 3, 3}, 0, 255, YColorOp::Copy);
    EXPECT_TRUE(target.calls.empty());
}

// Holds the arguments of one aligned draw together with the slot it should end in and the
// rectangle it should cover.
struct AlignedCase
{
    const char* name;
    YRectangle destination;
    YRectangle source;
    int32_t flags;
    const char* call;
    const char* placed;
};

TEST(YDrawerTest, DrawBitmapAlignedKeepsTheAspectRatio)
{
    // A part that keeps its size is blitted, any other is stretched. Centring halves the spare
    // room and rounds down: (100 - 10) / 2 = 45 across, and a 10 x 10 part shrunk to 5 x 5 in 10
    // rows starts at row 2. Flag 4 alone fills the width but keeps the height of 10, so the ratio
    // holds only where no stretching is asked for.
    const AlignedCase cases[] = {
        {"fits, centred", {0, 0, 99, 49}, {0, 0, 9, 9}, 0, "BitBlt", "(45, 20, 54, 29)"},
        {"narrow, shrunk", {0, 0, 4, 9}, {0, 0, 9, 9}, 0, "StretchBlt", "(0, 2, 4, 6)"},
        {"low, height limits", {0, 0, 99, 4}, {0, 0, 9, 9}, 0, "StretchBlt", "(47, 0, 51, 4)"},
        {"right and bottom", {0, 0, 99, 49}, {0, 0, 9, 9}, 2 | 16, "BitBlt", "(90, 40, 99, 49)"},
        {"left and top", {5, 5, 99, 49}, {0, 0, 9, 9}, 1 | 8, "BitBlt", "(5, 5, 14, 14)"},
        {"stretched both ways", {0, 0, 99, 49}, {0, 0, 9, 9}, 4 | 32, "StretchBlt", "(0, 0, 99, 49)"},
        {"stretched across", {0, 0, 99, 49}, {0, 0, 9, 9}, 4, "StretchBlt", "(0, 20, 99, 29)"},
    };
    for (const AlignedCase& c : cases) {
        // A new target for each row of the table keeps calls[0] the call of that row.
        TestDrawer target;
        YDrawer view(&target, 0, 0);
        Source source(10, 10);
        view.DrawBitmapAligned(c.destination, &source.bitmap, c.source, c.flags, 128, YColorOp::Alphablend);
        ASSERT_EQ(target.calls.size(), 1u) << c.name;
        EXPECT_EQ(target.calls[0].name, c.call) << c.name;
        EXPECT_EQ(Text(target.calls[0].destination), c.placed) << c.name;
        EXPECT_EQ(target.calls[0].alpha, 128) << c.name;
        EXPECT_EQ(target.calls[0].op, YColorOp::Alphablend) << c.name;
    }
}

TEST(YDrawerTest, AViewForwardsTheStyleMetrics)
{
    TestDrawer target;
    YDrawer view(&target, 5, 5);
    EXPECT_EQ(view.GetMetric(10), 20);
    EXPECT_EQ(view.GetStateAlpha(), 77);
}

TEST(YDrawerTest, AViewWithoutTargetDrawsNothingAndAnswersNeutrally)
{
    YDrawer view(nullptr, 10, 20);
    Source source(4, 4);
    EXPECT_EQ(view.GetWidth(), 0);
    EXPECT_EQ(view.GetStdFont(-1), nullptr);
    EXPECT_EQ(view.ScaleX(12), 12);
    EXPECT_EQ(view.GetMetric(10), 0);
    EXPECT_EQ(view.GetStateAlpha(), 255);
    EXPECT_EQ(view.GetPixel(YVector2DT<int32_t>{1, 1}), YColor(0, 0, 0, 255));
    // A right edge one less than the left is how an empty inclusive rectangle looks, with width
    // and height 0.
    EXPECT_EQ(Text(view.GetClipRectangle()), "(0, 0, -1, -1)");
    // There is no target to inspect, so the check is that both calls return normally.
    view.BitBlt(YRectangle{0, 0, 3, 3}, &source.bitmap, 0, 0, 255, YColorOp::Copy);
    view.PatBlt(YRectangle{0, 0, 9, 9}, &source.bitmap, YRectangle{0, 0, 1, 1}, 255, YColorOp::Copy);
}

TEST(YDrawerTest, ExtremeOriginsSaturateInsteadOfOverflowing)
{
    TestDrawer target;
    YDrawer view(&target, INT32_MAX, 0);
    view.Circle(10, 0, 1, YColor(), YColorOp::Copy);
    ASSERT_EQ(target.calls.size(), 1u);
    // 10 + INT32_MAX does not fit in an int32_t, and signed overflow is undefined behaviour, so
    // the sum has to stop at the largest value.
    EXPECT_EQ(target.calls[0].destination.left, INT32_MAX);
    // A huge destination tiled by one pixel lays only the tiles that meet the clip rectangle.
    YDrawer plain(&target, 0, 0);
    Source source(1, 1);
    target.calls.clear();
    // This destination is 2^32 pixels wide, more than an int32_t can count. The tiles are limited
    // to the clip first, which leaves columns 0 to 99 and so 100 blits.
    plain.PatBlt(YRectangle{INT32_MIN, 0, INT32_MAX, 0}, &source.bitmap, YRectangle{0, 0, 0, 0}, 255,
                 YColorOp::Copy);
    ASSERT_EQ(target.calls.size(), 100u);
    EXPECT_EQ(target.calls[0].destination.left, 0);
    EXPECT_EQ(target.calls[99].destination.right, 99);
    target.calls.clear();
    // Lies wholly to the right of the clip and ends at the largest coordinate, where stepping on
    // by one tile in int32_t would overflow; no tile may be drawn.
    plain.PatBlt(YRectangle{INT32_MAX - 1, 0, INT32_MAX, 0}, &source.bitmap, YRectangle{0, 0, 0, 0}, 255,
                 YColorOp::Copy);
    EXPECT_TRUE(target.calls.empty());
}

} // namespace
