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
    // A glyph mostly lies wholly inside the clip rectangle and is drawn whole: then nothing is cut.
    const int64_t width = int64_t{r.right} - r.left, height = int64_t{r.bottom} - r.top;
    const bool whole = mx == 0 && my == 0 && width == mask->GetWidth() - 1 && height == mask->GetHeight() - 1;
    const bool inside =
        whole && r.left >= clip_.left && r.top >= clip_.top && r.right <= clip_.right && r.bottom <= clip_.bottom;
    if (!inside && ClipBlit(r, mask, mx, my))
        return;
    // The clipped rectangle lies inside the mask from (mx, my), so these stay in 32 bits.
    const int32_t lastRow = my + (r.bottom - r.top);
    const int32_t firstColumn = mx, lastColumn = mx + (r.right - r.left);
    const int32_t dx = r.left - mx, dy = r.top - my;
    // Mask columns first to last of one mask row onto the pixels from to on, the coverage
    // read tile by tile: one lookup per 16 columns, none per pixel.
    const YPixelRows::SolidBlend blend(colour);
    auto drawRun = [&](int32_t maskRow, int32_t first, int32_t last, YColor* to) {
        const YAlphaMaskTile* tile = &mask->TileAt(first >> 4, maskRow >> 4);
        const int32_t inTile = (maskRow & 15) << 4;
        for (int32_t x = first; x <= last; ++tile) {
            const int32_t n = std::min(last, x | 15) - x + 1;
            if (!tile->block) {
                YPixelRows::SolidRow<Op>(to, n, colour, tile->value);
            } else if constexpr (Op == YColorOp::Alphablend) {
                blend.Row(to, tile->block + inTile + (x & 15), n);
            } else {
                const uint8_t* coverage = tile->block + inTile + (x & 15);
                for (int32_t i = 0; i < n; ++i)
                    SolidPixel<Op>(to[i], colour, coverage[i]);
            }
            to += n;
            x += n;
        }
    };
    const YArray<YAlphaMaskSpan>* spans = mask->GetSpans();
    if (!spans) {
        for (int32_t y = r.top; y <= r.bottom; ++y)
            drawRun(y - dy, firstColumn, lastColumn, &PixelAt(r.left, y));
        return;
    }
    // The span walk keeps what it reads per run in locals: the blend's stores may alias any
    // memory, so fields reached through the mask or the bitmap would be loaded again per run.
    const YAlphaMaskTile* const tiles = &mask->TileAt(0, 0);
    const int32_t tileColumns = mask->GetTileColumns();
    const intptr_t stride = width_;
    YColor* const pixels = GetPixels();
    const intptr_t origin = dx + dy * stride; // where mask pixel (0, 0) would lie, maybe outside
    // A run inside one tile is blended in windows of four pixels when the last window still
    // lies in the tile's bytes and in the clip rectangle's row; the pixels it takes past the
    // run's end are written back as they were.
    const int32_t windowEnd = clip_.right - dx - 3;
    // A glyph of up to 16 x 16 pixels is one tile: its coverage bytes are its rows of 16.
    const uint8_t* const single = tileColumns == 1 && mask->GetTileRows() == 1 ? tiles->block : nullptr;
    for (const YAlphaMaskSpan& span : *spans) {
        const int32_t row = span.row;
        int32_t first = span.first, last = span.last;
        if (!inside) {
            if (row < my)
                continue;
            if (row > lastRow)
                break;
            first = std::max(first, firstColumn);
            last = std::min(last, lastColumn);
            if (first > last)
                continue;
        }
        YColor* to = pixels + (origin + row * stride + first);
        if constexpr (Op == YColorOp::Alphablend) {
            const int32_t n = last - first + 1;
            if (single) {
                const int32_t lastByte = row << 4 | last;
                if (lastByte <= YAlphaMask::TileBytes - 4 && last <= windowEnd) {
                    blend.Windows(to, single + (lastByte - n + 1), n);
                    continue;
                }
            } else {
                const YAlphaMaskTile& tile = tiles[(row >> 4) * tileColumns + (first >> 4)];
                const int32_t lastByte = (row & 15) << 4 | (last & 15);
                if (tile.block && (first >> 4) == (last >> 4) && lastByte <= YAlphaMask::TileBytes - 4 &&
                    last <= windowEnd) {
                    blend.Windows(to, tile.block + (lastByte - n + 1), n);
                    continue;
                }
            }
        }
        drawRun(row, first, last, to);
    }
}

#define Y_MASK_KERNEL(op) \
    template void YBitmap::DrawAlphaMask<YColorOp::op>(const YRectangle&, const YAlphaMask*, int32_t, int32_t, YColor);
Y_FOR_EACH_COLOR_OP(Y_MASK_KERNEL)
#undef Y_MASK_KERNEL
