#include "gui/controls/YProgressBar.h"

#include <gtest/gtest.h>

TEST(YProgressBarTest, ThePercentageIsTheFractionRoundedHalfUpAndNotClamped)
{
    YControl parent(nullptr, YString("p"));
    struct Case
    {
        double minimum, maximum, value;
        const char* text;
        double fraction;
    };
    const Case cases[] = {
        {0, 100, 42.5, "43%", 0.425}, {0, 100, 42.4, "42%", 0.424}, {5, 5, 1, "100%", 1.0},
        {0, 100, 150, "150%", 1.5},   {0, 100, -20, "-20%", -0.2},
    };
    for (const Case& c : cases) {
        YProgressBar bar(&parent, YString("bar"), c.minimum, c.maximum);
        EXPECT_EQ(bar.value, c.minimum);
        bar.value = c.value;
        EXPECT_DOUBLE_EQ(bar.GetFraction(), c.fraction);
        EXPECT_EQ(bar.GetPercentText().ToStdString(), c.text);
    }
}

TEST(YProgressBarTest, EveryHalfRoundsUpWhateverItsBinaryError)
{
    YControl parent(nullptr, YString("p"));
    struct Case
    {
        double minimum, maximum, value;
        const char* text;
    };
    const Case cases[] = {
        {0, 100, 14.5, "15%"}, {0, 100, 28.5, "29%"},  {0, 100, 42.5, "43%"}, {0, 100, 56.5, "57%"},
        {0, 100, 57.5, "58%"}, {0, 200, 57, "29%"},    {0, 1, 0.285, "29%"},  {-100, 100, -43, "29%"},
        {0, 100, 0.5, "1%"},   {0, 100, 28.49, "28%"}, {0, 100, -0.5, "0%"},  {0, 100, 99.5, "100%"},
    };
    for (const Case& c : cases) {
        YProgressBar bar(&parent, YString("bar"), c.minimum, c.maximum);
        bar.value = c.value;
        EXPECT_EQ(bar.GetPercentText().ToStdString(), c.text) << c.value << " of " << c.minimum << ".." << c.maximum;
    }
}
