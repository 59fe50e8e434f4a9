#pragma once
// What the MP3 reader puts in front of the MPEG audio decoder: an input-file abstraction over
// a YStream, a sub-range view, the demultiplexer of an MPEG program stream's audio stream
// 0xC0, the search for the audio inside the usual containers, and the decoder (libmpg123).
#include <cstdint>
#include <memory>
#include <vector>

class YStream;
struct mpg123_handle_struct;

namespace YMPEG {

// The decoder's input file. Positions are bytes from the file's start.
class binfile
{
public:
    binfile() = default;
    binfile(const binfile&) = delete;
    binfile& operator=(const binfile&) = delete;
    virtual ~binfile();

    virtual int close();
    // Bytes read, 0 at the end.
    virtual int32_t read(void* buffer, int32_t count) = 0;
    // As read, but the position stays; 0 where the file cannot look ahead.
    virtual int32_t peek(void* buffer, int32_t count);
    // Absolute seek; answers the new position, -1 where the file cannot seek.
    virtual int64_t seek(int64_t position);
    virtual int64_t position() = 0;
    // -1 when unknown.
    virtual int64_t size() = 0;
    virtual bool eof() = 0;
    virtual bool seekable() = 0;

    // Moves forward by count bytes (seeking or reading); the end stops it early.
    void skip(int64_t count);
};

// A YStream as the decoder's input file; the stream stays the caller's.
class binfileYStream : public binfile
{
public:
    explicit binfileYStream(YStream& stream);

    int32_t read(void* buffer, int32_t count) override;
    int32_t peek(void* buffer, int32_t count) override;
    int64_t seek(int64_t position) override;
    int64_t position() override;
    int64_t size() override;
    bool eof() override;
    bool seekable() override { return true; }

private:
    YStream& stream_;
    int64_t size_;
};

// The bytes start .. start + length of another file, read from where that file stands.
class binfileRange : public binfile
{
public:
    binfileRange(binfile& base, int64_t length);

    int32_t read(void* buffer, int32_t count) override;
    int32_t peek(void* buffer, int32_t count) override;
    int64_t seek(int64_t position) override;
    int64_t position() override { return position_; }
    int64_t size() override { return length_; }
    bool eof() override;
    bool seekable() override { return base_.seekable(); }

    int64_t GetStart() const { return start_; }

private:
    binfile& base_;
    int64_t start_;
    int64_t length_;
    int64_t position_ = 0;
};

// The payload of the audio stream 0xC0 of an MPEG-1 or MPEG-2 program stream, in order.
class binfileProgramStream : public binfile
{
public:
    static constexpr int StreamId = 0xC0;

    explicit binfileProgramStream(binfile& base);

    // Finds the first packet of the audio stream; false when there is none.
    bool open();

    int32_t read(void* buffer, int32_t count) override;
    int64_t position() override { return position_; }
    int64_t size() override { return -1; }
    bool eof() override { return ended_; }
    bool seekable() override { return false; }

private:
    // Moves to the next audio payload; false at the end of the program stream.
    bool NextPacket();
    bool ReadByte(uint8_t& byte);
    bool ReadBytes(uint8_t* bytes, int32_t count);
    bool SkipBytes(int64_t count);

    binfile& base_;
    std::vector<uint8_t> buffer_;
    int32_t bufferUsed_ = 0;
    int32_t bufferPosition_ = 0;
    int64_t payloadLeft_ = 0;
    int64_t position_ = 0;
    bool ended_ = false;
};

// The source that the MP3 reader hands to the decoder, and what it had to build for it.
struct AudioSource
{
    std::unique_ptr<binfileRange> range;
    std::unique_ptr<binfileProgramStream> demultiplexer;
    binfile* source = nullptr;
};

// Finds the MPEG audio in the file: a program stream, a RIFF "data" chunk, an "INFO" or ID3v2
// tag in front, the first frame sync; an ID3v1 tag at the end is cut off unless an ID3v2 tag
// led. Throws the reader's contents errors.
void FindAudio(binfileYStream& file, AudioSource& found);

// The MPEG audio decoder, yielding 16-bit little-endian interleaved samples.
class Decoder
{
public:
    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder();

    // Reads until the first frame's format is known; false when no MPEG audio is found.
    bool Open(binfile& source);
    // False when the output is not 16-bit integer samples.
    bool StartDecoding();
    // Bytes of samples, 0 once the decoder reports the end.
    int32_t Read(void* buffer, int32_t count);
    void Close();

    long GetSampleRate() const { return rate_; }
    int GetChannels() const { return channels_; }
    // Of the first frame, kbit/s; 0 for free-format streams.
    int GetBitRate() const { return bitRate_; }

private:
    // Hands the decoder the next piece of the source; false at its end.
    bool Feed();

    mpg123_handle_struct* handle_ = nullptr;
    binfile* source_ = nullptr;
    long rate_ = 0;
    int channels_ = 0;
    int encoding_ = 0;
    int bitRate_ = 0;
    bool sourceEnded_ = false;
    bool ended_ = false;
};

} // namespace YMPEG
