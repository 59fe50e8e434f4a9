#include "graphics/YBitmap.h"

#include <gtest/gtest.h>

namespace {

// Blue = x + 1, green = y + 1: each source pixel tells where it came from.
void Number(YBitmap& bitmap, uint8_t alpha = 255)
{
    for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x)
            bitmap.PixelAt(x, y) = YColor(uint8_t(x + 1), uint8_t(y + 1), 7, alpha);
}

YColor Blit(YColorOp op, YColor destination, YColor source, uint8_t g)
{
    YBitmap target(1, 1, false);
    YBitmap from(1, 1, false);
    target.PixelAt(0, 0) = destination;
    from.PixelAt(0, 0) = source;
    YDispatchColorOp(op, [&]<YColorOp Op>() { target.BitBltOp<Op>(0, 0, 0, 0, &from, 0, 0, YColor(0, 0, 0, g)); });
    return target.PixelAt(0, 0);
}

struct PixelCase
{
    const char* name;
    YColorOp op;
    YColor destination;
    YColor source;
    uint8_t g;
    YColor expected;
};

TEST(YBitmapBlitTest, InlineStepsWithTheGlobalAlpha)
{
    const PixelCase cases[] = {
        {"copy at 128", YColorOp::Copy, YColor(1, 1, 1, 1), YColor(10, 20, 30, 255), 128, YColor(10, 20, 30, 128)},
        {"copy at 0 arrives transparent", YColorOp::Copy, YColor(1, 1, 1, 1), YColor(10, 20, 30, 255), 0,
         YColor(10, 20, 30, 0)},
        {"copy at 255 keeps the alpha", YColorOp::Copy, YColor(1, 1, 1, 1), YColor(10, 20, 30, 77), 255,
         YColor(10, 20, 30, 77)},
        {"alphablend at 0 still darkens", YColorOp::Alphablend, YColor(100, 1, 0, 9), YColor(200, 200, 200, 255), 0,
         YColor(99, 0, 0, 9)},
        {"alphablend full", YColorOp::Alphablend, YColor(200, 200, 200, 9), YColor(10, 20, 30, 255), 255,
         YColor(9, 19, 29, 9)},
        {"add and overflow ignores alphas", YColorOp::AddAndOverflow, YColor(100, 250, 0, 9), YColor(200, 10, 5, 0), 0,
         YColor(44, 4, 5, 9)},
    };
    for (const PixelCase& c : cases)
        EXPECT_EQ(Blit(c.op, c.destination, c.source, c.g), c.expected) << c.name;
}

TEST(YBitmapBlitTest, EveryOperationRunsItsSourceStep)
{
    for (int32_t op = 1; op <= 16; ++op) {
        const YColorOp colorOp = static_cast<YColorOp>(op);
        YBitmap target(3, 3, false);
        YBitmap source(3, 3, false);
        target.Fill(0xC0804020u);
        Number(source, 180);
        YDispatchColorOp(colorOp,
                         [&]<YColorOp Op>() { target.BitBltOp<Op>(0, 0, 2, 2, &source, 0, 0, YColor(0, 0, 0, 200)); });
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 3; ++x) {
                YColor expected = YColor::FromValue(0xC0804020u);
                YDispatchColorOp(colorOp,
                                 [&]<YColorOp Op>() { YBitmap::SourcePixel<Op>(expected, source.PixelAt(x, y), 200); });
                EXPECT_EQ(target.PixelAt(x, y), expected) << op << " at " << x << ", " << y;
            }
        }
    }
}

TEST(YBitmapBlitTest, ClippingMovesTheSourceWithTheRectangle)
{
    // A source point of (-3, 0) starts 3 pixels right of the left edge, at source column 0.
    YBitmap target(10, 10, false);
    YBitmap source(4, 4, false);
    Number(source);
    target.Fill(0);
    target.BitBltOp<YColorOp::Copy>(0, 0, 5, 0, &source, -3, 0, YColor(0, 0, 0, 255));
    EXPECT_EQ(target.PixelAt(2, 0), YColor(0, 0, 0, 0));
    EXPECT_EQ(target.PixelAt(3, 0), YColor(1, 1, 7, 255));
    EXPECT_EQ(target.PixelAt(5, 0), YColor(3, 1, 7, 255));

    // A 10 x 10 block from a 4 x 4 source at (2, 2) draws only 2 x 2.
    target.Fill(0);
    target.BitBltOp<YColorOp::Copy>(0, 0, 9, 9, &source, 2, 2, YColor(0, 0, 0, 255));
    int32_t drawn = 0;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            drawn += target.PixelAt(x, y).alpha != 0;
    EXPECT_EQ(drawn, 4);
    EXPECT_EQ(target.PixelAt(1, 1), YColor(4, 4, 7, 255));
}

TEST(YBitmapBlitTest, TheTargetClipCutsTheBlock)
{
    YBitmap target(30, 30, false);
    YBitmap source(30, 30, false);
    Number(source);
    target.Fill(0);
    target.SetClipRectangle(YRectangle{5, 5, 9, 9});
    target.BitBltOp<YColorOp::Alphablend>(0, 0, 20, 20, &source, 0, 0, YColor(0, 0, 0, 255));
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 30; ++x) {
            const bool inside = x >= 5 && x <= 9 && y >= 5 && y <= 9;
            const YColor p = target.PixelAt(x, y);
            if (inside)
                EXPECT_EQ(p, YColor(uint8_t(x), uint8_t(y), 6, 0)) << x << ", " << y;
            else
                EXPECT_EQ(p, YColor(0, 0, 0, 0)) << x << ", " << y;
        }
    }
}

TEST(YBitmapBlitTest, PaletteBitmapsAndMissingSourcesDrawNothing)
{
    YColor palette[256] = {};
    YBitmap indexed;
    indexed.CreatePalette(4, 4, palette);
    YBitmap plain(4, 4, false);
    plain.Fill(0x11223344u);
    plain.BitBltOp<YColorOp::Copy>(0, 0, 3, 3, &indexed, 0, 0, YColor(0, 0, 0, 255));
    plain.BitBltOp<YColorOp::Copy>(0, 0, 3, 3, nullptr, 0, 0, YColor(0, 0, 0, 255));
    EXPECT_EQ(plain.PixelAt(3, 3), YColor::FromValue(0x11223344u));
    indexed.BitBltOp<YColorOp::Copy>(0, 0, 3, 3, &plain, 0, 0, YColor(0, 0, 0, 255));
    EXPECT_EQ(indexed.GetPalette()[0], YColor());
}

} // namespace
