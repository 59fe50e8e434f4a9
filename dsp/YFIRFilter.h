#pragma once
// Linear-phase FIR low-pass filters (Kaiser-windowed sinc) with their kernel spectra, and the
// block processors that run such a kernel by FFT convolution in fixed blocks.
#include "core/YList.h"
#include "dsp/YFFT.h"
#include "dsp/YSignalWindow.h"
#include "system/YArrayQueue.h"

#include <cstdint>

class YFIRFilter
{
public:
    // maximumTaps odd; the kernel spectrum for block convolution has 2 (maximumTaps - 1) points.
    explicit YFIRFilter(int32_t maximumTaps);
    YFIRFilter(const YFIRFilter&) = delete;
    YFIRFilter& operator=(const YFIRFilter&) = delete;

    // A low-pass at cutoff for the sample rate: tapCount odd and at most the maximum (and,
    // for a positive transitionWidth in Hz, short enough for it); the kernel spectrum is
    // prepared when prepare is set. Set-up work: it may allocate.
    void Design(double cutoff, double sampleRate, int32_t requestedTaps, double transitionWidth, bool prepare);
    // The kernel zero-padded to 2 (maximumTaps - 1) points, transformed, plus 1e-15 per value.
    void PrepareSpectrum();
    // Work length for blocks of n samples: n + 2h for a kernel of 2h + 1 taps, raised to a
    // power of two for fast convolution (kernels with h above 30); the work buffer grows to it
    // and, for fast convolution, the kernel spectrum is made for that transform size.
    int32_t PrepareBlock(int32_t n);

    YArray<float> taps;
    int32_t maximumTaps;
    int32_t tapCount = 0;
    // The Kaiser window of the last design, kept while the tap count stays.
    YSignalWindow window;
    YFFT fft;
    // The kernel's spectrum in "Perm" packing, fft.size values.
    YArray<float> spectrum;
    YArray<float> work;

private:
    void MakeSpectrum(int32_t points);
};

// Runs a kernel by FFT convolution over blocks of BlockSize samples (a transform of twice
// that) for a stream fed in pieces of any length, with one block of delay: the output queue
// starts with BlockSize zeros.
template <int32_t BlockSize>
class YConvolutionQueue
{
public:
    YConvolutionQueue();
    YConvolutionQueue(const YConvolutionQueue&) = delete;
    YConvolutionQueue& operator=(const YConvolutionQueue&) = delete;

    // Clears the history: tail zeroed, queues emptied, the output queue filled with one block
    // of zeros. The queues are sized for pieces of up to largestPiece samples, so that Process
    // never allocates for them. Set-up work.
    void Reset(int32_t largestPiece = 0);
    // Filters k samples in place through the kernel, whose spectrum must be prepared for
    // 2 BlockSize points (the samples are left alone otherwise).
    void Process(YFIRFilter& filter, float* data, int32_t k);

    YArrayQueue<float> input;
    YArrayQueue<float> output;
    // The second half of the last block's convolution, added to the next block's first half.
    float tail[BlockSize];

private:
    float block_[2 * BlockSize];
};

extern template class YConvolutionQueue<512>;
extern template class YConvolutionQueue<2048>;
