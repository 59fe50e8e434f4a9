#include "product/YMovingAverage.h"

#include "dsp/YResampleTable.h"
#include "dsp/YVectorOperations.h"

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
