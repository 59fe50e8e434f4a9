#include "dsp/YVectorOperations.h"

#include "dsp/YCPUFeatures.h"
#include "dsp/YSSEKernels.h"
#include "platform/ipp/ippsVector.h"

#include <cmath>
#include <type_traits>

// The plain loops stand for processors without SSE: the compiler must not turn them into
// SIMD code of its own.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-vectorize", "no-tree-slp-vectorize")
#endif

namespace {

// The plain loop: four elements per pass while four remain, then one at a time.
template <class F>
inline void Plain(int32_t n, F f)
{
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        f(i);
        f(i + 1);
        f(i + 2);
        f(i + 3);
    }
    for (; i < n; ++i)
        f(i);
}

constexpr float DenormalGuard = 1e-15f;

} // namespace

float YVectorSum(const float* x, int32_t n)
{
    float sum = 0.0f;
    if (YProcessorFeatures::SSE)
        YSseSum(x, n, &sum);
    else
        Plain(n, [&](int32_t i) { sum += x[i]; });
    return sum;
}

void VectorCopy(float* dst, const float* src, int32_t n)
{
    ippsCopy_32f(src, dst, n);
}

void YVectorMulC(float* x, int32_t n, float c)
{
    if (YProcessorFeatures::SSE)
        YSseMulC(x, n, c);
    else
        Plain(n, [&](int32_t i) { x[i] = x[i] * c; });
}

void YVectorMulCTo(float* dst, const float* src, int32_t n, float c)
{
    if (YProcessorFeatures::SSE)
        YSseMulCTo(dst, src, n, c);
    else
        Plain(n, [&](int32_t i) { dst[i] = src[i] * c; });
}

void YVectorLimitFinite(float* dst, const float* src, int32_t n, float limit)
{
    if (YProcessorFeatures::SSE)
        YSseLimitFinite(dst, src, n, limit);
    else
        Plain(n, [&](int32_t i) {
            const float v = src[i];
            dst[i] = std::isfinite(v) ? (v < -limit ? -limit : (v > limit ? limit : v)) : 0.0f;
        });
}

void YVectorMul(float* dst, const float* a, const float* b, int32_t n)
{
    if (YProcessorFeatures::SSE)
        YSseMul(dst, a, b, n);
    else
        Plain(n, [&](int32_t i) { dst[i] = a[i] * b[i]; });
}

float YVectorMaxAbs(const float* x, int32_t n)
{
    if (n < 1)
        return 0.0f;
    float m = 0.0f;
    if (YProcessorFeatures::SSE && n >= 4) {
        YSseMaxAbs(x, n, &m);
        return m;
    }
    m = std::fabs(x[0]);
    Plain(n - 1, [&](int32_t i) {
        const float v = std::fabs(x[i + 1]);
        if (v >= m)
            m = v;
    });
    return m;
}

void YVectorAddProductC(float* dst, const float* src, int32_t n, float c)
{
    if (YProcessorFeatures::SSE)
        YSseAddProductC(dst, src, n, c);
    else
        Plain(n, [&](int32_t i) { dst[i] = dst[i] + src[i] * c; });
}

void YVectorMix(float* dst, const float* a, float ka, const float* b, float kb, int32_t n)
{
    if (YProcessorFeatures::SSE)
        YSseMix(dst, a, ka, b, kb, n);
    else
        Plain(n, [&](int32_t i) { dst[i] = a[i] * ka + b[i] * kb; });
}

void YVectorInt16ToFloat(float* dst, const int16_t* src, int32_t n, float scale)
{
    ippsConvert_16s32f(src, dst, n);
    ippsMulC_32f_I(scale, dst, n);
}

void YVectorInt32ToFloat(float* dst, const int32_t* src, int32_t n, float scale)
{
    ippsConvert_32s32f(src, dst, n);
    ippsMulC_32f_I(scale, dst, n);
}

void YVectorMulRamp(float* dst, const float* src, int32_t n, float a, float b)
{
    if (std::fabs(b) < 1e-20f) {
        if (std::fabs(a - 1.0f) < 1e-20f) {
            if (dst != src)
                VectorCopy(dst, src, n);
        } else {
            YVectorMulCTo(dst, src, n, a);
        }
        return;
    }
    float g = a;
    Plain(n, [&](int32_t i) {
        dst[i] = src[i] * g;
        g = g + b;
    });
}

void YVectorAddProductRamp(float* dst, const float* src, int32_t n, float a, float b)
{
    float g = a;
    Plain(n, [&](int32_t i) {
        dst[i] = dst[i] + src[i] * g;
        g = g + b;
    });
}

void YVectorZeroStuff(float* dst, const float* src, int32_t n, int32_t factor)
{
    const float f = static_cast<float>(factor);
    auto stuff = [&](auto fixedFactor) {
        const int32_t step = fixedFactor > 0 ? fixedFactor : factor;
        for (int32_t i = 0; i < n; ++i) {
            float* d = dst + static_cast<int64_t>(i) * step;
            d[0] = (src[i] + DenormalGuard) * f;
            for (int32_t k = 1; k < step; ++k)
                d[k] = DenormalGuard;
        }
    };
    // Fixed inner lengths for the usual factors let the compiler unroll them.
    if (factor == 2)
        stuff(std::integral_constant<int32_t, 2>{});
    else if (factor == 4)
        stuff(std::integral_constant<int32_t, 4>{});
    else if (factor > 0)
        stuff(std::integral_constant<int32_t, 0>{});
}

void CopyChannels(const YChannelPointers& channels, int32_t n)
{
    for (int32_t c = 0; c < channels.ChannelCount; ++c)
        if (channels.Source[c] != channels.Destination[c])
            VectorCopy(channels.Destination[c], channels.Source[c], n);
}

void MidSideEncode(float* mid, float* side, const float* left, const float* right, int32_t n)
{
    if (mid != left && mid != right) {
        ippsAdd_32f(left, right, mid, n);
        YVectorMulC(mid, n, 0.5f);
        ippsSub_32f(right, left, side, n);
        YVectorMulC(side, n, 0.5f);
        return;
    }
    Plain(n, [&](int32_t i) {
        const float l = left[i], r = right[i];
        mid[i] = (l + r) * 0.5f;
        side[i] = (l - r) * 0.5f;
    });
}

void MidSideDecode(float* left, float* right, const float* mid, const float* side, int32_t n)
{
    if (left != mid && left != side) {
        ippsAdd_32f(mid, side, left, n);
        ippsSub_32f(side, mid, right, n);
        return;
    }
    Plain(n, [&](int32_t i) {
        const float m = mid[i], s = side[i];
        left[i] = m + s;
        right[i] = m - s;
    });
}
