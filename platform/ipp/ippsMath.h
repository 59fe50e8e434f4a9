// Inside the layer only: natural logarithm and exponential of floats, four at a time (SSE2)
// and one at a time. Both forms run the same float operations in the same order, so they give
// the same bits.
//
// Ln: x = 2^e * m with m in [sqrt(1/2), sqrt(2)], f = m - 1,
//   ln x = f - f^2/2 + f^3 P(f) + e ln 2, with the degree-8 minimax polynomial P of the
//   Cephes library and ln 2 split into 0.693359375 - 2.12194440e-4 so that e ln 2 adds no
//   rounding. Subnormal x are scaled by 2^23 first. Measured within 1 ulp.
// Exp: n = round(x log2 e), r = x - n ln 2 (split as above), e^r = 1 + r + r^2 Q(r) with the
//   degree-5 polynomial Q of the Cephes library, then scaled by 2^n as two exact powers of
//   two so that subnormal results round once. Measured within 1 ulp.
// LnNormal4 and ExpNormal4 are short forms for ordinary inputs (positive normal x; |x| <= 87)
// that give the same bits as Ln4 and Exp4 there. ExpNormal8 is ExpNormal4 in eight AVX2
// lanes; it is here, beside the four-lane form, for the product's gain kernel, which must give
// the layer's bits.
#pragma once

#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace ippsMath {

constexpr float LnP[9] = {7.0376836292e-2f,  -1.1514610310e-1f, 1.1676998740e-1f,  -1.2420140846e-1f, 1.4249322787e-1f,
                          -1.6668057665e-1f, 2.0000714765e-1f,  -2.4999993993e-1f, 3.3333331174e-1f};
constexpr float ExpQ[6] = {1.9875691500e-4f, 1.3981999507e-3f, 8.3334519073e-3f,
                           4.1665795894e-2f, 1.6666665459e-1f, 5.0000001201e-1f};
constexpr float Ln2Hi = 0.693359375f;
constexpr float Ln2Lo = -2.12194440e-4f;
constexpr float Log2E = 1.44269504088896341f;
constexpr float Sqrt2 = 1.41421356237309505f;
constexpr float SubnormalScale = 8388608.0f; // 2^23
constexpr float ExpLow = -104.0f;            // e^x rounds to 0 below
constexpr float ExpHigh = 89.0f;             // e^x overflows above

inline float FromBits(uint32_t b)
{
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

inline uint32_t ToBits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

inline float Ln1(float x)
{
    if (std::isnan(x) || x < 0.0f)
        return std::numeric_limits<float>::quiet_NaN();
    if (x == 0.0f)
        return -std::numeric_limits<float>::infinity();
    if (std::isinf(x))
        return x;
    int32_t adjust = 0;
    if (x < std::numeric_limits<float>::min()) {
        x = x * SubnormalScale;
        adjust = -23;
    }
    const uint32_t bits = ToBits(x);
    int32_t e = static_cast<int32_t>(bits >> 23) - 127 + adjust;
    float m = FromBits((bits & 0x007FFFFFu) | 0x3F800000u);
    if (m > Sqrt2) {
        m = m * 0.5f;
        e = e + 1;
    }
    const float f = m - 1.0f;
    const float z = f * f;
    // P(f) in Estrin's form: a shorter chain of dependent operations than Horner's.
    const float f2 = f * f;
    const float f4 = f2 * f2;
    const float q0 = LnP[0] * f + LnP[1], q1 = LnP[2] * f + LnP[3];
    const float q2 = LnP[4] * f + LnP[5], q3 = LnP[6] * f + LnP[7];
    const float p = ((q0 * f2 + q1) * f4 + (q2 * f2 + q3)) * f + LnP[8];
    const float ef = static_cast<float>(e);
    float y = (f * z) * p;
    y = y + ef * Ln2Lo;
    y = y - 0.5f * z;
    float r = f + y;
    r = r + ef * Ln2Hi;
    return r;
}

inline __m128 Select(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// ln of 2^e * (f + 1) from f and e: the float operations of Ln1 in the same order.
inline __m128 LnCore4(__m128 f, __m128i e)
{
    const __m128 z = _mm_mul_ps(f, f);
    const __m128 f4 = _mm_mul_ps(z, z);
    auto linear = [&](int k) { return _mm_add_ps(_mm_mul_ps(_mm_set1_ps(LnP[k]), f), _mm_set1_ps(LnP[k + 1])); };
    const __m128 q0 = linear(0), q1 = linear(2), q2 = linear(4), q3 = linear(6);
    const __m128 high = _mm_add_ps(_mm_mul_ps(q0, z), q1);
    const __m128 low = _mm_add_ps(_mm_mul_ps(q2, z), q3);
    const __m128 p = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(high, f4), low), f), _mm_set1_ps(LnP[8]));
    const __m128 ef = _mm_cvtepi32_ps(e);
    __m128 y = _mm_mul_ps(_mm_mul_ps(f, z), p);
    y = _mm_add_ps(y, _mm_mul_ps(ef, _mm_set1_ps(Ln2Lo)));
    y = _mm_sub_ps(y, _mm_mul_ps(_mm_set1_ps(0.5f), z));
    __m128 r = _mm_add_ps(f, y);
    return _mm_add_ps(r, _mm_mul_ps(ef, _mm_set1_ps(Ln2Hi)));
}

