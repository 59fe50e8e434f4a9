#include "platform/ipp/ippsVector.h"

#include "platform/ipp/ippdispatch.h"
#include "platform/ipp/ippsMath.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace ippsMath {

const Lanes8 ExpMagnitude8 = Broadcast8(-0.0f), ExpBound8 = Broadcast8(ExpNormalBound);
const Lanes8 ExpLog2E8 = Broadcast8(Log2E), ExpLn2Hi8 = Broadcast8(Ln2Hi), ExpLn2Lo8 = Broadcast8(Ln2Lo);
const Lanes8 ExpQ8[6] = {Broadcast8(ExpQ[0]), Broadcast8(ExpQ[1]), Broadcast8(ExpQ[2]),
                         Broadcast8(ExpQ[3]), Broadcast8(ExpQ[4]), Broadcast8(ExpQ[5])};
const Lanes8 ExpOne8 = Broadcast8(1.0f);

} // namespace ippsMath

namespace {

template <class... P>
inline IppStatus Check(int len, int minimum, P... p)
{
    if ((!p || ...))
        return ippStsNullPtrErr;
    return len < minimum ? ippStsSizeErr : ippStsNoErr;
}

// scalar(i) for every element; on the SSE2 path vector(i) handles four at a time first.
template <class Scalar, class Vector>
inline void ForEach(int len, Scalar scalar, Vector vector)
{
    int i = 0;
    if (ippUsesSse2()) {
        // Two vectors per step: half the loop overhead on the short blocks of real-time use.
        for (; i + 8 <= len; i += 8) {
            vector(i);
            vector(i + 4);
        }
        if (i + 4 <= len) {
            vector(i);
            i += 4;
        }
    }
    for (; i < len; ++i)
        scalar(i);
}

// dst[i] = op(a[i], b[i]) with the same operation on floats and on four lanes.
template <class Op1, class Op4>
inline IppStatus Binary(const Ipp32f* a, const Ipp32f* b, Ipp32f* dst, int len, Op1 op1, Op4 op4)
{
    if (const IppStatus s = Check(len, 1, a, b, dst); s != ippStsNoErr)
        return s;
    ForEach(
        len, [&](int i) { dst[i] = op1(a[i], b[i]); },
        [&](int i) { _mm_storeu_ps(dst + i, op4(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i))); });
    return ippStsNoErr;
}

// dst[i] = op(src[i]).
template <class Op1, class Op4>
inline IppStatus Unary(const Ipp32f* src, Ipp32f* dst, int len, Op1 op1, Op4 op4)
{
    if (const IppStatus s = Check(len, 1, src, dst); s != ippStsNoErr)
        return s;
    ForEach(
        len, [&](int i) { dst[i] = op1(src[i]); }, [&](int i) { _mm_storeu_ps(dst + i, op4(_mm_loadu_ps(src + i))); });
    return ippStsNoErr;
}

const auto Add1 = [](float a, float b) { return a + b; };
const auto Add4 = [](__m128 a, __m128 b) { return _mm_add_ps(a, b); };
const auto Mul1 = [](float a, float b) { return a * b; };
const auto Mul4 = [](__m128 a, __m128 b) { return _mm_mul_ps(a, b); };
// b - a, the library's order for Sub.
const auto Sub1 = [](float a, float b) { return b - a; };
const auto Sub4 = [](__m128 a, __m128 b) { return _mm_sub_ps(b, a); };

} // namespace

IppStatus ippsCopy_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len)
{
    if (const IppStatus s = Check(len, 1, pSrc, pDst); s != ippStsNoErr)
        return s;
    std::memmove(pDst, pSrc, sizeof(Ipp32f) * static_cast<size_t>(len));
    return ippStsNoErr;
}

IppStatus ippsMove_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len)
{
    return ippsCopy_32f(pSrc, pDst, len);
}

IppStatus ippsZero_32f(Ipp32f* pDst, int len)
{
    return ippsSet_32f(0.0f, pDst, len);
}

IppStatus ippsZero_64f(Ipp64f* pDst, int len)
{
    return ippsSet_64f(0.0, pDst, len);
}

IppStatus ippsSet_32f(Ipp32f val, Ipp32f* pDst, int len)
{
    if (const IppStatus s = Check(len, 1, pDst); s != ippStsNoErr)
        return s;
    std::fill_n(pDst, len, val);
    return ippStsNoErr;
}

