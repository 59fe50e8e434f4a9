#include "product/YMovingAverage.h"

#include "dsp/YResampleTable.h"
#include "dsp/YVectorOperations.h"

#include <cstring>

void YMovingAverage::Reset(double x)
{
    int32_t n = x >= 1.0 ? static_cast<int32_t>(x < 1073741824.0 ? x : 1073741824.0) : 1;
    if (n < 1)
        n = 1;
    if (n > mRing.count)
        mRing.Resize(n);
    else
        mRing.SetCount(n);
    mReciprocal = 1.0 / n;
    mPosition = 0;
    mSum = 0.0;
    std::memset(mRing.items, 0, static_cast<size_t>(n) * sizeof(float));
}

void YMovingAverage::Reserve(int32_t n)
{
    mRing.Reserve(n);
}

void YMovingAverage::SetLength(double x)
{
    int32_t n = x >= 2.0 ? static_cast<int32_t>(x < 1073741824.0 ? x : 1073741824.0) : 1;
    if (n == mRing.count)
        return;
    // Time order: the elements before the position go behind the rest.
    float* ring = mRing.items;
    const int32_t count = mRing.count;
    const int32_t p = mPosition;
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
    mSum = YVectorSum(mRing.items, n);
    mPosition = 0;
    mReciprocal = 1.0 / n;
}

void YMovingAverage::Resize(int32_t n)
{
    const int32_t m = mRing.count;
    if (n > m) {
        mRing.Reserve(n);
        std::memset(mRing.items + m, 0, static_cast<size_t>(n - m) * sizeof(float));
        mRing.count = n;
        ResampleTableLinear(mRing.items, m, n);
    } else if (n < m) {
        ResampleTableLinear(mRing.items, m, n);
        // The storage stays: the window may grow back without allocating.
        mRing.count = n < 0 ? 0 : n;
    }
}
