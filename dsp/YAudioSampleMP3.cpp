// The MP3 reader: MPEG audio layers I to III, bare or inside a program stream, a RIFF file or
// behind tags, decoded to 16-bit samples.
#include <algorithm>
#include <vector>

#include "dsp/YAudioSample.h"
#include "dsp/YMPEGInput.h"
#include "system/YStream.h"

void YAudioSample::ReadMP3(YStream& stream)
{
    Clear();
    YMPEG::binfileYStream file(stream);
    const int64_t streamSize = file.size();
    YMPEG::AudioSource found;
    YMPEG::FindAudio(file, found);

    YMPEG::Decoder decoder;
    if (!decoder.Open(*found.source))
        YThrowInvalidAudioContents("Error initializing MPEG decoder.");
    sampleRate = static_cast<double>(decoder.GetSampleRate());
    if (!decoder.StartDecoding())
        YThrowInvalidAudioContents("Error decompressing MPEG stream.");
    const int32_t channels = decoder.GetChannels();
    bitsPerSample = 16;
    isFloat = 0;

    // The first frame's bit rate only sizes the first reservation: the decoder runs to its
    // end, whatever the later frames' rates (and free-format frames state none).
    const int64_t frameBytes = 2 * channels;
    const int64_t limit =
        std::min<int64_t>(static_cast<int64_t>(GetMaximumLength()) * frameBytes, INT32_MAX / frameBytes * frameBytes);
    std::vector<uint8_t> pcm;
    if (decoder.GetBitRate() > 0 && streamSize > 0) {
        const int64_t seconds = streamSize * 8 / (static_cast<int64_t>(decoder.GetBitRate()) * 1000) + 1;
        const int64_t bytesPerSecond = static_cast<int64_t>(frameBytes * sampleRate);
        pcm.reserve(static_cast<size_t>(std::min<int64_t>({seconds * bytesPerSecond, limit, int64_t(64) << 20})));
    }
    std::vector<uint8_t> block(65536);
    for (;;) {
        const int32_t got = decoder.Read(block.data(), static_cast<int32_t>(block.size()));
        if (got <= 0)
            break;
        if (static_cast<int64_t>(pcm.size()) + got > limit)
            YThrowInvalidAudioContents("Too many samples.");
        pcm.insert(pcm.end(), block.begin(), block.begin() + got);
    }
    decoder.Close();
    SetFromInterleaved(pcm.data(), static_cast<int32_t>(pcm.size()), 16, channels, false);
}
