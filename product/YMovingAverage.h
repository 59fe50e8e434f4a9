#pragma once
// Running mean over a window of the last `length` pushed values.
#include "core/YList.h"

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
