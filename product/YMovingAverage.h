#pragma once
// Running mean over a window of the last `length` pushed values.
#include "core/YList.h"

#include <immintrin.h>

#include <cstdint>

class YMovingAverage
{
public:
    // A window of one value, so that a push before the owner sizes it is safe.
    YMovingAverage() { Reset(1.0); }

    // Length max(1, truncation of x); the window is emptied (zeros) and sized exactly.
    void Reset(double x);
    // Makes room for a window of n values, so that SetLength up to n never allocates. A
    // Reset sizes the window exactly again, so reserve after it.
    void Reserve(int32_t n);
    // Length truncation of x (1 below 2). A change keeps the recent history, stretched or
    // squeezed in time to the new length, and recomputes the sum from it.
    void SetLength(double x);
    // Sets the window count to n, stretching or squeezing its contents.
    void Resize(int32_t n);

    // Pushes one value and answers the mean of the window.
    double Push(float v)
    {
        float& slot = ring_.items[position_];
        // The difference of two floats is exact in double (unless one is below 2^-29 of the
        // other), so adding it in one step keeps the running sum to double precision with
        // one dependent addition per push instead of two.
        sum_ += static_cast<double>(v) - static_cast<double>(slot);
        slot = v;
        if (++position_ >= ring_.count)
            position_ = 0;
        return sum_ * reciprocal_;
    }

    // Pushes n values one after another: out[i] is the mean after in[i] as a float, times
    // scale, with the bits of Push (out may be in). Answers the last mean as a float.
    float PushScaled(const float* in, float* out, int32_t n, float scale);

    // For a kernel that runs PushScaled's steps itself (YPushFour's): the ring's slots for n
    // values from the position on when they fit before its end, else null. EndPush then moves
    // the position past them and keeps the sum.
    float* SlotsFor(int32_t n) { return n <= ring_.count - position_ ? ring_.items + position_ : nullptr; }
    double GetReciprocal() const { return reciprocal_; }
    void EndPush(int32_t n, double sum)
    {
        position_ += n;
        if (position_ >= ring_.count)
            position_ = 0;
        sum_ = sum;
    }

    int32_t GetLength() const { return ring_.count; }
    int32_t GetPosition() const { return position_; }
    double GetSum() const { return sum_; }
    const float* GetRing() const { return ring_.items; }

private:
    int32_t position_ = 0;
    double sum_ = 0.0;
    double reciprocal_ = 1.0;
    YArray<float> ring_;
};

// Four of PushScaled's steps in AVX registers, before the scale: the values v replace the old
// ones; the differences in one subtraction, the running sum's additions one by one, the four
// sums back in one vector for one multiply by the reciprocal and one conversion.
__attribute__((target("avx"))) inline __m128 YPushFour(__m128 v, __m128 old, __m128d& sum, __m256d reciprocal)
{
    const __m256d d = _mm256_sub_pd(_mm256_cvtps_pd(v), _mm256_cvtps_pd(old));
    const __m128d low = _mm256_castpd256_pd128(d);
    const __m128d high = _mm256_extractf128_pd(d, 1);
    const __m128d s0 = _mm_add_sd(sum, low);
    const __m128d s1 = _mm_add_sd(s0, _mm_unpackhi_pd(low, low));
    const __m128d s2 = _mm_add_sd(s1, high);
    const __m128d s3 = _mm_add_sd(s2, _mm_unpackhi_pd(high, high));
    sum = s3;
    const __m256d sums =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_unpacklo_pd(s0, s1)), _mm_unpacklo_pd(s2, s3), 1);
    return _mm256_cvtpd_ps(_mm256_mul_pd(sums, reciprocal));
}
