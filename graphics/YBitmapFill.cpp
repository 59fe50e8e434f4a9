// The rectangle fill and the pattern kernel: one instance per pixel operation, the
// operation fixed at compile time so that its step inlines into the row loop.
#include "graphics/YBitmap.h"
#include "graphics/YPixelRows.h"

namespace {

// The rectangle cut to the clip rectangle; false when nothing is left.
bool ClipToRectangle(YRectangle& r, const YRectangle& clip)
{
    r = YIntersect(r, clip);
    return r.left <= r.right && r.top <= r.bottom;
}

// Euclidean remainder: the pattern's phase also far left of or above its origin.
int64_t Phase(int64_t offset, int64_t period)
{
    const int64_t m = offset % period;
    return m < 0 ? m + period : m;
}

} // namespace

template <YColorOp Op>
void YBitmap::FillRectangle(const YRectangle& rectangle, YColor colour)
{
    YRectangle r = rectangle;
    if (!HasPixels32() || !ClipToRectangle(r, clip_))
        return;
    const int64_t n = int64_t{r.right} - r.left + 1;
    for (int32_t y = r.top; y <= r.bottom; ++y)
        YPixelRows::SolidRow<Op>(&PixelAt(r.left, y), n, colour);
}

template <YColorOp Op>
void YBitmap::PatBlt(const YRectangle& destination, YBitmap* source, const YRectangle& sourceRectangle, YColor colour,
                     int32_t originX, int32_t originY)
{
    if (!CanBlitFrom(source))
        return;
    const YRectangle& s = sourceRectangle;
    if (s.left < 0 || s.top < 0 || s.right >= source->width_ || s.bottom >= source->height_ || s.right < s.left ||
        s.bottom < s.top)
        return;
    YRectangle r = destination;
    if (!ClipToRectangle(r, clip_))
        return;
    const int64_t w = int64_t{s.right} - s.left + 1;
    const int64_t h = int64_t{s.bottom} - s.top + 1;
    const int32_t firstColumn = static_cast<int32_t>(s.left + Phase(int64_t{r.left} - originX, w));
    int32_t sourceRow = static_cast<int32_t>(s.top + Phase(int64_t{r.top} - originY, h));
    const int32_t g = colour.alpha;
    for (int32_t y = r.top; y <= r.bottom; ++y) {
        YColor* to = &PixelAt(r.left, y);
        const YColor* from = &source->PixelAt(0, sourceRow);
        // Runs of consecutive source columns, from the phase to the pattern's right edge.
        int64_t remaining = int64_t{r.right} - r.left + 1;
        int32_t column = firstColumn;
        while (remaining > 0) {
            const int64_t run = std::min<int64_t>(remaining, int64_t{s.right} - column + 1);
            YPixelRows::SourceRow<Op>(to, from + column, run, g);
            to += run;
            remaining -= run;
            column = s.left;
        }
        sourceRow = sourceRow == s.bottom ? s.top : sourceRow + 1;
    }
}

#define Y_FILL_KERNELS(op)                                                                                       \
    template void YBitmap::FillRectangle<YColorOp::op>(const YRectangle&, YColor);                               \
    template void YBitmap::PatBlt<YColorOp::op>(const YRectangle&, YBitmap*, const YRectangle&, YColor, int32_t, \
                                                int32_t);
Y_FOR_EACH_COLOR_OP(Y_FILL_KERNELS)
#undef Y_FILL_KERNELS
