#include "dsp/YMPEGInput.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>

#include "dsp/YAudioSample.h"
#include "dsp/YAudioStreamHelpers.h"
#include "system/YStream.h"

namespace YMPEG {

namespace {

using YAudioStream::BE16;
using YAudioStream::BE32;
using YAudioStream::LE32;

constexpr int32_t FeedSize = 16384;

[[noreturn]] void ThrowRiffError()
{
    YThrowInvalidAudioContents("Invalid MPEG header in WAVe file.");
}

// The rest of the file from here, less an ID3v1 tag at its end (only where the file seeks).
void CheckTag(binfile& file, AudioSource& found)
{
    found.source = &file;
    if (!file.seekable())
        return;
    const int64_t start = file.position();
    const int64_t size = file.size();
    int64_t length = size - start;
    if (size >= 128 && size - 128 >= start) {
        uint8_t tag[3];
        file.seek(size - 128);
        const int32_t got = file.read(tag, 3);
        file.seek(start);
        if (got == 3 && std::memcmp(tag, "TAG", 3) == 0)
            length -= 128;
    }
    found.range = std::make_unique<binfileRange>(file, length < 0 ? 0 : length);
    found.source = found.range.get();
}

} // namespace

// --- binfile ---

binfile::~binfile() = default;

int binfile::close()
{
    return 0;
}

int32_t binfile::peek(void*, int32_t)
{
    return 0;
}

int64_t binfile::seek(int64_t)
{
    return -1;
}

void binfile::skip(int64_t count)
{
    if (count <= 0)
        return;
    if (seekable()) {
        const int64_t end = size();
        const int64_t target = position() + count;
        seek(end >= 0 && target > end ? end : target);
        return;
    }
    uint8_t scratch[4096];
    while (count > 0) {
        const int32_t piece = count < 4096 ? static_cast<int32_t>(count) : 4096;
        const int32_t got = read(scratch, piece);
        if (got <= 0)
            return;
        count -= got;
    }
}

// --- binfileYStream ---

binfileYStream::binfileYStream(YStream& stream) : stream_(stream), size_(stream.GetSize()) {}

int32_t binfileYStream::read(void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    const int32_t got = stream_.Read(buffer, count);
    return got > 0 ? got : 0;
}

int32_t binfileYStream::peek(void* buffer, int32_t count)
{
    const int32_t got = read(buffer, count);
    if (got > 0)
        stream_.Seek(-got, YStreamOrigin::Current);
    return got;
}

int64_t binfileYStream::seek(int64_t target)
{
    stream_.Seek(std::clamp<int64_t>(target, 0, size_), YStreamOrigin::Begin);
    return stream_.GetPosition();
}

int64_t binfileYStream::position()
{
    return stream_.GetPosition();
}

int64_t binfileYStream::size()
{
    return size_;
}

bool binfileYStream::eof()
{
    return stream_.IsEnd();
}

// --- binfileRange ---

binfileRange::binfileRange(binfile& base, int64_t length)
    : base_(base), start_(base.position()), length_(length < 0 ? 0 : length)
{}

int32_t binfileRange::read(void* buffer, int32_t count)
{
    const int64_t left = length_ - position_;
    if (count <= 0 || left <= 0)
        return 0;
    const int32_t got = base_.read(buffer, left < count ? static_cast<int32_t>(left) : count);
    position_ += got > 0 ? got : 0;
    return got > 0 ? got : 0;
}

int32_t binfileRange::peek(void* buffer, int32_t count)
{
    const int64_t left = length_ - position_;
    if (count <= 0 || left <= 0)
        return 0;
    return base_.peek(buffer, left < count ? static_cast<int32_t>(left) : count);
}

int64_t binfileRange::seek(int64_t target)
{
    target = std::clamp<int64_t>(target, 0, length_);
    const int64_t reached = base_.seek(start_ + target);
    if (reached < 0)
        return -1;
    position_ = reached - start_;
    return position_;
}

bool binfileRange::eof()
{
    return position_ >= length_ || base_.eof();
}

// --- binfileProgramStream ---

binfileProgramStream::binfileProgramStream(binfile& base) : base_(base), buffer_(FeedSize) {}

bool binfileProgramStream::ReadByte(uint8_t& byte)
{
    if (bufferPosition_ >= bufferUsed_) {
        bufferUsed_ = base_.read(buffer_.data(), static_cast<int32_t>(buffer_.size()));
        bufferPosition_ = 0;
        if (bufferUsed_ <= 0) {
            bufferUsed_ = 0;
            return false;
        }
    }
    byte = buffer_[static_cast<size_t>(bufferPosition_++)];
    return true;
}

bool binfileProgramStream::ReadBytes(uint8_t* bytes, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (!ReadByte(bytes[i]))
            return false;
    return true;
}

bool binfileProgramStream::SkipBytes(int64_t count)
{
    uint8_t byte;
    for (int64_t i = 0; i < count; ++i)
        if (!ReadByte(byte))
            return false;
    return true;
}

bool binfileProgramStream::open()
{
    return NextPacket();
}

bool binfileProgramStream::NextPacket()
{
    uint32_t code = 0xFFFFFFFF;
    uint8_t byte;
    while (!ended_) {
        // Start codes are 00 00 01 xx; whatever lies between packets is passed over.
        if (!ReadByte(byte))
            break;
        code = (code << 8) | byte;
        if ((code & 0xFFFFFF00) != 0x00000100)
            continue;
        const uint32_t id = code & 0xFF;
        code = 0xFFFFFFFF;
        if (id == 0xB9)
            break;
        if (id == 0xBA) {
            uint8_t pack[10];
            if (!ReadByte(pack[0]))
                break;
            if ((pack[0] & 0xC0) == 0x40) {
                // MPEG-2 pack header: nine more bytes, then stuffing.
                if (!ReadBytes(pack + 1, 9) || !SkipBytes(pack[9] & 7))
                    break;
            } else if ((pack[0] & 0xF0) == 0x20) {
                if (!ReadBytes(pack + 1, 7))
                    break;
            }
            continue;
        }
        if (id < 0xBB)
            continue;
        uint8_t sizeBytes[2];
        if (!ReadBytes(sizeBytes, 2))
            break;
        const int64_t packetLength = BE16(sizeBytes);
        if (id != StreamId) {
            if (!SkipBytes(packetLength))
                break;
            continue;
        }
        // The audio packet's header: MPEG-2 flags and header length, or MPEG-1 stuffing,
        // buffer size and time stamps.
        int64_t header = 0;
        uint8_t b = 0;
        if (packetLength < 1 || !ReadByte(b))
            break;
        header = 1;
        if ((b & 0xC0) == 0x80) {
            uint8_t flags[2];
            if (packetLength < 3 || !ReadBytes(flags, 2))
                break;
            header = 3 + flags[1];
            if (header > packetLength || !SkipBytes(flags[1]))
                break;
        } else {
            while (b == 0xFF && header < packetLength && header <= 16) {
                if (!ReadByte(b)) {
                    ended_ = true;
                    return false;
                }
                ++header;
            }
            if ((b & 0xC0) == 0x40) {
                uint8_t skipped;
                if (header + 2 > packetLength || !ReadByte(skipped) || !ReadByte(b))
                    break;
                header += 2;
            }
            int64_t stamps = 0;
            if ((b & 0xF0) == 0x20)
                stamps = 4;
            else if ((b & 0xF0) == 0x30)
                stamps = 9;
            else if (b != 0x0F)
                stamps = -1;
            if (stamps < 0 || header + stamps > packetLength) {
                // Not a valid header: the packet is passed over.
                if (!SkipBytes(packetLength - header))
                    break;
                continue;
            }
            if (!SkipBytes(stamps))
                break;
            header += stamps;
        }
        payloadLeft_ = packetLength - header;
        if (payloadLeft_ > 0)
            return true;
    }
    ended_ = true;
    return false;
}

int32_t binfileProgramStream::read(void* buffer, int32_t count)
{
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        if (payloadLeft_ <= 0 && !NextPacket())
            break;
        if (bufferPosition_ >= bufferUsed_) {
            uint8_t byte;
            if (!ReadByte(byte)) {
                ended_ = true;
                break;
            }
            --bufferPosition_;
        }
        int64_t piece = std::min<int64_t>({payloadLeft_, count - done, bufferUsed_ - bufferPosition_});
        std::memcpy(out + done, buffer_.data() + bufferPosition_, static_cast<size_t>(piece));
        bufferPosition_ += static_cast<int32_t>(piece);
        payloadLeft_ -= piece;
        done += static_cast<int32_t>(piece);
    }
    position_ += done;
    return done;
}

