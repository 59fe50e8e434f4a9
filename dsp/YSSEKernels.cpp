#include "dsp/YSSEKernels.h"

#include <cpuid.h>
#include <emmintrin.h>
#include <pmmintrin.h>

#include <cmath>
#include <type_traits>
#include <utility>

namespace {

using Aligned = std::true_type;
using Unaligned = std::false_type;

inline bool IsAligned(const void* p)
{
    return (reinterpret_cast<uintptr_t>(p) & 15) == 0;
}

// Single elements before p reaches a 16-byte boundary; all of them when it never can.
inline int32_t HeadCount(const float* p, int32_t n)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    const int32_t head = (a & 3) != 0 ? n : static_cast<int32_t>(((16 - (a & 15)) & 15) / 4);
    return head < n ? head : n;
}

template <class... P>
inline bool AllAligned([[maybe_unused]] int32_t head, P... p)
{
    return (IsAligned(p + head) && ...);
}

template <class Al>
inline __m128 Load(Al, const float* p)
{
    if constexpr (Al::value)
        return _mm_load_ps(p);
    else
        return _mm_loadu_ps(p);
}

// The block scheme of every element-wise kernel: single(i) for the head and the rest,
// vec(aligned, i) for four elements at i, in steps of Vecs vectors, then (Four) one vector.
template <int Vecs, bool Four, class Single, class Vec>
inline void RunBlocks(int32_t n, int32_t head, bool aligned, Single single, Vec vec)
{
    int32_t i = 0;
    for (; i < head; ++i)
        single(i);
    auto body = [&](auto al) {
        // The vectors of one step written out, not looped over.
        auto step = [&]<int... V>(std::integer_sequence<int, V...>)
        {
            (vec(al, i + 4 * V), ...);
        };
        for (; i + 4 * Vecs <= n; i += 4 * Vecs)
            step(std::make_integer_sequence<int, Vecs>{});
        if constexpr (Four)
            for (; i + 4 <= n; i += 4)
                vec(al, i);
    };
    if (aligned)
        body(Aligned{});
    else
        body(Unaligned{});
    for (; i < n; ++i)
        single(i);
}

// Elements scheme over one destination d with further arrays rest (for the alignment test).
template <int Vecs, bool Four, class Single, class Vec, class... P>
inline void Scheme(const float* d, int32_t n, Single single, Vec vec, P... rest)
{
    if (n <= 0)
        return;
    const int32_t head = HeadCount(d, n);
    RunBlocks<Vecs, Four>(n, head, AllAligned(head, rest...), single, vec);
}

inline float Lane(__m128 v, int k)
{
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return f[k];
}

// (lane 0 with lane 2) and (lane 1 with lane 3), then those two.
template <class Op>
inline float Combine(__m128 v, Op op)
{
    const __m128 pairs = op(v, _mm_movehl_ps(v, v));
    return _mm_cvtss_f32(op(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(1, 1, 1, 1))));
}

inline __m128 AbsMask()
{
    return _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
}

inline float Abs1(float x)
{
    return _mm_cvtss_f32(_mm_and_ps(_mm_set_ss(x), AbsMask()));
}

inline float Max1(float a, float b)
{
    return _mm_cvtss_f32(_mm_max_ss(_mm_set_ss(a), _mm_set_ss(b)));
}

inline float Min1(float a, float b)
{
    return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(a), _mm_set_ss(b)));
}

// Reduction that starts from the first four elements (n >= 4); map prepares each value.
template <class Map, class Op1, class OpV>
inline float FirstFourReduce(const float* x, int32_t n, Map map, Op1 op1, OpV opv)
{
    __m128 acc = map(_mm_loadu_ps(x));
    float single = Lane(acc, 0);
    const float* rest = x + 4;
    Scheme<4, true>(
        rest, n - 4, [&](int32_t i) { single = op1(single, _mm_cvtss_f32(map(_mm_set_ss(rest[i])))); },
        [&](auto al, int32_t i) { acc = opv(acc, map(Load(al, rest + i))); }, rest);
    return op1(Combine(acc, opv), single);
}

// Sum-type reduction from zero; map(a, b) gives the terms of four elements.
template <int Vecs, bool Four, class Term1, class TermV, class... P>
inline float SumReduce(const float* alignOn, int32_t n, Term1 term1, TermV termv, P... rest)
{
    __m128 acc = _mm_setzero_ps();
    float single = 0.0f;
    Scheme<Vecs, Four>(
        alignOn, n, [&](int32_t i) { single += term1(i); },
        [&](auto al, int32_t i) { acc = _mm_add_ps(acc, termv(al, i)); }, rest...);
    return Combine(acc, [](__m128 a, __m128 b) { return _mm_add_ps(a, b); }) + single;
}

