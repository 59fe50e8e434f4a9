#include "core/YSharedBuffer.h"

#include <new>

#include "core/YList.h"

YSharedBuffer::YSharedBuffer(const YByteArray& bytes) : record_(new (std::nothrow) Record{{}, bytes})
{
    if (record_ == nullptr)
        YThrowOutOfMemory();
}

YSharedBuffer::YSharedBuffer(const YSharedBuffer& other) : record_(other.record_)
{
    if (record_ != nullptr)
        record_->refCount.Increment();
}

YSharedBuffer& YSharedBuffer::Assign(const YSharedBuffer& other)
{
    Record* record = other.record_;
    if (record != nullptr)
        record->refCount.Increment();
    Release();
    record_ = record;
    return *this;
}

void YSharedBuffer::Release()
{
    // Cleared, so that a released buffer can be assigned or destroyed again safely.
    Record* record = record_;
    record_ = nullptr;
    if (record != nullptr && record->refCount.Decrement())
        delete record;
}
