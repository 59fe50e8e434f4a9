// The drawer's line, polyline and polygon slots: which road they take and the pens.
#include "core/YBoundary.h"
#include "core/YList.h"
#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The report hook is a lambda without captures, so what it hears has to land in a namespace-scope
// vector.
std::vector<std::u16string> g_reports;

// The arguments run blue, green, red, alpha. Alpha 77 occurs in no drawing colour of these tests,
// so a write that changes alpha alone still counts as touched.
constexpr YColor Untouched(9, 9, 9, 77);
constexpr int32_t Size = 16;

using Points = YArray<YVector2DT<int32_t>>;

Points List(std::initializer_list<YVector2DT<int32_t>> list)
{
    Points points;
    for (const YVector2DT<int32_t>& point : list)
        points.Add(point);
    return points;
}

// A target, plain or with its pixels in a DIB section, and the GDI calls and reports made.
class YDrawerToYBitmapLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_reports.clear();
        YTesting::SetDebugReportHook([](const YString& text) { g_reports.push_back(text.ToStdU16()); });
    }
    void TearDown() override
    {
        YTesting::SetDebugReportHook(nullptr);
        // Makes each test of this fixture also assert that no debug report was made.
        EXPECT_TRUE(g_reports.empty());
    }

    static YBitmap Canvas(bool dib)
    {
        YBitmap bitmap(Size, Size, dib);
        bitmap.Fill(Untouched.GetValue());
        return bitmap;
    }
    // Compares whole colours, alpha included, over Size * Size pixels, so it fits only bitmaps of
    // the size Canvas makes.
    static int32_t Touched(const YBitmap& bitmap)
    {
        int32_t n = 0;
        for (int32_t i = 0; i < Size * Size; ++i)
            n += bitmap.GetPixels()[i] == Untouched ? 0 : 1;
        return n;
    }

    Win32Testing::GdiCallLog log_;
};

TEST_F(YDrawerToYBitmapLinesTest, LinesFollowThePensOfTheBitmap)
{
    YBitmap bitmap = Canvas(false);
    YDrawerToYBitmap drawer(&bitmap);
    drawer.MoveTo({2, 3});
    // 17 lies outside the range of operations. Like None it must leave both the pixels and the pen
    // alone, which is why the pen is still at 2 afterwards.
    for (YColorOp op : {YColorOp::None, static_cast<YColorOp>(17)})
        drawer.LineTo({9, 3}, YColor(1, 2, 3, 255), op);
    EXPECT_EQ(Touched(bitmap), 0);
    EXPECT_EQ(bitmap.Pen().x, 2);
    drawer.LineTo({9, 3}, YColor(1, 2, 3, 255), YColorOp::Copy);
    // Both ends are plotted: x from 2 to 9 on row 3 is 8 pixels.
    EXPECT_EQ(Touched(bitmap), 8);
    EXPECT_EQ(bitmap.Pen().x, 9);

    // Two drawers on one bitmap share its pens.
    YDrawerToYBitmap other(&bitmap);
    other.MoveToAntialiased({1.0, 10.0});
    for (YColorOp op : {YColorOp::None, static_cast<YColorOp>(17)})
        drawer.LineToAntialiased({5.0, 10.0}, YColor(1, 2, 3, 255), op);
    EXPECT_EQ(Touched(bitmap), 8);
    EXPECT_EQ(bitmap.PenAntialiased().x, 1.0);
    drawer.LineToAntialiased({5.0, 10.0}, YColor(1, 2, 3, 255), YColorOp::Copy);
    // The 8 pixels from before plus x 1 to 5 on row 10. With whole coordinates no neighbouring row
    // gets a share.
    EXPECT_EQ(Touched(bitmap), 13);
    EXPECT_EQ(bitmap.PenAntialiased().x, 5.0);
    EXPECT_TRUE(log_.Calls().empty());
}