// Lambdas rather than functions, so that the reductions inline them.
const auto MaxV = [](__m128 a, __m128 b) { return _mm_max_ps(a, b); };
const auto MinV = [](__m128 a, __m128 b) { return _mm_min_ps(a, b); };
const auto Same = [](__m128 v) { return v; };
const auto AbsV = [](__m128 v) { return _mm_and_ps(v, AbsMask()); };
const auto Max1L = [](float a, float b) { return Max1(a, b); };
const auto Min1L = [](float a, float b) { return Min1(a, b); };

} // namespace

void YSseMax(const float* x, int32_t n, float* out)
{
    *out = FirstFourReduce(x, n, Same, Max1L, MaxV);
}

void YSseMin(const float* x, int32_t n, float* out)
{
    *out = FirstFourReduce(x, n, Same, Min1L, MinV);
}

void YSseMinMax(const float* x, int32_t n, float* outMin, float* outMax)
{
    __m128 lo = _mm_loadu_ps(x);
    __m128 hi = lo;
    float singleLo = x[0];
    float singleHi = x[0];
    const float* rest = x + 4;
    Scheme<4, true>(
        rest, n - 4,
        [&](int32_t i) {
            singleLo = Min1(singleLo, rest[i]);
            singleHi = Max1(singleHi, rest[i]);
        },
        [&](auto al, int32_t i) {
            const __m128 v = Load(al, rest + i);
            lo = _mm_min_ps(lo, v);
            hi = _mm_max_ps(hi, v);
        },
        rest);
    *outMin = Min1(Combine(lo, MinV), singleLo);
    *outMax = Max1(Combine(hi, MaxV), singleHi);
}

void YSseMaxAbs(const float* x, int32_t n, float* out)
{
    *out = FirstFourReduce(x, n, AbsV, Max1L, MaxV);
}

void YSseSum(const float* x, int32_t n, float* out)
{
    *out = SumReduce<4, true>(
        x, n, [&](int32_t i) { return x[i]; }, [&](auto al, int32_t i) { return Load(al, x + i); }, x);
}

void YSseSumAbs(const float* x, int32_t n, float* out)
{
    *out = SumReduce<4, true>(
        x, n, [&](int32_t i) { return Abs1(x[i]); }, [&](auto al, int32_t i) { return AbsV(Load(al, x + i)); }, x);
}

void YSseSumSquares(const float* x, int32_t n, float* out)
{
    *out = SumReduce<4, true>(
        x, n, [&](int32_t i) { return x[i] * x[i]; },
        [&](auto al, int32_t i) {
            const __m128 v = Load(al, x + i);
            return _mm_mul_ps(v, v);
        },
        x);
}

void YSseDot(const float* a, const float* b, int32_t n, float* out)
{
    *out = SumReduce<4, false>(
        b, n, [&](int32_t i) { return a[i] * b[i]; },
        [&](auto al, int32_t i) { return _mm_mul_ps(Load(al, a + i), Load(al, b + i)); }, a, b);
}

void YSseAddC(float* x, int32_t n, float c)
{
    const __m128 vc = _mm_set1_ps(c);
    Scheme<4, true>(
        x, n, [&](int32_t i) { x[i] += c; },
        [&](auto, int32_t i) { _mm_store_ps(x + i, _mm_add_ps(_mm_load_ps(x + i), vc)); });
}

void YSseMulC(float* x, int32_t n, float c)
{
    const __m128 vc = _mm_set1_ps(c);
    Scheme<4, true>(
        x, n, [&](int32_t i) { x[i] *= c; },
        [&](auto, int32_t i) { _mm_store_ps(x + i, _mm_mul_ps(_mm_load_ps(x + i), vc)); });
}

void YSseClip(float* x, int32_t n, float lo, float hi)
{
    const __m128 vlo = _mm_set1_ps(lo);
    const __m128 vhi = _mm_set1_ps(hi);
    Scheme<4, true>(
        x, n, [&](int32_t i) { x[i] = Min1(Max1(x[i], lo), hi); },
        [&](auto, int32_t i) { _mm_store_ps(x + i, _mm_min_ps(_mm_max_ps(_mm_load_ps(x + i), vlo), vhi)); });
}

