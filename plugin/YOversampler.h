#pragma once
// The per-channel resampler of the oversampled block path: raises a host block to F times its
// length before processing and brings it back afterwards, through linear-phase FIR low-pass
// filters by FFT block convolution or a 20th-order IIR low-pass.
#include "core/YList.h"
#include "dsp/YFIRFilter.h"
#include "dsp/YFilterCascade.h"

#include <cstdint>

class YOversampler
{
public:
    static constexpr int32_t ShortTaps = 513;
    static constexpr int32_t LongTaps = 2049;

    YOversampler();
    YOversampler(const YOversampler&) = delete;
    YOversampler& operator=(const YOversampler&) = delete;

    // Designs the filters for the factor, base rate and filter family and clears their
    // history, then sizes everything for the largest block; nothing while the factor is
    // below 2. Set-up work, never on the audio thread.
    void Reset();
    // Sizes the upsampled buffers, the convolution queues and the IIR stages for host blocks
    // of up to n samples, so that blocks of that size never allocate. Set-up work; Reset
    // repeats it for the stored size.
    void SetMaximumBlockSize(int32_t n);
    // Zero-stuffs n host samples to F n and filters them into the upsampled input; the
    // upsampled output is cleared for the effect to fill.
    void Upsample(const float* input, int32_t n);
    // Filters the upsampled output and takes every F-th sample into n host samples (added to
    // them when accumulating).
    void Downsample(float* output, int32_t n, bool accumulate);
    // Host samples of delay: 0 below factor 2 or with the IIR filters.
    int32_t GetLatency() const;

    double baseSampleRate = 44100.0;
    int32_t factor = 1;
    YArray<float> upsampledInput;
    YArray<float> upsampledOutput;
    YFIRFilter shortFilter{ShortTaps};
    YConvolutionQueue<512> shortInterpolation;
    YConvolutionQueue<512> shortDecimation;
    YFIRFilter longFilter{LongTaps};
    YConvolutionQueue<2048> longInterpolation;
    YConvolutionQueue<2048> longDecimation;
    bool longFIR = false;
    YFilterCascade iirDesign;
    YIIRFilterSet iirInterpolationStates;
    YIIRFilterSet iirDecimationStates;
    bool iirDecimation = true;
    bool firMode = true;

private:
    void FilterFIR(bool interpolation, float* data, int32_t n);
    // Host samples the buffers and queues are sized for.
    int32_t maximumBlockSize_ = 0;
};
