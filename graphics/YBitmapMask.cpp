// Drawing one colour through an alpha mask's coverage: along the runs of a glyph's span list,
// or over every pixel of the rectangle for a mask without one.
#include "graphics/YAlphaMask.h"
#include "graphics/YBitmap.h"
#include "graphics/YPixelRows.h"

template <YColorOp Op>
void YBitmap::DrawAlphaMask(const YRectangle& rectangle, const YAlphaMask* mask, int32_t maskX, int32_t maskY,
                            YColor colour)
{
    if (!HasPixels32() || !mask || mask->GetWidth() <= 0 || mask->GetHeight() <= 0)
        return;
    YRectangle r = rectangle;
    int32_t mx = maskX, my = maskY;
    if (ClipBlit(r, mask, mx, my))
        return;
    // The clipped rectangle lies inside the mask from (mx, my), so these stay in 32 bits.
    const int32_t lastRow = my + (r.bottom - r.top);
    const int32_t firstColumn = mx, lastColumn = mx + (r.right - r.left);
    const int32_t dx = r.left - mx, dy = r.top - my;
    // Mask columns first to last of one mask row onto the pixels from to on, the coverage
    // read tile by tile: one lookup per 16 columns, none per pixel.
    const YPixelRows::SolidBlend blend(colour);
    auto pixel = [&](YColor& d, int32_t m) {
        if constexpr (Op == YColorOp::Alphablend)
            blend(d, m);
        else
            SolidPixel<Op>(d, colour, m);
    };
    auto drawRun = [&](int32_t maskRow, int32_t first, int32_t last, YColor* to) {
        const int32_t tileRow = maskRow >> 4;
        const int32_t inTile = (maskRow & 15) << 4;
        for (int32_t x = first; x <= last;) {
            const int32_t end = std::min(last, x | 15);
            const YAlphaMaskTile& tile = mask->TileAt(x >> 4, tileRow);
            if (tile.block) {
                const uint8_t* coverage = tile.block + inTile;
                if constexpr (Op == YColorOp::Alphablend) {
                    for (; x + 1 <= end; x += 2)
                        blend.Two(&to[x - first], coverage[x & 15], coverage[(x + 1) & 15]);
                }
                for (; x <= end; ++x)
                    pixel(to[x - first], coverage[x & 15]);
            } else {
                for (; x <= end; ++x)
                    pixel(to[x - first], tile.value);
            }
        }
    };
    if (const YArray<YAlphaMaskSpan>* spans = mask->GetSpans()) {
        for (const YAlphaMaskSpan& span : *spans) {
            if (span.row < my)
                continue;
            if (span.row > lastRow)
                break;
            const int32_t first = std::max(span.first, firstColumn);
            const int32_t last = std::min(span.last, lastColumn);
            if (first <= last)
                drawRun(span.row, first, last, &PixelAt(first + dx, span.row + dy));
        }
        return;
    }
    for (int32_t y = r.top; y <= r.bottom; ++y)
        drawRun(y - dy, firstColumn, lastColumn, &PixelAt(r.left, y));
}

#define Y_MASK_KERNEL(op) \
    template void YBitmap::DrawAlphaMask<YColorOp::op>(const YRectangle&, const YAlphaMask*, int32_t, int32_t, YColor);
Y_FOR_EACH_COLOR_OP(Y_MASK_KERNEL)
#undef Y_MASK_KERNEL