// --- Finding the audio ---

void FindAudio(binfileYStream& file, AudioSource& found)
{
    uint8_t head[4] = {};
    const int32_t got = file.peek(head, 4);
    if (got == 4 && BE32(head) == 0x000001BA) {
        found.demultiplexer = std::make_unique<binfileProgramStream>(file);
        if (!found.demultiplexer->open())
            YThrowInvalidAudioContents("MPEG stream header error.");
        found.source = found.demultiplexer.get();
        return;
    }
    if (got == 4 && std::memcmp(head, "RIFF", 4) == 0) {
        file.skip(12);
        for (;;) {
            uint8_t chunk[8];
            if (file.read(chunk, 4) < 4 || file.read(chunk + 4, 4) < 4)
                ThrowRiffError();
            const int32_t size = LE32(chunk + 4);
            if (size < 0)
                ThrowRiffError();
            if (std::memcmp(chunk, "data", 4) == 0) {
                found.range = std::make_unique<binfileRange>(file, size);
                found.source = found.range.get();
                return;
            }
            file.skip(size);
        }
    }
    if (got == 4 && std::memcmp(head, "INFO", 4) == 0) {
        uint8_t info[8];
        if (file.read(info, 8) < 8)
            ThrowRiffError();
        const int32_t size = static_cast<int32_t>(BE32(info + 4));
        if (size < 0)
            ThrowRiffError();
        file.skip(size);
        CheckTag(file, found);
        return;
    }
    if (got >= 3 && std::memcmp(head, "ID3", 3) == 0) {
        uint8_t tag[10];
        if (file.read(tag, 10) < 10)
            ThrowRiffError();
        const int64_t size = (static_cast<int64_t>(tag[6]) << 21) + (tag[7] << 14) + (tag[8] << 7) + tag[9];
        file.skip(size);
        found.source = &file;
        if (file.seekable()) {
            found.range = std::make_unique<binfileRange>(file, file.size() - file.position());
            found.source = found.range.get();
        }
        return;
    }
    if (got >= 2 && BE16(head) >= 0xFFF0) {
        found.source = &file;
        return;
    }
    for (int i = 0; i < 1024 && !file.eof(); ++i) {
        uint8_t sync[2];
        if (file.peek(sync, 2) == 2 && BE16(sync) >= 0xFFF0 && BE16(sync) != 0xFFFF)
            break;
        file.skip(1);
    }
    CheckTag(file, found);
}

