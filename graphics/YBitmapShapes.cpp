// The outline kernels (rectangle, round rectangle, circle) and the anti-aliased disc. Centre
// and corner arithmetic runs in 64 bits so that no radius or coordinate can overflow; the
// square roots are taken in double precision and kept as floats where the coverage depends
// on it.
#include "graphics/YBitmap.h"
#include "graphics/YRoundCoverage.h"

#include <cmath>

namespace {

// The solid step at (x, y) when the pixel lies inside the clip rectangle.
template <YColorOp Op>
inline void Visit(YBitmap& bitmap, const YRectangle& clip, int64_t x, int64_t y, const YColor& colour, int32_t k)
{
    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom)
        return;
    YBitmap::SolidPixel<Op>(bitmap.PixelAt(static_cast<int32_t>(x), static_cast<int32_t>(y)), colour, k);
}

// One step of an arc: s, the first offset G outside the ideal circle and the coverage F of
// the pixel there. False when r² - v² is negative (radius 0), where there is no arc.
struct ArcStep
{
    int64_t g = 0;
    int32_t f = 0;

    bool Compute(int64_t r2, int64_t v)
    {
        const int64_t q = r2 - v * v;
        if (q < 0)
            return false;
        const float s = static_cast<float>(std::sqrt(static_cast<double>(q)));
        // s is below 2^32, so s + 1 fits in 64 bits.
        g = static_cast<int64_t>(static_cast<double>(s) + 1.0);
        const float k = static_cast<float>(static_cast<double>(g) - static_cast<double>(s));
        f = static_cast<int32_t>(255.0 - 255.0 * static_cast<double>(k));
        return true;
    }
};

// The arcs around four corner centres (a circle: all four the same point). Each octant is
// walked from its axis to the 45-degree point; coverage is split between the pixel just
// outside the ideal arc and the one inside it.
template <YColorOp Op>
void DrawArcs(YBitmap& bitmap, const YRectangle& clip, int64_t xl, int64_t xr, int64_t yt, int64_t yb, int64_t r,
              const YColor& c)
{
    // The four pixels at offset v along x and g along y from the corner centres, and the
    // four mirrored about the diagonal.
    auto columns = [&](int64_t v, int64_t g, int32_t k) {
        Visit<Op>(bitmap, clip, xr + v, yb + g, c, k);
        Visit<Op>(bitmap, clip, xr + v, yt - g, c, k);
        Visit<Op>(bitmap, clip, xl - v, yb + g, c, k);
        Visit<Op>(bitmap, clip, xl - v, yt - g, c, k);
    };
    auto rows = [&](int64_t v, int64_t g, int32_t k) {
        Visit<Op>(bitmap, clip, xr + g, yb + v, c, k);
        Visit<Op>(bitmap, clip, xr + g, yt - v, c, k);
        Visit<Op>(bitmap, clip, xl - g, yb + v, c, k);
        Visit<Op>(bitmap, clip, xl - g, yt - v, c, k);
    };
    const int64_t r2 = r * r;
    const int64_t radius = r < 0 ? -r : r;
    if (radius < 1)
        return;
    // The diagonal's offset: the first v whose g is at most v + 1 (g falls as v grows). Each
    // step depends only on v, so the walk can skip the offsets that cannot reach the clip.
    ArcStep step;
    int64_t low = 1, high = radius;
    while (low < high) {
        const int64_t middle = low + (high - low) / 2;
        step.Compute(r2, middle);
        if (step.g <= middle + 1)
            high = middle;
        else
            low = middle + 1;
    }
    const int64_t diagonal = low;
    // The offsets whose column (first four pixels) or row (last four) lies inside the clip,
    // visited in ascending order, each once.
    struct Range
    {
        int64_t first, last;
    };
    Range ranges[4] = {{clip.left - xr, clip.right - xr},
                       {xl - clip.right, xl - clip.left},
                       {clip.top - yb, clip.bottom - yb},
                       {yt - clip.bottom, yt - clip.top}};
    std::sort(std::begin(ranges), std::end(ranges), [](const Range& a, const Range& b) { return a.first < b.first; });
    int64_t next = 1;
    for (const Range& range : ranges) {
        for (int64_t v = std::max(range.first, next); v <= std::min(range.last, diagonal - 1); ++v) {
            step.Compute(r2, v);
            columns(v, step.g, step.f);
            rows(v, step.g, step.f);
            if (step.f != 255) {
                columns(v, step.g - 1, 255 - step.f);
                rows(v, step.g - 1, 255 - step.f);
            }
        }
        next = std::max(next, range.last + 1);
    }
    const int64_t v = diagonal;
    step.Compute(r2, v);
    // The last step: the diagonal is drawn once.
    columns(v, step.g, step.f);
    if (step.g - 1 < v)
        return;
    rows(v, step.g, step.f);
    if (step.f != 255)
        columns(v, step.g - 1, 255 - step.f);
}

} // namespace

