#pragma once
// Runs of pixels through one pixel operation, shared by the blit, pattern and fill kernels.
// Alphablend, the operation of nearly every paint, takes four pixels at a time in SSE2 with
// exactly the scalar arithmetic: per colour channel (x a + d (255 - a)) >> 8 in 16-bit lanes
// (no sum exceeds 255 x 255), the destination alpha kept.
#include "graphics/YBitmap.h"

#include <cstring>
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

// n pixels through the solid step of Op with the colour at one coverage for all.
template <YColorOp Op>
inline void SolidRow(YColor* d, int64_t n, const YColor& colour, int32_t coverage = 255)
{
    int64_t i = 0;
    if constexpr (Op == YColorOp::Alphablend) {
        const int32_t a = ((colour.alpha + 1) * coverage) >> 8;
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
        YBitmap::SolidPixel<Op>(d[i], colour, coverage);
}

// Blends pixels with one colour at per-pixel coverages with SolidPixel<Alphablend>'s
// arithmetic: the weights (coverage (alpha + 1)) >> 8 in 16-bit lanes (at most 255 x 256),
// then each pixel's channels as in BlendPair.
class SolidBlend
{
public:
    explicit SolidBlend(const YColor& colour)
        : colour_(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour.GetValue())), _mm_setzero_si128())),
          alpha_(_mm_set1_epi16(static_cast<short>(colour.alpha + 1)))
    {}

    void operator()(YColor& d, int32_t coverage) const
    {
        const __m128i dv = _mm_cvtsi32_si128(static_cast<int>(d.GetValue()));
        const __m128i a = Weights(_mm_cvtsi32_si128(coverage));
        const __m128i blended =
            BlendPair(colour_, _mm_unpacklo_epi8(dv, _mm_setzero_si128()), _mm_unpacklo_epi32(a, a));
        d = YColor::FromValue(
            static_cast<uint32_t>(_mm_cvtsi128_si32(KeepAlpha(_mm_packus_epi16(blended, blended), dv))));
    }

    // n pixels at the coverages m[0] to m[n - 1], four at a time.
    void Row(YColor* d, const uint8_t* m, int64_t n) const
    {
        int64_t i = 0;
        for (; i + 4 <= n; i += 4)
            Four(d + i, Bytes<4>(m + i), Keep(4));
        if (i + 2 <= n) {
            Two(d + i, Bytes<2>(m + i));
            i += 2;
        }
        if (i < n)
            (*this)(d[i], m[i]);
    }

    // As Row for n >= 1, without a tail: the pixels and coverages are read up to the next
    // multiple of four, and the pixels past n are written back as they were. The caller
    // guarantees that those pixels and bytes exist.
    void Windows(YColor* d, const uint8_t* m, int64_t n) const
    {
        for (; n > 4; n -= 4, d += 4, m += 4)
            Four(d, Bytes<4>(m), Keep(4));
        Four(d, Bytes<4>(m), Keep(n));
    }

private:
    // The first count coverage bytes in the low bytes of a register; reads no further.
    template <int count>
    static __m128i Bytes(const uint8_t* m)
    {
        if constexpr (count == 4) {
            uint32_t four;
            std::memcpy(&four, m, 4);
            return _mm_cvtsi32_si128(static_cast<int>(four));
        } else {
            uint16_t two;
            std::memcpy(&two, m, 2);
            return _mm_cvtsi32_si128(two);
        }
    }

    // Coverage bytes 0 to 3 as the weights a0 a0 a1 a1 a2 a2 a3 a3 (16-bit lanes); the
    // 32-bit unpacks spread each over the four lanes of its pixel.
    __m128i Weights(__m128i coverage) const
    {
        const __m128i a = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(coverage, _mm_setzero_si128()), alpha_), 8);
        return _mm_unpacklo_epi16(a, a);
    }

    // Two pixels at the coverage bytes 0 and 1.
    void Two(YColor* d, __m128i coverage) const
    {
        const __m128i a = Weights(coverage);
        const __m128i dv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d));
        const __m128i blended =
            BlendPair(colour_, _mm_unpacklo_epi8(dv, _mm_setzero_si128()), _mm_unpacklo_epi32(a, a));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), KeepAlpha(_mm_packus_epi16(blended, blended), dv));
    }

    // Four pixels at the coverage bytes 0 to 3, the bytes set in keep taken from the destination.
    void Four(YColor* d, __m128i coverage, __m128i keep) const
    {
        const __m128i a = Weights(coverage);
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        const __m128i zero = _mm_setzero_si128();
        const __m128i lo = BlendPair(colour_, _mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi32(a, a));
        const __m128i hi = BlendPair(colour_, _mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi32(a, a));
        const __m128i blended = _mm_packus_epi16(lo, hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_or_si128(_mm_andnot_si128(keep, blended), _mm_and_si128(keep, dv)));
    }

    // The bytes a window of four pixels keeps when it changes its first n (1 to 4): the alpha
    // bytes of those, all of the others.
    static __m128i Keep(int64_t n)
    {
        alignas(16) static constexpr uint32_t keep[4][4] = {
            {0xFF000000u, ~0u, ~0u, ~0u},
            {0xFF000000u, 0xFF000000u, ~0u, ~0u},
            {0xFF000000u, 0xFF000000u, 0xFF000000u, ~0u},
            {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u},
        };
        return _mm_load_si128(reinterpret_cast<const __m128i*>(keep[n - 1]));
    }

    __m128i colour_; // the colour's four channels in 16-bit lanes, twice
    __m128i alpha_;  // alpha + 1 in every lane
};

} // namespace YPixelRows
