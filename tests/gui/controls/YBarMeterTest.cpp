// The bar meter's segments: which spans draw which segments in which colours, seen through a
// recording drawer.
#include "gui/controls/YBarMeter.h"

#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

class BarFixture
{
public:
    // A bar without a value text over the content rectangle (0, 0, right, bottom).
    BarFixture(int32_t right, int32_t bottom) : parent(nullptr, YString("p")), bar(&parent, YString("bar"), false, true, 0, 32, 16)
    {
        bar.contentRect = {0, 0, right, bottom};
    }
    std::vector<std::string> Span(double a, double b, uint32_t colour = 0xFF102030u)
    {
        YRecordingDrawer drawer;
        bar.DrawSpan(&drawer, a, b, YColor::FromValue(colour));
        return drawer.calls;
    }

    YControl parent;
    YBarMeter bar;
};

std::string Column(int32_t x, int32_t bottom, const char* colour)
{
    return "fill " + std::to_string(x) + " 0 " + std::to_string(x) + " " + std::to_string(bottom) + " " + colour +
           " op " + std::to_string(static_cast<int>(YColorOp::Alphablend));
}

TEST(YBarMeterTest, EdgeColoursMoveTheBrightestChannelBy64)
{
    const struct
    {
        uint32_t colour, edge;
    } cases[] = {
        {0xFF000000u, 0xFF404040u}, // black: grey 64
        {0xFFFFFFFFu, 0xFFBFBFBFu}, // white: 191
        {0x80C86400u, 0x80884400u}, // 200, 100, 0: scaled by 136 / 200, alpha kept
        {0xFF000010u, 0xFF000050u}, // dark blue brightened
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.edge, YBarMeter::EdgeColour(YColor::FromValue(c.colour)).GetValue()) << std::hex << c.colour;
}

TEST(YBarMeterTest, SpansCoverWholeSegments)
{
    // 100 pixels wide, pitch 2: 49 segments from x = 0.
    BarFixture f(99, 9);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double a, b;
        size_t count;
        int32_t first, last;
    } cases[] = {
        {0.0, 0.5, 26, 0, 50},    // nearest(24.5) is 25
        {0.5, 0.5, 1, 50, 50},    // a peak mark: one segment
        {-1.0, 0.1, 6, 0, 10},    // below the minimum: from the first segment
        {0.2, 7.0, 40, 20, 98},   // beyond the maximum: to the last
        {0.3, 0.305, 1, 30, 30},  // both ends in one segment
        {-1.0, 0.0, 0, 0, 0},     // ends at the minimum
        {1.0 + 1e-9, 2.0, 0, 0, 0}, // starts above the maximum
        {0.6, 0.5, 0, 0, 0},      // the wrong way round
        {nan, 0.5, 0, 0, 0},      {0.0, nan, 0, 0, 0}, {0.0, inf, 0, 0, 0}, {-inf, 0.5, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> calls = f.Span(c.a, c.b);
        ASSERT_EQ(c.count, calls.size()) << c.a << " " << c.b;
        if (c.count > 0) {
            EXPECT_EQ(Column(c.first, 9, "ff102030"), calls.front()) << c.a << " " << c.b;
            EXPECT_EQ(Column(c.last, 9, "ff102030"), calls.back()) << c.a << " " << c.b;
        }
    }
}

TEST(YBarMeterTest, ABarAsHighAsWideIsVerticalAndWiderPitchesDrawEdges)
{
    // 20 by 20: vertical; pitch 4 gives three rows per segment, edges around the colour.
    BarFixture f(19, 19);
    f.bar.segmentPitch = 4;
    const std::vector<std::string> calls = f.Span(0.0, 0.2, 0xFF000000u);
    // N = 4; nearest(0.8) = 1: segments at rows 19 and 15, the top one first.
    ASSERT_EQ(6u, calls.size());
    const std::string op = " op " + std::to_string(static_cast<int>(YColorOp::Alphablend));
    EXPECT_EQ("fill 0 13 19 13 ff404040" + op, calls[0]);
    EXPECT_EQ("fill 0 14 19 14 ff000000" + op, calls[1]);
    EXPECT_EQ("fill 0 15 19 15 ff404040" + op, calls[2]);
    EXPECT_EQ("fill 0 19 19 19 ff404040" + op, calls[5]);
}

TEST(YBarMeterTest, TheSplitChoosesTheColours)
{
    BarFixture f(99, 9);
    YBarMeter::Range2Colors range;
    range.explicitColour1 = YColor::FromValue(0xFF0000FFu);
    range.explicitColour2 = YColor::FromValue(0xFFFF0000u);
    f.bar.AddRange(&range);
    double from = 0.2, to = 0.6;
    range.BindFrom(&from);
    range.BindTo(&to);
    const struct
    {
        double split;
        size_t first, second;
    } cases[] = {
        {0.5, 16, 5},  // 0.2..0.5 blue, 0.5..0.6 red (the split segment in both)
        {0.6, 20, 0},  // at or above the end: only the first colour
        {0.9, 20, 0},
        {0.2, 1, 20},  // at the start: the first call draws one segment, the span is red
        {0.1, 0, 20},  // below the start: the first call draws nothing
    };
    for (const auto& c : cases) {
        range.split = c.split;
        YRecordingDrawer drawer;
        f.bar.PaintContent(&drawer);
        size_t blue = 0, red = 0;
        for (const std::string& call : drawer.calls) {
            blue += call.find(" ff0000ff ") != std::string::npos;
            red += call.find(" ffff0000 ") != std::string::npos;
        }
        EXPECT_EQ(c.first, blue) << c.split;
        EXPECT_EQ(c.second, red) << c.split;
    }
    // The bindings are read at paint time; an invisible range draws nothing.
    range.split = 1.0;
    to = 0.2;
    range.visible = 0;
    YRecordingDrawer drawer;
    f.bar.PaintContent(&drawer);
    EXPECT_EQ(50u, drawer.calls.size()); // the dim track only
}

} // namespace
