// The line kernels: the integer walk that splits coverage between two pixels across the line,
// the fractional walk of 2 x 2 splats, and the pen-following entries built on them. One
// instance per pixel operation, so the per-pixel step inlines into the walk.
#include "core/YList.h"
#include "graphics/YBitmap.h"

#include <cmath>
#include <utility>

bool ClipLineToRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, YVector2DT<int32_t>& p1,
                         YVector2DT<int32_t>& p2)
{
    if (right < left || bottom < top)
        return false;
    if (p1.x > p2.x)
        std::swap(p1, p2);
    // Every new end lies between the old ones, so it fits in 32 bits; only the products need
    // more than 64.
    int64_t x0 = p1.x, y0 = p1.y, x1 = p2.x, y1 = p2.y;
    auto outcode = [&](int64_t x, int64_t y) {
        return (x < left ? 1 : 0) | (x > right ? 2 : 0) | (y < top ? 4 : 0) | (y > bottom ? 8 : 0);
    };
    int c0 = outcode(x0, y0);
    int c1 = outcode(x1, y1);
    if (c0 & c1)
        return false;
    int c = c0 | c1;
    if (c & 1) {
        y0 += YMulDiv(y1 - y0, left - x0, x1 - x0);
        x0 = left;
    }
    if (c & 2) {
        y1 -= YMulDiv(y1 - y0, x1 - right, x1 - x0);
        x1 = right;
    }
    c0 = outcode(x0, y0);
    c1 = outcode(x1, y1);
    if (c0 & c1)
        return false;
    c = c0 | c1;
    if (c & 4) {
        if (y0 < top) {
            x0 += YMulDiv(top - y0, x1 - x0, y1 - y0);
            y0 = top;
        } else {
            x1 += YMulDiv(top - y1, x1 - x0, y1 - y0);
            y1 = top;
        }
    }
    if (c & 8) {
        if (y0 > bottom) {
            x0 -= YMulDiv(x1 - x0, y0 - bottom, y1 - y0);
            y0 = bottom;
        } else {
            x1 -= YMulDiv(x1 - x0, y1 - bottom, y1 - y0);
            y1 = bottom;
        }
    }
    p1 = {static_cast<int32_t>(x0), static_cast<int32_t>(y0)};
    p2 = {static_cast<int32_t>(x1), static_cast<int32_t>(y1)};
    return true;
}

namespace {

// The walk along the major axis u from u to uEnd, extents au > 0 or both 0 and av <= au,
// steps su and sv, visiting (u, v, coverage) in its own axes. The accumulator is
// 256 x (e + au), so acc / (2 x au) is the signed distance of the ideal line from the walked
// pixel along v in 1/256 pixel, between -128 and 127; the neighbour on that side gets it.
template <class Visit>
inline void WalkMajor(int32_t u, int32_t v, int32_t uEnd, int64_t au, int64_t av, int32_t su, int32_t sv, Visit&& visit)
{
    int64_t e = -au, acc = 0;
    if (sv == 0)
        sv = 1;
    while (u != uEnd) {
        const int64_t t = acc / (2 * au);
        const int32_t m = static_cast<int32_t>(t < 0 ? -t : t);
        visit(u, v, 255 - m);
        if (m > 0)
            visit(u, t > 0 ? v + sv : v - sv, m);
        e += 2 * av;
        acc += 512 * av;
        if (e >= 0) {
            e -= 2 * au;
            acc -= 512 * au;
            v += sv;
        }
        u += su;
    }
    visit(u, v, 255);
}

// The clipped walk from (x0, y0) to (x1, y1): plot (x, y, coverage) for every pixel with a
// coverage above 0 inside the clip rectangle. Equal extents walk along y.
template <class Plot>
inline void WalkLine(const YRectangle& clip, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot&& plot)
{
    YVector2DT<int32_t> p{x0, y0}, q{x1, y1};
    if (!ClipLineToRectangle(clip.left, clip.top, clip.right, clip.bottom, p, q))
        return;
    auto visit = [&](int32_t x, int32_t y, int32_t coverage) {
        if (coverage > 0 && x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom)
            plot(x, y, coverage);
    };
    // The clipped ends lie inside the clip rectangle, so the extents fit.
    const int32_t dx = q.x - p.x, dy = q.y - p.y;
    const int64_t ax = dx < 0 ? -int64_t{dx} : dx, ay = dy < 0 ? -int64_t{dy} : dy;
    const int32_t sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    if (ax > ay)
        WalkMajor(p.x, p.y, q.x, ax, ay, sx, sy, visit);
    else
        WalkMajor(p.y, p.x, q.y, ay, ax, sy, sx, [&](int32_t y, int32_t x, int32_t k) { visit(x, y, k); });
}

// The float 1.2e-38 widened: the walks' end tolerance.
constexpr double EndTolerance = static_cast<double>(1.2e-38f);

// The fractional walk over the segment already clipped to clip: splat(X, Y) every pixel length.
template <class Splat>
inline void WalkFractional(YVector2DT<double> p, YVector2DT<double> q, Splat&& splat)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    double stepX = 1.0, stepY = dy;
    if (length != 0.0) {
        stepX = dx / length;
        stepY = dy / length;
    }
    double x = p.x, y = p.y;
    if (std::fabs(stepX) >= 0.001) {
        for (const double end = q.x + EndTolerance; x <= end; x += stepX, y += stepY)
            splat(x, y);
        return;
    }
    double end = q.y;
    if (q.y < p.y) {
        x = q.x;
        y = q.y;
        stepX = -stepX;
        stepY = -stepY;
        end = p.y;
    }
    for (end += EndTolerance; y <= end; x += stepX, y += stepY)
        splat(x, y);
}

