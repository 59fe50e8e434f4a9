#include "graphics/YPlotScale.h"

#include <gtest/gtest.h>

namespace {

TEST(YPlotScaleTest, Scales)
{
    struct Case
    {
        int mode;
        double x;
        double expected;
    };
    const Case cases[] = {
        {0, -0.25, -0.25},
        {1, -0.25, 0.25},
        {2, -0.5, 0.25},
        {3, 1.0, 1.0},
        {3, 0.001, 1.0 / 3.0},
        {3, 2.0, 1.0668955549},
        {3, -0.5, PlotScaleDecibel90(0.5)},
        {3, 3e-05, 0.0},
        {3, 3.16227766e-05, 20.0 * -4.5 * 0.011111111111111112 + 1.0},
        {4, 1.0, 1.0},
        {4, 1e-06, 0.0},
        {4, 9.99e-07, 0.0},
        {4, 0.001, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PlotScales[c.mode](c.x), c.expected, 1e-9) << "mode " << c.mode << " of " << c.x;
    EXPECT_EQ(PlotScaleDecibel120(9.99e-07), 0.0);
    EXPECT_DOUBLE_EQ(PlotScaleDecibel90(0.001), 1.0 / 3.0);
}

} // namespace