template <YColorOp Op>
void YBitmap::DrawRectangle(const YRectangle& rectangle, YColor colour)
{
    const YRectangle r = rectangle;
    HorizontalLine<Op>(r.left, r.top, r.right, colour);
    HorizontalLine<Op>(r.left, r.bottom, r.right, colour);
    const int64_t first = int64_t{std::min(r.top, r.bottom)} + 1;
    const int64_t last = int64_t{std::max(r.top, r.bottom)} - 1;
    if (first > last)
        return;
    VerticalLine<Op>(r.left, static_cast<int32_t>(first), static_cast<int32_t>(last), colour);
    VerticalLine<Op>(r.right, static_cast<int32_t>(first), static_cast<int32_t>(last), colour);
}

template <YColorOp Op>
void YBitmap::RoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius, YColor colour)
{
    if (!HasPixels32())
        return;
    const YRectangle clip = clip_;
    const int64_t L = left, T = top, R = right, B = bottom;
    // A negative radius (also one cut by a reversed rectangle) draws as radius 0.
    const int64_t r = std::max<int64_t>(0, std::min({int64_t{radius}, (R - L) / 2, (B - T) / 2}));
    const int64_t xl = L + r, xr = R - r, yt = T + r, yb = B - r;

    const int64_t x0 = std::max<int64_t>(clip.left, xl), x1 = std::min<int64_t>(xr - 1, clip.right);
    if (clip.top <= T && T <= clip.bottom)
        for (int64_t x = x0; x <= x1; ++x)
            SolidPixel<Op>(PixelAt(static_cast<int32_t>(x), top), colour, 255);
    if (clip.top <= B && B <= clip.bottom)
        for (int64_t x = x0; x <= x1; ++x)
            SolidPixel<Op>(PixelAt(static_cast<int32_t>(x), bottom), colour, 255);
    const int64_t y0 = std::max<int64_t>(clip.top, yt), y1 = std::min<int64_t>(yb - 1, clip.bottom);
    if (clip.left <= L && L <= clip.right)
        for (int64_t y = y0; y <= y1; ++y)
            SolidPixel<Op>(PixelAt(left, static_cast<int32_t>(y)), colour, 255);
    if (clip.left <= R && R <= clip.right)
        for (int64_t y = y0; y <= y1; ++y)
            SolidPixel<Op>(PixelAt(right, static_cast<int32_t>(y)), colour, 255);
    // The axis points of the right-hand and lower arcs, where the edges stop one short.
    Visit<Op>(*this, clip, xr, B, colour, 255);
    Visit<Op>(*this, clip, xr, T, colour, 255);
    Visit<Op>(*this, clip, R, yb, colour, 255);
    Visit<Op>(*this, clip, L, yb, colour, 255);

    DrawArcs<Op>(*this, clip, xl, xr, yt, yb, r, colour);
}

