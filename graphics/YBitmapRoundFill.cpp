// The filled round rectangle: three bands at full coverage and the corner rows, whose half
// widths come from one single-precision root per row and whose coverage is computed only at
// the outer pixels (every pixel in the first and last row). Coordinates run in 64 bits and
// every loop is limited to the clip rectangle, so no radius or position can overflow or
// make a loop outlast the bitmap.
#include "graphics/YBitmap.h"
#include "graphics/YRoundCoverage.h"

#include <cmath>

template <YColorOp Op>
void YBitmap::FillRoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius,
                                 YColor colour)
{
    if (!HasPixels32() || right < left || bottom < top)
        return;
    const int64_t L = left, T = top, R = right, B = bottom;
    const int64_t r = std::min({int64_t{radius}, (R - L) / 2, (B - T) / 2});
    // Without corners the shape is the rectangle, each pixel once.
    if (r <= 0) {
        FillRectangle<Op>(YRectangle{left, top, right, bottom}, colour);
        return;
    }
    const YRectangle clip = clip_;
    auto band = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        x0 = std::max<int64_t>(x0, clip.left);
        x1 = std::min<int64_t>(x1, clip.right);
        y0 = std::max<int64_t>(y0, clip.top);
        y1 = std::min<int64_t>(y1, clip.bottom);
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
                SolidPixel<Op>(PixelAt(static_cast<int32_t>(x), static_cast<int32_t>(y)), colour, 255);
    };
    band(L + r, T, R - r - 1, T + r - 1);
    band(L + r, B - r, R - r - 1, B);
    band(L, T + r, R, B - r - 1);

    const float rf = static_cast<float>(r);
    const float r2 = static_cast<float>(static_cast<double>(rf) * static_cast<double>(rf));
    // One corner row: the left part u = -g .. -1 around xl, the right part u = 0 .. g around xr.
    auto cornerRow = [&](int64_t v, int64_t y) {
        if (y < clip.top || y > clip.bottom)
            return;
        const float a = static_cast<float>(static_cast<double>(v < 0 ? -v : v) - 0.5);
        const float q = static_cast<float>(static_cast<double>(a) * static_cast<double>(a));
        const float t = static_cast<float>(static_cast<double>(r2) - static_cast<double>(q));
        const float s = static_cast<float>(std::sqrt(static_cast<double>(t)));
        const int64_t g = static_cast<int64_t>(static_cast<double>(s) + static_cast<double>(0.99f));
        const bool edgeRow = v == -r || v == r;
        YColor* row = &PixelAt(0, static_cast<int32_t>(y));
        auto part = [&](int64_t centre, int64_t u0, int64_t u1) {
            const int64_t first = std::max<int64_t>(u0, clip.left - centre);
            const int64_t last = std::min<int64_t>(u1, clip.right - centre);
            for (int64_t u = first; u <= last; ++u) {
                const int32_t m = edgeRow || u == -g || u == g ? YRoundCoverage<Op>(rf, u, v) : 255;
                SolidPixel<Op>(row[centre + u], colour, m);
            }
        };
        part(L + r, -g, -1);
        part(R - r, 0, g);
    };
    // Only the corner rows inside the clip rectangle are visited.
    for (int64_t v = std::max<int64_t>(-r, clip.top - (T + r)); v <= -1 && T + r + v <= clip.bottom; ++v)
        cornerRow(v, T + r + v);
    for (int64_t v = std::max<int64_t>(0, clip.top - (B - r)); v <= r && B - r + v <= clip.bottom; ++v)
        cornerRow(v, B - r + v);
}

#define Y_ROUND_FILL_KERNEL(op) \
    template void YBitmap::FillRoundRectangle<YColorOp::op>(int32_t, int32_t, int32_t, int32_t, int32_t, YColor);
Y_FOR_EACH_COLOR_OP(Y_ROUND_FILL_KERNEL)
#undef Y_ROUND_FILL_KERNEL
