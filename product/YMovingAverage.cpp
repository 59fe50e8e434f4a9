#include "product/YMovingAverage.h"

#include "dsp/YResampleTable.h"
#include "dsp/YVectorOperations.h"
#include "product/YWideKernels.h"

#include <immintrin.h>

#include <cstring>

void YMovingAverage::Reset(double x)
{
    int32_t n = x >= 1.0 ? static_cast<int32_t>(x < 1073741824.0 ? x : 1073741824.0) : 1;
    if (n < 1)
        n = 1;
    if (n > ring_.count)
        ring_.Resize(n);
    else
        ring_.SetCount(n);
    reciprocal_ = 1.0 / n;
    position_ = 0;
    sum_ = 0.0;
    std::memset(ring_.items, 0, static_cast<size_t>(n) * sizeof(float));
}

void YMovingAverage::Reserve(int32_t n)
{
    ring_.Reserve(n);
}

void YMovingAverage::SetLength(double x)
{
    int32_t n = x >= 2.0 ? static_cast<int32_t>(x < 1073741824.0 ? x : 1073741824.0) : 1;
    if (n == ring_.count)
        return;
    // Time order: the elements before the position go behind the rest.
    float* ring = ring_.items;
    const int32_t count = ring_.count;
    const int32_t p = position_;
    if (p > 0 && p < count) {
        // Rotate left by p in place (three reversals), so no scratch memory is needed.
        auto reverse = [](float* a, int32_t len) {
            for (int32_t i = 0, j = len - 1; i < j; ++i, --j) {
                const float t = a[i];
                a[i] = a[j];
                a[j] = t;
            }
        };
        reverse(ring, p);
        reverse(ring + p, count - p);
        reverse(ring, count);
    }
    Resize(n);
    sum_ = YVectorSum(ring_.items, n);
    position_ = 0;
    reciprocal_ = 1.0 / n;
}

void YMovingAverage::Resize(int32_t n)
{
    const int32_t m = ring_.count;
    if (n > m) {
        ring_.Reserve(n);
        std::memset(ring_.items + m, 0, static_cast<size_t>(n - m) * sizeof(float));
        ring_.count = n;
        ResampleTableLinear(ring_.items, m, n);
    } else if (n < m) {
        ResampleTableLinear(ring_.items, m, n);
        // The storage stays: the window may grow back without allocating.
        ring_.count = n < 0 ? 0 : n;
    }
}

namespace {

// The running sum of one run of the ring, four values a step: the differences with the ring's
// old values and the scaled means in vectors; only the sum's additions stay serial, one per
// value as in Push. Answers the sum after the run.
inline double PushRun4(const float* x, float* slot, float* y, int32_t m, double sum, double reciprocal, float scale)
{
    const __m128d r = _mm_set1_pd(reciprocal);
    const __m128 factor = _mm_set1_ps(scale);
    int32_t k = 0;
    for (; k + 4 <= m; k += 4) {
        const __m128 v = _mm_loadu_ps(x + k);
        const __m128 old = _mm_loadu_ps(slot + k);
        _mm_storeu_ps(slot + k, v);
        const __m128d low = _mm_sub_pd(_mm_cvtps_pd(v), _mm_cvtps_pd(old));
        const __m128d high = _mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), _mm_cvtps_pd(_mm_movehl_ps(old, old)));
        const __m128d s0 = _mm_add_sd(_mm_set_sd(sum), low);
        const __m128d s1 = _mm_add_sd(s0, _mm_unpackhi_pd(low, low));
        const __m128d s2 = _mm_add_sd(s1, high);
        const __m128d s3 = _mm_add_sd(s2, _mm_unpackhi_pd(high, high));
        sum = _mm_cvtsd_f64(s3);
        const __m128 first = _mm_cvtpd_ps(_mm_mul_pd(_mm_unpacklo_pd(s0, s1), r));
        const __m128 second = _mm_cvtpd_ps(_mm_mul_pd(_mm_unpacklo_pd(s2, s3), r));
        _mm_storeu_ps(y + k, _mm_mul_ps(_mm_movelh_ps(first, second), factor));
    }
    for (; k < m; ++k) {
        const float v = x[k];
        sum += static_cast<double>(v) - static_cast<double>(slot[k]);
        slot[k] = v;
        y[k] = static_cast<float>(sum * reciprocal) * scale;
    }
    return sum;
}

#define Y_AVX __attribute__((target("avx")))

// The same operations as PushRun4, eight values a step in AVX registers.
Y_AVX double PushRun8(const float* x, float* slot, float* y, int32_t m, double sum, double reciprocal, float scale)
{
    const __m256d r = _mm256_set1_pd(reciprocal);
    const __m256 factor = _mm256_set1_ps(scale);
    __m128d s = _mm_set_sd(sum);
    int32_t k = 0;
    for (; k + 8 <= m; k += 8) {
        const __m256 v = _mm256_loadu_ps(x + k);
        const __m256 old = _mm256_loadu_ps(slot + k);
        _mm256_storeu_ps(slot + k, v);
        const __m128 first = YPushFour(_mm256_castps256_ps128(v), _mm256_castps256_ps128(old), s, r);
        const __m128 second = YPushFour(_mm256_extractf128_ps(v, 1), _mm256_extractf128_ps(old, 1), s, r);
        const __m256 means = _mm256_insertf128_ps(_mm256_castps128_ps256(first), second, 1);
        _mm256_storeu_ps(y + k, _mm256_mul_ps(means, factor));
    }
    return PushRun4(x + k, slot + k, y + k, m - k, _mm_cvtsd_f64(s), reciprocal, scale);
}

} // namespace

float YMovingAverage::PushScaled(const float* in, float* out, int32_t n, float scale)
{
    float* const ring = ring_.items;
    const int32_t count = ring_.count;
    const bool wide = YWideKernels::Avx();
    int32_t position = position_;
    double sum = sum_;
    // Runs up to the ring's end, then on from its start.
    for (int32_t i = 0; i < n;) {
        const int32_t m = count - position < n - i ? count - position : n - i;
        sum = wide ? PushRun8(in + i, ring + position, out + i, m, sum, reciprocal_, scale)
                   : PushRun4(in + i, ring + position, out + i, m, sum, reciprocal_, scale);
        position += m;
        if (position >= count)
            position = 0;
        i += m;
    }
    position_ = position;
    sum_ = sum;
    return static_cast<float>(sum * reciprocal_);
}