IppStatus ippsSet_64f(Ipp64f val, Ipp64f* pDst, int len)
{
    if (const IppStatus s = Check(len, 1, pDst); s != ippStsNoErr)
        return s;
    std::fill_n(pDst, len, val);
    return ippStsNoErr;
}

IppStatus ippsConvert_16s32f(const Ipp16s* pSrc, Ipp32f* pDst, int len)
{
    if (const IppStatus s = Check(len, 1, pSrc, pDst); s != ippStsNoErr)
        return s;
    ForEach(
        len, [&](int i) { pDst[i] = static_cast<float>(pSrc[i]); },
        [&](int i) {
            const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pSrc + i));
            _mm_storeu_ps(pDst + i, _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16)));
        });
    return ippStsNoErr;
}

IppStatus ippsConvert_32s32f(const Ipp32s* pSrc, Ipp32f* pDst, int len)
{
    if (const IppStatus s = Check(len, 1, pSrc, pDst); s != ippStsNoErr)
        return s;
    ForEach(
        len, [&](int i) { pDst[i] = static_cast<float>(pSrc[i]); },
        [&](int i) {
            _mm_storeu_ps(pDst + i, _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i))));
        });
    return ippStsNoErr;
}

namespace {

// src * 2^-scaleFactor rounded by mode and saturated into Int; NaN gives the minimum.
template <class Int>
IppStatus ConvertSfs(const Ipp32f* pSrc, Int* pDst, int len, IppRoundMode rndMode, int scaleFactor)
{
    if (const IppStatus s = Check(len, 1, pSrc, pDst); s != ippStsNoErr)
        return s;
    constexpr double lo = std::numeric_limits<Int>::min();
    constexpr double hi = std::numeric_limits<Int>::max();
    const double scale = std::ldexp(1.0, -scaleFactor);
    auto one = [&](float x) -> Int {
        const double v = static_cast<double>(x) * scale;
        if (!(v > lo))
            return std::numeric_limits<Int>::min();
        if (v >= hi)
            return std::numeric_limits<Int>::max();
        double r;
        if (rndMode == ippRndZero)
            r = std::trunc(v);
        else if (rndMode == ippRndFinancial)
            r = std::round(v);
        else
            r = std::nearbyint(v);
        return static_cast<Int>(r);
    };
    if constexpr (sizeof(Int) == 2) {
        // Four at a time for the common case; the scale is then an exact float.
        if (rndMode == ippRndNear && scaleFactor > -64 && scaleFactor < 64) {
            const __m128 vs = _mm_set1_ps(static_cast<float>(scale));
            const __m128 vlo = _mm_set1_ps(-32768.0f), vhi = _mm_set1_ps(32767.0f);
            ForEach(
                len, [&](int i) { pDst[i] = one(pSrc[i]); },
                [&](int i) {
                    const __m128 v = _mm_mul_ps(_mm_loadu_ps(pSrc + i), vs);
                    const __m128i r = _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, vlo), vhi));
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(pDst + i), _mm_packs_epi32(r, r));
                });
            return ippStsNoErr;
        }
    }
    for (int i = 0; i < len; ++i)
        pDst[i] = one(pSrc[i]);
    return ippStsNoErr;
}

} // namespace

IppStatus ippsConvert_32f16s_Sfs(const Ipp32f* pSrc, Ipp16s* pDst, int len, IppRoundMode rndMode, int scaleFactor)
{
    return ConvertSfs(pSrc, pDst, len, rndMode, scaleFactor);
}

IppStatus ippsConvert_32f32s_Sfs(const Ipp32f* pSrc, Ipp32s* pDst, int len, IppRoundMode rndMode, int scaleFactor)
{
    return ConvertSfs(pSrc, pDst, len, rndMode, scaleFactor);
}

IppStatus ippsAdd_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len)
{
    return Binary(pSrc1, pSrc2, pDst, len, Add1, Add4);
}

IppStatus ippsAdd_32f_I(const Ipp32f* pSrc, Ipp32f* pSrcDst, int len)
{
    return Binary(pSrc, pSrcDst, pSrcDst, len, Add1, Add4);
}

