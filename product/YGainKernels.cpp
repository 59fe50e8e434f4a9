#include "product/YGainKernels.h"

#include "dsp/YCPUFeatures.h"
#include "platform/ipp/ipps.h"

#include <emmintrin.h>

namespace {

constexpr float DecibelsPerNeper = 4.3429446f; // 10 / ln(10)

// 10 log10 x for positive normal x. x = 2^e m with m in [sqrt(1/2), sqrt(2)): adding
// 1 - sqrt(1/2) to the bits carries into the exponent exactly where m would pass sqrt(2).
// ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.1716, by its series up to s^7 (the
// rest is below 3e-8), with the dB factor folded into the coefficients.
inline __m128 DecibelsNormal4(__m128 x)
{
    constexpr int32_t Low = 0x3F3504F4; // the float just above sqrt(1/2)
    constexpr float K = 2.0f * DecibelsPerNeper;
    const __m128i bits = _mm_add_epi32(_mm_castps_si128(x), _mm_set1_epi32(0x3F800000 - Low));
    const __m128 e = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_srli_epi32(bits, 23), _mm_set1_epi32(127)));
    const __m128 m =
        _mm_castsi128_ps(_mm_add_epi32(_mm_and_si128(bits, _mm_set1_epi32(0x007FFFFF)), _mm_set1_epi32(Low)));
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 s = _mm_div_ps(_mm_sub_ps(m, one), _mm_add_ps(m, one));
    const __m128 z = _mm_mul_ps(s, s);
    __m128 p = _mm_add_ps(_mm_mul_ps(z, _mm_set1_ps(K / 7.0f)), _mm_set1_ps(K / 5.0f));
    p = _mm_add_ps(_mm_mul_ps(p, z), _mm_set1_ps(K / 3.0f));
    p = _mm_add_ps(_mm_mul_ps(p, z), _mm_set1_ps(K));
    return _mm_add_ps(_mm_mul_ps(s, p), _mm_mul_ps(e, _mm_set1_ps(DecibelsPerNeper * 0.693147181f)));
}

// All lanes set where x is a positive normal float.
inline int NormalLanes(__m128 x)
{
    const __m128i bits = _mm_castps_si128(x);
    const __m128i normal = _mm_and_si128(_mm_cmpgt_epi32(bits, _mm_set1_epi32(0x007FFFFF)),
                                         _mm_cmplt_epi32(bits, _mm_set1_epi32(0x7F800000)));
    return _mm_movemask_ps(_mm_castsi128_ps(normal));
}

constexpr float ExpBound = 87.0f; // 2^n and the result stay normal floats

// e^x for |x| <= ExpBound: e^x = 2^n e^r with n = round(x log2 e), |r| <= 0.347, e^r by its
// Taylor polynomial of degree 5 (the rest is below 3.5e-6 of the result).
inline __m128 ExpSmall4(__m128 x)
{
    const __m128i n = _mm_cvtps_epi32(_mm_mul_ps(x, _mm_set1_ps(1.44269504f)));
    const __m128 nf = _mm_cvtepi32_ps(n);
    // ln 2 in two parts, so that n ln 2 adds no rounding of its own.
    __m128 r = _mm_sub_ps(x, _mm_mul_ps(nf, _mm_set1_ps(0.693359375f)));
    r = _mm_sub_ps(r, _mm_mul_ps(nf, _mm_set1_ps(-2.12194440e-4f)));
    __m128 p = _mm_add_ps(_mm_mul_ps(r, _mm_set1_ps(1.0f / 120.0f)), _mm_set1_ps(1.0f / 24.0f));
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(1.0f / 6.0f));
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(0.5f));
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(1.0f));
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(1.0f));
    const __m128 scale = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(n, _mm_set1_epi32(127)), 23));
    return _mm_mul_ps(p, scale);
}

inline int SmallLanes(__m128 x)
{
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), x);
    return _mm_movemask_ps(_mm_cmple_ps(magnitude, _mm_set1_ps(ExpBound)));
}

void LibraryDecibels(float* x, int32_t n)
{
    ippsLn_32f_I(x, n);
    ippsMulC_32f_I(DecibelsPerNeper, x, n);
}

// Four at a time; a group with an unusual value and the last few go to the library's form.
template <class Lanes, class Fast, class Library>
void ForEachFour(float* x, int32_t n, Lanes lanes, Fast fast, Library library)
{
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 v = _mm_loadu_ps(x + i);
        if (lanes(v) == 0xF)
            _mm_storeu_ps(x + i, fast(v));
        else
            library(x + i, 4);
    }
    if (i < n)
        library(x + i, n - i);
}

} // namespace

void YGainKernels::PowerToDecibels(float* x, int32_t n)
{
    if (!YProcessorFeatures::SSE) {
        LibraryDecibels(x, n);
        return;
    }
    ForEachFour(x, n, NormalLanes, DecibelsNormal4, LibraryDecibels);
}

void YGainKernels::Exp(float* x, int32_t n)
{
    if (!YProcessorFeatures::SSE) {
        ippsExp_32f_I(x, n);
        return;
    }
    ForEachFour(x, n, SmallLanes, ExpSmall4, [](float* y, int32_t m) { ippsExp_32f_I(y, m); });
}
