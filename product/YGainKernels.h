#pragma once
// The effect's logarithm and exponential for its levels and gains: SSE2 forms shorter than
// the library's full-precision ones, accurate far beyond what a gain needs. A value that is
// not an ordinary one (zero, subnormal, infinite, NaN, negative; an exponent beyond +-87) and
// processors without SSE take the library's functions.
#include <cstdint>

struct YGainKernels
{
    // Largest error of the SSE forms, as measured over their whole ordinary range.
    static constexpr double DecibelsError = 6e-5;    // dB, absolute (levels reach +-380 dB)
    static constexpr double ExpRelativeError = 4e-6; // of e^x

    // x[i] = 10 log10 x[i]: a power in dB.
    static void PowerToDecibels(float* x, int32_t n);
    // x[i] = e^x[i].
    static void Exp(float* x, int32_t n);
};
