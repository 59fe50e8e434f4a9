#pragma once
// The effect's logarithm for its levels: an SSE2 form shorter than the library's
// full-precision one, accurate far beyond what a level needs. A value that is not an ordinary
// one (zero, subnormal, infinite, NaN, negative) and processors without SSE take the
// library's function.
#include <cstdint>

struct YGainKernels
{
    // Largest error of the SSE form over all positive normal floats (levels of +-380 dB):
    // mostly the float rounding of the result itself.
    static constexpr double DecibelsError = 6e-5; // dB, absolute

    // x[i] = 10 log10 x[i]: a power in dB.
    static void PowerToDecibels(float* x, int32_t n);

private:
    // The eight-lane form for a block of ordinary values; false (x untouched) for any other.
    static bool PowerToDecibelsWide(float* x, int32_t n);
};
