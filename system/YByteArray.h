#pragma once
// Shared, reference-counted byte block. Codecs produce and consume it and every memory stream
// keeps its bytes in one; the first change to a shared block goes to a private copy.
#include <cstdint>

#include "core/YRefCount.h"
#include "platform/win32/wintypes.h"

class YByteArray
{
public:
    // The shared record. Whoever drops the count to 0 frees the data (unless borrowed) and
    // then the record.
    struct Block
    {
        YRefCount refCount;
        uint8_t* data = nullptr;
        int32_t size = 0;
        uint8_t flags = 0; // bit 0: borrowed, never reallocated or freed

        ~Block();
        bool IsBorrowed() const { return (flags & 1) != 0; }
    };

    // A new empty block: count 1, no data, size 0, not borrowed.
    YByteArray();
    // Shares the other's block.
    YByteArray(const YByteArray& other);
    YByteArray& operator=(const YByteArray& other);
    ~YByteArray();

    // Drops this handle's block and refers to the other's.
    void Share(const YByteArray& other);
    // Drops one reference; the last one frees the block. The handle is null afterwards
    // (only for owners that replace the block at once).
    void Release();

    // A new block of size bytes (uninitialised), count 1.
    static YByteArray Allocate(int32_t size);
    // A new block that borrows the caller's bytes; they must outlive every holder.
    static YByteArray Borrow(const void* data, int32_t size);
    // A new owned block holding a copy of the bytes.
    static YByteArray CopyOf(const void* data, int32_t size);

    uint8_t* GetData() const { return block_->data; }
    int32_t GetSize() const { return block_->size; }
    bool IsBorrowed() const { return block_->IsBorrowed(); }
    // Read interlocked: another holder may drop its reference at the same moment.
    LONG GetRefCount() const { return block_->refCount.Get(); }
    Block* GetBlock() const { return block_; }
    // True when both handles refer to the same block.
    bool SharesWith(const YByteArray& other) const { return block_ == other.block_; }

    // Makes the block unshared: a block with a count above 1 is replaced by an owned copy of
    // its bytes; a block with count 1 (borrowed ones included) is kept and changed in place.
    void MakePrivate();
    // Makes the block private and resizes it to exactly n bytes (content kept up to n). A
    // borrowed block is first copied into an owned one: borrowed memory is never reallocated.
    void SetSize(int32_t n);

private:
    explicit YByteArray(Block* block) : block_(block) {}

    Block* block_;
};
