#include "plugin/YOversampler.h"

#include "dsp/YVectorOperations.h"
#include "platform/ipp/ippsVector.h"

#include <algorithm>

namespace {

void Grow(YArray<float>& a, int64_t n)
{
    if (n > a.count)
        a.Resize(static_cast<int32_t>(n));
}

} // namespace

YOversampler::YOversampler()
{
    iirDesign.sectionCount = YFilterCascade::MaxSections;
    Reset();
}

void YOversampler::Reset()
{
    if (factor < 2)
        return;
    if (firMode) {
        const double rate = factor * baseSampleRate;
        longFIR = rate > 200000.0;
        YFIRFilter& filter = longFIR ? longFilter : shortFilter;
        filter.Design(0.49 * baseSampleRate, rate, longFIR ? LongTaps : ShortTaps, 0.0, true);
    } else if (iirDecimation) {
        iirInterpolationStates.Free();
        iirDecimationStates.Free();
        iirDesign.Design(YBiquadDesign::LowPass, 0.45351473922902497 * baseSampleRate, factor * baseSampleRate,
                         YFilterCascade::MaxSections);
    }
    SetMaximumBlockSize(maximumBlockSize_);
}

void YOversampler::SetMaximumBlockSize(int32_t n)
{
    maximumBlockSize_ = std::max(n, 0);
    if (factor < 2)
        return;
    const int64_t places = static_cast<int64_t>(factor) * maximumBlockSize_;
    Grow(upsampledInput, places);
    Grow(upsampledOutput, places);
    const int32_t piece = static_cast<int32_t>(places);
    if (firMode) {
        // The queues restart from their one block of zeros, as after a design.
        if (longFIR) {
            longInterpolation.Reset(piece);
            longDecimation.Reset(piece);
        } else {
            shortInterpolation.Reset(piece);
            shortDecimation.Reset(piece);
        }
    } else {
        // Builds the stages' library states now (each from a zero delay line), so that the
        // first block does not.
        for (int32_t i = 0; i < iirDesign.sectionCount && i < YFilterCascade::MaxSections; ++i) {
            iirInterpolationStates.stages[i].Update(iirDesign.sections[i]);
            iirDecimationStates.stages[i].Update(iirDesign.sections[i]);
        }
    }
}

void YOversampler::FilterFIR(bool interpolation, float* data, int32_t n)
{
    if (longFIR)
        (interpolation ? longInterpolation : longDecimation).Process(longFilter, data, n);
    else
        (interpolation ? shortInterpolation : shortDecimation).Process(shortFilter, data, n);
}

void YOversampler::Upsample(const float* input, int32_t n)
{
    if (n <= 0)
        return;
    const int32_t f = std::max(factor, 1);
    const int64_t places = static_cast<int64_t>(f) * n;
    Grow(upsampledInput, places);
    Grow(upsampledOutput, places);
    const int32_t m = static_cast<int32_t>(places);
    YVectorZeroStuff(upsampledInput.items, input, n, f);
    // One infinite or NaN sample would stay in the IIR history for good (and fill a
    // convolution block): it is taken as silence.
    YVectorLimitFinite(upsampledInput.items, upsampledInput.items, m, YSampleLimit);
    // Below factor 2 nothing is designed: the block passes unfiltered.
    if (factor >= 2) {
        if (firMode)
            FilterFIR(true, upsampledInput.items, m);
        else
            iirDesign.Process(iirInterpolationStates.stages, upsampledInput.items, upsampledInput.items, m);
    }
    ippsZero_32f(upsampledOutput.items, m);
}

void YOversampler::Downsample(float* output, int32_t n, bool accumulate)
{
    if (n <= 0)
        return;
    const int32_t f = std::max(factor, 1);
    const int64_t places = static_cast<int64_t>(f) * n;
    Grow(upsampledOutput, places);
    float* y = upsampledOutput.items;
    const int32_t m = static_cast<int32_t>(places);
    if (factor >= 2) {
        if (firMode)
            FilterFIR(false, y, m);
        else if (iirDecimation)
            iirDesign.Process(iirDecimationStates.stages, y, y, m);
    }
    if (accumulate)
        for (int32_t i = 0; i < n; ++i)
            output[i] += y[static_cast<int64_t>(i) * f];
    else
        for (int32_t i = 0; i < n; ++i)
            output[i] = y[static_cast<int64_t>(i) * f];
}

int32_t YOversampler::GetLatency() const
{
    if (factor < 2 || !firMode)
        return 0;
    return (longFIR ? 6144 : 1536) / factor;
}
