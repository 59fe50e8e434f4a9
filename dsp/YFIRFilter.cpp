#include "dsp/YFIRFilter.h"

#include "platform/ipp/ippsFFT.h"
#include "platform/ipp/ippsVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// The storage of a growable array holds at least n values (never shrinks).
void Grow(YArray<float>& a, int32_t n)
{
    if (n > a.count)
        a.Resize(n);
}

int32_t PowerOfTwoAtLeast(int32_t n)
{
    int32_t p = 1;
    while (p < n)
        p *= 2;
    return p;
}

} // namespace

YFIRFilter::YFIRFilter(int32_t maximum) : maximumTaps(std::max(maximum, 1) | 1)
{
    taps.Resize(maximumTaps);
    std::fill_n(taps.items, maximumTaps, 0.0f);
    fft.normaliseInverse = true;
}

void YFIRFilter::Design(double cutoff, double sampleRate, int32_t requestedTaps, double transitionWidth, bool prepare)
{
    int32_t n = std::max(requestedTaps, 1) | 1;
    n = std::min(n, maximumTaps);
    if (transitionWidth > 0.0) {
        const double limit = 180.0 / (transitionWidth / sampleRate * 14.357078426905355);
        if (limit < n)
            n = std::max(static_cast<int32_t>(limit), 1) | 1;
        n = std::min(n, maximumTaps);
    }
    tapCount = n;
    const int32_t m = n / 2;
    const double w = 2.0 * std::numbers::pi * cutoff / sampleRate;
    float* h = taps.items;
    h[m] = static_cast<float>(2.0 * cutoff / sampleRate);
    for (int32_t k = 1; k <= m; ++k) {
        const float v = static_cast<float>(std::sin(k * w) / (k * std::numbers::pi));
        h[m + k] = v;
        h[m - k] = v;
    }
    std::fill(h + n, h + maximumTaps, 0.0f);
    if (window.type != YSignalWindow::Kaiser || window.size != n)
        window.Create(n, YSignalWindow::Kaiser, false);
    ippsMul_32f_I(window.values.items, h, n);
    if (prepare)
        PrepareSpectrum();
}

void YFIRFilter::MakeSpectrum(int32_t points)
{
    Grow(spectrum, points);
    const int32_t copied = std::min(tapCount, points);
    std::memcpy(spectrum.items, taps.items, sizeof(float) * static_cast<size_t>(copied));
    std::fill(spectrum.items + copied, spectrum.items + points, 0.0f);
    fft.SetSize(points);
    fft.Forward(spectrum.items);
    ippsAddC_32f_I(1e-15f, spectrum.items, points);
}

void YFIRFilter::PrepareSpectrum()
{
    MakeSpectrum(PowerOfTwoAtLeast(2 * (maximumTaps - 1)));
}

int32_t YFIRFilter::PrepareBlock(int32_t n)
{
    const int32_t h = (tapCount - 1) / 2;
    int32_t length = n + 2 * h;
    if (h <= 30) {
        Grow(work, length);
        return length;
    }
    if (length > 2)
        length = PowerOfTwoAtLeast(length);
    Grow(work, length);
    if (length != fft.size)
        MakeSpectrum(length);
    return length;
}

template <int32_t BlockSize>
YConvolutionQueue<BlockSize>::YConvolutionQueue()
{
    Reset();
}

template <int32_t BlockSize>
void YConvolutionQueue<BlockSize>::Reset(int32_t largestPiece)
{
    std::fill_n(tail, BlockSize, 0.0f);
    // While fed, the two queues hold one block plus the piece between them: reaching that
    // once here keeps their stores from growing later.
    const int32_t places = BlockSize + std::max(largestPiece, 0);
    for (YArrayQueue<float>* queue : {&input, &output}) {
        queue->DiscardFront(queue->size);
        if (queue->GetStoreCount() < places) {
            queue->PushFill(0.0f, places);
            queue->DiscardFront(places);
        }
    }
    output.PushFill(0.0f, BlockSize);
}

template <int32_t BlockSize>
void YConvolutionQueue<BlockSize>::Process(YFIRFilter& filter, float* data, int32_t k)
{
    constexpr int32_t points = 2 * BlockSize;
    if (k <= 0 || filter.fft.size != points || filter.spectrum.count < points)
        return;
    input.Write(data, k);
    while (input.size >= BlockSize) {
        input.Read(block_, BlockSize);
        std::fill_n(block_ + BlockSize, BlockSize, 0.0f);
        filter.fft.Forward(block_);
        ippsAddC_32f_I(1e-15f, block_, points);
        ippsMulPerm_32f_I(filter.spectrum.items, block_, points);
        filter.fft.Inverse(block_);
        ippsAdd_32f_I(tail, block_, BlockSize);
        output.Write(block_, BlockSize);
        std::memcpy(tail, block_ + BlockSize, sizeof(float) * BlockSize);
    }
    output.Read(data, k);
}

template class YConvolutionQueue<512>;
template class YConvolutionQueue<2048>;
