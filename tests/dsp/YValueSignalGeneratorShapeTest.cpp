#include "dsp/YValueSignalGeneratorShape.h"

#include <gtest/gtest.h>

TEST(YValueSignalGeneratorShapeTest, ShowsTheMixOfTheNeighbouringShapes)
{
    struct Case
    {
        double shape;
        const char* text;
    };
    const Case cases[] = {
        {0, "Exponencial"}, {15, "Mess"}, {14.996, "Mess"}, {5.3, "70% Sine, 30% Harmonics"}, {-2, "Exponencial"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YFormatMixPercents(c.shape), YString::BorrowStatic(c.text)) << c.shape;

    YValueSignalGeneratorShape shape(YValueBinding<double>(5.3), 0, 15);
    EXPECT_EQ(shape.GetDisplayText(), YString("70% Sine, 30% Harmonics"));
    EXPECT_EQ(shape.GetContentFrom01(1.0)->text, YString("Mess"));
}