template <YColorOp Op>
void YBitmap::DrawCircle(const YVector2DT<int32_t>& centre, int32_t radius, YColor colour)
{
    if (!HasPixels32())
        return;
    const YRectangle clip = clip_;
    const int64_t cx = centre.x, cy = centre.y, r = radius;
    // The signed radius: a negative one draws only when its circle lies wholly inside.
    if (clip.right < cx - r || cx + r < clip.left || clip.bottom < cy - r || cy + r < clip.top)
        return;
    Visit<Op>(*this, clip, cx, cy + r, colour, 255);
    Visit<Op>(*this, clip, cx, cy - r, colour, 255);
    Visit<Op>(*this, clip, cx + r, cy, colour, 255);
    Visit<Op>(*this, clip, cx - r, cy, colour, 255);
    DrawArcs<Op>(*this, clip, cx, cx, cy, cy, r, colour);
}

template <YColorOp Op>
void YBitmap::FillCircle(const YVector2DT<int32_t>& centre, int32_t radius, YColor colour)
{
    // No disc for radius 0 or below (its half-widths would be roots of negative numbers).
    if (radius <= 0 || !HasPixels32())
        return;
    const YRectangle clip = clip_;
    const int64_t cx = centre.x, cy = centre.y, r = radius;
    if (clip.right < cx - r || cx + r < clip.left)
        return;
    if (clip.bottom < cy - r || cy + r < clip.top)
        return;
    const int64_t firstRow = std::max(-r, clip.top - cy);
    const int64_t lastRow = std::min(r, clip.bottom - cy);
    const float rf = static_cast<float>(radius);
    const double r2 = static_cast<double>(r) * static_cast<double>(r);
    for (int64_t d = firstRow; d <= lastRow; ++d) {
        const float u = static_cast<float>(d < 0 ? -d : d);
        const double m = static_cast<double>(u) - 0.5;
        // |d| <= r keeps w above 0 and the half-width below r + 1, except where a radius beyond
        // 2^24 rounds |d| past r: such a row has no width rather than the root of a negative.
        const float w = std::max(0.0f, static_cast<float>(r2 - m * m));
        const int64_t h =
            static_cast<int64_t>(static_cast<double>(static_cast<float>(std::sqrt(static_cast<double>(w)))) + 0.5);
        const int64_t lo = std::max(clip.left - cx, -h);
        const int64_t hi = std::min(h, clip.right - cx);
        // Offsets lo to hi lie inside the clip rectangle; the pointer is formed for them only.
        YColor* pixels = GetPixels();
        const int64_t rowStart = (cy + d) * width_ + cx;
        auto pixel = [&](int64_t i) -> YColor& { return pixels[rowStart + i]; };
        if ((d == firstRow && firstRow < 0) || d == lastRow) {
            for (int64_t i = lo; i <= hi; ++i)
                SolidPixel<Op>(pixel(i), colour, YRoundCoverage<Op>(rf, i, d));
            continue;
        }
        if (lo <= hi)
            SolidPixel<Op>(pixel(lo), colour, YRoundCoverage<Op>(rf, lo, d));
        for (int64_t i = lo + 1; i <= hi - 1; ++i)
            SolidPixel<Op>(pixel(i), colour, 255);
        if (lo < hi)
            SolidPixel<Op>(pixel(hi), colour, YRoundCoverage<Op>(rf, hi, d));
    }
}

#define Y_SHAPE_KERNELS(op)                                                                                   \
    template void YBitmap::DrawRectangle<YColorOp::op>(const YRectangle&, YColor);                            \
    template void YBitmap::RoundRectangle<YColorOp::op>(int32_t, int32_t, int32_t, int32_t, int32_t, YColor); \
    template void YBitmap::DrawCircle<YColorOp::op>(const YVector2DT<int32_t>&, int32_t, YColor);             \
    template void YBitmap::FillCircle<YColorOp::op>(const YVector2DT<int32_t>&, int32_t, YColor);

Y_FOR_EACH_COLOR_OP(Y_SHAPE_KERNELS)
#undef Y_SHAPE_KERNELS
