#include "dsp/YAudioFFTReader.h"

#include "dsp/YVectorOperations.h"
#include "platform/ipp/ippsVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

YAudioFFTReader::YAudioFFTReader()
{
    fft.normaliseInverse = true;
    window.Create(size, YSignalWindow::Hann, false);
    YAudioFFTReader::Reconfigure();
}

YAudioFFTReader::~YAudioFFTReader() = default;

void YAudioFFTReader::Reconfigure()
{
    ConfigureFrames(MaxFFTSize, YString("The FFT size must be a power of two up to 32768."));
}

void YAudioFFTReader::ConfigureFrames(int32_t limit, const YString& message)
{
    // The frame arrays hold at most limit samples: a larger size would overrun them.
    if (size < 1 || size > limit || (size & (size - 1)) != 0) {
        size = frameSize_;
        throw YException(YString(), message, 2);
    }
    fft.SetSize(size);
    buffered = std::min(buffered, size);
    if (window.type != YSignalWindow::Hann || window.size != size)
        window.Create(size, YSignalWindow::Hann, false);
    double c = std::trunc(size * overlap);
    if (!(c >= 0.0))
        c = 0.0;
    c = std::min(c, static_cast<double>(size - 1));
    overlapSamples = static_cast<int32_t>(c);
    effectiveOverlap = static_cast<double>(overlapSamples) / size;
    frameSize_ = size;
}

void YAudioFFTReader::OnFrame(int32_t, float*) {}

void YAudioFFTReader::Process(const float* samples, int32_t n)
{
    const int32_t frameSize = frameSize_;
    fft.SetSize(frameSize);
    while (n > 0) {
        const int32_t take = std::min(n, frameSize - buffered);
        std::memcpy(frame + buffered, samples, sizeof(float) * static_cast<size_t>(take));
        buffered += take;
        samples += take;
        n -= take;
        if (buffered < frameSize)
            break;
        YVectorMul(work, frame, window.values.items, frameSize);
        fft.Forward(work);
        ippsAddC_32f_I(1e-15f, work, frameSize);
        OnFrame(frameSize, work);
        std::memmove(frame, frame + frameSize - overlapSamples, sizeof(float) * static_cast<size_t>(overlapSamples));
        buffered = overlapSamples;
    }
}