IppStatus ippsSub_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len)
{
    return Binary(pSrc1, pSrc2, pDst, len, Sub1, Sub4);
}

IppStatus ippsSub_32f_I(const Ipp32f* pSrc, Ipp32f* pSrcDst, int len)
{
    return Binary(pSrc, pSrcDst, pSrcDst, len, Sub1, Sub4);
}

IppStatus ippsMul_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len)
{
    return Binary(pSrc1, pSrc2, pDst, len, Mul1, Mul4);
}

IppStatus ippsMul_32f_I(const Ipp32f* pSrc, Ipp32f* pSrcDst, int len)
{
    return Binary(pSrc, pSrcDst, pSrcDst, len, Mul1, Mul4);
}

IppStatus ippsMulC_32f(const Ipp32f* pSrc, Ipp32f val, Ipp32f* pDst, int len)
{
    const __m128 v = _mm_set1_ps(val);
    return Unary(
        pSrc, pDst, len, [=](float x) { return x * val; }, [=](__m128 x) { return _mm_mul_ps(x, v); });
}

IppStatus ippsMulC_32f_I(Ipp32f val, Ipp32f* pSrcDst, int len)
{
    return ippsMulC_32f(pSrcDst, val, pSrcDst, len);
}

IppStatus ippsAddC_32f(const Ipp32f* pSrc, Ipp32f val, Ipp32f* pDst, int len)
{
    const __m128 v = _mm_set1_ps(val);
    return Unary(
        pSrc, pDst, len, [=](float x) { return x + val; }, [=](__m128 x) { return _mm_add_ps(x, v); });
}

IppStatus ippsAddC_32f_I(Ipp32f val, Ipp32f* pSrcDst, int len)
{
    return ippsAddC_32f(pSrcDst, val, pSrcDst, len);
}

IppStatus ippsAddProductC_32f(const Ipp32f* pSrc, const Ipp32f val, Ipp32f* pSrcDst, int len)
{
    const __m128 v = _mm_set1_ps(val);
    return Binary(
        pSrc, pSrcDst, pSrcDst, len, [=](float s, float d) { return d + s * val; },
        [=](__m128 s, __m128 d) { return _mm_add_ps(d, _mm_mul_ps(s, v)); });
}

IppStatus ippsAddProduct_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pSrcDst, int len)
{
    if (const IppStatus s = Check(len, 1, pSrc1, pSrc2, pSrcDst); s != ippStsNoErr)
        return s;
    ForEach(
        len, [&](int i) { pSrcDst[i] = pSrcDst[i] + pSrc1[i] * pSrc2[i]; },
        [&](int i) {
            const __m128 p = _mm_mul_ps(_mm_loadu_ps(pSrc1 + i), _mm_loadu_ps(pSrc2 + i));
            _mm_storeu_ps(pSrcDst + i, _mm_add_ps(_mm_loadu_ps(pSrcDst + i), p));
        });
    return ippStsNoErr;
}

IppStatus ippsSqr_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len)
{
    return Unary(
        pSrc, pDst, len, [](float x) { return x * x; }, [](__m128 x) { return _mm_mul_ps(x, x); });
}

IppStatus ippsSqr_32f_I(Ipp32f* pSrcDst, int len)
{
    return ippsSqr_32f(pSrcDst, pSrcDst, len);
}

namespace {

// Folds four lanes as (0 with 2) and (1 with 3), then those two.
template <class Op4>
inline float Fold(__m128 v, Op4 op)
{
    const __m128 pairs = op(v, _mm_movehl_ps(v, v));
    return _mm_cvtss_f32(op(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(1, 1, 1, 1))));
}

// Reduces all elements with op: four lanes from the first four elements on the SSE2 path.
template <class Op1, class Op4>
inline float Reduce(const Ipp32f* x, int len, Op1 op1, Op4 op4)
{
    float acc = x[0];
    int i = 1;
    if (ippUsesSse2() && len >= 8) {
        __m128 lanes = _mm_loadu_ps(x);
        for (i = 4; i + 4 <= len; i += 4)
            lanes = op4(lanes, _mm_loadu_ps(x + i));
        acc = Fold(lanes, op4);
    }
    for (; i < len; ++i)
        acc = op1(acc, x[i]);
    return acc;
}

