#include "product/YGainKernels.h"

#include "dsp/YCPUFeatures.h"
#include "dsp/YVectorOperations.h"
#include "platform/ipp/ipps.h"
#include "platform/ipp/ippsMath.h"
#include "product/YWideKernels.h"

#include <immintrin.h>

#include <bit>

namespace {

constexpr float DecibelsPerNeper = 4.3429446f; // 10 / ln(10)

// Four lanes of a constant.
struct alignas(16) Lanes4
{
    float v[4];
    constexpr explicit Lanes4(float x) : v{x, x, x, x} {}
    constexpr explicit Lanes4(int32_t bits) : Lanes4(std::bit_cast<float>(bits)) {}
    __m128 ps() const { return _mm_load_ps(v); }
    __m128i epi32() const { return _mm_castps_si128(ps()); }
};

// The float just above sqrt(1/2): the smallest mantissa kept in the logarithm.
constexpr int32_t Low = 0x3F3504F4;
constexpr float K = 2.0f * DecibelsPerNeper;
constexpr Lanes4 LnShift(0x3F800000 - Low), LnBias(127), LnMantissa(0x007FFFFF), LnLow(Low);
constexpr Lanes4 One(1.0f), LnC7(K / 7.0f), LnC5(K / 5.0f), LnC3(K / 3.0f), LnC1(K);
constexpr Lanes4 DecibelsPerOctave(3.01029996f); // 10 log10 2
constexpr Lanes4 SmallestNormal(0x007FFFFF), Infinity(0x7F800000);

// 10 log10 x for positive normal x. x = 2^e m with m in [sqrt(1/2), sqrt(2)): adding
// 1 - sqrt(1/2) to the bits carries into the exponent exactly where m would pass sqrt(2).
// ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.1716, by its series up to s^7 (the
// rest is below 3e-8), with the dB factor folded into the coefficients.
inline __m128 DecibelsNormal4(__m128 x)
{
    const __m128i bits = _mm_add_epi32(_mm_castps_si128(x), LnShift.epi32());
    const __m128 e = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_srli_epi32(bits, 23), LnBias.epi32()));
    const __m128 m = _mm_castsi128_ps(_mm_add_epi32(_mm_and_si128(bits, LnMantissa.epi32()), LnLow.epi32()));
    const __m128 s = _mm_div_ps(_mm_sub_ps(m, One.ps()), _mm_add_ps(m, One.ps()));
    const __m128 z = _mm_mul_ps(s, s);
    __m128 p = _mm_add_ps(_mm_mul_ps(z, LnC7.ps()), LnC5.ps());
    p = _mm_add_ps(_mm_mul_ps(p, z), LnC3.ps());
    p = _mm_add_ps(_mm_mul_ps(p, z), LnC1.ps());
    return _mm_add_ps(_mm_mul_ps(s, p), _mm_mul_ps(e, DecibelsPerOctave.ps()));
}

// All lanes set where x is a positive normal float.
inline int NormalLanes(__m128 x)
{
    const __m128i bits = _mm_castps_si128(x);
    const __m128i normal =
        _mm_and_si128(_mm_cmpgt_epi32(bits, SmallestNormal.epi32()), _mm_cmplt_epi32(bits, Infinity.epi32()));
    return _mm_movemask_ps(_mm_castsi128_ps(normal));
}

// The same in eight lanes: the same operations on the same constants, so the same bits.
#define Y_AVX2 __attribute__((target("avx2")))
#define Y_AVX __attribute__((target("avx")))

Y_AVX2 inline __m256 Set8(const Lanes4& c)
{
    return _mm256_set1_ps(c.v[0]);
}

Y_AVX2 inline __m256 DecibelsNormal8(__m256 x)
{
    const __m256i bits = _mm256_add_epi32(_mm256_castps_si256(x), _mm256_castps_si256(Set8(LnShift)));
    const __m256 e =
        _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_srli_epi32(bits, 23), _mm256_castps_si256(Set8(LnBias))));
    const __m256 m = _mm256_castsi256_ps(_mm256_add_epi32(_mm256_and_si256(bits, _mm256_castps_si256(Set8(LnMantissa))),
                                                          _mm256_castps_si256(Set8(LnLow))));
    const __m256 one = Set8(One);
    const __m256 s = _mm256_div_ps(_mm256_sub_ps(m, one), _mm256_add_ps(m, one));
    const __m256 z = _mm256_mul_ps(s, s);
    __m256 p = _mm256_add_ps(_mm256_mul_ps(z, Set8(LnC7)), Set8(LnC5));
    p = _mm256_add_ps(_mm256_mul_ps(p, z), Set8(LnC3));
    p = _mm256_add_ps(_mm256_mul_ps(p, z), Set8(LnC1));
    return _mm256_add_ps(_mm256_mul_ps(s, p), _mm256_mul_ps(e, Set8(DecibelsPerOctave)));
}

