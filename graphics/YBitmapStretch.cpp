// The stretch kernels: bilinear samples of the source mapped pixel centre to pixel centre
// (source left and right onto the first and last destination column). Arithmetic runs in
// double precision; the values the drawing depends on are kept as single-precision floats
// and positions are truncated toward zero. Destination coordinates are held in 64 bits so
// that no clipping step can overflow.
#include "graphics/YBitmap.h"
#include "graphics/YPixelRows.h"

#include <cmath>
#include <emmintrin.h>
#include <utility>
#include <vector>

namespace {

float Single(double value)
{
    return static_cast<float>(value);
}

// Truncation toward zero, saturated so that no absurd step can overflow the conversion.
int64_t Trunc(double value)
{
    constexpr double limit = 4.0e18;
    if (std::isnan(value))
        return 0;
    return static_cast<int64_t>(std::clamp(value, -limit, limit));
}

// Source units per destination pixel over an extent of n destination pixels minus one.
float UnitsPerPixel(float first, float last, int64_t extent)
{
    return extent == 0 ? 0.0f
                       : Single((static_cast<double>(last) - static_cast<double>(first)) / static_cast<double>(extent));
}

float Inverse(float step)
{
    return step == 0.0f ? 0.0f : Single(1.0 / static_cast<double>(step));
}

bool Finite(float a, float b, float c)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// Every row samples the same columns: their positions L + i dx are computed once per call.
std::vector<YBitmap::SamplePoint> Columns(float sl, float sx, int64_t count, int32_t width)
{
    std::vector<YBitmap::SamplePoint> columns(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        columns[static_cast<size_t>(i)] = YBitmap::SamplePosition(
            Single(static_cast<double>(sl) + static_cast<double>(sx) * static_cast<double>(i)), width);
    return columns;
}

// MixFour of two neighbouring destination pixels at once: the same 16-bit sums lane for lane,
// so the same bits.
void MixTwo(YColor* out, const YColor* top, const YColor* bottom, const YBitmap::SamplePoint& a,
            const YBitmap::SamplePoint& b, const __m128i& wy0, const __m128i& wy1)
{
    const __m128i zero = _mm_setzero_si128();
    // Each load holds a pixel's two neighbours; interleaved, the low half is both left ones.
    const auto pairs = [&](const YColor* base) {
        const __m128i both = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + a.index)),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + b.index)));
        return std::pair{_mm_unpacklo_epi8(both, zero), _mm_unpackhi_epi8(both, zero)};
    };
    const __m128i wx1 = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(a.weight)),
                                           _mm_set1_epi16(static_cast<short>(b.weight)));
    const __m128i wx0 = _mm_sub_epi16(_mm_set1_epi16(255), wx1);
    const auto mix = [](__m128i left, __m128i right, __m128i w0, __m128i w1) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, w0), _mm_mullo_epi16(right, w1)), 8);
    };
    const auto [topLeft, topRight] = pairs(top);
    const auto [bottomLeft, bottomRight] = pairs(bottom);
    const __m128i upper = mix(topLeft, topRight, wx0, wx1);
    const __m128i lower = mix(bottomLeft, bottomRight, wx0, wx1);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(mix(upper, lower, wy0, wy1), zero));
}

// One destination row: its samples first (SampleAt's arithmetic, with the source row pair
// fixed for the row), then the pixel operation over the whole run.
template <YColorOp Op>
void SampleRow(YColor* row, std::vector<YColor>& samples, const YBitmap& source,
               const std::vector<YBitmap::SamplePoint>& columns, YBitmap::SamplePoint y, int32_t g)
{
    const size_t n = columns.size();
    if (source.GetWidth() >= 2 && source.GetHeight() >= 2) {
        const YColor* top = &source.PixelAt(0, y.index);
        const YColor* bottom = top + source.GetWidth();
        const __m128i wy1 = _mm_set1_epi16(static_cast<short>(y.weight));
        const __m128i wy0 = _mm_set1_epi16(static_cast<short>(255 - y.weight));
        size_t i = 0;
        for (; i + 1 < n; i += 2)
            MixTwo(&samples[i], top, bottom, columns[i], columns[i + 1], wy0, wy1);
        for (; i < n; ++i)
            samples[i] =
                YBitmap::MixFour(top + columns[i].index, bottom + columns[i].index, columns[i].weight, y.weight);
    } else {
        for (size_t i = 0; i < n; ++i)
            samples[i] = source.SampleAt(columns[i], y);
    }
    YPixelRows::SourceRow<Op>(row, samples.data(), static_cast<int64_t>(n), g);
}

} // namespace

