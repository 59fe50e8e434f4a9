#include "graphics/YBitmap.h"

#include <gtest/gtest.h>

namespace {

// The solid step of op at coverage k, chosen once through the dispatcher.
YColor Solid(YColorOp op, YColor d, YColor c, int32_t k)
{
    YDispatchColorOp(op, [&]<YColorOp Op>() { YBitmap::SolidPixel<Op>(d, c, k); });
    return d;
}

YColor Source(YColorOp op, YColor d, YColor s, int32_t g)
{
    YDispatchColorOp(op, [&]<YColorOp Op>() { YBitmap::SourcePixel<Op>(d, s, g); });
    return d;
}

YColor Grey(uint8_t v, uint8_t a)
{
    return YColor(v, v, v, a);
}

struct StepCase
{
    const char* name;
    YColorOp op;
    YColor colour;
    int32_t coverage;
    YColor pixel;
    YColor expected;
};

TEST(YPixelOpsTest, SolidSteps)
{
    const StepCase cases[] = {
        {"alphablend", YColorOp::Alphablend, YColor(10, 20, 30, 255), 255, Grey(200, 255), YColor(9, 19, 29, 255)},
        {"alphablend white", YColorOp::Alphablend, Grey(255, 255), 255, Grey(3, 7), Grey(254, 7)},
        {"alphablend weight 0", YColorOp::Alphablend, Grey(255, 0), 255, Grey(100, 7), Grey(99, 7)},
        {"copy", YColorOp::Copy, YColor(10, 20, 30, 200), 128, Grey(1, 1), YColor(10, 20, 30, 100)},
        {"overlay on clear", YColorOp::Overlay, YColor(50, 60, 70, 255), 255, Grey(9, 0), YColor(50, 60, 70, 255)},
        {"overlay on 200", YColorOp::Overlay, YColor(50, 60, 70, 255), 255, Grey(100, 200), YColor(49, 59, 69, 255)},
        {"add", YColorOp::Add, Grey(200, 255), 255, Grey(100, 7), Grey(255, 7)},
        {"subtract", YColorOp::Subtract, Grey(50, 255), 255, Grey(100, 7), Grey(50, 7)},
        {"add and overflow", YColorOp::AddAndOverflow, Grey(200, 0), 0, Grey(100, 7), Grey(44, 7)},
        {"difference full", YColorOp::Difference, Grey(50, 255), 255, Grey(80, 7), Grey(0, 7)},
        {"difference 128", YColorOp::Difference, Grey(50, 255), 128, Grey(80, 7), Grey(39, 7)},
        {"difference positive", YColorOp::Difference, Grey(100, 255), 255, Grey(80, 7), Grey(19, 7)},
        {"modulate", YColorOp::Modulate, Grey(128, 255), 255, Grey(200, 7), Grey(99, 7)},
        {"invert", YColorOp::Invert, Grey(0, 255), 255, YColor(0, 100, 255, 7), YColor(254, 154, 0, 7)},
        {"lighten black", YColorOp::Lighten, Grey(0, 255), 255, YColor(10, 20, 40, 7), YColor(10, 20, 40, 7)},
        {"lighten black pixel", YColorOp::Lighten, Grey(255, 255), 255, Grey(0, 7), Grey(255, 7)},
        {"lighten scales", YColorOp::Lighten, Grey(40, 255), 255, YColor(10, 20, 40, 7), YColor(20, 40, 80, 7)},
        {"darken scales", YColorOp::Darken, Grey(215, 255), 255, YColor(10, 20, 80, 7), YColor(5, 10, 40, 7)},
        {"inc contrast", YColorOp::IncContrast, Grey(0, 255), 255, Grey(130, 7), Grey(177, 7)},
        {"inc contrast clamps", YColorOp::IncContrast, Grey(0, 255), 255, Grey(100, 7), Grey(0, 7)},
        {"dec contrast", YColorOp::DecContrast, Grey(0, 255), 255, Grey(200, 7), Grey(126, 7)},
        {"dec contrast negative", YColorOp::DecContrast, Grey(128, 255), 255, Grey(0, 7), Grey(63, 7)},
        {"lighten by contrast", YColorOp::LightenByContrast, Grey(127, 255), 255, Grey(100, 7), Grey(199, 7)},
        {"lighten by contrast full", YColorOp::LightenByContrast, Grey(255, 255), 255, Grey(3, 7), Grey(255, 7)},
        {"darken by contrast black", YColorOp::DarkenByContrast, Grey(0, 255), 255, Grey(200, 7), Grey(0, 7)},
        {"darken by contrast", YColorOp::DarkenByContrast, Grey(128, 255), 255, Grey(200, 7), Grey(145, 7)},
        {"darken by contrast clamps", YColorOp::DarkenByContrast, Grey(128, 255), 255, Grey(100, 7), Grey(0, 7)},
        {"colour takes hue", YColorOp::Color, YColor(0, 0, 255, 255), 255, YColor(0, 200, 0, 7), YColor(0, 0, 199, 7)},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(Solid(c.op, c.pixel, c.colour, c.coverage), c.expected) << c.name;
}

TEST(YPixelOpsTest, OperationsOutsideOneToSixteenLeaveThePixel)
{
    for (int32_t op : {0, 17, -1, 1000}) {
        bool ran = YDispatchColorOp(static_cast<YColorOp>(op), []<YColorOp>() { FAIL(); });
        EXPECT_FALSE(ran);
        EXPECT_EQ(Solid(static_cast<YColorOp>(op), Grey(80, 7), Grey(50, 255), 255), Grey(80, 7));
    }
}

TEST(YPixelOpsTest, SourceFormWeighsBySourceAlphaAndGlobalAlpha)
{
    // G = 255 keeps the source alpha as the weight written by Copy.
    EXPECT_EQ(Source(YColorOp::Copy, Grey(1, 1), YColor(10, 20, 30, 77), 255), YColor(10, 20, 30, 77));
    EXPECT_EQ(Source(YColorOp::Copy, Grey(1, 1), YColor(10, 20, 30, 255), 128), YColor(10, 20, 30, 128));
    // A transparent source pixel gets weight 0 whatever G, and the pixel loses one step.
    EXPECT_EQ(Source(YColorOp::Alphablend, Grey(100, 9), Grey(255, 0), 255), Grey(99, 9));
    // Invert uses only the source's alpha.
    EXPECT_EQ(Source(YColorOp::Invert, Grey(0, 9), YColor(1, 2, 3, 255), 255), Grey(254, 9));
}

TEST(YPixelOpsTest, CheckerboardAlternatesByParity)
{
    const YColor first = Grey(255, 255);
    const YColor second = Grey(0, 128);
    YColor even = Grey(100, 5);
    YBitmap::CheckerboardPixel(even, 2, 4, first, second);
    EXPECT_EQ(even, Grey(254, 5));
    YColor odd = Grey(100, 5);
    YBitmap::CheckerboardPixel(odd, -1, 0, first, second);
    EXPECT_EQ(odd, Grey(49, 5));
}

} // namespace
