#pragma once
// Streams that hand operations on to a wrapped stream, and the hexadecimal stream that turns
// bytes into upper-case hexadecimal text and back. Neither owns the stream it wraps.
#include <cstdint>

#include "system/YStream.h"

class YDispatchStream : public YStream
{
public:
    explicit YDispatchStream(YStream* stream = nullptr) : stream_(stream) {}
    YDispatchStream(const YDispatchStream&) = delete;
    YDispatchStream& operator=(const YDispatchStream&) = delete;

    void Seek(int64_t offset, int32_t origin) override;
    void Flush() override;
    bool IsEnd() override;
    // True when a wrapped stream is set.
    bool IsOpen() override;

    YStream* GetWrappedStream() const { return stream_; }
    void SetWrappedStream(YStream* stream) { stream_ = stream; }

protected:
    YStream* stream_;
};

class YHexaStream : public YDispatchStream
{
public:
    explicit YHexaStream(YStream* stream = nullptr) : YDispatchStream(stream) {}

    // Two characters per byte, in writes of at most 256 characters.
    void Write(const void* data, int32_t count) override;
    // Reads up to 2 * count characters; an odd last character is consumed and dropped.
    int32_t Read(void* buffer, int32_t count) override;
    // The wrapped stream's position and size divided by 2. Seek counts characters.
    int64_t GetPosition() override;
    int64_t GetSize() override;
};