// All lanes set where x is a positive normal float (not zero, subnormal, infinite or NaN).
inline __m128i LnNormalMask4(__m128 x)
{
    const __m128i bits = _mm_castps_si128(x);
    return _mm_and_si128(_mm_cmpgt_epi32(bits, _mm_set1_epi32(0x007FFFFF)),
                         _mm_cmplt_epi32(bits, _mm_set1_epi32(0x7F800000)));
}

// Ln4 for positive normal x only. Adding 1 - sqrt(1/2) (in bits, just above) to the bits
// carries into the exponent exactly where m > sqrt(2), so the halving of m and the step of e
// come from integer operations instead of a compare and selects; both give the same m and e.
inline __m128 LnNormal4(__m128 x)
{
    constexpr int32_t Low = 0x3F3504F4; // the smallest m kept: the float just above sqrt(1/2)
    const __m128i bits = _mm_add_epi32(_mm_castps_si128(x), _mm_set1_epi32(0x3F800000 - Low));
    const __m128i e = _mm_sub_epi32(_mm_srli_epi32(bits, 23), _mm_set1_epi32(127));
    const __m128 m =
        _mm_castsi128_ps(_mm_add_epi32(_mm_and_si128(bits, _mm_set1_epi32(0x007FFFFF)), _mm_set1_epi32(Low)));
    return LnCore4(_mm_sub_ps(m, _mm_set1_ps(1.0f)), e);
}

// Every x: special values and subnormals by masks.
inline __m128 Ln4(__m128 x)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 isZero = _mm_cmpeq_ps(x, zero);
    const __m128 isNaNResult = _mm_or_ps(_mm_cmplt_ps(x, zero), _mm_cmpunord_ps(x, x));
    const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 isInf = _mm_cmpeq_ps(x, inf);
    const __m128 isSub = _mm_cmplt_ps(x, _mm_set1_ps(std::numeric_limits<float>::min()));
    x = Select(isSub, _mm_mul_ps(x, _mm_set1_ps(SubnormalScale)), x);
    const __m128i adjust = _mm_and_si128(_mm_castps_si128(isSub), _mm_set1_epi32(-23));
    const __m128i bits = _mm_castps_si128(x);
    __m128i e = _mm_add_epi32(_mm_sub_epi32(_mm_srli_epi32(bits, 23), _mm_set1_epi32(127)), adjust);
    __m128 m =
        _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(bits, _mm_set1_epi32(0x007FFFFF)), _mm_set1_epi32(0x3F800000)));
    const __m128 big = _mm_cmpgt_ps(m, _mm_set1_ps(Sqrt2));
    m = Select(big, _mm_mul_ps(m, _mm_set1_ps(0.5f)), m);
    e = _mm_sub_epi32(e, _mm_castps_si128(big)); // the mask is -1 where m was halved
    __m128 r = LnCore4(_mm_sub_ps(m, _mm_set1_ps(1.0f)), e);
    r = Select(isInf, inf, r);
    r = Select(isZero, _mm_set1_ps(-std::numeric_limits<float>::infinity()), r);
    return Select(isNaNResult, _mm_set1_ps(std::numeric_limits<float>::quiet_NaN()), r);
}