const auto Min1 = [](float a, float b) { return b < a ? b : a; };
const auto Max1 = [](float a, float b) { return b > a ? b : a; };
const auto Min4 = [](__m128 a, __m128 b) { return _mm_min_ps(a, b); };
const auto Max4 = [](__m128 a, __m128 b) { return _mm_max_ps(a, b); };

} // namespace

IppStatus ippsDotProd_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, int len, Ipp32f* pDp)
{
    if (const IppStatus s = Check(len, 1, pSrc1, pSrc2, pDp); s != ippStsNoErr)
        return s;
    float sum = 0.0f;
    int i = 0;
    if (ippUsesSse2()) {
        __m128 lanes = _mm_setzero_ps();
        for (; i + 4 <= len; i += 4)
            lanes = _mm_add_ps(lanes, _mm_mul_ps(_mm_loadu_ps(pSrc1 + i), _mm_loadu_ps(pSrc2 + i)));
        sum = Fold(lanes, Add4);
    }
    for (; i < len; ++i)
        sum += pSrc1[i] * pSrc2[i];
    *pDp = sum;
    return ippStsNoErr;
}

IppStatus ippsMin_32f(const Ipp32f* pSrc, int len, Ipp32f* pMin)
{
    if (const IppStatus s = Check(len, 1, pSrc, pMin); s != ippStsNoErr)
        return s;
    *pMin = Reduce(pSrc, len, Min1, Min4);
    return ippStsNoErr;
}

IppStatus ippsMax_32f(const Ipp32f* pSrc, int len, Ipp32f* pMax)
{
    if (const IppStatus s = Check(len, 1, pSrc, pMax); s != ippStsNoErr)
        return s;
    *pMax = Reduce(pSrc, len, Max1, Max4);
    return ippStsNoErr;
}

IppStatus ippsMinMax_32f(const Ipp32f* pSrc, int len, Ipp32f* pMin, Ipp32f* pMax)
{
    if (const IppStatus s = Check(len, 1, pSrc, pMin, pMax); s != ippStsNoErr)
        return s;
    *pMin = Reduce(pSrc, len, Min1, Min4);
    *pMax = Reduce(pSrc, len, Max1, Max4);
    return ippStsNoErr;
}

IppStatus ippsMaxIndx_32f(const Ipp32f* pSrc, int len, Ipp32f* pMax, int* pIndx)
{
    if (const IppStatus s = Check(len, 1, pSrc, pMax, pIndx); s != ippStsNoErr)
        return s;
    const float m = Reduce(pSrc, len, Max1, Max4);
    int index = 0;
    while (index < len - 1 && !(pSrc[index] == m))
        ++index;
    *pMax = m;
    *pIndx = index;
    return ippStsNoErr;
}

IppStatus ippsThreshold_LT_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len, Ipp32f level)
{
    const __m128 v = _mm_set1_ps(level);
    return Unary(
        pSrc, pDst, len, [=](float x) { return x < level ? level : x; },
        [=](__m128 x) {
            const __m128 below = _mm_cmplt_ps(x, v);
            return _mm_or_ps(_mm_and_ps(below, v), _mm_andnot_ps(below, x));
        });
}

IppStatus ippsThreshold_LT_32f_I(Ipp32f* pSrcDst, int len, Ipp32f level)
{
    return ippsThreshold_LT_32f(pSrcDst, pSrcDst, len, level);
}

// Eight elements per step hide the polynomials' latency. A step whose inputs are all in the
// common range takes the short form; any other goes through the full one, which gives the same
// bits for those inputs, so the branch is per step and never per element.
template <class Normal, class Full, class Mask, class Scalar, class Special>
inline void ForEachOf8(const Ipp32f* src, Ipp32f* dst, int len, Normal normal, Full full, Mask mask, Scalar scalar,
                       Special special)
{
    int i = 0;
    if (ippUsesSse2()) {
        for (; i + 8 <= len; i += 8) {
            const __m128 a = _mm_loadu_ps(src + i), b = _mm_loadu_ps(src + i + 4);
            if (_mm_movemask_ps(_mm_and_ps(mask(a), mask(b))) == 0xF) {
                _mm_storeu_ps(dst + i, normal(a));
                _mm_storeu_ps(dst + i + 4, normal(b));
            } else {
                special(a);
                special(b);
                _mm_storeu_ps(dst + i, full(a));
                _mm_storeu_ps(dst + i + 4, full(b));
            }
        }
        for (; i + 4 <= len; i += 4) {
            const __m128 a = _mm_loadu_ps(src + i);
            special(a);
            _mm_storeu_ps(dst + i, full(a));
        }
    }
    for (; i < len; ++i)
        dst[i] = scalar(src[i]);
}

