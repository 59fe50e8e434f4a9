#pragma once
// A byte array shared by several holders through one counted record, so that copies of a
// holder (a font face over a memory block, for one) refer to the same bytes.
#include "core/YRefCount.h"
#include "system/YByteArray.h"

class YSharedBuffer
{
public:
    // Holds no record.
    YSharedBuffer() = default;
    // A new record over the bytes, held by this buffer alone.
    explicit YSharedBuffer(const YByteArray& bytes);
    YSharedBuffer(const YSharedBuffer& other);
    YSharedBuffer& operator=(const YSharedBuffer& other) { return Assign(other); }
    ~YSharedBuffer() { Release(); }

    // Shares the other's record (taken before this buffer's own is released, so assigning
    // a buffer to itself changes nothing).
    YSharedBuffer& Assign(const YSharedBuffer& other);
    // Drops this buffer's reference; the last holder frees the record and its bytes.
    void Release();

    bool HasRecord() const { return record_ != nullptr; }
    // The shared bytes; only while the buffer holds a record.
    const YByteArray& GetBytes() const { return record_->bytes; }
    // The holders of the record now; 0 without one.
    int32_t GetRefCount() const { return record_ != nullptr ? record_->refCount.Get() : 0; }

private:
    struct Record
    {
        YRefCount refCount;
        YByteArray bytes;
    };

    Record* record_ = nullptr;
};
