#pragma once
// Analysis windows of nine kinds, with the sums their users normalise by.
#include "core/YList.h"

#include <cstdint>

// The modified Bessel function of the first kind, order 0, by its power series.
double BesselI0(double x);

class YSignalWindow
{
public:
    enum Type : int32_t
    {
        Rectangular = 0,
        Hamming = 1,
        Hann = 2,
        Blackman = 3,
        Sine = 4,
        Sinc = 5,
        Bartlett = 6,
        Gaussian = 7,
        Kaiser = 8,
    };

    // Fills n values of the window type; with complement, w[i] = 1 - w[i + n/2] for the first
    // half. A one-point window is 1. Throws "Unknown signal window type." (code 2) for a type
    // outside 0..8 and "Invalid signal window size." (code 2) for n < 0, changing nothing.
    void Create(int32_t n, int32_t windowType, bool complement);

    YArray<float> values;
    int32_t type = Rectangular;
    int32_t size = 0;
    float sum = 0.0f;
    float sumOfSquares = 0.0f;
    // Attenuation in dB that sets the Kaiser window's beta.
    double kaiserAttenuation = 170.0;
};
