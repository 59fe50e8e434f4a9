#include "system/YMemoryStream.h"

#include <cstring>

#include "core/YTranslate.h"

YMemoryStream::YMemoryStream() = default;

// Dropping the block frees the bytes unless another holder still shares them.
YMemoryStream::~YMemoryStream() = default;

void YMemoryStream::MakePrivate()
{
    block_.MakePrivate();
}

void YMemoryStream::Write(const void* data, int32_t count)
{
    if (count <= 0)
        return;
    MakePrivate();
    int64_t end = static_cast<int64_t>(position_) + count;
    if (end > INT32_MAX)
        throw YException(YString(), YTranslate("Out of memory."), 0);
    int32_t needed = static_cast<int32_t>(end) > usedSize_ ? static_cast<int32_t>(end) : usedSize_;
    // A borrowed buffer too small for the write is copied into an owned block here: the
    // caller's memory is never reallocated.
    if (block_.GetSize() < needed)
        SetCapacity(needed);
    std::memcpy(block_.GetData() + position_, data, static_cast<size_t>(count));
    position_ += count;
    if (position_ > usedSize_)
        usedSize_ = position_;
}

int32_t YMemoryStream::Read(void* buffer, int32_t count)
{
    int32_t available = usedSize_ - position_;
    if (count > available)
        count = available;
    if (count <= 0)
        return 0;
    std::memcpy(buffer, block_.GetData() + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
}

int32_t YMemoryStream::ReadLine(char* buffer, int32_t size)
{
    if (size < 2)
        return YStream::ReadLine(buffer, size);
    if (position_ >= usedSize_) {
        buffer[0] = 0;
        return 2;
    }
    const uint8_t* data = block_.GetData();
    int32_t stored = 0;
    while (position_ < usedSize_) {
        uint8_t byte = data[position_++];
        if (byte == 10)
            break;
        if (byte == 13)
            continue;
        buffer[stored++] = static_cast<char>(byte);
        if (stored == size - 1) {
            buffer[stored] = 0;
            return 1;
        }
    }
    buffer[stored] = 0;
    return 0;
}

void YMemoryStream::Seek(int64_t offset, int32_t origin)
{
    // Only the low 32 bits of the offset count.
    int64_t move = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(offset)));
    int64_t target;
    switch (origin) {
    case YStreamOrigin::Begin:
        target = move;
        break;
    case YStreamOrigin::Current:
        target = position_ + move;
        break;
    case YStreamOrigin::End:
        target = usedSize_ + move;
        break;
    default:
        throw YException(YString(), YTranslate("Invalid seek origin."), YStreamError::InvalidArgument);
    }
    if (target < 0)
        target = 0;
    if (target > usedSize_)
        target = usedSize_;
    position_ = static_cast<int32_t>(target);
}

int64_t YMemoryStream::GetPosition()
{
    return position_;
}

void YMemoryStream::Flush() {}

bool YMemoryStream::IsEnd()
{
    return position_ >= usedSize_;
}

int64_t YMemoryStream::GetSize()
{
    return usedSize_;
}

uint8_t* YMemoryStream::GetDataAtPosition()
{
    return block_.GetData() + position_;
}

void YMemoryStream::Attach(void* buffer, int32_t length)
{
    if (length < 0)
        length = 0;
    block_ = YByteArray::Borrow(buffer, length);
    usedSize_ = length;
    position_ = 0;
}

void YMemoryStream::SetBlock(YByteArray block)
{
    block_.Share(block);
    usedSize_ = block_.GetSize();
    position_ = 0;
}

YMemoryStream& YMemoryStream::operator=(const YMemoryStream& other)
{
    block_.Share(other.block_);
    usedSize_ = other.usedSize_;
    position_ = 0;
    return *this;
}

YByteArray YMemoryStream::ShareBuffer()
{
    return block_;
}

void YMemoryStream::Clear()
{
    block_ = YByteArray();
    usedSize_ = 0;
    position_ = 0;
}

void YMemoryStream::SetCapacity(int32_t n)
{
    if (n < 0)
        n = 0;
    int32_t size = block_.GetSize();
    if (n == size)
        return;
    int64_t newSize = size;
    if (size == 0) {
        newSize = n;
    } else {
        while (newSize < n)
            newSize *= 2;
        if (newSize > INT32_MAX)
            newSize = n;
    }
    MakePrivate();
    if (newSize != size)
        block_.SetSize(static_cast<int32_t>(newSize));
    if (usedSize_ > n)
        usedSize_ = n;
    if (position_ > n)
        position_ = n;
}

void YMemoryStream::Compact()
{
    if (usedSize_ == 0) {
        Clear();
        return;
    }
    if (block_.GetSize() != usedSize_) {
        MakePrivate();
        block_.SetSize(usedSize_);
    }
}