inline float Pow2(int32_t k)
{
    return FromBits(static_cast<uint32_t>(k + 127) << 23);
}

inline float Exp1(float x)
{
    if (std::isnan(x))
        return x;
    const float xc = x < ExpLow ? ExpLow : (x > ExpHigh ? ExpHigh : x);
    const float nf = std::nearbyint(xc * Log2E);
    const int32_t n = static_cast<int32_t>(nf);
    float r = xc - nf * Ln2Hi;
    r = r - nf * Ln2Lo;
    const float z = r * r;
    float q = ExpQ[0];
    for (int k = 1; k < 6; ++k)
        q = q * r + ExpQ[k];
    float y = q * z;
    y = y + r;
    y = y + 1.0f;
    const int32_t n1 = n >> 1;
    return (y * Pow2(n1)) * Pow2(n - n1);
}

inline __m128 Pow2x4(__m128i k)
{
    return _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(k, _mm_set1_epi32(127)), 23));
}

// e^x = 2^n * y: n and y in the float operations of Exp1, for x already clamped.
inline __m128 ExpCore4(__m128 xc, __m128i& n)
{
    n = _mm_cvtps_epi32(_mm_mul_ps(xc, _mm_set1_ps(Log2E)));
    const __m128 nf = _mm_cvtepi32_ps(n);
    __m128 r = _mm_sub_ps(xc, _mm_mul_ps(nf, _mm_set1_ps(Ln2Hi)));
    r = _mm_sub_ps(r, _mm_mul_ps(nf, _mm_set1_ps(Ln2Lo)));
    const __m128 z = _mm_mul_ps(r, r);
    __m128 q = _mm_set1_ps(ExpQ[0]);
    for (int k = 1; k < 6; ++k)
        q = _mm_add_ps(_mm_mul_ps(q, r), _mm_set1_ps(ExpQ[k]));
    __m128 y = _mm_mul_ps(q, z);
    y = _mm_add_ps(y, r);
    return _mm_add_ps(y, _mm_set1_ps(1.0f));
}

// Below this |x| the result and 2^n are normal floats, so one exact scaling gives the same
// bits as the two of Exp4.
constexpr float ExpNormalBound = 87.0f;

// All lanes set where |x| <= ExpNormalBound (NaN not).
inline __m128 ExpNormalMask4(__m128 x)
{
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), x);
    return _mm_cmple_ps(magnitude, _mm_set1_ps(ExpNormalBound));
}

// Exp4 for |x| <= ExpNormalBound only.
inline __m128 ExpNormal4(__m128 x)
{
    __m128i n;
    const __m128 y = ExpCore4(x, n);
    return _mm_mul_ps(y, Pow2x4(n));
}

// The same operations in eight lanes (no fused multiply-adds), so the same bits lane for lane.
// The constants are read from memory as operands, so that a loop keeps no register for them.
#define IPPS_MATH_AVX2 __attribute__((target("avx2")))

struct alignas(32) Lanes8
{
    float v[8];
};

constexpr Lanes8 Broadcast8(float x)
{
    return {{x, x, x, x, x, x, x, x}};
}

