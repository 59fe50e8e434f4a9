// The one-to-one blit kernels: one instance per pixel operation, the operation fixed at
// compile time so that the step inlines into the row loop.
#include "graphics/YBitmap.h"
#include "graphics/YPixelRows.h"

template <YColorOp Op>
void YBitmap::BitBltOp(int32_t left, int32_t top, int32_t right, int32_t bottom, YBitmap* source, int32_t sx,
                       int32_t sy, YColor colour)
{
    if (!CanBlitFrom(source))
        return;
    YRectangle rectangle{left, top, right, bottom};
    if (ClipBlit(rectangle, source, sx, sy))
        return;
    const int32_t g = colour.alpha;
    const int64_t n = int64_t{rectangle.right} - rectangle.left + 1;
    for (int32_t y = rectangle.top; y <= rectangle.bottom; ++y)
        YPixelRows::SourceRow<Op>(&PixelAt(rectangle.left, y), &source->PixelAt(sx, sy + (y - rectangle.top)), n, g);
}

#define Y_BLIT_KERNEL(op)                                                                                         \
    template void YBitmap::BitBltOp<YColorOp::op>(int32_t, int32_t, int32_t, int32_t, YBitmap*, int32_t, int32_t, \
                                                  YColor);
Y_FOR_EACH_COLOR_OP(Y_BLIT_KERNEL)
#undef Y_BLIT_KERNEL
