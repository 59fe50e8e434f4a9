// The readers of uncompressed files: the program's own "yaf", RIFF/WAVE and AIFF.
#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/YAudioSample.h"
#include "dsp/YAudioStreamHelpers.h"
#include "system/YStream.h"

namespace {

using YAudioStream::BE32;

// Signed, as the common chunk's fields are.
int32_t SignedBE16(const uint8_t* p)
{
    return static_cast<int16_t>(static_cast<uint16_t>(YAudioStream::BE16(p)));
}

// Frames read per step: at most 32 bytes a frame, so 64 kB a block.
constexpr int32_t BlockFrames = 2048;

// An 80-bit big-endian IEEE 754 extended value.
double Extended80ToDouble(const uint8_t* p)
{
    const int32_t e = ((p[0] & 0x7F) << 8) | p[1];
    const uint32_t hi = BE32(p + 2);
    const uint32_t lo = BE32(p + 6);
    double value;
    if (e == 0 && hi == 0 && lo == 0)
        value = 0.0;
    else if (e == 0x7FFF)
        value = HUGE_VAL;
    else
        value = std::ldexp(static_cast<double>(hi), e - 16414) + std::ldexp(static_cast<double>(lo), e - 16446);
    return (p[0] & 0x80) ? -value : value;
}

} // namespace

void YAudioSample::ReadYAF(YStream& stream)
{
    Clear();
    uint8_t header[60];
    if (!YAudioStream::ReadExact(stream, header, 60))
        YThrowInvalidAudioContents("No YAF header found.");
    const int32_t rate = YAudioStream::LE32(header + 36);
    const int32_t channels = YAudioStream::LE32(header + 40);
    const int32_t frames = YAudioStream::LE32(header + 44);
    float headerScale;
    std::memcpy(&headerScale, header + 48, 4);
    if (std::memcmp(header, "YAF1", 4) != 0 || channels <= 0 || channels > MaxChannels || frames <= 0 || rate <= 0)
        YThrowInvalidAudioContents("Invalid YAF header.");
    if (static_cast<int64_t>(frames) * channels * 4 > YAudioStream::Remaining(stream))
        YThrowInvalidAudioContents("Could not load samples.");
    sampleRate = rate;
    bitsPerSample = 32;
    isFloat = 0;
    scale = headerScale;
    Allocate(channels, frames);

    const double factor = static_cast<double>(headerScale) / 2147483647.0;
    std::vector<uint8_t> block(static_cast<size_t>(BlockFrames) * 4);
    for (int32_t c = 0; c < channels; ++c) {
        for (int32_t done = 0; done < frames;) {
            const int32_t n = frames - done < BlockFrames ? frames - done : BlockFrames;
            if (!YAudioStream::ReadExact(stream, block.data(), n * 4))
                YThrowInvalidAudioContents("Could not load samples.");
            for (int32_t i = 0; i < n; ++i)
                channelData[c][done + i] =
                    static_cast<float>(static_cast<double>(YAudioStream::LE32(block.data() + 4 * i)) * factor);
            done += n;
        }
    }
}

void YAudioSample::ReadWAV(YStream& stream)
{
    Clear();
    uint8_t header[20];
    if (!YAudioStream::ReadExact(stream, header, 12))
        YThrowInvalidAudioContents("No WAVe header found.");
    if (std::memcmp(header, "RIFF", 4) != 0)
        YThrowInvalidAudioContents("The stream is not a RIFF standard file.");
    if (std::memcmp(header + 8, "WAVE", 4) != 0)
        YThrowInvalidAudioContents("Note a WAVe file.");

    bool haveFormat = false;
    bool floatSamples = false;
    int32_t channels = 0, rate = 0, bits = 0, dataSize = 0;
    for (;;) {
        uint8_t id[4];
        if (!YAudioStream::ReadExact(stream, id, 4))
            YThrowInvalidAudioContents("No chunk identifier found.");
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (!YAudioStream::ReadExact(stream, header, 20))
                YThrowInvalidAudioContents("No format chunk found.");
            const uint32_t size = static_cast<uint32_t>(YAudioStream::LE32(header));
            const int32_t tag = YAudioStream::LE16(header + 4) & 0xFFFF;
            if (tag != 1 && tag != 3)
                YThrowInvalidAudioContents("Invalid WAVe file format tag contents.");
            // Shorter chunks have no bit depth: the bytes read above belong to the next chunk.
            if (size < 16)
                YThrowInvalidAudioContents("Invalid format chunk length.");
            floatSamples = tag == 3;
            channels = YAudioStream::LE16(header + 6);
            rate = YAudioStream::LE32(header + 8);
            bits = YAudioStream::LE16(header + 18);
            YAudioStream::Skip(stream, static_cast<int64_t>(size) - 16);
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!YAudioStream::ReadExact(stream, header, 4))
                YThrowInvalidAudioContents("No data chunk length found.");
            dataSize = YAudioStream::LE32(header);
            if (dataSize <= 0)
                YThrowInvalidAudioContents("Invalid data chunk length.");
            break;
        } else {
            if (!YAudioStream::ReadExact(stream, header, 4))
                YThrowInvalidAudioContents("No unknown chunk length found.");
            const int64_t size = static_cast<uint32_t>(YAudioStream::LE32(header));
            YAudioStream::Skip(stream, (size + 1) / 2 * 2);
        }
    }
    if (!haveFormat)
        YThrowInvalidAudioContents("Data chunk found before the format chunk.");
    if (floatSamples && bits != 32)
        YCheckAudioFormat(0, channels);
    YCheckAudioFormat(bits, channels);

    bitsPerSample = bits;
    isFloat = floatSamples ? 1 : 0;
    const int32_t frameBytes = (bits / 8) * channels;
    const int32_t frames = dataSize / frameBytes;
    if (static_cast<int64_t>(frames) * frameBytes > YAudioStream::Remaining(stream))
        YThrowInvalidAudioContents("Could not load WAV samples.");
    if (channels != channelCount || frames != length || static_cast<double>(rate) != sampleRate) {
        Clear();
        sampleRate = rate;
        Allocate(channels, frames);
    }

    std::vector<uint8_t> block(static_cast<size_t>(BlockFrames) * frameBytes);
    for (int32_t done = 0; done < frames;) {
        const int32_t n = frames - done < BlockFrames ? frames - done : BlockFrames;
        if (!YAudioStream::ReadExact(stream, block.data(), n * frameBytes))
            YThrowInvalidAudioContents("Could not load WAV samples.");
        ConvertInterleaved(block.data(), n, done, bits, channels, floatSamples);
        done += n;
    }
}