IppStatus ippsLn_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len)
{
    if (const IppStatus s = Check(len, 1, pSrc, pDst); s != ippStsNoErr)
        return s;
    // Zero and negative inputs are noted for the warning as masks, without branches.
    __m128 zeros = _mm_setzero_ps(), negatives = _mm_setzero_ps();
    bool zero = false, negative = false;
    ForEachOf8(
        pSrc, pDst, len, [](__m128 x) { return ippsMath::LnNormal4(x); }, [](__m128 x) { return ippsMath::Ln4(x); },
        [](__m128 x) { return _mm_castsi128_ps(ippsMath::LnNormalMask4(x)); },
        [&](float x) {
            zero = zero || x == 0.0f;
            negative = negative || x < 0.0f;
            return ippsMath::Ln1(x);
        },
        [&](__m128 x) {
            zeros = _mm_or_ps(zeros, _mm_cmpeq_ps(x, _mm_setzero_ps()));
            negatives = _mm_or_ps(negatives, _mm_cmplt_ps(x, _mm_setzero_ps()));
        });
    zero = zero || _mm_movemask_ps(zeros) != 0;
    negative = negative || _mm_movemask_ps(negatives) != 0;
    if (negative)
        return ippStsLnNegArg;
    return zero ? IppStatus{ippStsLnZeroArg} : IppStatus{ippStsNoErr};
}

IppStatus ippsLn_32f_I(Ipp32f* pSrcDst, int len)
{
    return ippsLn_32f(pSrcDst, pSrcDst, len);
}

IppStatus ippsExp_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len)
{
    if (const IppStatus s = Check(len, 1, pSrc, pDst); s != ippStsNoErr)
        return s;
    ForEachOf8(
        pSrc, pDst, len, [](__m128 x) { return ippsMath::ExpNormal4(x); }, [](__m128 x) { return ippsMath::Exp4(x); },
        [](__m128 x) { return ippsMath::ExpNormalMask4(x); }, [](float x) { return ippsMath::Exp1(x); }, [](__m128) {});
    return ippStsNoErr;
}

IppStatus ippsExp_32f_I(Ipp32f* pSrcDst, int len)
{
    return ippsExp_32f(pSrcDst, pSrcDst, len);
}

IppStatus ippsSqrt_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len)
{
    if (const IppStatus s = Check(len, 1, pSrc, pDst); s != ippStsNoErr)
        return s;
    bool negative = false;
    for (int i = 0; i < len && !negative; ++i)
        negative = pSrc[i] < 0.0f;
    Unary(
        pSrc, pDst, len, [](float x) { return std::sqrt(x); }, [](__m128 x) { return _mm_sqrt_ps(x); });
    return negative ? IppStatus{ippStsSqrtNegArg} : IppStatus{ippStsNoErr};
}

IppStatus ippsSqrt_32f_I(Ipp32f* pSrcDst, int len)
{
    return ippsSqrt_32f(pSrcDst, pSrcDst, len);
}

namespace {

// Element by element in double precision, rounded once to float.
template <class Op>
inline IppStatus InDouble(const Ipp32f* src, Ipp32f* dst, int len, Op op)
{
    if (const IppStatus s = Check(len, 1, src, dst); s != ippStsNoErr)
        return s;
    for (int i = 0; i < len; ++i)
        dst[i] = static_cast<float>(op(static_cast<double>(src[i]), i));
    return ippStsNoErr;
}

} // namespace

IppStatus ippsPow_32f_A24(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, Ipp32s len)
{
    if (pSrc2 == nullptr)
        return ippStsNullPtrErr;
    return InDouble(pSrc1, pDst, len, [&](double x, int i) { return std::pow(x, static_cast<double>(pSrc2[i])); });
}