TEST_F(YDrawerToYBitmapLinesTest, PolyLineThroughGDIStaysOpenAndLeavesThePen)
{
    YBitmap bitmap = Canvas(true);
    YDrawerToYBitmap drawer(&bitmap, true);
    // A place off the path's end, so that a pen moved by PolyLine would show.
    drawer.MoveTo({1, 1});
    const Points path = List({{0, 0}, {5, 0}, {5, 0}, {5, 5}});
    // Copy takes the GDI road even with alpha 0; the alpha limit matters to Alphablend.
    drawer.PolyLine(path, YColor(10, 20, 30, 0), YColorOp::Copy);
    ASSERT_EQ(log_.Calls().size(), 1u);
    const Win32Testing::GdiDrawCall& call = log_.Calls()[0];
    EXPECT_EQ(call.function, "Polyline");
    ASSERT_EQ(call.points.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(call.points[i].x, path[static_cast<int32_t>(i)].x);
        EXPECT_EQ(call.points[i].y, path[static_cast<int32_t>(i)].y);
    }
    // A COLORREF holds blue, green and red from the high byte down: 10, 20, 30 become 0A, 14, 1E.
    // The alpha is dropped.
    EXPECT_EQ(call.penColour, 0x000A141Eu);
    EXPECT_TRUE(call.hollowBrush);
    EXPECT_EQ(bitmap.Pen().x, 1);
    // The closing segment from (5, 5) to (0, 0) is not drawn.
    EXPECT_EQ(bitmap.PixelAt(2, 2), Untouched);
    EXPECT_FALSE(bitmap.PixelAt(3, 0) == Untouched);

    // One point: GDI refuses, nothing is drawn, nothing reported.
    drawer.PolyLine(List({{7, 7}}), YColor(10, 20, 30, 255), YColorOp::Copy);
    EXPECT_EQ(bitmap.PixelAt(7, 7), Untouched);
}

TEST_F(YDrawerToYBitmapLinesTest, PolyLineTakesTheKernelBelowAlpha240OrWithoutGDI)
{
    const Points path = List({{0, 0}, {5, 0}, {5, 0}, {5, 5}});
    struct Road
    {
        bool dib, allowed;
        YColorOp op;
        YColor colour;
    };
    // Each row lacks one condition of the GDI road: alpha 239 is one short of 240, then the flag
    // is off, then the pixels are not in a DIB section.
    for (const Road& road : {Road{true, true, YColorOp::Alphablend, YColor(200, 0, 0, 239)},
                             Road{true, false, YColorOp::Copy, YColor(200, 0, 0, 255)},
                             Road{false, true, YColorOp::Copy, YColor(200, 0, 0, 255)}}) {
        YBitmap bitmap = Canvas(road.dib);
        YDrawerToYBitmap drawer(&bitmap, road.allowed);
        drawer.PolyLine(path, road.colour, road.op);
        EXPECT_TRUE(log_.Calls().empty());
        // Six pixels on row 0 (x 0 to 5) and five more down column 5 (y 1 to 5); the corner counts
        // once.
        EXPECT_EQ(Touched(bitmap), 11);
        // Unlike the GDI road, the kernel leaves the pen at the last point, (5, 5).
        EXPECT_EQ(bitmap.Pen().y, 5);
    }
    // The joint is plotted twice.
    YBitmap bitmap = Canvas(false);
    // On black, Add makes blue count the plots, 10 for each.
    bitmap.Fill(YColor(0, 0, 0, 255).GetValue());
    YDrawerToYBitmap(&bitmap).PolyLine(path, YColor(10, 0, 0, 255), YColorOp::Add);
    // One plot ends the horizontal line and one starts the vertical line. The repeated point (5,
    // 0) in the path adds no third, which would give 30.
    EXPECT_EQ(bitmap.PixelAt(5, 0).blue, 20);
    EXPECT_EQ(bitmap.PixelAt(4, 0).blue, 10);
    EXPECT_EQ(bitmap.PixelAt(5, 1).blue, 10);
}

