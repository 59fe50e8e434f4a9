#include "system/YByteArray.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/YObject.h"
#include "core/YTranslate.h"
#include "platform/win32/interlocked.h"

namespace {

[[noreturn]] void ThrowOutOfMemory()
{
    throw YException(YString(), YTranslate("Out of memory."), 0);
}

YByteArray::Block* NewBlock()
{
    auto* block = new (std::nothrow) YByteArray::Block();
    if (!block)
        ThrowOutOfMemory();
    return block;
}

uint8_t* AllocateBytes(int32_t size)
{
    if (size <= 0)
        return nullptr;
    auto* data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
    if (!data)
        ThrowOutOfMemory();
    return data;
}

} // namespace

YByteArray::Block::~Block()
{
    if (!IsBorrowed())
        std::free(data);
}

YByteArray::YByteArray() : block_(NewBlock()) {}

YByteArray::YByteArray(const YByteArray& other) : block_(other.block_)
{
    block_->refCount.Increment();
}

YByteArray& YByteArray::operator=(const YByteArray& other)
{
    Share(other);
    return *this;
}

YByteArray::~YByteArray()
{
    Release();
}

void YByteArray::Share(const YByteArray& other)
{
    // Take the new reference first so that sharing with oneself keeps the block alive.
    Block* block = other.block_;
    block->refCount.Increment();
    Release();
    block_ = block;
}

void YByteArray::Release()
{
    if (block_ && block_->refCount.Decrement())
        delete block_;
    block_ = nullptr;
}

YByteArray YByteArray::Allocate(int32_t size)
{
    Block* block = NewBlock();
    try {
        block->data = AllocateBytes(size);
    } catch (...) {
        delete block;
        throw;
    }
    block->size = size > 0 ? size : 0;
    return YByteArray(block);
}

YByteArray YByteArray::Borrow(const void* data, int32_t size)
{
    Block* block = NewBlock();
    block->data = static_cast<uint8_t*>(const_cast<void*>(data));
    block->size = size;
    block->flags = 1;
    return YByteArray(block);
}

YByteArray YByteArray::CopyOf(const void* data, int32_t size)
{
    YByteArray result = Allocate(size);
    if (size > 0)
        std::memcpy(result.GetData(), data, static_cast<size_t>(size));
    return result;
}

void YByteArray::MakePrivate()
{
    if (GetRefCount() <= 1)
        return;
    YByteArray copy = CopyOf(block_->data, block_->size);
    Share(copy);
}

void YByteArray::SetSize(int32_t n)
{
    if (n < 0)
        n = 0;
    if (GetRefCount() > 1 || block_->IsBorrowed()) {
        // Never reallocate memory that is shared or that someone else owns.
        YByteArray copy = Allocate(n);
        int32_t keep = n < block_->size ? n : block_->size;
        if (keep > 0)
            std::memcpy(copy.GetData(), block_->data, static_cast<size_t>(keep));
        Share(copy);
        return;
    }
    if (n == block_->size)
        return;
    if (n == 0) {
        std::free(block_->data);
        block_->data = nullptr;
        block_->size = 0;
        return;
    }
    void* data = std::realloc(block_->data, static_cast<size_t>(n));
    if (!data)
        ThrowOutOfMemory();
    block_->data = static_cast<uint8_t*>(data);
    block_->size = n;
}
