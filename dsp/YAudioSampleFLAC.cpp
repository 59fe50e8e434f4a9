// The FLAC reader: libFLAC's stream decoder over a YStream, samples collected per channel as
// 32-bit integers at the top of the word, the MD5 signature checked at the end.
#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "dsp/YAudioSample.h"
#include "dsp/YVectorOperations.h"
#include "system/YMemoryStream.h"
#include "system/YStream.h"

namespace {

constexpr int ChannelStreams = 16;

struct FlacDecoding
{
    YStream* stream = nullptr;
    YMemoryStream channels[ChannelStreams];
    bool haveInfo = false;
    uint64_t totalSamples = 0;
    uint32_t sampleRate = 0;
    uint32_t channelCount = 0;
    uint32_t bits = 0;
    // Moves a sample of `bits` bits to the top of 32 bits: 2^(32 - bits).
    uint32_t shift = 0;
    int64_t decodedFrames = 0;
    int64_t maximumFrames = 0;
    std::vector<int32_t> scaled;
};

FlacDecoding& Record(void* client)
{
    return *static_cast<FlacDecoding*>(client);
}

// The callbacks run inside the C library: no exception may leave them.
FLAC__StreamDecoderReadStatus ReadCallback(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* client)
{
    if (*bytes == 0)
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    try {
        const int32_t want = static_cast<int32_t>(std::min<size_t>(*bytes, 1 << 20));
        const int32_t got = Record(client).stream->Read(buffer, want);
        *bytes = got > 0 ? static_cast<size_t>(got) : 0;
        return got > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    } catch (...) {
        *bytes = 0;
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    }
}

FLAC__StreamDecoderSeekStatus SeekCallback(const FLAC__StreamDecoder*, FLAC__uint64 offset, void* client)
{
    try {
        Record(client).stream->Seek(static_cast<int64_t>(offset), YStreamOrigin::Begin);
        return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
    } catch (...) {
        return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    }
}

FLAC__StreamDecoderTellStatus TellCallback(const FLAC__StreamDecoder*, FLAC__uint64* offset, void* client)
{
    try {
        *offset = static_cast<FLAC__uint64>(Record(client).stream->GetPosition());
        return FLAC__STREAM_DECODER_TELL_STATUS_OK;
    } catch (...) {
        return FLAC__STREAM_DECODER_TELL_STATUS_ERROR;
    }
}

FLAC__StreamDecoderLengthStatus LengthCallback(const FLAC__StreamDecoder*, FLAC__uint64* length, void* client)
{
    try {
        *length = static_cast<FLAC__uint64>(Record(client).stream->GetSize());
        return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
    } catch (...) {
        return FLAC__STREAM_DECODER_LENGTH_STATUS_ERROR;
    }
}

FLAC__bool EofCallback(const FLAC__StreamDecoder*, void* client)
{
    try {
        return Record(client).stream->IsEnd();
    } catch (...) {
        return true;
    }
}

void MetadataCallback(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* client)
{
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;
    FlacDecoding& record = Record(client);
    const auto& info = metadata->data.stream_info;
    record.haveInfo = true;
    record.totalSamples = info.total_samples;
    record.sampleRate = info.sample_rate;
    record.channelCount = info.channels;
    record.bits = info.bits_per_sample;
    record.shift = record.bits >= 1 && record.bits <= 32 ? 32 - record.bits : 0;
}

FLAC__StreamDecoderWriteStatus WriteCallback(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                             const FLAC__int32* const buffer[], void* client)
{
    FlacDecoding& record = Record(client);
    const uint32_t blockSize = frame->header.blocksize;
    if (!record.haveInfo || frame->header.channels > ChannelStreams ||
        record.decodedFrames + blockSize > record.maximumFrames)
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    try {
        for (uint32_t c = 0; c < frame->header.channels; ++c) {
            const FLAC__int32* samples = buffer[c];
            if (record.shift != 0) {
                record.scaled.resize(blockSize);
                for (uint32_t i = 0; i < blockSize; ++i)
                    record.scaled[i] = static_cast<int32_t>(static_cast<uint32_t>(samples[i]) << record.shift);
                samples = record.scaled.data();
            }
            record.channels[c].Write(samples, static_cast<int32_t>(blockSize * 4));
        }
    } catch (...) {
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    record.decodedFrames += blockSize;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void ErrorCallback(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

struct DecoderDeleter
{
    void operator()(FLAC__StreamDecoder* decoder) const { FLAC__stream_decoder_delete(decoder); }
};

} // namespace

void YAudioSample::ReadFLAC(YStream& stream)
{
    Clear();
    std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder(FLAC__stream_decoder_new());
    if (!decoder)
        throw YException(YString(), YString("Error allocating flac decoder."), 0);
    FLAC__stream_decoder_set_md5_checking(decoder.get(), true);
    auto record = std::make_unique<FlacDecoding>();
    record->stream = &stream;
    // Each channel's samples live in one memory stream of 32-bit words.
    record->maximumFrames = std::min<int64_t>(GetMaximumLength(), INT32_MAX / 4);
    if (FLAC__stream_decoder_init_stream(decoder.get(), ReadCallback, SeekCallback, TellCallback, LengthCallback,
                                         EofCallback, WriteCallback, MetadataCallback, ErrorCallback,
                                         record.get()) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        throw YException(YString(), YString("Error initializing flac decoder."), 0);
    const bool decoded = FLAC__stream_decoder_process_until_end_of_stream(decoder.get());
    // Finishing compares the decoded samples with the stream's MD5 signature.
    const bool signatureMatches = FLAC__stream_decoder_finish(decoder.get());
    decoder.reset();

    const int32_t channels = static_cast<int32_t>(record->channelCount);
    bool accepted = decoded && signatureMatches && record->haveInfo && record->bits >= 8 && record->bits <= 32 &&
                    record->totalSamples > 0 && record->sampleRate >= 11000 && record->sampleRate <= 9999999 &&
                    channels >= 1 && channels <= MaxChannels;
    // Frames of another channel count than the stream's leave the channels uneven.
    for (int32_t c = 1; accepted && c < channels; ++c)
        accepted = record->channels[c].GetSize() == record->channels[0].GetSize();
    if (!accepted)
        throw YException(YString(), YString("Could not load flac file."), 0);

    bitsPerSample = static_cast<int32_t>(record->bits);
    isFloat = 0;
    const int32_t frames = static_cast<int32_t>(record->channels[0].GetSize() / 4);
    Setup(channels, record->sampleRate, frames, false);
    for (int32_t c = 0; c < channels && frames > 0; ++c) {
        YByteArray block = record->channels[c].ShareBuffer();
        YVectorInt32ToFloat(channelData[c], reinterpret_cast<const int32_t*>(block.GetData()), frames, 4.6566134e-10f);
    }
}
