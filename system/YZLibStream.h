#pragma once
// Compresses what is written to it into another stream, or decompresses what it reads from
// another stream, in the zlib format. Never owns the stream it wraps.
#include <cstdint>

#include "system/YStream.h"

struct z_stream_s;

class YZLibStream : public YStream
{
public:
    // A null stream leaves the zlib stream closed until Initialize.
    explicit YZLibStream(YStream* stream = nullptr, bool compressing = false, int32_t quality = 100);
    // Closes; a compressing stream that was never finished is ended without its trailer.
    ~YZLibStream() override;
    YZLibStream(const YZLibStream&) = delete;
    YZLibStream& operator=(const YZLibStream&) = delete;

    YStream* GetSubstream() override;
    void Write(const void* data, int32_t count) override;
    int32_t Read(void* buffer, int32_t count) override;
    // The number of uncompressed bytes written or read so far.
    int64_t GetPosition() override;
    // Handed to the wrapped stream (the compressor is not flushed).
    void Flush() override;
    bool IsEnd() override;

    // Decompressing: ends the decompressor. Compressing: throws "ZLIB stream has not been
    // terminated." (code 256) unless Finish was called.
    virtual void Close();
    // Compressing: writes all remaining compressed data and ends the compressor.
    virtual void Finish();

    // Closes, then prepares the stream again on the new wrapped stream. Quality 0 to 10 gives
    // level 0 (stored), 11-20 level 1, ..., 91 and above level 9.
    void Initialize(YStream* stream, bool compressing, int32_t quality);

    bool IsCompressing() const { return compressing_; }

private:
    static constexpr int32_t kBufferSize = 4096;

    // Deflates the pending input with the flush mode, writing each full or last buffer out.
    void Deflate(int flush, uint8_t* buffer);

    bool compressing_ = false;
    YStream* stream_ = nullptr;
    z_stream_s* zlib_ = nullptr;
    bool ended_ = false; // inflate reported the end of the compressed data
    uint8_t input_[kBufferSize];
    uint8_t output_[kBufferSize];
    uint64_t count_ = 0;
};