void YSseDecayMax(float* dst, const float* src, int32_t n, float a, float b)
{
    const __m128 va = _mm_set1_ps(a);
    const __m128 vb = _mm_set1_ps(b);
    Scheme<1, false>(
        dst, n, [&](int32_t i) { dst[i] = Max1(dst[i] * a + b, src[i]); },
        [&](auto al, int32_t i) {
            const __m128 decayed = _mm_add_ps(_mm_mul_ps(_mm_load_ps(dst + i), va), vb);
            _mm_store_ps(dst + i, _mm_max_ps(decayed, Load(al, src + i)));
        },
        src);
}

void YSseAdd(float* dst, const float* src, int32_t n)
{
    Scheme<4, false>(
        dst, n, [&](int32_t i) { dst[i] += src[i]; },
        [&](auto al, int32_t i) { _mm_store_ps(dst + i, _mm_add_ps(_mm_load_ps(dst + i), Load(al, src + i))); }, src);
}

void YSseSub(float* dst, const float* src, int32_t n)
{
    Scheme<4, false>(
        dst, n, [&](int32_t i) { dst[i] -= src[i]; },
        [&](auto al, int32_t i) { _mm_store_ps(dst + i, _mm_sub_ps(_mm_load_ps(dst + i), Load(al, src + i))); }, src);
}

void YSseMulCTo(float* dst, const float* src, int32_t n, float c)
{
    const __m128 vc = _mm_set1_ps(c);
    Scheme<4, false>(
        dst, n, [&](int32_t i) { dst[i] = src[i] * c; },
        [&](auto al, int32_t i) { _mm_store_ps(dst + i, _mm_mul_ps(Load(al, src + i), vc)); }, src);
}

void YSseLimitFinite(float* dst, const float* src, int32_t n, float limit)
{
    // x - x is 0 exactly for a finite x and NaN for an infinite or NaN one; a NaN lane of
    // the clamp is masked to 0 with it.
    const __m128 hi = _mm_set1_ps(limit);
    const __m128 lo = _mm_set1_ps(-limit);
    const __m128 zero = _mm_setzero_ps();
    auto limited = [&](__m128 v) {
        const __m128 finite = _mm_cmpeq_ps(_mm_sub_ps(v, v), zero);
        return _mm_and_ps(finite, _mm_min_ps(_mm_max_ps(v, lo), hi));
    };
    Scheme<4, true>(
        dst, n, [&](int32_t i) { _mm_store_ss(dst + i, limited(_mm_load_ss(src + i))); },
        [&](auto al, int32_t i) { _mm_store_ps(dst + i, limited(Load(al, src + i))); }, src);
}

void YSseMulCTo2(float* dst1, float* dst2, const float* src, int32_t n, float c)
{
    const __m128 vc = _mm_set1_ps(c);
    Scheme<4, false>(
        dst1, n, [&](int32_t i) { dst1[i] = dst2[i] = src[i] * c; },
        [&](auto al, int32_t i) {
            const __m128 v = _mm_mul_ps(Load(al, src + i), vc);
            _mm_store_ps(dst1 + i, v);
            _mm_storeu_ps(dst2 + i, v);
        },
        src);
}

void YSseAddProductC(float* dst, const float* src, int32_t n, float c)
{
    const __m128 vc = _mm_set1_ps(c);
    Scheme<4, false>(
        dst, n, [&](int32_t i) { dst[i] += src[i] * c; },
        [&](auto al, int32_t i) {
            _mm_store_ps(dst + i, _mm_add_ps(_mm_load_ps(dst + i), _mm_mul_ps(Load(al, src + i), vc)));
        },
        src);
}

void YSseAddProductCTo2(float* dst1, float* dst2, const float* src, int32_t n, float c)
{
    const __m128 vc = _mm_set1_ps(c);
    Scheme<2, false>(
        dst1, n,
        [&](int32_t i) {
            const float p = src[i] * c;
            dst1[i] += p;
            dst2[i] += p;
        },
        [&](auto al, int32_t i) {
            const __m128 p = _mm_mul_ps(Load(al, src + i), vc);
            _mm_store_ps(dst1 + i, _mm_add_ps(_mm_load_ps(dst1 + i), p));
            _mm_storeu_ps(dst2 + i, _mm_add_ps(_mm_loadu_ps(dst2 + i), p));
        },
        src);
}

void YSseMul(float* dst, const float* a, const float* b, int32_t n)
{
    Scheme<4, false>(
        dst, n, [&](int32_t i) { dst[i] = a[i] * b[i]; },
        [&](auto al, int32_t i) { _mm_store_ps(dst + i, _mm_mul_ps(Load(al, a + i), Load(al, b + i))); }, a, b);
}