IppStatus ippsPowx_32f_A24(const Ipp32f* pSrc1, const Ipp32f ConstValue, Ipp32f* pDst, Ipp32s len)
{
    const double y = ConstValue;
    return InDouble(pSrc1, pDst, len, [=](double x, int) { return std::pow(x, y); });
}

IppStatus ippsSin_32f_A24(const Ipp32f* pSrc, Ipp32f* pDst, Ipp32s len)
{
    return InDouble(pSrc, pDst, len, [](double x, int) { return std::sin(x); });
}

IppStatus ippsCos_32f_A24(const Ipp32f* pSrc, Ipp32f* pDst, Ipp32s len)
{
    return InDouble(pSrc, pDst, len, [](double x, int) { return std::cos(x); });
}

IppStatus ippsMul_32fc(const Ipp32fc* pSrc1, const Ipp32fc* pSrc2, Ipp32fc* pDst, int len)
{
    if (const IppStatus s = Check(len, 1, pSrc1, pSrc2, pDst); s != ippStsNoErr)
        return s;
    for (int i = 0; i < len; ++i) {
        const Ipp32fc a = pSrc1[i], b = pSrc2[i];
        pDst[i] = {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
    }
    return ippStsNoErr;
}

IppStatus ippsMagnitude_32fc(const Ipp32fc* pSrc, Ipp32f* pDst, int len)
{
    if (const IppStatus s = Check(len, 1, pSrc, pDst); s != ippStsNoErr)
        return s;
    // In double, so that no square overflows or underflows.
    auto one = [&](int i) {
        const double re = pSrc[i].re, im = pSrc[i].im;
        pDst[i] = static_cast<float>(std::sqrt(re * re + im * im));
    };
    int i = 0;
    if (ippUsesSse2()) {
        for (; i + 2 <= len; i += 2) {
            const __m128 v = _mm_loadu_ps(&pSrc[i].re);
            const __m128d lo = _mm_cvtps_pd(v);                   // re0 im0
            const __m128d hi = _mm_cvtps_pd(_mm_movehl_ps(v, v)); // re1 im1
            const __m128d re = _mm_unpacklo_pd(lo, hi), im = _mm_unpackhi_pd(lo, hi);
            const __m128d m = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(re, re), _mm_mul_pd(im, im)));
            _mm_storel_pi(reinterpret_cast<__m64*>(pDst + i), _mm_cvtpd_ps(m));
        }
    }
    for (; i < len; ++i)
        one(i);
    return ippStsNoErr;
}

IppStatus ippsPhase_32fc(const Ipp32fc* pSrc, Ipp32f* pDst, int len)
{
    if (const IppStatus s = Check(len, 1, pSrc, pDst); s != ippStsNoErr)
        return s;
    for (int i = 0; i < len; ++i)
        pDst[i] = static_cast<float>(std::atan2(static_cast<double>(pSrc[i].im), static_cast<double>(pSrc[i].re)));
    return ippStsNoErr;
}

namespace {

// Multiplies the window w(n / N), N = len - 1, into the vector; computed in double.
template <class W>
inline IppStatus Window(Ipp32f* pSrcDst, int len, W w)
{
    if (const IppStatus s = Check(len, 3, pSrcDst); s != ippStsNoErr)
        return s;
    const double last = len - 1;
    for (int n = 0; n < len; ++n)
        pSrcDst[n] = static_cast<float>(pSrcDst[n] * w(n / last));
    return ippStsNoErr;
}

constexpr double TwoPi = 2.0 * std::numbers::pi;

} // namespace

IppStatus ippsWinBartlett_32f_I(Ipp32f* pSrcDst, int len)
{
    return Window(pSrcDst, len, [](double t) { return t <= 0.5 ? 2.0 * t : 2.0 - 2.0 * t; });
}

IppStatus ippsWinHann_32f_I(Ipp32f* pSrcDst, int len)
{
    return Window(pSrcDst, len, [](double t) { return 0.5 - 0.5 * std::cos(TwoPi * t); });
}

IppStatus ippsWinBlackmanStd_32f_I(Ipp32f* pSrcDst, int len)
{
    return Window(pSrcDst, len,
                  [](double t) { return 0.42 - 0.5 * std::cos(TwoPi * t) + 0.08 * std::cos(2.0 * TwoPi * t); });
}
