#pragma once
// Fundamental-frequency detection from the frames of an FFT reader: a phase-vocoder
// frequency per bin, peak isolation, a harmonic product and an octave check.
#include "dsp/YAudioFFTReader.h"

#include <cstdint>

// The per-bin analysis for transforms of up to 4096 points.
struct YPitchFFTBase
{
    static constexpr int32_t MaxBins = 2048;

    // Hop factor h = 1 / (1 - overlap); the search runs over the bins of 50 .. 2000 Hz.
    void Init(double hop, double rate, int32_t fftSize);
    // Phases, true frequencies (first bin .. last bin - 1) and magnitudes of one spectrum.
    void UpdateFrequencies(int32_t fftSize, const float* spectrum);
    // The bin of the fundamental, or -1 when the spectrum holds nothing to find.
    int32_t FindPeakBin(int32_t fftSize);

    double hopFactor = 1.0;
    int32_t firstBin = 0;
    int32_t lastBin = 0;
    float magnitudes[MaxBins] = {};
    float phases[MaxBins] = {};
    float workSpectrum[MaxBins] = {};
    double trueFrequency[MaxBins] = {};
    double previousPhase[MaxBins] = {};
    double twoPiOverHop = 0.0;
    double binWidth = 0.0;
};

class YPitchDetectorFFT : public YAudioFFTReader, public YPitchFFTBase
{
public:
    static constexpr int32_t MaxDetectorSize = 2 * MaxBins;

    // Size 4096, overlap 0.5; no sample rate yet: frames are ignored until one is set.
    YPitchDetectorFFT();

    // Clears the detection and its history. Throws "Invalid sample rate." (code 2) for a rate
    // that is not above 0.
    void SetSampleRate(double rate);
    // The reader's reconfiguration, limited to 4096 points ("The pitch detector's FFT size
    // must be a power of two up to 4096.", code 2), then the history cleared.
    void Reconfigure() override;
    void OnFrame(int32_t frameSize, float* spectrum) override;
    void ApplyPitch(double f);

    double sampleRate = 0.0;
    // Hz; 0 until found.
    double pitch = 0.0;
    // Level below which a frame is ignored; -1 = off.
    double threshold = -1.0;
    double minimumPitch = 50.0;
    double maximumPitch = 2000.0;
    double candidate = 0.0;
    // Seconds a new pitch must hold before it is applied.
    double stabilityTime = 0.0;
    // 0..1; 1 = unlimited.
    double speed = 1.0;
    // Decades the pitch may move per applied frame.
    double changeLimit = 0.0;
    bool limitOn = false;
    int32_t confirmationFrames = 0;
    int32_t confirmationsRemaining = 0;

private:
    void Restart();
};