void YAudioSample::ReadAIFF(YStream& stream)
{
    Clear();
    uint8_t b[18];
    if (!YAudioStream::ReadExact(stream, b, 4))
        YStream::ThrowReadError();
    if (std::memcmp(b, "FORM", 4) != 0)
        YThrowInvalidAudioContents("The stream is not an AIFF standard file.");
    if (!YAudioStream::ReadExact(stream, b, 8))
        YStream::ThrowReadError();
    if (std::memcmp(b + 4, "AIFF", 4) != 0)
        YThrowInvalidAudioContents("The stream is not an AIFF standard file.");

    bool haveCommon = false;
    int32_t channels = 0, bits = 0;
    double rate = 0.0;
    uint8_t id[4];
    if (!YAudioStream::ReadExact(stream, id, 4))
        YStream::ThrowReadError();
    for (;;) {
        if (!YAudioStream::ReadExact(stream, b, 4))
            YStream::ThrowReadError();
        const int64_t size = BE32(b);
        if (std::memcmp(id, "COMM", 4) == 0) {
            if (!YAudioStream::ReadExact(stream, b, 18))
                YStream::ThrowReadError();
            if (size < 18)
                YThrowInvalidAudioContents("Invalid common chunk length.");
            channels = SignedBE16(b);
            bits = SignedBE16(b + 6);
            rate = std::floor(Extended80ToDouble(b + 8) + 0.5);
            haveCommon = true;
            YAudioStream::Skip(stream, size - 18);
        } else if (std::memcmp(id, "SSND", 4) == 0) {
            if (!YAudioStream::ReadExact(stream, b, 8))
                YStream::ThrowReadError();
            const int64_t offset = BE32(b);
            if (!haveCommon)
                YThrowInvalidAudioContents("Sound data found before the common chunk.");
            if (offset > size - 8)
                YThrowInvalidAudioContents("Invalid sound data offset.");
            YCheckAudioFormat(bits, channels);
            YAudioStream::Skip(stream, offset);
            const int64_t dataLength = size - 8 - offset;
            if (dataLength > YAudioStream::Remaining(stream))
                YThrowInvalidAudioContents("Could not load AIFF samples.");
            const int32_t width = bits / 8;
            const int32_t frameBytes = width * channels;
            const int64_t frames = dataLength / frameBytes;
            if (frames > GetMaximumLength())
                YThrowInvalidAudioContents("Too many samples.");
            channelCount = channels;
            bitsPerSample = bits;
            isFloat = 0;
            sampleRate = rate;
            Clear();
            Allocate(channels, static_cast<int32_t>(frames));

            std::vector<uint8_t> block(static_cast<size_t>(BlockFrames) * frameBytes);
            for (int32_t done = 0; done < length;) {
                const int32_t n = length - done < BlockFrames ? length - done : BlockFrames;
                const int32_t count = n * frameBytes;
                uint8_t* p = block.data();
                if (!YAudioStream::ReadExact(stream, p, count))
                    YThrowInvalidAudioContents("Could not load AIFF samples.");
                // Big-endian signed samples become the little-endian form; 8-bit ones unsigned.
                for (int32_t i = 0; i < count; i += width) {
                    switch (width) {
                    case 1:
                        p[i] ^= 0x80;
                        break;
                    case 2:
                        std::swap(p[i], p[i + 1]);
                        break;
                    case 3:
                        std::swap(p[i], p[i + 2]);
                        break;
                    default:
                        std::swap(p[i], p[i + 3]);
                        std::swap(p[i + 1], p[i + 2]);
                        break;
                    }
                }
                ConvertInterleaved(p, n, done, bits, channels, false);
                done += n;
            }
            return;
        } else {
            YAudioStream::Skip(stream, (size + 1) / 2 * 2);
        }
        if (!YAudioStream::ReadExact(stream, id, 4))
            YStream::ThrowReadError();
    }
}
