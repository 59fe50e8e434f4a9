#pragma once
// Decoded audio: up to eight float channels with rate, length and the source's bit depth,
// filled from "wav", "aif*", "mp3", "flac" and "yaf" files.
#include <cstdint>

#include "core/YObject.h"
#include "core/YString.h"

class YStream;

class YAudioSample : public YObject
{
public:
    static constexpr int32_t MaxChannels = 8;

    YAudioSample();
    YAudioSample(const YAudioSample& other);
    ~YAudioSample() override;
    YAudioSample& operator=(const YAudioSample& other);

    // Frees every channel buffer; pointers, length and capacity become 0.
    void Clear();
    // Same channels and length: nothing happens (the samples stay). Otherwise new buffers of
    // length + 2 floats with a zero guard at each end; the samples are not cleared.
    void Allocate(int32_t channels, int32_t newLength);
    // Reallocates when channels, length or rate differ; zero fills every channel.
    void Setup(int32_t channels, double rate, int32_t newLength, bool zero);
    // De-interleaves little-endian PCM of 8 (unsigned), 16, 24 or 32 bits (integer or float).
    void SetFromInterleaved(const void* bytes, int32_t byteCount, int32_t bits, int32_t channels, bool floatSamples);

    // Picks the reader by the file-name extension, or tries every reader.
    void Load(const YString& path);
    void LoadYAF(const YString& path);
    void LoadWAV(const YString& path);
    void LoadAIFF(const YString& path);
    void LoadMP3(const YString& path);
    void LoadFLAC(const YString& path);

    // The readers, each over a stream at the start of a file.
    void ReadYAF(YStream& stream);
    void ReadWAV(YStream& stream);
    void ReadAIFF(YStream& stream);
    void ReadMP3(YStream& stream);
    void ReadFLAC(YStream& stream);

    // The largest length a reader accepts (frames per channel).
    static int32_t GetMaximumLength();

    float* channelData[MaxChannels] = {};
    void* channelBlock[MaxChannels] = {};
    int32_t length = 0;
    double sampleRate = 44100.0;
    int32_t channelCount = 1;
    float scale = 0.0f;
    int32_t capacity = 0;
    int32_t bitsPerSample = 16;
    int32_t isFloat = 1;

private:
    // Converts frames of interleaved little-endian PCM into the channels from frame start on.
    void ConvertInterleaved(const uint8_t* bytes, int32_t frames, int32_t start, int32_t bits, int32_t channels,
                            bool floatSamples);
};

// "Invalid file contents. " followed by the reason, both translated; code 256.
[[noreturn]] void YThrowInvalidAudioContents(const YString& reason);
// Throws "Invalid source bitrate." (code 0) unless bits is 8, 16, 24 or 32, then the
// contents error "Invalid channel count." unless channels is 1 to 8.
void YCheckAudioFormat(int32_t bits, int32_t channels);