void YSseMulMulC(float* dst, const float* a, const float* b, int32_t n, float c)
{
    const __m128 vc = _mm_set1_ps(c);
    Scheme<4, false>(
        dst, n, [&](int32_t i) { dst[i] = (a[i] * b[i]) * c; },
        [&](auto al, int32_t i) {
            _mm_store_ps(dst + i, _mm_mul_ps(_mm_mul_ps(Load(al, a + i), Load(al, b + i)), vc));
        },
        a, b);
}

void YSseMulMulCTo2(float* dst1, float* dst2, const float* a, const float* b, int32_t n, float c)
{
    const __m128 vc = _mm_set1_ps(c);
    Scheme<4, false>(
        dst1, n, [&](int32_t i) { dst1[i] = dst2[i] = (a[i] * b[i]) * c; },
        [&](auto al, int32_t i) {
            const __m128 v = _mm_mul_ps(_mm_mul_ps(Load(al, a + i), Load(al, b + i)), vc);
            _mm_store_ps(dst1 + i, v);
            _mm_storeu_ps(dst2 + i, v);
        },
        a, b);
}

void YSseMix(float* dst, const float* a, float ka, const float* b, float kb, int32_t n)
{
    const __m128 vka = _mm_set1_ps(ka);
    const __m128 vkb = _mm_set1_ps(kb);
    Scheme<4, false>(
        dst, n, [&](int32_t i) { dst[i] = a[i] * ka + b[i] * kb; },
        [&](auto al, int32_t i) {
            _mm_store_ps(dst + i, _mm_add_ps(_mm_mul_ps(Load(al, a + i), vka), _mm_mul_ps(Load(al, b + i), vkb)));
        },
        a, b);
}

void YSseAddProduct(float* dst, const float* a, const float* b, int32_t n)
{
    Scheme<4, false>(
        dst, n, [&](int32_t i) { dst[i] += a[i] * b[i]; },
        [&](auto al, int32_t i) {
            _mm_store_ps(dst + i, _mm_add_ps(_mm_load_ps(dst + i), _mm_mul_ps(Load(al, a + i), Load(al, b + i))));
        },
        a, b);
}

void YSseAddProductMulC(float* dst, const float* a, const float* b, int32_t n, float c)
{
    YSseAddProductMulCTo2(dst, nullptr, a, b, n, c);
}

void YSseAddProductMulCTo2(float* dst1, float* dst2, const float* a, const float* b, int32_t n, float c)
{
    // dst2 null: the one-destination form.
    const __m128 vc = _mm_set1_ps(c);
    Scheme<4, false>(
        dst1, n,
        [&](int32_t i) {
            const float p = (a[i] * b[i]) * c;
            dst1[i] += p;
            if (dst2 != nullptr)
                dst2[i] += p;
        },
        [&](auto al, int32_t i) {
            const __m128 p = _mm_mul_ps(_mm_mul_ps(Load(al, a + i), Load(al, b + i)), vc);
            _mm_store_ps(dst1 + i, _mm_add_ps(_mm_load_ps(dst1 + i), p));
            if (dst2 != nullptr)
                _mm_storeu_ps(dst2 + i, _mm_add_ps(_mm_loadu_ps(dst2 + i), p));
        },
        a, b);
}

namespace {

// The four matrix kernels: gain g (or none) on both inputs, results stored or added.
template <bool Add>
void Matrix(float* dA, float* dB, const float* a, const float* b, const float* g, int32_t n, float k1, float k2,
            float k3, float k4)
{
    const __m128 v1 = _mm_set1_ps(k1), v2 = _mm_set1_ps(k2), v3 = _mm_set1_ps(k3), v4 = _mm_set1_ps(k4);
    auto single = [&](int32_t i) {
        const float x = g != nullptr ? a[i] * g[i] : a[i];
        const float y = g != nullptr ? b[i] * g[i] : b[i];
        const float ra = x * k1 + y * k2;
        const float rb = x * k3 + y * k4;
        dA[i] = Add ? dA[i] + ra : ra;
        dB[i] = Add ? dB[i] + rb : rb;
    };
    auto vec = [&](auto al, int32_t i) {
        __m128 x = Load(al, a + i);
        __m128 y = Load(al, b + i);
        if (g != nullptr) {
            const __m128 vg = Load(al, g + i);
            x = _mm_mul_ps(x, vg);
            y = _mm_mul_ps(y, vg);
        }
        __m128 ra = _mm_add_ps(_mm_mul_ps(x, v1), _mm_mul_ps(y, v2));
        __m128 rb = _mm_add_ps(_mm_mul_ps(x, v3), _mm_mul_ps(y, v4));
        if constexpr (Add) {
            ra = _mm_add_ps(_mm_load_ps(dA + i), ra);
            rb = _mm_add_ps(_mm_loadu_ps(dB + i), rb);
        }
        _mm_store_ps(dA + i, ra);
        _mm_storeu_ps(dB + i, rb);
    };
    if (g != nullptr)
        Scheme<1, false>(dA, n, single, vec, a, b, g);
    else
        Scheme<1, false>(dA, n, single, vec, a, b);
}

} // namespace