// --- Decoder ---

Decoder::~Decoder()
{
    Close();
}

void Decoder::Close()
{
    if (handle_) {
        mpg123_delete(handle_);
        handle_ = nullptr;
    }
}

bool Decoder::Feed()
{
    if (sourceEnded_)
        return false;
    uint8_t input[FeedSize];
    const int32_t got = source_->read(input, FeedSize);
    if (got <= 0) {
        sourceEnded_ = true;
        return false;
    }
    return mpg123_feed(handle_, input, static_cast<size_t>(got)) == MPG123_OK;
}

bool Decoder::Open(binfile& source)
{
    Close();
    source_ = &source;
    sourceEnded_ = false;
    ended_ = false;
    int error = 0;
    handle_ = mpg123_new(nullptr, &error);
    if (!handle_)
        return false;
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Every standard rate, mono or stereo, as 16-bit integers: the frames' own format.
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    mpg123_format_none(handle_);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(handle_) != MPG123_OK)
        return false;
    for (;;) {
        size_t done = 0;
        const int result = mpg123_decode(handle_, nullptr, 0, nullptr, 0, &done);
        if (result == MPG123_NEW_FORMAT)
            break;
        if (result != MPG123_NEED_MORE && result != MPG123_OK)
            return false;
        if (!Feed())
            return false;
    }
    if (mpg123_getformat(handle_, &rate_, &channels_, &encoding_) != MPG123_OK)
        return false;
    mpg123_frameinfo2 info{};
    bitRate_ = mpg123_info(handle_, &info) == MPG123_OK ? info.bitrate : 0;
    return rate_ > 0 && (channels_ == 1 || channels_ == 2);
}

bool Decoder::StartDecoding()
{
    return handle_ && encoding_ == MPG123_ENC_SIGNED_16;
}

int32_t Decoder::Read(void* buffer, int32_t count)
{
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t total = 0;
    while (!ended_ && total < count) {
        size_t done = 0;
        const int result = mpg123_read(handle_, out + total, static_cast<size_t>(count - total), &done);
        total += static_cast<int32_t>(done);
        if (result == MPG123_OK)
            continue;
        if (result == MPG123_NEED_MORE) {
            if (!Feed())
                ended_ = true;
            continue;
        }
        if (result == MPG123_NEW_FORMAT) {
            // One sample has one format: a stream that changes it ends here.
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle_, &rate, &channels, &encoding);
            if (rate != rate_ || channels != channels_ || encoding != encoding_)
                ended_ = true;
            continue;
        }
        // The end of the stream, or an error the decoder cannot pass.
        ended_ = true;
    }
    return total;
}

} // namespace YMPEG
