#include "dsp/YPitchDetectorFFT.h"

#include "platform/ipp/ippsVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Index (from 0) of the first largest of x[0 .. n-1]; 0 when n < 1.
int32_t IndexOfMaximum(const float* x, int32_t n)
{
    if (n < 1)
        return 0;
    float largest = 0.0f;
    int index = 0;
    ippsMaxIndx_32f(x, n, &largest, &index);
    return index;
}

} // namespace

void YPitchFFTBase::Init(double hop, double rate, int32_t fftSize)
{
    hopFactor = hop;
    twoPiOverHop = TwoPi / hop;
    binWidth = rate / fftSize;
    firstBin = static_cast<int32_t>(std::trunc(50.0 * fftSize / rate));
    lastBin = std::min(fftSize / 2 - 1, static_cast<int32_t>(std::trunc(2000.0 * fftSize / rate)));
    std::fill_n(previousPhase, MaxBins, 0.0);
}

void YPitchFFTBase::UpdateFrequencies(int32_t fftSize, const float* spectrum)
{
    const int32_t half = std::min(fftSize / 2, MaxBins);
    const Ipp32fc* pairs = reinterpret_cast<const Ipp32fc*>(spectrum);
    ippsPhase_32fc(pairs, phases, half);
    constexpr double pi = std::numbers::pi;
    const int32_t end = std::min(lastBin, half);
    for (int32_t k = std::max(firstBin, 0); k < end; ++k) {
        double d = phases[k] - previousPhase[k] - k * twoPiOverHop;
        previousPhase[k] = phases[k];
        // Wraps the deviation to about +-pi.
        if (d > 0.0) {
            const int64_t m = static_cast<int64_t>(1.0 - std::trunc(-d / pi)) / 2;
            d -= TwoPi * static_cast<double>(m);
        } else {
            const int64_t m = static_cast<int64_t>(1.0 - std::trunc(d / pi)) / 2;
            d += TwoPi * static_cast<double>(m);
        }
        trueFrequency[k] = (k + d * hopFactor / TwoPi) * binWidth;
    }
    ippsMagnitude_32fc(pairs, magnitudes, half);
}

int32_t YPitchFFTBase::FindPeakBin(int32_t fftSize)
{
    const int32_t n = std::min(fftSize / 2, MaxBins);
    if (n < 1)
        return -1;
    float* w = workSpectrum;
    std::memcpy(w, magnitudes, sizeof(float) * static_cast<size_t>(n));
    float largest = 0.0f, smallest = 0.0f;
    ippsMinMax_32f(w, n, &smallest, &largest);
    if (largest < 1.0f)
        return -1;

    // Each local peak keeps its value; the flanks falling away from it drop to the floor.
    for (int32_t k = 1; k <= n - 2;) {
        if (!(w[k] > w[k - 1] && w[k] > w[k + 1])) {
            ++k;
            continue;
        }
        float previous = w[k];
        for (int32_t j = k - 1; j >= 1 && w[j] < previous; --j) {
            previous = w[j];
            w[j] = smallest;
        }
        previous = w[k];
        int32_t j = k + 1;
        for (; j <= n - 1 && w[j] < previous; ++j) {
            previous = w[j];
            w[j] = smallest;
        }
        k = j;
    }

    const int32_t first = std::max(firstBin, 0);
    const int32_t last = std::min(lastBin, n);
    if (last <= first)
        return -1;
    const int32_t p = first + IndexOfMaximum(w + first, last - first);
    int32_t start = first;
    if (p > first) {
        const float t = w[p] * 0.01f;
        // Energy below the peak: weigh each candidate by its harmonics.
        if (p - 2 >= first && w[first + IndexOfMaximum(w + first, p - 1 - first)] >= t) {
            std::memcpy(w, magnitudes, sizeof(float) * static_cast<size_t>(n));
            int32_t q = p;
            for (int32_t j = p - 1; j >= first; --j) {
                if (w[j] < t)
                    w[j] = 0.0f;
                else
                    q = j;
            }
            for (int32_t i = q; 2 * i < n; ++i)
                w[i] *= magnitudes[2 * i];
            for (int32_t i = q; 3 * i < n; ++i)
                w[i] *= magnitudes[3 * i];
            int32_t lastMultiplied = q - 1;
            for (int32_t i = q; 4 * i < n; ++i) {
                w[i] *= magnitudes[4 * i];
                lastMultiplied = i;
            }
            for (int32_t i = lastMultiplied + 1; i < n; ++i)
                w[i] = 0.0f;
            start = q;
        }
    }
    const int32_t r = start + IndexOfMaximum(w + start, last - start);
    if (r < 2 * first)
        return r;
    // Octave check: a strong enough half-frequency bin is the fundamental.
    const float t2 = w[r] * 0.1f;
    const int32_t half = r / 2;
    if (w[half] >= t2)
        return half;
    if (half + 1 < n && w[half + 1] >= t2)
        return half + 1;
    if (half - 1 >= 0 && w[half - 1] >= t2)
        return half - 1;
    return r;
}