template <YColorOp Op>
void YBitmap::StretchBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, YBitmap* source, float sl, float st,
                         float sr, float sb, YColor colour)
{
    int64_t dl = left, dt = top, dr = right, db = bottom;
    if (!CanBlitFrom(source) || dr < dl || db < dt || !(sl <= sr) || !(st <= sb))
        return;
    const float sx = UnitsPerPixel(sl, sr, dr - dl);
    const float sy = UnitsPerPixel(st, sb, db - dt);
    const float ix = Inverse(sx);
    const float iy = Inverse(sy);
    if (!Finite(sx, sy, sr) || !Finite(sl, st, sb))
        return;
    const YRectangle& clip = clip_;
    if (dl < clip.left) {
        sl = Single(static_cast<double>(sl) + static_cast<double>(sx) * static_cast<double>(clip.left - dl));
        dl = clip.left;
    }
    if (dt < clip.top) {
        st = Single(static_cast<double>(st) + static_cast<double>(sy) * static_cast<double>(clip.top - dt));
        dt = clip.top;
    }
    if (sl < 0.0f) {
        dl -= Trunc(static_cast<double>(ix) * static_cast<double>(sl));
        sl = 0.0f;
    }
    if (st < 0.0f) {
        dt -= Trunc(static_cast<double>(iy) * static_cast<double>(st));
        st = 0.0f;
    }
    if (clip.right < dr) {
        sr = Single(static_cast<double>(sr) - static_cast<double>(sx) * static_cast<double>(dr - clip.right));
        dr = clip.right;
    }
    if (clip.bottom < db) {
        sb = Single(static_cast<double>(sb) - static_cast<double>(sy) * static_cast<double>(db - clip.bottom));
        db = clip.bottom;
    }
    const int32_t sw = source->width_;
    const int32_t sh = source->height_;
    if (sr >= static_cast<float>(sw))
        dr = dl + Trunc(static_cast<double>(ix) * ((static_cast<double>(sw) - 1.0) - static_cast<double>(sl)));
    if (sb >= static_cast<float>(sh))
        db = dt + Trunc(static_cast<double>(iy) * ((static_cast<double>(sh) - 1.0) - static_cast<double>(st)));
    // A start beyond the source (possible with a zero step) has nothing to sample; the clip
    // bounds the end also where the rounded inverse step would reach past it.
    dr = std::min<int64_t>(dr, clip.right);
    db = std::min<int64_t>(db, clip.bottom);
    if (dr < dl || db < dt || sl >= static_cast<float>(sw) || st >= static_cast<float>(sh))
        return;
    const std::vector<SamplePoint> columns = Columns(sl, sx, dr - dl + 1, sw);
    std::vector<YColor> samples(columns.size());
    const int32_t g = colour.alpha;
    for (int64_t j = 0; dt + j <= db; ++j) {
        const float v = Single(static_cast<double>(sy) * static_cast<double>(j) + static_cast<double>(st));
        SampleRow<Op>(&PixelAt(static_cast<int32_t>(dl), static_cast<int32_t>(dt + j)), samples, *source, columns,
                      SamplePosition(v, sh), g);
    }
}

template <YColorOp Op>
void YBitmap::StretchBltH(int32_t left, int32_t top, int32_t right, int32_t bottom, YBitmap* source, float sl,
                          int32_t st, float sr, int32_t sb, YColor colour)
{
    int64_t dl = left, dt = top, dr = right, db = bottom;
    if (!CanBlitFrom(source) || dr < dl || db < dt || !(sl <= sr) || sb < st)
        return;
    const float sx = UnitsPerPixel(sl, sr, dr - dl);
    const float ix = Inverse(sx);
    if (!Finite(sx, sl, sr))
        return;
    const YRectangle& clip = clip_;
    if (dl < clip.left) {
        sl = Single(static_cast<double>(sl) + static_cast<double>(sx) * static_cast<double>(clip.left - dl));
        dl = clip.left;
    }
    // The row pattern counts from the unclipped top, so a clip never shifts it.
    const int64_t t0 = dt;
    if (dt < clip.top)
        dt = clip.top;
    if (sl < 0.0f) {
        dl -= Trunc(static_cast<double>(sl) * static_cast<double>(ix));
        sl = 0.0f;
    }
    if (st < 0)
        st = 0;
    if (clip.right < dr) {
        sr = Single(static_cast<double>(sr) - static_cast<double>(sx) * static_cast<double>(dr - clip.right));
        dr = clip.right;
    }
    if (clip.bottom < db)
        db = clip.bottom;
    const int32_t sw = source->width_;
    if (sr >= static_cast<float>(sw))
        dr = dl + Trunc(static_cast<double>(ix) * ((static_cast<double>(sw) - 1.0) - static_cast<double>(sl)));
    dr = std::min<int64_t>(dr, clip.right);
    if (dr < dl || db < dt || sl >= static_cast<float>(sw))
        return;
    // Rows given wholly outside the source leave no period to repeat.
    const int64_t period = std::min<int64_t>(sb, source->height_ - 1) - st + 1;
    if (period < 1)
        return;
    const std::vector<SamplePoint> columns = Columns(sl, sx, dr - dl + 1, sw);
    std::vector<YColor> samples(columns.size());
    const int32_t g = colour.alpha;
    for (int64_t y = dt; y <= db; ++y) {
        const float v = static_cast<float>((y - t0) % period + st);
        SampleRow<Op>(&PixelAt(static_cast<int32_t>(dl), static_cast<int32_t>(y)), samples, *source, columns,
                      SamplePosition(v, source->height_), g);
    }
}

