// A vertical gradient blends each row exactly as a one-row FillRectangle of the row's colour
// would, inside the clip rectangle, for narrow and wide rectangles and every kind of alpha.
#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(YDrawerGradientRows, AVerticalGradientEqualsItsRowsFilledOneByOne)
{
    auto mix = [](uint8_t a, uint8_t b, int32_t w) { return static_cast<uint8_t>((a * (255 - w) + b * w) >> 8); };
    const struct
    {
        YRectangle rectangle;
        uint32_t first, second;
        YColorOp op;
    } cases[] = {
        {{3, -4, 3, 20}, 0x80FF2010u, 0x10002040u, YColorOp::Alphablend}, // one column, cut at both ends
        {{1, 2, 9, 12}, 0xFF00FF00u, 0x40FF0000u, YColorOp::Alphablend},  // wide; opaque rows copy
        {{-3, 5, 13, 6}, 0xC0123456u, 0xC0654321u, YColorOp::Add},
        {{2, 0, 4, 15}, 0x20FFFFFFu, 0xFF000000u, YColorOp::Copy},
        {{0, -300, 1, 400}, 0x90FF8000u, 0x9000FF80u, YColorOp::Alphablend}, // more rows than weights
        {{5, 3, 6, 4}, 0x90FF8000u, 0x9000FF80u, YColorOp::Alphablend},      // two rows
    };
    for (const auto& c : cases) {
        YBitmap drawn(12, 16, false);
        YBitmap rows(12, 16, false);
        for (YBitmap* b : {&drawn, &rows}) {
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 12; ++x)
                    b->PixelAt(x, y) = YColor::FromValue(0xFF000000u | static_cast<uint32_t>(x * 20 + y * 9));
        }
        YDrawerToYBitmap a(&drawn);
        YDrawerToYBitmap b(&rows);
        a.SetClipRectangle({0, 1, 10, 14});
        b.SetClipRectangle({0, 1, 10, 14});
        const YColor first = YColor::FromValue(c.first);
        const YColor second = YColor::FromValue(c.second);
        a.FillRectangleGradient(c.rectangle, first, second, 2, c.op);
        const YRectangle& r = c.rectangle;
        const int32_t span = std::max(r.bottom - r.top, 1);
        for (int32_t y = r.top; y <= r.bottom; ++y) {
            const int32_t w = 255 * (y - r.top) / span;
            const YColor line(mix(first.blue, second.blue, w), mix(first.green, second.green, w),
                              mix(first.red, second.red, w), mix(first.alpha, second.alpha, w));
            b.FillRectangle({r.left, y, r.right, y}, line, c.op);
        }
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 12; ++x)
                ASSERT_EQ(drawn.PixelAt(x, y).GetValue(), rows.PixelAt(x, y).GetValue())
                    << x << "," << y << " op " << static_cast<int>(c.op);
    }
}