TEST_F(YDrawerToYBitmapLinesTest, FillPolygonRoads)
{
    const Points square = List({{2, 2}, {9, 2}, {9, 9}, {2, 9}});
    const YColor clear(10, 20, 30, 0);
    {
        YBitmap bitmap = Canvas(true);
        YDrawerToYBitmap(&bitmap, true).FillPolygon(square, clear, YColorOp::Copy);
        ASSERT_EQ(log_.Calls().size(), 1u);
        const Win32Testing::GdiDrawCall& call = log_.Calls()[0];
        EXPECT_EQ(call.function, "Polygon");
        EXPECT_EQ(call.points.size(), 4u);
        EXPECT_EQ(call.penColour, 0x000A141Eu);
        EXPECT_EQ(call.brushColour, 0x000A141Eu);
        EXPECT_FALSE(call.hollowBrush);
        // The log outlives this block, and the checks for an empty log below need it cleared.
        log_.Clear();
    }
    // Without the flag the kernel writes the colour's four bytes, alpha 0 included.
    YBitmap bitmap = Canvas(true);
    YDrawerToYBitmap(&bitmap, false).FillPolygon(square, clear, YColorOp::Copy);
    EXPECT_TRUE(log_.Calls().empty());
    EXPECT_EQ(bitmap.PixelAt(5, 5), clear);
    // Right and bottom edges belong to the polygon: 2 to 9 both ways is 8 x 8 = 64.
    EXPECT_EQ(Touched(bitmap), 64);
    // Alphablend at 239 always takes the kernel.
    YDrawerToYBitmap(&bitmap, true).FillPolygon(square, YColor(10, 20, 30, 239), YColorOp::Alphablend);
    EXPECT_TRUE(log_.Calls().empty());
    for (YColorOp op : {YColorOp::None, static_cast<YColorOp>(17)}) {
        YBitmap untouched = Canvas(false);
        YDrawerToYBitmap(&untouched).FillPolygon(square, clear, op);
        YDrawerToYBitmap(&untouched).PolyLine(square, clear, op);
        EXPECT_EQ(Touched(untouched), 0);
        EXPECT_EQ(untouched.Pen().x, 0);
    }
}

TEST_F(YDrawerToYBitmapLinesTest, DrawPolylineChainsFractionalLines)
{
    YArray<YVector2DT<double>> points;
    // A single point makes no segment, so neither a pixel nor the pen may change.
    points.Add({1.0, 1.0});
    YBitmap bitmap = Canvas(false);
    YDrawerToYBitmap drawer(&bitmap);
    drawer.MoveToAntialiased({7.0, 7.0});
    drawer.DrawPolyline(points, YColor(1, 2, 3, 255), YColorOp::Copy);
    EXPECT_EQ(Touched(bitmap), 0);
    EXPECT_EQ(bitmap.PenAntialiased().x, 7.0);

    points.Add({6.0, 1.0});
    points.Add({6.0, 4.5});
    // Through a view with an origin: every point moves by it.
    YDrawer view(&drawer, 2, 3);
    view.DrawPolyline(points, YColor(1, 2, 3, 255), YColorOp::Copy);
    YBitmap expected = Canvas(false);
    // The view's origin (2, 3) is added by hand: (1, 1), (6, 1), (6, 4.5) become (3, 4), (8, 4),
    // (8, 7.5).
    expected.PenAntialiased() = {3.0, 4.0};
    expected.LineToAntialiased<YColorOp::Copy>({8.0, 4.0}, YColor(1, 2, 3, 255));
    expected.LineToAntialiased<YColorOp::Copy>({8.0, 7.5}, YColor(1, 2, 3, 255));
    for (int32_t i = 0; i < Size * Size; ++i)
        ASSERT_EQ(bitmap.GetPixels()[i], expected.GetPixels()[i]) << i;
    // The pen follows to the last point in bitmap coordinates, 4.5 + 3.
    EXPECT_EQ(bitmap.PenAntialiased().y, 7.5);
}

} // namespace
