#pragma once
// The real FFT of a power-of-two length through the signal-processing library. Spectra are in
// its "Perm" packing: R0, R(n/2), R1, I1, ..., R(n/2-1), I(n/2-1); read as n/2 complex pairs,
// pair 0 is (R0, R(n/2)) and pair k >= 1 is bin k. The forward transform is unscaled.
#include "platform/ipp/ippsFFT.h"

#include <cstdint>

struct YFFT
{
    YFFT() = default;
    ~YFFT();
    YFFT(const YFFT&) = delete;
    YFFT& operator=(const YFFT&) = delete;

    // Builds the transform for n points (nothing when n is the current size): set-up work,
    // never on the audio thread. Throws "The FFT size must be a power of two." (code 2) for
    // any other n, keeping the current transform.
    void SetSize(int32_t n);
    // In place, n values to "Perm".
    void Forward(float* data);
    // In place from "Perm"; divided by n when normaliseInverse is set, then multiplied by
    // scale unless it is 1.
    void Inverse(float* data);

    int32_t size = 0;
    bool normaliseInverse = false;
    float scale = 1.0f;
    // log2 of the size.
    int32_t order = 0;
    IppsFFTSpec_R_32f* spec = nullptr;
    Ipp8u* buffer = nullptr;

private:
    void Free();
};
