#pragma once
// A stream over a shared byte block. Streams and byte arrays may share one block; the first
// change to a shared block gives the changer a private copy.
#include <cstdint>

#include "system/YByteArray.h"
#include "system/YStream.h"

class YMemoryStream : public YStream
{
public:
    YMemoryStream();
    ~YMemoryStream() override;
    // Streams share blocks only through operator=, SetBlock and ShareBuffer.
    YMemoryStream(const YMemoryStream&) = delete;

    using YStream::ReadLine;

    void Write(const void* data, int32_t count) override;
    int32_t Read(void* buffer, int32_t count) override;
    // Unlike the base form, a zero byte does not end the line.
    int32_t ReadLine(char* buffer, int32_t size) override;
    void Seek(int64_t offset, int32_t origin) override;
    int64_t GetPosition() override;
    void Flush() override;
    bool IsEnd() override;
    int64_t GetSize() override;

    // The block's bytes at the current position.
    virtual uint8_t* GetDataAtPosition();

    // Works on the caller's buffer in place; writing past its length copies into an owned
    // block first (the caller's buffer is never reallocated or freed).
    void Attach(void* buffer, int32_t length);
    // Shares the given block; used size = its size, position 0.
    void SetBlock(YByteArray block);
    // Shares the other stream's block and used size; position 0.
    YMemoryStream& operator=(const YMemoryStream& other);
    // A new reference to the block; its size is the capacity, the first GetSize() bytes
    // are valid.
    YByteArray ShareBuffer();
    // Drops the block and starts a new empty one.
    void Clear();
    // Makes room for n bytes; never shrinks the allocation, but cuts used size and position.
    void SetCapacity(int32_t n);
    // Shrinks the allocation to the used size.
    void Compact();

    // The block's size (the capacity).
    int32_t GetCapacity() const { return block_.GetSize(); }

private:
    void MakePrivate();

    YByteArray block_;
    int32_t usedSize_ = 0;
    int32_t position_ = 0;
};