YPitchDetectorFFT::YPitchDetectorFFT()
{
    size = MaxDetectorSize;
    overlap = 0.5;
    YPitchDetectorFFT::Reconfigure();
}

void YPitchDetectorFFT::Reconfigure()
{
    ConfigureFrames(MaxDetectorSize, YString("The pitch detector's FFT size must be a power of two up to 4096."));
    if (sampleRate > 0.0)
        SetSampleRate(sampleRate);
    else
        Restart();
}

void YPitchDetectorFFT::Restart()
{
    pitch = 0.0;
    candidate = 0.0;
    confirmationsRemaining = 0;
}

void YPitchDetectorFFT::SetSampleRate(double rate)
{
    if (!(rate > 0.0) || !std::isfinite(rate))
        throw YException(YString(), YString("Invalid sample rate."), 2);
    sampleRate = rate;
    Restart();
    const double hop = size - overlapSamples;
    confirmationFrames = static_cast<int32_t>(std::floor(rate / hop * stabilityTime + 0.5));
    limitOn = !(speed + 1e-50 >= 1.0);
    if (limitOn) {
        changeLimit = hop / rate * (20.0 * speed * speed * speed * speed + 0.01);
        if (confirmationFrames > 0)
            changeLimit *= confirmationFrames;
    }
    Init(1.0 / (1.0 - effectiveOverlap), rate, size);
}

void YPitchDetectorFFT::OnFrame(int32_t frameSize, float* spectrum)
{
    if (sampleRate <= 0.0)
        return;
    UpdateFrequencies(frameSize, spectrum);
    const int32_t half = std::min(frameSize / 2, MaxBins);
    if (threshold > 0.0) {
        float largest = 0.0f;
        ippsMax_32f(magnitudes, half, &largest);
        if (half * threshold > largest)
            return;
    }
    const int32_t bin = FindPeakBin(frameSize);
    if (bin < 1)
        return;
    const double f = trueFrequency[bin];
    if (f < minimumPitch || f > maximumPitch)
        return;
    if (confirmationFrames <= 0) {
        ApplyPitch(f);
        return;
    }
    if (f >= candidate * 0.8 && f <= candidate * 1.25) {
        if (--confirmationsRemaining > 0) {
            candidate = f;
            return;
        }
        ApplyPitch(f);
    }
    candidate = f;
    confirmationsRemaining = confirmationFrames;
}

void YPitchDetectorFFT::ApplyPitch(double f)
{
    if (limitOn && pitch >= 1.0) {
        const double p = std::log10(pitch);
        pitch = std::pow(10.0, std::clamp(std::log10(f), p - changeLimit, p + changeLimit));
    } else {
        pitch = f;
    }
}
