#pragma once
// Cuts a stream of samples into overlapping Hann-windowed frames and hands the spectrum of
// each frame to a handler.
#include "core/YObject.h"
#include "dsp/YFFT.h"
#include "dsp/YSignalWindow.h"

#include <cstdint>

class YAudioFFTReader : public YObject
{
public:
    static constexpr int32_t MaxFFTSize = 32768;

    YAudioFFTReader();
    ~YAudioFFTReader() override;
    YAudioFFTReader(const YAudioFFTReader&) = delete;
    YAudioFFTReader& operator=(const YAudioFFTReader&) = delete;

    // Applies a changed size and overlap (set the fields first). Builds the window and the
    // transform, so that feeding allocates nothing. Throws "The FFT size must be a power of two
    // up to 32768." (code 2) for any other size, which is then set back.
    virtual void Reconfigure();
    // One windowed frame's spectrum in "Perm" packing, with 1e-15 added to every value.
    virtual void OnFrame(int32_t frameSize, float* spectrum);

    // Feeds n samples; frames start size - overlapSamples samples apart. Works with the
    // settings of the last Reconfigure.
    void Process(const float* samples, int32_t n);

    float frame[MaxFFTSize];
    float work[MaxFFTSize];
    int32_t buffered = 0;
    int32_t size = 4096;
    // Fraction of a frame that the next frame repeats.
    double overlap = 0.0;
    double effectiveOverlap = 0.0;
    int32_t overlapSamples = 0;
    YSignalWindow window;
    YFFT fft;

protected:
    // Reconfigure with a size limit of the caller's; message is the refusal's text.
    void ConfigureFrames(int32_t limit, const YString& message);

private:
    // The size of the last Reconfigure, which feeding works with.
    int32_t frameSize_ = 0;
};
