#include "gui/core/control/YDrawEnvelopeCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/YObject.h"
#include "dsp/YEnvelope.h"
#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"

namespace {

constexpr YColor Shape(10, 20, 30, 255);
constexpr YColor OtherState(1, 2, 3, 255);

struct Line
{
    YVector2DT<double> to;
    YColor colour;
    YColorOp op;
};

// A drawer on its own bitmap that records the pen calls and plots each line's pixels (the
// nearest pixel at every unit step), so a wrong transform or a missing segment shows as
// pixels in the wrong place or a gap.
class PlotDrawer : public YDrawerToYBitmap
{
public:
    PlotDrawer(int32_t width, int32_t height) : bitmap(width, height, false)
    {
        bitmap.Fill(0);
        SetBitmap(&bitmap);
    }

    YColor GetStateColor(int32_t index) override { return index == 1 ? Shape : OtherState; }
    void MoveToAntialiased(const YVector2DT<double>& p) override
    {
        ++moves;
        moveTo = p;
        pen = p;
    }
    void LineToAntialiased(const YVector2DT<double>& p, YColor colour, YColorOp op) override
    {
        lines.push_back({p, colour, op});
        const double steps = std::max(1.0, std::ceil(std::max(std::fabs(p.x - pen.x), std::fabs(p.y - pen.y))));
        for (int32_t i = 0; i <= static_cast<int32_t>(steps); ++i) {
            const int32_t x = static_cast<int32_t>(std::lround(pen.x + (p.x - pen.x) * i / steps));
            const int32_t y = static_cast<int32_t>(std::lround(pen.y + (p.y - pen.y) * i / steps));
            if (x >= 0 && y >= 0 && x < bitmap.GetWidth() && y < bitmap.GetHeight())
                bitmap.PixelAt(x, y) = colour;
        }
        pen = p;
    }

    int32_t CountPainted() const
    {
        int32_t count = 0;
        for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
            for (int32_t x = 0; x < bitmap.GetWidth(); ++x)
                count += bitmap.PixelAt(x, y).GetValue() != 0;
        return count;
    }

    YBitmap bitmap;
    int32_t moves = 0;
    YVector2DT<double> moveTo;
    YVector2DT<double> pen;
    std::vector<Line> lines;
};

YEnvelope Make(double minX, double maxX, double minY, double maxY, const std::vector<YVector2DT<double>>& points)
{
    YEnvelope e;
    e.MinX = minX;
    e.MaxX = maxX;
    e.MinY = minY;
    e.MaxY = maxY;
    for (const auto& p : points)
        e.Points.Add(new YEnvelopePoint(p.x, p.y, 0.0));
    return e;
}

TEST(YDrawEnvelopeCurve, OneVertexPerColumnInsideTheBorderScaledToTheRanges)
{
    // x 2..4 over 16 columns (step 1/8), y -1..1 over 8 rows: the tent's vertex k lies at
    // (k + 1, |8 - k|), all exact in binary.
    PlotDrawer drawer(18, 10);
    YDrawEnvelopeCurve(Make(2, 4, -1, 1, {{2, -1}, {3, 1}, {4, -1}}), drawer, YColorOp::Overlay);

    EXPECT_EQ(drawer.moves, 1);
    EXPECT_EQ(drawer.moveTo.x, 1.0);
    EXPECT_EQ(drawer.moveTo.y, 8.0);
    ASSERT_EQ(drawer.lines.size(), 16u);
    for (int32_t k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const Line& line = drawer.lines[static_cast<size_t>(k)];
        EXPECT_EQ(line.to.x, k + 1.0);
        EXPECT_EQ(line.to.y, std::abs(8.0 - k));
        EXPECT_EQ(line.colour, Shape);
        EXPECT_EQ(line.op, YColorOp::Overlay);
        EXPECT_EQ(drawer.bitmap.PixelAt(k + 1, std::abs(8 - k)), Shape);
    }
    // The peak touches the top row, the start the row above the bottom border; the border
    // columns and the bottom row stay empty and nothing else is painted.
    EXPECT_EQ(drawer.bitmap.PixelAt(9, 0), Shape);
    EXPECT_EQ(drawer.bitmap.PixelAt(1, 8), Shape);
    EXPECT_EQ(drawer.CountPainted(), 16);
}

TEST(YDrawEnvelopeCurve, DrawsAcrossTheDrawersOwnSize)
{
    // A view of 6 x 6 at (4, 1) on a 20 x 20 bitmap: four columns, the empty envelope's middle
    // value at row 2 of the view.
    PlotDrawer plot(20, 20);
    YDrawer view(&plot, 4, 1, 6, 6);
    YDrawEnvelopeCurve(Make(0, 1, 0, 1, {}), view, YColorOp::Alphablend);

    ASSERT_EQ(plot.lines.size(), 4u);
    EXPECT_EQ(plot.moveTo.x, 5.0);
    EXPECT_EQ(plot.moveTo.y, 3.0);
    for (int32_t x = 5; x <= 8; ++x)
        EXPECT_EQ(plot.bitmap.PixelAt(x, 3), Shape) << x;
    EXPECT_EQ(plot.CountPainted(), 4);
}

TEST(YDrawEnvelopeCurve, DegenerateSizesAndRangesDrawNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        int32_t width, height;
        double minX, maxX, minY, maxY;
    };
    const Case cases[] = {
        {2, 12, 0, 1, 0, 1},       {12, 2, 0, 1, 0, 1},    {1, 1, 0, 1, 0, 1},       {0, 0, 0, 1, 0, 1},
        {12, 12, 0, 1, 0.5, 0.5},  {12, 12, 0, 1, 1, 0},   {12, 12, 0.5, 0.5, 0, 1}, {12, 12, 1, 0, 0, 1},
        {12, 12, 0, 1, 0, nan},    {12, 12, nan, 1, 0, 1}, {12, 12, 0, inf, 0, 1},   {12, 12, -1e308, 1e308, 0, 1},
        {12, 12, 0, 1, 0, 5e-324},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " x " << c.minX << ".." << c.maxX << " y "
                                        << c.minY << ".." << c.maxY);
        PlotDrawer drawer(c.width, c.height);
        YDrawEnvelopeCurve(Make(c.minX, c.maxX, c.minY, c.maxY, {{0, 0}, {1, 1}}), drawer, YColorOp::Copy);
        EXPECT_EQ(drawer.moves, 0);
        EXPECT_TRUE(drawer.lines.empty());
    }
}

TEST(YDrawEnvelopeCurve, InvalidPointTypeThrowsBeforeDrawing)
{
    PlotDrawer drawer(12, 12);
    YEnvelope e = Make(0, 1, 0, 1, {{0, 0}, {1, 1}});
    e[0].Type = 12;
    try {
        YDrawEnvelopeCurve(e, drawer, YColorOp::Copy);
        FAIL();
    } catch (const YException& error) {
        EXPECT_EQ(error.GetMessage(), YString("Invalid control point type."));
    }
    EXPECT_EQ(drawer.moves, 0);
    EXPECT_TRUE(drawer.lines.empty());
}

} // namespace