void YSseMatrix2x2(float* dA, float* dB, const float* a, const float* b, int32_t n, float k1, float k2, float k3,
                   float k4)
{
    Matrix<false>(dA, dB, a, b, nullptr, n, k1, k2, k3, k4);
}

void YSseMatrix2x2Gain(float* dA, float* dB, const float* a, const float* b, const float* g, int32_t n, float k1,
                       float k2, float k3, float k4)
{
    Matrix<false>(dA, dB, a, b, g, n, k1, k2, k3, k4);
}

void YSseMatrix2x2Add(float* dA, float* dB, const float* a, const float* b, int32_t n, float k1, float k2, float k3,
                      float k4)
{
    Matrix<true>(dA, dB, a, b, nullptr, n, k1, k2, k3, k4);
}

void YSseMatrix2x2GainAdd(float* dA, float* dB, const float* a, const float* b, const float* g, int32_t n, float k1,
                          float k2, float k3, float k4)
{
    Matrix<true>(dA, dB, a, b, g, n, k1, k2, k3, k4);
}

namespace {

// Complex products one value at a time until the rest is a multiple of 4, then four per step.
template <bool Add>
void ComplexMul(float* dst, const float* a, const float* b, int32_t n)
{
    int32_t k = 0;
    const int32_t head = n > 0 ? n % 4 : 0;
    for (; k < head; ++k) {
        const float ar = a[2 * k], ai = a[2 * k + 1], br = b[2 * k], bi = b[2 * k + 1];
        const float re = ar * br - ai * bi;
        const float im = ar * bi + ai * br;
        dst[2 * k] = Add ? dst[2 * k] + re : re;
        dst[2 * k + 1] = Add ? dst[2 * k + 1] + im : im;
    }
    auto body = [&](auto al) {
        for (; k + 4 <= n; k += 4) {
            const __m128 a0 = _mm_loadu_ps(a + 2 * k), a1 = _mm_loadu_ps(a + 2 * k + 4);
            const __m128 b0 = _mm_loadu_ps(b + 2 * k), b1 = _mm_loadu_ps(b + 2 * k + 4);
            const __m128 ar = _mm_shuffle_ps(a0, a1, _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 ai = _mm_shuffle_ps(a0, a1, _MM_SHUFFLE(3, 1, 3, 1));
            const __m128 br = _mm_shuffle_ps(b0, b1, _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 bi = _mm_shuffle_ps(b0, b1, _MM_SHUFFLE(3, 1, 3, 1));
            const __m128 re = _mm_sub_ps(_mm_mul_ps(ar, br), _mm_mul_ps(ai, bi));
            const __m128 im = _mm_add_ps(_mm_mul_ps(ar, bi), _mm_mul_ps(ai, br));
            __m128 lo = _mm_unpacklo_ps(re, im);
            __m128 hi = _mm_unpackhi_ps(re, im);
            float* d = dst + 2 * k;
            if constexpr (Add) {
                lo = _mm_add_ps(Load(al, d), lo);
                hi = _mm_add_ps(Load(al, d + 4), hi);
            }
            if constexpr (decltype(al)::value) {
                _mm_store_ps(d, lo);
                _mm_store_ps(d + 4, hi);
            } else {
                _mm_storeu_ps(d, lo);
                _mm_storeu_ps(d + 4, hi);
            }
        }
    };
    if (IsAligned(dst + 2 * k))
        body(Aligned{});
    else
        body(Unaligned{});
}

} // namespace

void YSseComplexMul(float* dst, const float* a, const float* b, int32_t n)
{
    ComplexMul<false>(dst, a, b, n);
}

void YSseComplexMulAdd(float* dst, const float* a, const float* b, int32_t n)
{
    ComplexMul<true>(dst, a, b, n);
}

__attribute__((target("sse3"))) void YSseComplexMulAddSSE3(float* dst, const float* a, const float* b, int32_t n)
{
    int32_t k = 0;
    const int32_t head = n > 0 ? n % 4 : 0;
    for (; k < head; ++k) {
        const float ar = a[2 * k], ai = a[2 * k + 1], br = b[2 * k], bi = b[2 * k + 1];
        dst[2 * k] += ar * br - ai * bi;
        dst[2 * k + 1] += ai * br + ar * bi;
    }
    for (; k + 2 <= n; k += 2) {
        const __m128 va = _mm_loadu_ps(a + 2 * k);
        const __m128 vb = _mm_loadu_ps(b + 2 * k);
        const __m128 byRe = _mm_mul_ps(va, _mm_moveldup_ps(vb));
        const __m128 swapped = _mm_shuffle_ps(va, va, _MM_SHUFFLE(2, 3, 0, 1));
        const __m128 byIm = _mm_mul_ps(swapped, _mm_movehdup_ps(vb));
        _mm_storeu_ps(dst + 2 * k, _mm_add_ps(_mm_loadu_ps(dst + 2 * k), _mm_addsub_ps(byRe, byIm)));
    }
}

void YSseComplexMagnitude(float* dst, const float* src, int32_t n)
{
    int32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m128 s0 = _mm_loadu_ps(src + 2 * k), s1 = _mm_loadu_ps(src + 2 * k + 4);
        const __m128 re = _mm_shuffle_ps(s0, s1, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 im = _mm_shuffle_ps(s0, s1, _MM_SHUFFLE(3, 1, 3, 1));
        _mm_storeu_ps(dst + k, _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im))));
    }
    // The last n mod 4 values too.
    for (; k < n; ++k) {
        const float re = src[2 * k], im = src[2 * k + 1];
        dst[k] = _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(re * re + im * im)));
    }
}