// Eight lanes' normal bits, lane i in bit i.
Y_AVX2 inline int NormalLanes8(__m256 x)
{
    const __m256i bits = _mm256_castps_si256(x);
    const __m256i normal = _mm256_and_si256(_mm256_cmpgt_epi32(bits, _mm256_castps_si256(Set8(SmallestNormal))),
                                            _mm256_cmpgt_epi32(_mm256_castps_si256(Set8(Infinity)), bits));
    return _mm256_movemask_ps(_mm256_castsi256_ps(normal));
}

void LibraryDecibels(float* x, int32_t n)
{
    ippsLn_32f_I(x, n);
    ippsMulC_32f_I(DecibelsPerNeper, x, n);
}

// Channels > 0 fixes the count, so that the channel loop unrolls.
template <int32_t Channels>
Y_AVX2 void ApplyExpGainWide(float* gain, float* const* channels, int32_t channelCount, int32_t n)
{
    // The library's groups of eight from the start: ordinary ones in the short form, any other
    // in the full four-lane form, which gives the same bits where both apply.
    const int32_t count = Channels > 0 ? Channels : channelCount;
    // The vector stores may alias anything, so the pointers are read once.
    [[maybe_unused]] float* const left = Channels == 2 ? channels[0] : nullptr;
    [[maybe_unused]] float* const right = Channels == 2 ? channels[1] : nullptr;
    const int32_t whole = n & ~7;
    for (int32_t i = 0; i < whole; i += 8) {
        const __m256 e = ippsMath::Exp8(_mm256_loadu_ps(gain + i));
        _mm256_storeu_ps(gain + i, e);
        if constexpr (Channels == 2) {
            _mm256_storeu_ps(left + i, _mm256_mul_ps(_mm256_loadu_ps(left + i), e));
            _mm256_storeu_ps(right + i, _mm256_mul_ps(_mm256_loadu_ps(right + i), e));
        } else {
            for (int32_t c = 0; c < count; ++c)
                _mm256_storeu_ps(channels[c] + i, _mm256_mul_ps(_mm256_loadu_ps(channels[c] + i), e));
        }
    }
    if (whole < n) {
        ippsExp_32f_I(gain + whole, n - whole);
        for (int32_t c = 0; c < count; ++c)
            YVectorMul(channels[c] + whole, channels[c] + whole, gain + whole, n - whole);
    }
}

// YSseLimitFinite's operations from i to n, in four lanes and then in one.
inline void LimitFiniteTail(float* y, const float* x, int32_t i, int32_t n, __m128 hi, __m128 lo)
{
    const __m128 zero = _mm_setzero_ps();
    for (; i + 4 <= n; i += 4) {
        const __m128 v = _mm_loadu_ps(x + i);
        const __m128 finite = _mm_cmpeq_ps(_mm_sub_ps(v, v), zero);
        _mm_storeu_ps(y + i, _mm_and_ps(finite, _mm_min_ps(_mm_max_ps(v, lo), hi)));
    }
    for (; i < n; ++i) {
        const __m128 v = _mm_load_ss(x + i);
        const __m128 finite = _mm_cmpeq_ss(_mm_sub_ss(v, v), zero);
        _mm_store_ss(y + i, _mm_and_ps(finite, _mm_min_ss(_mm_max_ss(v, lo), hi)));
    }
}

} // namespace

void YGainKernels::PowerToDecibels(float* x, int32_t n)
{
    if (!YProcessorFeatures::SSE) {
        LibraryDecibels(x, n);
        return;
    }
    // A block of ordinary values runs without a call, so that the constants stay in
    // registers; otherwise a group with an unusual value, and the last few, take the library.
    if (YWideKernels::Avx2() && PowerToDecibelsWide(x, n))
        return;
    const int32_t whole = n & ~3;
    int ordinary = 0xF;
    for (int32_t i = 0; i < whole; i += 4)
        ordinary &= NormalLanes(_mm_loadu_ps(x + i));
    if (ordinary == 0xF) {
        for (int32_t i = 0; i < whole; i += 4)
            _mm_storeu_ps(x + i, DecibelsNormal4(_mm_loadu_ps(x + i)));
    } else {
        for (int32_t i = 0; i < whole; i += 4) {
            const __m128 v = _mm_loadu_ps(x + i);
            if (NormalLanes(v) == 0xF)
                _mm_storeu_ps(x + i, DecibelsNormal4(v));
            else
                LibraryDecibels(x + i, 4);
        }
    }
    if (whole < n)
        LibraryDecibels(x + whole, n - whole);
}

