// Drawing one colour through an alpha mask's coverage: along the runs of a glyph's span list,
// or over every pixel of the rectangle for a mask without one.
#include "graphics/YAlphaMask.h"
#include "graphics/YBitmap.h"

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
    if (const YArray<YAlphaMaskSpan>* spans = mask->GetSpans()) {
        for (const YAlphaMaskSpan& span : *spans) {
            if (span.row < my)
                continue;
            if (span.row > lastRow)
                break;
            const int32_t first = std::max(span.first, firstColumn);
            const int32_t last = std::min(span.last, lastColumn);
            YColor* row = &PixelAt(0, span.row + dy);
            for (int32_t x = first; x <= last; ++x)
                SolidPixel<Op>(row[x + dx], colour, mask->GetCoverage(x, span.row));
        }
        return;
    }
    for (int32_t y = r.top; y <= r.bottom; ++y) {
        YColor* row = &PixelAt(0, y);
        const int32_t maskRow = y - dy;
        for (int32_t x = r.left; x <= r.right; ++x)
            SolidPixel<Op>(row[x], colour, mask->GetCoverage(x - dx, maskRow));
    }
}

#define Y_MASK_KERNEL(op)                                                                                      \
    template void YBitmap::DrawAlphaMask<YColorOp::op>(const YRectangle&, const YAlphaMask*, int32_t, int32_t, \
                                                       YColor);
Y_FOR_EACH_COLOR_OP(Y_MASK_KERNEL)
#undef Y_MASK_KERNEL