namespace {

inline __m128i Int16x4(const int16_t* p)
{
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
}

// Float to integer with the float value clamped first (NaN gives lo).
inline int32_t ToInt1(float v, float lo, float hi)
{
    return _mm_cvtss_si32(_mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_set_ss(lo)), _mm_set_ss(hi)));
}

template <class Int, bool Clamp>
void FloatToInt(Int* dst, const float* src, int32_t n, float c, float lo, float hi)
{
    constexpr bool Narrow = sizeof(Int) == 2;
    // 16-bit results saturate: clamping the product to the 16-bit range before rounding
    // gives the same value as rounding and then saturating.
    const float limitLo = Narrow ? -32768.0f : 0.0f, limitHi = Narrow ? 32767.0f : 0.0f;
    const __m128 vc = _mm_set1_ps(c), vlo = _mm_set1_ps(lo), vhi = _mm_set1_ps(hi);
    const __m128 vLimitLo = _mm_set1_ps(limitLo), vLimitHi = _mm_set1_ps(limitHi);
    auto product = [&](float x) {
        if constexpr (Clamp)
            x = Min1(Max1(x, lo), hi);
        return x * c;
    };
    Scheme<1, false>(
        src, n,
        [&](int32_t i) {
            const float v = product(src[i]);
            dst[i] = static_cast<Int>(Narrow ? ToInt1(v, limitLo, limitHi) : _mm_cvtss_si32(_mm_set_ss(v)));
        },
        [&](auto al, int32_t i) {
            __m128 v = _mm_load_ps(src + i);
            (void)al;
            if constexpr (Clamp)
                v = _mm_min_ps(_mm_max_ps(v, vlo), vhi);
            v = _mm_mul_ps(v, vc);
            if constexpr (Narrow) {
                const __m128i r = _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, vLimitLo), vLimitHi));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packs_epi32(r, r));
            } else {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_cvtps_epi32(v));
            }
        });
}

} // namespace

void YSseInt16ToFloat(float* dst, const int16_t* src, int32_t n, float c)
{
    const __m128 vc = _mm_set1_ps(c);
    Scheme<1, false>(
        dst, n, [&](int32_t i) { dst[i] = static_cast<float>(src[i]) * c; },
        [&](auto, int32_t i) { _mm_store_ps(dst + i, _mm_mul_ps(_mm_cvtepi32_ps(Int16x4(src + i)), vc)); });
}