// Defined in ippsVector.cpp: a compiler that saw their values would load each one into a
// register again for every use instead.
extern const Lanes8 ExpMagnitude8, ExpBound8, ExpLog2E8, ExpLn2Hi8, ExpLn2Lo8, ExpQ8[6], ExpOne8;

IPPS_MATH_AVX2 inline __m256 Load8(const Lanes8& c)
{
    return _mm256_load_ps(c.v);
}

IPPS_MATH_AVX2 inline __m256 ExpNormalMask8(__m256 x)
{
    const __m256 magnitude = _mm256_andnot_ps(Load8(ExpMagnitude8), x);
    return _mm256_cmp_ps(magnitude, Load8(ExpBound8), _CMP_LE_OS);
}

IPPS_MATH_AVX2 inline __m256 ExpNormal8(__m256 x)
{
    const __m256i n = _mm256_cvtps_epi32(_mm256_mul_ps(x, Load8(ExpLog2E8)));
    const __m256 nf = _mm256_cvtepi32_ps(n);
    __m256 r = _mm256_sub_ps(x, _mm256_mul_ps(nf, Load8(ExpLn2Hi8)));
    r = _mm256_sub_ps(r, _mm256_mul_ps(nf, Load8(ExpLn2Lo8)));
    const __m256 z = _mm256_mul_ps(r, r);
    __m256 q = Load8(ExpQ8[0]);
    q = _mm256_add_ps(_mm256_mul_ps(q, r), Load8(ExpQ8[1]));
    q = _mm256_add_ps(_mm256_mul_ps(q, r), Load8(ExpQ8[2]));
    q = _mm256_add_ps(_mm256_mul_ps(q, r), Load8(ExpQ8[3]));
    q = _mm256_add_ps(_mm256_mul_ps(q, r), Load8(ExpQ8[4]));
    q = _mm256_add_ps(_mm256_mul_ps(q, r), Load8(ExpQ8[5]));
    __m256 y = _mm256_mul_ps(q, z);
    y = _mm256_add_ps(y, r);
    y = _mm256_add_ps(y, Load8(ExpOne8));
    // 2^n from the bits: (n + 127) << 23, with 127 << 23 added after the shift.
    const __m256i scale = _mm256_add_epi32(_mm256_slli_epi32(n, 23), _mm256_castps_si256(Load8(ExpOne8)));
    return _mm256_mul_ps(y, _mm256_castsi256_ps(scale));
}

// Every x: clamped, NaN passed on, and scaled in two steps so that subnormal results round once.
inline __m128 Exp4(__m128 x)
{
    const __m128 isNaN = _mm_cmpunord_ps(x, x);
    // Clamping by compares keeps the scalar form's choice for every non-NaN x.
    __m128 xc = Select(_mm_cmplt_ps(x, _mm_set1_ps(ExpLow)), _mm_set1_ps(ExpLow), x);
    xc = Select(_mm_cmpgt_ps(xc, _mm_set1_ps(ExpHigh)), _mm_set1_ps(ExpHigh), xc);
    xc = _mm_andnot_ps(isNaN, xc);
    __m128i n;
    __m128 y = ExpCore4(xc, n);
    const __m128i n1 = _mm_srai_epi32(n, 1);
    y = _mm_mul_ps(_mm_mul_ps(y, Pow2x4(n1)), Pow2x4(_mm_sub_epi32(n, n1)));
    return Select(isNaN, x, y);
}

// One of ippsExp_32f's steps of eight in AVX2 lanes: the short form when all eight are
// ordinary, else the full four-lane form on each half, so the same bits as that step.
IPPS_MATH_AVX2 inline __m256 Exp8(__m256 x)
{
    if (_mm256_movemask_ps(ExpNormalMask8(x)) == 0xFF)
        return ExpNormal8(x);
    const __m128 low = Exp4(_mm256_castps256_ps128(x));
    const __m128 high = Exp4(_mm256_extractf128_ps(x, 1));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
}

} // namespace ippsMath
