#include "dsp/YAudioSample.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/YFormatter.h"
#include "core/YMemoryServices.h"
#include "core/YPath.h"
#include "core/YTranslate.h"
#include "dsp/YAudioSampleTesting.h"
#include "dsp/YAudioStreamHelpers.h"
#include "dsp/YVectorOperations.h"
#include "system/YStdFileStream.h"

namespace {

std::atomic<int32_t> gMaximumLength{0};

// Integer samples go to the vector conversions through an aligned block of this many.
constexpr int32_t ConversionBlock = 1024;

// One channel of packed integers of type T, converted through the vector operation.
template <class T, void (*Convert)(float*, const T*, int32_t, float)>
void ConvertMono(float* dst, const uint8_t* bytes, int32_t frames, float factor)
{
    T block[ConversionBlock];
    for (int32_t done = 0; done < frames;) {
        const int32_t n = frames - done < ConversionBlock ? frames - done : ConversionBlock;
        std::memcpy(block, bytes + static_cast<size_t>(done) * sizeof(T), static_cast<size_t>(n) * sizeof(T));
        Convert(dst + done, block, n, factor);
        done += n;
    }
}

int32_t ReadLE24(const uint8_t* p)
{
    const uint32_t u =
        static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
    return static_cast<int32_t>(u << 8) >> 8;
}

bool SameText(const YString& text, const char* literal, int count)
{
    for (int i = 0; i < count; ++i)
        if (text.GetAt(i) != static_cast<char16_t>(literal[i]))
            return false;
    return true;
}

bool Equals(const YString& text, const char* literal)
{
    const int n = static_cast<int>(std::strlen(literal));
    return text.GetLength() == n && SameText(text, literal, n);
}

using Reader = void (YAudioSample::*)(const YString&);

} // namespace

namespace YTesting {
void SetAudioSampleMaximumLength(int32_t frames)
{
    gMaximumLength.store(frames, std::memory_order_relaxed);
}
} // namespace YTesting

void YThrowInvalidAudioContents(const YString& reason)
{
    YString message = YTranslate("Invalid file contents. ");
    message += YTranslate(reason);
    throw YException(YString(), message, 256);
}

void YCheckAudioFormat(int32_t bits, int32_t channels)
{
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw YException(YString(), YTranslate("Invalid source bitrate."), 0);
    if (channels < 1 || channels > YAudioSample::MaxChannels)
        YThrowInvalidAudioContents("Invalid channel count.");
}

int32_t YAudioSample::GetMaximumLength()
{
    const int32_t limit = gMaximumLength.load(std::memory_order_relaxed);
    return limit > 0 ? limit : std::numeric_limits<int32_t>::max();
}

YAudioSample::YAudioSample() = default;

YAudioSample::YAudioSample(const YAudioSample& other) : YObject(other)
{
    *this = other;
}

YAudioSample::~YAudioSample()
{
    Clear();
}

void YAudioSample::Clear()
{
    for (int32_t c = 0; c < MaxChannels; ++c) {
        if (channelBlock[c])
            YMemoryRelease(channelBlock[c]);
        channelBlock[c] = nullptr;
        channelData[c] = nullptr;
    }
    length = 0;
    capacity = 0;
}

void YAudioSample::Allocate(int32_t channels, int32_t newLength)
{
    if (channels == channelCount && newLength == length)
        return;
    if (channels < 1 || channels > MaxChannels || newLength < 0)
        YThrowInvalidAudioContents("Invalid channel count.");
    if (newLength > GetMaximumLength())
        YThrowInvalidAudioContents("Too many samples.");
    Clear();
    channelCount = channels;
    const size_t floats = static_cast<size_t>(newLength) + 2;
    for (int32_t c = 0; c < channels; ++c) {
        auto* block = static_cast<float*>(YMemoryAllocate(floats * sizeof(float)));
        block[0] = 0.0f;
        block[floats - 1] = 0.0f;
        channelBlock[c] = block;
        channelData[c] = block + 1;
    }
    length = newLength;
    capacity = newLength;
}

void YAudioSample::Setup(int32_t channels, double rate, int32_t newLength, bool zero)
{
    if (channels != channelCount || newLength != length || std::fabs(rate - sampleRate) > 1e-50) {
        Clear();
        sampleRate = rate;
        Allocate(channels, newLength);
    }
    if (zero)
        for (int32_t c = 0; c < channelCount; ++c)
            if (channelData[c])
                std::memset(channelData[c], 0, static_cast<size_t>(length) * sizeof(float));
}

YAudioSample& YAudioSample::operator=(const YAudioSample& other)
{
    if (this == &other)
        return *this;
    Clear();
    sampleRate = other.sampleRate;
    scale = other.scale;
    bitsPerSample = other.bitsPerSample;
    isFloat = other.isFloat;
    Allocate(other.channelCount, other.length);
    for (int32_t c = 0; c < channelCount; ++c)
        if (channelData[c] && other.channelData[c])
            std::memcpy(channelData[c], other.channelData[c], static_cast<size_t>(length) * sizeof(float));
    return *this;
}