void YSseInt32ToFloat(float* dst, const int32_t* src, int32_t n, float c)
{
    const __m128 vc = _mm_set1_ps(c);
    Scheme<1, false>(
        dst, n, [&](int32_t i) { dst[i] = static_cast<float>(src[i]) * c; },
        [&](auto, int32_t i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            _mm_store_ps(dst + i, _mm_mul_ps(_mm_cvtepi32_ps(v), vc));
        });
}

void YSseFloatToInt16(int16_t* dst, const float* src, int32_t n, float c)
{
    FloatToInt<int16_t, false>(dst, src, n, c, 0.0f, 0.0f);
}

void YSseFloatToInt32(int32_t* dst, const float* src, int32_t n, float c)
{
    FloatToInt<int32_t, false>(dst, src, n, c, 0.0f, 0.0f);
}

void YSseFloatToInt16Clamp(int16_t* dst, const float* src, int32_t n, float c, float lo, float hi)
{
    FloatToInt<int16_t, true>(dst, src, n, c, lo, hi);
}

void YSseFloatToInt32Clamp(int32_t* dst, const float* src, int32_t n, float c, float lo, float hi)
{
    FloatToInt<int32_t, true>(dst, src, n, c, lo, hi);
}

namespace {

// Walks the read position: i = trunc(p) limited to last, f = p - i.
template <class Read>
void TableRead(const double* position, const double* step, int32_t n, float* output, int32_t last, Read read)
{
    double p = *position;
    const double dp = *step;
    for (int32_t k = 0; k < n; ++k) {
        int32_t i = static_cast<int32_t>(p);
        if (i > last)
            i = last;
        output[k] = static_cast<float>(read(i, p - i));
        p += dp;
    }
}

inline double Hermite(double x0, double x1, double x2, double x3, double f)
{
    const double c = (x2 - x0) * 0.5;
    const double v = x1 - x2;
    const double w = c + v;
    const double a = w + v + (x3 - x1) * 0.5;
    const double b = w + a;
    return ((a * f - b) * f + c) * f + x1;
}

constexpr double Int16Scale = 1.0 / 32768.0;

} // namespace

void YSseHermiteRead(const double* position, const double* step, int32_t n, const float* table, float* output,
                     int32_t last)
{
    TableRead(position, step, n, output, last,
              [&](int32_t i, double f) { return Hermite(table[i - 1], table[i], table[i + 1], table[i + 2], f); });
}

void YSseHermiteReadInt16(const double* position, const double* step, int32_t n, const int16_t* table, float* output,
                          int32_t last)
{
    TableRead(position, step, n, output, last, [&](int32_t i, double f) {
        return Hermite(table[i - 1], table[i], table[i + 1], table[i + 2], f) * Int16Scale;
    });
}

void YSseLinearReadInt16(const double* position, const double* step, int32_t n, const int16_t* table, float* output,
                         int32_t last)
{
    TableRead(position, step, n, output, last,
              [&](int32_t i, double f) { return ((1.0 - f) * table[i] + f * table[i + 1]) * Int16Scale; });
}

namespace {

// One biquad run in the precision T of its coefficients and state.
template <class T, class In, class Out>
void Biquad(const T* c, T* state, const In* input, Out* output, int32_t n)
{
    const T guard = static_cast<T>(1e-15);
    T s0 = state[0], s1 = state[1], s2 = state[2], s3 = state[3];
    for (int32_t k = 0; k < n; ++k) {
        const T x = static_cast<T>(input[k]);
        const T y = c[0] * x + ((s0 * c[1] + s2 * c[3]) + (s1 * c[2] + s3 * c[4])) + guard;
        output[k] = static_cast<Out>(y);
        s0 = s2;
        s1 = s3;
        s2 = x;
        s3 = y;
    }
    state[0] = s0;
    state[1] = s1;
    state[2] = s2;
    state[3] = s3;
}

} // namespace

void YSseBiquad(const float* coefficients, float* state, const float* input, float* output, int32_t n)
{
    Biquad(coefficients, state, input, output, n);
}

void YSseBiquadD(const double* coefficients, double* state, const float* input, float* output, int32_t n)
{
    Biquad(coefficients, state, input, output, n);
}

void YSseBiquadDD(const double* coefficients, double* state, const double* input, double* output, int32_t n)
{
    Biquad(coefficients, state, input, output, n);
}

namespace {

inline void Store2(double* out, __m128d v)
{
    _mm_storeu_pd(out, v);
}

inline void Store2(float* out, __m128d v)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(out), _mm_cvtpd_ps(v));
}

inline void Store1(double* out, __m128d v)
{
    _mm_store_sd(out, v);
}