template <YColorOp Op>
void YBitmap::StretchBltV(int32_t left, int32_t top, int32_t right, int32_t bottom, YBitmap* source, int32_t sl,
                          float st, int32_t sr, float sb, YColor colour)
{
    int64_t dl = left, dt = top, dr = right, db = bottom;
    if (!CanBlitFrom(source) || dr < dl || db < dt || sr < sl || !(st <= sb))
        return;
    const float sy = UnitsPerPixel(st, sb, db - dt);
    const float iy = Inverse(sy);
    if (!Finite(sy, st, sb))
        return;
    const YRectangle& clip = clip_;
    // The column pattern counts from the unclipped left edge.
    const int64_t l0 = dl;
    if (dl < clip.left)
        dl = clip.left;
    if (dt < clip.top) {
        st = Single(static_cast<double>(st) + static_cast<double>(sy) * static_cast<double>(clip.top - dt));
        dt = clip.top;
    }
    if (sl < 0)
        sl = 0;
    if (st < 0.0f) {
        dt -= Trunc(static_cast<double>(st) * static_cast<double>(iy));
        st = 0.0f;
    }
    if (clip.right < dr)
        dr = clip.right;
    if (clip.bottom < db) {
        sb = Single(static_cast<double>(sb) - static_cast<double>(sy) * static_cast<double>(db - clip.bottom));
        db = clip.bottom;
    }
    const int32_t sh = source->height_;
    if (sb >= static_cast<float>(sh))
        db = dt + Trunc(static_cast<double>(iy) * ((static_cast<double>(sh) - 1.0) - static_cast<double>(st)));
    db = std::min<int64_t>(db, clip.bottom);
    if (dr < dl || db < dt || st >= static_cast<float>(sh))
        return;
    const int64_t period = std::min<int64_t>(sr, source->width_ - 1) - sl + 1;
    if (period < 1)
        return;
    std::vector<SamplePoint> columns(static_cast<size_t>(dr - dl + 1));
    for (int64_t x = dl; x <= dr; ++x)
        columns[static_cast<size_t>(x - dl)] =
            SamplePosition(static_cast<float>((x - l0) % period + sl), source->width_);
    std::vector<YColor> samples(columns.size());
    const int32_t g = colour.alpha;
    for (int64_t j = 0; dt + j <= db; ++j) {
        const float v = Single(static_cast<double>(st) + static_cast<double>(sy) * static_cast<double>(j));
        SampleRow<Op>(&PixelAt(static_cast<int32_t>(dl), static_cast<int32_t>(dt + j)), samples, *source, columns,
                      SamplePosition(v, sh), g);
    }
}

#define Y_STRETCH_KERNELS(op)                                                                                          \
    template void YBitmap::StretchBlt<YColorOp::op>(int32_t, int32_t, int32_t, int32_t, YBitmap*, float, float, float, \
                                                    float, YColor);                                                    \
    template void YBitmap::StretchBltH<YColorOp::op>(int32_t, int32_t, int32_t, int32_t, YBitmap*, float, int32_t,     \
                                                     float, int32_t, YColor);                                          \
    template void YBitmap::StretchBltV<YColorOp::op>(int32_t, int32_t, int32_t, int32_t, YBitmap*, int32_t, float,     \
                                                     int32_t, float, YColor);
Y_FOR_EACH_COLOR_OP(Y_STRETCH_KERNELS)
#undef Y_STRETCH_KERNELS