void YAudioSample::SetFromInterleaved(const void* bytes, int32_t byteCount, int32_t bits, int32_t channels,
                                      bool floatSamples)
{
    YCheckAudioFormat(bits, channels);
    const int32_t frames = byteCount < 0 ? 0 : byteCount / ((bits / 8) * channels);
    Allocate(channels, frames);
    ConvertInterleaved(static_cast<const uint8_t*>(bytes), frames, 0, bits, channels, floatSamples);
}

void YAudioSample::ConvertInterleaved(const uint8_t* bytes, int32_t frames, int32_t start, int32_t bits,
                                      int32_t channels, bool floatSamples)
{
    const int32_t width = bits / 8;
    if (channels == 1 && bits == 16) {
        ConvertMono<int16_t, YVectorInt16ToFloat>(channelData[0] + start, bytes, frames,
                                                  static_cast<float>(1.0 / 32767.0));
        return;
    }
    if (channels == 1 && bits == 32 && !floatSamples) {
        ConvertMono<int32_t, YVectorInt32ToFloat>(channelData[0] + start, bytes, frames, 4.6566134e-10f);
        return;
    }
    const float k8 = static_cast<float>(1.0 / 127.0);
    const float k16 = static_cast<float>(1.0 / 32767.0);
    const float k24 = static_cast<float>(1.0 / 8388607.0);
    const double k32 = 1.0 / 2147483520.0;
    for (int32_t f = 0; f < frames; ++f) {
        for (int32_t c = 0; c < channels; ++c) {
            const uint8_t* p = bytes + (static_cast<size_t>(f) * channels + c) * width;
            float value;
            switch (bits) {
            case 8:
                value = static_cast<float>(static_cast<int32_t>(p[0]) - 127) * k8;
                break;
            case 16:
                value = static_cast<float>(YAudioStream::LE16(p)) * k16;
                break;
            case 24:
                value = static_cast<float>(ReadLE24(p)) * k24;
                break;
            default:
                if (floatSamples)
                    std::memcpy(&value, p, 4);
                else
                    value = static_cast<float>(static_cast<double>(YAudioStream::LE32(p)) * k32);
                break;
            }
            channelData[c][start + f] = value;
        }
    }
}

void YAudioSample::Load(const YString& path)
{
    const YString ext = YPath::GetExtension(path);
    Reader chosen = nullptr;
    if (Equals(ext, "mp3"))
        chosen = &YAudioSample::LoadMP3;
    else if (Equals(ext, "flac"))
        chosen = &YAudioSample::LoadFLAC;
    else if (Equals(ext, "wav"))
        chosen = &YAudioSample::LoadWAV;
    else if (ext.GetLength() >= 3 && SameText(ext, "aif", 3))
        chosen = &YAudioSample::LoadAIFF;
    else if (Equals(ext, "yaf"))
        chosen = &YAudioSample::LoadYAF;

    if (chosen) {
        (this->*chosen)(path);
    } else {
        static const Reader trials[] = {&YAudioSample::LoadWAV, &YAudioSample::LoadAIFF, &YAudioSample::LoadYAF,
                                        &YAudioSample::LoadFLAC, &YAudioSample::LoadMP3};
        bool loaded = false;
        for (Reader reader : trials) {
            try {
                (this->*reader)(path);
                loaded = true;
                break;
            } catch (const YException&) {
            }
        }
        if (!loaded)
            throw YException(YString(),
                             YFormatter(YTranslate("Unknown audio format {0}.")).Arg(YPath::ToDisplay(path)).ToString(),
                             0);
    }
    if (length < 1)
        throw YException(YString(), YTranslate("Empty audio file."), 0);
}

namespace {

template <void (YAudioSample::*Read)(YStream&)>
void LoadFile(YAudioSample& sample, const YString& path)
{
    YStdFileStream stream(path, YFileOpenFlags::Read);
    (sample.*Read)(stream);
}

} // namespace

void YAudioSample::LoadYAF(const YString& path)
{
    LoadFile<&YAudioSample::ReadYAF>(*this, path);
}

void YAudioSample::LoadWAV(const YString& path)
{
    LoadFile<&YAudioSample::ReadWAV>(*this, path);
}

void YAudioSample::LoadAIFF(const YString& path)
{
    LoadFile<&YAudioSample::ReadAIFF>(*this, path);
}

void YAudioSample::LoadMP3(const YString& path)
{
    LoadFile<&YAudioSample::ReadMP3>(*this, path);
}

void YAudioSample::LoadFLAC(const YString& path)
{
    LoadFile<&YAudioSample::ReadFLAC>(*this, path);
}
