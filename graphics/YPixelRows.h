#pragma once
// Runs of pixels through one pixel operation, shared by the blit, pattern and fill kernels.
// Alphablend, the operation of nearly every paint, takes four pixels at a time in SSE2 with
// exactly the scalar arithmetic: per colour channel (x a + d (255 - a)) >> 8 in 16-bit lanes
// (no sum exceeds 255 x 255), the destination alpha kept.
#include "graphics/YBitmap.h"

#include <emmintrin.h>

namespace YPixelRows {

// The colour channels of two pixels (16-bit lanes) blended with per-lane weights a.
inline __m128i BlendPair(__m128i x, __m128i d, __m128i a)
{
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, a), _mm_mullo_epi16(d, rest)), 8);
}

// The blended colour channels with the destination's own alpha bytes.
inline __m128i KeepAlpha(__m128i blended, __m128i d)
{
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm_or_si128(_mm_andnot_si128(alpha, blended), _mm_and_si128(alpha, d));
}

// n source pixels onto n destination pixels through the source step of Op with global alpha g.
template <YColorOp Op>
inline void SourceRow(YColor* d, const YColor* s, int64_t n, int32_t g)
{
    int64_t i = 0;
    if constexpr (Op == YColorOp::Alphablend) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i k = _mm_set1_epi16(static_cast<short>(g));
        const __m128i one = _mm_set1_epi16(1);
        // a = (g (sA + 1)) >> 8 in every lane of its pixel: at most 255 x 256, inside 16 bits.
        auto weights = [&](__m128i x) {
            const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF);
            return _mm_srli_epi16(_mm_mullo_epi16(k, _mm_add_epi16(alpha, one)), 8);
        };
        for (; i + 4 <= n; i += 4) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
            const __m128i lo = BlendPair(slo, _mm_unpacklo_epi8(dv, zero), weights(slo));
            const __m128i hi = BlendPair(shi, _mm_unpackhi_epi8(dv, zero), weights(shi));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), KeepAlpha(_mm_packus_epi16(lo, hi), dv));
        }
    }
    for (; i < n; ++i)
        YBitmap::SourcePixel<Op>(d[i], s[i], g);
}

// n pixels through the solid step of Op with the colour at full coverage.
template <YColorOp Op>
inline void SolidRow(YColor* d, int64_t n, const YColor& colour)
{
    int64_t i = 0;
    if constexpr (Op == YColorOp::Alphablend) {
        const int32_t a = ((colour.alpha + 1) * 255) >> 8;
        const __m128i zero = _mm_setzero_si128();
        const __m128i weight = _mm_set1_epi16(static_cast<short>(a));
        const __m128i rest = _mm_set1_epi16(static_cast<short>(255 - a));
        const __m128i x = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour.GetValue())), zero);
        const __m128i xa = _mm_mullo_epi16(x, weight);
        auto blend = [&](__m128i d16) { return _mm_srli_epi16(_mm_add_epi16(xa, _mm_mullo_epi16(d16, rest)), 8); };
        for (; i + 4 <= n; i += 4) {
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i lo = blend(_mm_unpacklo_epi8(dv, zero));
            const __m128i hi = blend(_mm_unpackhi_epi8(dv, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), KeepAlpha(_mm_packus_epi16(lo, hi), dv));
        }
    }
    for (; i < n; ++i)
        YBitmap::SolidPixel<Op>(d[i], colour, 255);
}

// Blends pixels with one colour at per-pixel coverages: SolidPixel<Alphablend>'s arithmetic
// on one pixel in 16-bit lanes, which beats three byte-wise channel blends.
class SolidBlend
{
public:
    explicit SolidBlend(const YColor& colour)
        : colour_(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(colour.GetValue())), _mm_setzero_si128())),
          alpha_(colour.alpha + 1)
    {}

    void operator()(YColor& d, int32_t coverage) const
    {
        const int32_t a = (alpha_ * coverage) >> 8;
        const __m128i dv = _mm_cvtsi32_si128(static_cast<int>(d.GetValue()));
        const __m128i blended =
            BlendPair(colour_, _mm_unpacklo_epi8(dv, _mm_setzero_si128()), _mm_set1_epi16(static_cast<short>(a)));
        d = YColor::FromValue(
            static_cast<uint32_t>(_mm_cvtsi128_si32(KeepAlpha(_mm_packus_epi16(blended, blended), dv))));
    }

    // Two neighbouring pixels at once, the first at coverage m0, the second at m1.
    void Two(YColor* d, int32_t m0, int32_t m1) const
    {
        const short a0 = static_cast<short>((alpha_ * m0) >> 8), a1 = static_cast<short>((alpha_ * m1) >> 8);
        const __m128i dv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d));
        const __m128i blended =
            BlendPair(_mm_unpacklo_epi64(colour_, colour_), _mm_unpacklo_epi8(dv, _mm_setzero_si128()),
                      _mm_set_epi16(a1, a1, a1, a1, a0, a0, a0, a0));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), KeepAlpha(_mm_packus_epi16(blended, blended), dv));
    }

private:
    __m128i colour_;
    int32_t alpha_;
};

} // namespace YPixelRows