Y_AVX2 bool YGainKernels::PowerToDecibelsWide(float* x, int32_t n)
{
    // Only a block whose groups of four are all ordinary: the others keep their groups.
    const int32_t whole = n & ~3;
    const int32_t eights = n & ~7;
    int ordinary = 0xFF;
    for (int32_t i = 0; i < eights; i += 8)
        ordinary &= NormalLanes8(_mm256_loadu_ps(x + i));
    if (eights < whole)
        ordinary &= NormalLanes(_mm_loadu_ps(x + eights)) | 0xF0;
    if (ordinary != 0xFF)
        return false;
    for (int32_t i = 0; i < eights; i += 8)
        _mm256_storeu_ps(x + i, DecibelsNormal8(_mm256_loadu_ps(x + i)));
    if (eights < whole)
        _mm_storeu_ps(x + eights, DecibelsNormal4(_mm_loadu_ps(x + eights)));
    if (whole < n)
        LibraryDecibels(x + whole, n - whole);
    return true;
}

void YGainKernels::LimitFinite(float* const* dst, const float* const* src, int32_t channelCount, int32_t n,
                               float limit)
{
    if (YProcessorFeatures::SSE && YWideKernels::Avx()) {
        LimitFiniteWide(dst, src, channelCount, n, limit);
        return;
    }
    for (int32_t c = 0; c < channelCount; ++c)
        YVectorLimitFinite(dst[c], src[c], n, limit);
}

Y_AVX void YGainKernels::LimitFiniteWide(float* const* dst, const float* const* src, int32_t channelCount,
                                         int32_t n, float limit)
{
    // The SSE kernel's operations in their order: x - x is 0 only for a finite x, and the
    // mask clears the clamp's lane where it is not. The tail in four lanes and in one.
    const __m256 hi = _mm256_set1_ps(limit), lo = _mm256_set1_ps(-limit), zero = _mm256_setzero_ps();
    const __m128 hi4 = _mm256_castps256_ps128(hi), lo4 = _mm256_castps256_ps128(lo);
    const int32_t whole = n & ~7;
    const auto eight = [&](const float* x, float* y) Y_AVX {
        const __m256 v = _mm256_loadu_ps(x);
        const __m256 finite = _mm256_cmp_ps(_mm256_sub_ps(v, v), zero, _CMP_EQ_OQ);
        _mm256_storeu_ps(y, _mm256_and_ps(finite, _mm256_min_ps(_mm256_max_ps(v, lo), hi)));
    };
    // A pair of channels in one loop; whole vectors only, the usual case, without the tails.
    if (channelCount == 2 && whole == n) {
        const float *const x0 = src[0], *const x1 = src[1];
        float *const y0 = dst[0], *const y1 = dst[1];
        for (int32_t i = 0; i < n; i += 8) {
            eight(x0 + i, y0 + i);
            eight(x1 + i, y1 + i);
        }
        return;
    }
    int32_t c = 0;
    for (; c + 2 <= channelCount && whole > 0; c += 2) {
        const float *const x0 = src[c], *const x1 = src[c + 1];
        float *const y0 = dst[c], *const y1 = dst[c + 1];
        for (int32_t i = 0; i < whole; i += 8) {
            eight(x0 + i, y0 + i);
            eight(x1 + i, y1 + i);
        }
        if (whole < n) {
            LimitFiniteTail(y0, x0, whole, n, hi4, lo4);
            LimitFiniteTail(y1, x1, whole, n, hi4, lo4);
        }
    }
    for (; c < channelCount; ++c) {
        const float* const x = src[c];
        float* const y = dst[c];
        int32_t i = 0;
        for (; i < whole; i += 8) {
            const __m256 v = _mm256_loadu_ps(x + i);
            const __m256 finite = _mm256_cmp_ps(_mm256_sub_ps(v, v), zero, _CMP_EQ_OQ);
            _mm256_storeu_ps(y + i, _mm256_and_ps(finite, _mm256_min_ps(_mm256_max_ps(v, lo), hi)));
        }
        LimitFiniteTail(y, x, i, n, hi4, lo4);
    }
}

void YGainKernels::ApplyExpGain(float* gain, float* const* channels, int32_t channelCount, int32_t n)
{
    if (YWideKernels::Avx2()) {
        if (channelCount == 2)
            ApplyExpGainWide<2>(gain, channels, 2, n);
        else
            ApplyExpGainWide<0>(gain, channels, channelCount, n);
        return;
    }
    ippsExp_32f_I(gain, n);
    for (int32_t c = 0; c < channelCount; ++c)
        YVectorMul(channels[c], channels[c], gain, n);
}

