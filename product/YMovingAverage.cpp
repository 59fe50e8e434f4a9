#include "product/YMovingAverage.h"

#include "dsp/YResampleTable.h"
#include "dsp/YVectorOperations.h"

#include <emmintrin.h>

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

float YMovingAverage::PushScaled(const float* in, float* out, int32_t n, float scale)
{
    // Two passes per piece: the running sum (the one serial chain, one addition per value as
    // in Push), then the scaled means four at a time.
    constexpr int32_t Piece = 64;
    double sums[Piece];
    float* const ring = ring_.items;
    const int32_t count = ring_.count;
    const __m128d reciprocal = _mm_set1_pd(reciprocal_);
    const __m128 factor = _mm_set1_ps(scale);
    int32_t position = position_;
    double sum = sum_;
    float last = static_cast<float>(sum * reciprocal_);
    for (int32_t i = 0; i < n;) {
        int32_t m = count - position < n - i ? count - position : n - i;
        m = m < Piece ? m : Piece;
        float* const slot = ring + position;
        const float* const x = in + i;
        // The serial chain with the ring's update, two values per step.
        int32_t k = 0;
        for (; k + 2 <= m; k += 2) {
            const float v0 = x[k], v1 = x[k + 1];
            sum += static_cast<double>(v0) - static_cast<double>(slot[k]);
            sums[k] = sum;
            sum += static_cast<double>(v1) - static_cast<double>(slot[k + 1]);
            sums[k + 1] = sum;
            slot[k] = v0;
            slot[k + 1] = v1;
        }
        if (k < m) {
            const float v = x[k];
            sum += static_cast<double>(v) - static_cast<double>(slot[k]);
            sums[k] = sum;
            slot[k] = v;
        }
        float* const y = out + i;
        for (k = 0; k + 4 <= m; k += 4) {
            const __m128 low = _mm_cvtpd_ps(_mm_mul_pd(_mm_loadu_pd(sums + k), reciprocal));
            const __m128 high = _mm_cvtpd_ps(_mm_mul_pd(_mm_loadu_pd(sums + k + 2), reciprocal));
            _mm_storeu_ps(y + k, _mm_mul_ps(_mm_movelh_ps(low, high), factor));
        }
        for (; k < m; ++k)
            y[k] = static_cast<float>(sums[k] * reciprocal_) * scale;
        last = static_cast<float>(sums[m - 1] * reciprocal_);
        position += m;
        if (position >= count)
            position = 0;
        i += m;
    }
    position_ = position;
    sum_ = sum;
    return last;
}
