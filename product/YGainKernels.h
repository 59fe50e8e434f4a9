#pragma once
// The effect's per-sample kernels. The logarithm for its levels: an SSE2 form shorter than the
// library's full-precision one, accurate far beyond what a level needs. A value that is not an
// ordinary one (zero, subnormal, infinite, NaN, negative) and processors without SSE take the
// library's function. The input limit and the gain's exponential and multiply: wider forms of
// the library's and the vector operations' kernels, with their bits.
#include <cstdint>

struct YGainKernels
{
    // Largest error of the SSE form over all positive normal floats (levels of +-380 dB):
    // mostly the float rounding of the result itself.
    static constexpr double DecibelsError = 6e-5; // dB, absolute

    // x[i] = 10 log10 x[i]: a power in dB.
    static void PowerToDecibels(float* x, int32_t n);
    // YVectorLimitFinite of each channel: dst = src held to [-limit, limit], every non-finite
    // element 0.
    static void LimitFinite(float* const* dst, const float* const* src, int32_t channelCount, int32_t n,
                            float limit);
    // gain[i] = e^gain[i] (ippsExp_32f_I's bits), then channels[c][i] *= gain[i] for each of
    // the channels (YVectorMul's bits), in one pass.
    static void ApplyExpGain(float* gain, float* const* channels, int32_t channelCount, int32_t n);

private:
    // The eight-lane form for a block of ordinary values; false (x untouched) for any other.
    static bool PowerToDecibelsWide(float* x, int32_t n);
    static void LimitFiniteWide(float* const* dst, const float* const* src, int32_t channelCount, int32_t n,
                                float limit);
};