bool Finite(double a, double b, double c, double d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

} // namespace

template <YColorOp Op>
void YBitmap::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, YColor colour)
{
    if (!HasPixels32())
        return;
    YColor* pixels = GetPixels();
    const intptr_t width = width_;
    WalkLine(clip_, x0, y0, x1, y1,
             [&](int32_t x, int32_t y, int32_t k) { SolidPixel<Op>(pixels[x + y * width], colour, k); });
}

void YBitmap::DrawLine(Checker, int32_t x0, int32_t y0, int32_t x1, int32_t y1, YColor first, YColor second)
{
    if (!HasPixels32())
        return;
    YColor* pixels = GetPixels();
    const intptr_t width = width_;
    WalkLine(clip_, x0, y0, x1, y1,
             [&](int32_t x, int32_t y, int32_t) { CheckerboardPixel(pixels[x + y * width], x, y, first, second); });
}

void YBitmap::DrawLineAntialiased(int32_t x0, int32_t y0, int32_t x1, int32_t y1, YColor colour, uint8_t alpha)
{
    if (!HasPixels32())
        return;
    YColor* pixels = GetPixels();
    const intptr_t width = width_;
    WalkLine(clip_, x0, y0, x1, y1, [&](int32_t x, int32_t y, int32_t k) {
        pixels[x + y * width] =
            YColor(colour.blue, colour.green, colour.red, static_cast<uint8_t>(((alpha + 1) * k) >> 8));
    });
}

template <YColorOp Op>
void YBitmap::LineTo(const YVector2DT<int32_t>& point, YColor colour)
{
    if (point.x == pen_.x && point.y == pen_.y)
        return;
    DrawLine<Op>(pen_.x, pen_.y, point.x, point.y, colour);
    pen_ = point;
}

void YBitmap::LineToWithAlpha(const YVector2DT<int32_t>& point, YColor colour, uint8_t alpha)
{
    if (point.x == pen_.x && point.y == pen_.y)
        return;
    DrawLineAntialiased(pen_.x, pen_.y, point.x, point.y, colour, alpha);
    pen_ = point;
}

template <YColorOp Op>
void YBitmap::PolyLine(const YArray<YVector2DT<int32_t>>& points, YColor colour)
{
    if (points.GetCount() == 0)
        return;
    pen_ = points[0];
    for (int32_t i = 1; i < points.GetCount(); ++i)
        LineTo<Op>(points[i], colour);
}

template <YColorOp Op>
void YBitmap::DrawLineFractional(double x0, double y0, double x1, double y1, YColor colour)
{
    if (!HasPixels32() || !Finite(x0, y0, x1, y1))
        return;
    YVector2DT<double> p{x0, y0}, q{x1, y1};
    if (!ClipLine(p, q))
        return;
    const YRectangle clip = clip_;
    // The clipped ends lie on the rectangle up to rounding; anything else (an overflow inside
    // the clipper) is refused before it reaches an integer conversion.
    auto nearClip = [&](const YVector2DT<double>& v) {
        return v.x >= clip.left - 1.0 && v.x <= clip.right + 1.0 && v.y >= clip.top - 1.0 && v.y <= clip.bottom + 1.0;
    };
    if (!nearClip(p) || !nearClip(q))
        return;
    YColor* pixels = GetPixels();
    const intptr_t width = width_;
    auto plot = [&](int32_t x, int32_t y, int32_t k) {
        if (k != 0 && x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom)
            SolidPixel<Op>(pixels[x + y * width], colour, k);
    };
    WalkFractional(p, q, [&](double x, double y) {
        const int32_t ix = static_cast<int32_t>(x);
        const int32_t iy = static_cast<int32_t>(y);
        const int32_t fx = static_cast<uint8_t>(static_cast<int32_t>((x - ix) * 255.0));
        const int32_t fy = static_cast<uint8_t>(static_cast<int32_t>((y - iy) * 255.0));
        plot(ix + 1, iy + 1, (fy * (fx + 1)) >> 8);
        plot(ix + 1, iy, ((255 - fy) * (fx + 1)) >> 8);
        plot(ix, iy + 1, ((256 - fx) * fy) >> 8);
        plot(ix, iy, ((256 - fx) * (255 - fy)) >> 8);
    });
}

template <YColorOp Op>
void YBitmap::LineToAntialiased(const YVector2DT<double>& point, YColor colour)
{
    if (std::fabs(penAntialiased_.x - point.x) < 1e-50 && std::fabs(penAntialiased_.y - point.y) < 1e-50)
        return;
    DrawLineFractional<Op>(penAntialiased_.x, penAntialiased_.y, point.x, point.y, colour);
    penAntialiased_ = point;
}

#define Y_LINE_KERNELS(op)                                                                           \
    template void YBitmap::DrawLine<YColorOp::op>(int32_t, int32_t, int32_t, int32_t, YColor);       \
    template void YBitmap::LineTo<YColorOp::op>(const YVector2DT<int32_t>&, YColor);                 \
    template void YBitmap::PolyLine<YColorOp::op>(const YArray<YVector2DT<int32_t>>&, YColor);       \
    template void YBitmap::DrawLineFractional<YColorOp::op>(double, double, double, double, YColor); \
    template void YBitmap::LineToAntialiased<YColorOp::op>(const YVector2DT<double>&, YColor);
Y_FOR_EACH_COLOR_OP(Y_LINE_KERNELS)
#undef Y_LINE_KERNELS
