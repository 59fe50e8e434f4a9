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

    // Pushes n values one after another, out[i] the mean after in[i] (the bits of n Push
    // calls), with the state in registers for the run.
    template <class Out>
    void PushEach(const float* in, Out out, int32_t n)
    {
        float* const ring = ring_.items;
        const int32_t count = ring_.count;
        const double reciprocal = reciprocal_;
        int32_t position = position_;
        double sum = sum_;
        for (int32_t i = 0; i < n;) {
            // Up to the end of the ring without a wrap test per value.
            const int32_t run = count - position < n - i ? count - position : n - i;
            float* slot = ring + position;
            for (int32_t k = 0; k < run; ++k, ++i) {
                sum += static_cast<double>(in[i]) - static_cast<double>(slot[k]);
                slot[k] = in[i];
                out(i, sum * reciprocal);
            }
            position += run;
            if (position >= count)
                position = 0;
        }
        position_ = position;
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