inline void Store1(float* out, __m128d v)
{
    _mm_store_ss(out, _mm_cvtpd_ps(v));
}

// Two outputs per step; x itself is accumulated one addition at a time.
template <class Out, class Poly>
void EvaluatePolynomial(Out* output, const double* x0, const double* dx, int32_t n, Poly poly)
{
    double x = *x0;
    const double step = *dx;
    int32_t k = 0;
    for (; k + 2 <= n; k += 2) {
        const double second = x + step;
        Store2(output + k, poly(_mm_set_pd(second, x)));
        x = second + step;
    }
    if (k < n)
        Store1(output + k, poly(_mm_set1_pd(x)));
}

inline __m128d Mul(__m128d a, __m128d b)
{
    return _mm_mul_pd(a, b);
}

inline __m128d Add(__m128d a, __m128d b)
{
    return _mm_add_pd(a, b);
}

auto Quadratic(const double* q)
{
    return [q0 = _mm_set1_pd(q[0]), q1 = _mm_set1_pd(q[1]), q2 = _mm_set1_pd(q[2])](__m128d x) {
        return Add(Add(Mul(x, q1), q2), Mul(Mul(x, x), q0));
    };
}

auto Cubic(const double* c)
{
    return [c0 = _mm_set1_pd(c[0]), c1 = _mm_set1_pd(c[1]), c2 = _mm_set1_pd(c[2]), c3 = _mm_set1_pd(c[3])](__m128d x) {
        const __m128d x2 = Mul(x, x);
        const __m128d x3 = Mul(x2, x);
        return Add(Add(Add(Mul(x, c2), c3), Mul(x3, c0)), Mul(x2, c1));
    };
}

auto Quartic(const double* c)
{
    return [c0 = _mm_set1_pd(c[0]), c1 = _mm_set1_pd(c[1]), c2 = _mm_set1_pd(c[2]), c3 = _mm_set1_pd(c[3]),
            c4 = _mm_set1_pd(c[4])](__m128d x) {
        const __m128d x2 = Mul(x, x);
        const __m128d x3 = Mul(x2, x);
        const __m128d x4 = Mul(x3, x);
        return Add(Add(Add(Add(Mul(x, c3), c4), Mul(x2, c2)), Mul(x4, c0)), Mul(x3, c1));
    };
}

auto Bezier(const double* q, const double* p)
{
    const auto quadratic = Quadratic(q);
    return [quadratic, p0 = _mm_set1_pd(p[0]), p1 = _mm_set1_pd(p[1]), p2 = _mm_set1_pd(p[2]),
            p3 = _mm_set1_pd(p[3])](__m128d x) {
        const __m128d inner = _mm_max_pd(Add(Mul(x, p2), p1), _mm_setzero_pd());
        return quadratic(Add(Mul(_mm_sqrt_pd(inner), p3), p0));
    };
}

} // namespace

void YSseQuadraticD(const double* q, double* output, const double* x0, const double* dx, int32_t n)
{
    EvaluatePolynomial(output, x0, dx, n, Quadratic(q));
}

void YSseQuadraticF(const double* q, float* output, const double* x0, const double* dx, int32_t n)
{
    EvaluatePolynomial(output, x0, dx, n, Quadratic(q));
}

void YSseCubicD(const double* c, double* output, const double* x0, const double* dx, int32_t n)
{
    EvaluatePolynomial(output, x0, dx, n, Cubic(c));
}

void YSseCubicF(const double* c, float* output, const double* x0, const double* dx, int32_t n)
{
    EvaluatePolynomial(output, x0, dx, n, Cubic(c));
}

void YSseQuarticD(const double* c, double* output, const double* x0, const double* dx, int32_t n)
{
    EvaluatePolynomial(output, x0, dx, n, Quartic(c));
}

void YSseQuarticF(const double* c, float* output, const double* x0, const double* dx, int32_t n)
{
    EvaluatePolynomial(output, x0, dx, n, Quartic(c));
}

void YSseBezierD(const double* q, const double* p, double* output, const double* x0, const double* dx, int32_t n)
{
    EvaluatePolynomial(output, x0, dx, n, Bezier(q, p));
}

void YSseBezierF(const double* q, const double* p, float* output, const double* x0, const double* dx, int32_t n)
{
    EvaluatePolynomial(output, x0, dx, n, Bezier(q, p));
}

uint32_t YSseCpuidEcx()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 ? ecx : 0;
}

uint32_t YSseCpuidEdx()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 ? edx : 0;
}
