#pragma once
// Gives back many strings that share a few blocks (the names of a read XML tree) with one
// interlocked subtraction per block and batch, instead of one per string.
#include <cstddef>
#include <cstdint>

#include "core/YString.h"

class YStringReleases
{
public:
    struct Slot
    {
        YString::Block* block = nullptr;
        int32_t count = 0;
    };
    // The slots a release walks with; a larger table keeps more blocks apart, so that a tree
    // whose strings share a few hundred blocks gives each back about once.
    template <size_t Count>
    struct Table
    {
        static_assert(Count != 0 && (Count & (Count - 1)) == 0, "slots are picked by a mask");
        Slot slots[Count];
    };
    using SmallTable = Table<128>;
    using LargeTable = Table<512>;

    template <size_t Count>
    explicit YStringReleases(Table<Count>& table) noexcept : slots_(table.slots), mask_(Count - 1)
    {}
    ~YStringReleases() { Flush(); }
    YStringReleases(const YStringReleases&) = delete;
    YStringReleases& operator=(const YStringReleases&) = delete;

    // Takes over the string's hold on its block; the string is left empty.
    void Take(YString& text) noexcept
    {
        TakeOver(text);
        text.data_ = YEmptyLiteral;
        text.length_ = 0;
        text.flags_ = 1;
    }
    // The same for a string that goes away unreleased (its storage is freed, no destructor
    // runs).
    void TakeOver(const YString& text) noexcept
    {
        if (text.IsLiteral())
            return;
        YString::Block* block = text.GetBlock();
        Slot& slot = slots_[(reinterpret_cast<uintptr_t>(block) >> 4) & mask_];
        if (slot.block == block) {
            ++slot.count;
            return;
        }
        Replace(slot, block);
    }

    // Gives back every hold taken so far.
    void Flush() noexcept
    {
        for (uintptr_t i = 0; i <= mask_; ++i)
            Give(slots_[i]);
        GiveArenaBlocks();
    }

private:
    // The rarer case, apart so that the common one stays inline.
    [[gnu::noinline]] void Replace(Slot& slot, YString::Block* block) noexcept
    {
        // A block held by this string alone (no one else can add a holder) goes at once.
        if (block->refCount.Get() == 1) {
            Free(block);
            return;
        }
        Give(slot);
        slot.block = block;
        slot.count = 1;
    }
    void Give(Slot& slot) noexcept
    {
        if (slot.count > 0 && slot.block->refCount.Subtract(slot.count))
            Free(slot.block);
        slot.block = nullptr;
        slot.count = 0;
    }
    // An arena's blocks go back together: one interlocked subtraction for the arena.
    void Free(YString::Block* block) noexcept
    {
        if (!YString::IsArenaBlock(block)) {
            YString::FreeBlock(block);
            return;
        }
        YStringArena* arena = YString::ArenaOf(block);
        if (arena != arena_) {
            GiveArenaBlocks();
            arena_ = arena;
        }
        ++arenaBlocks_;
    }
    void GiveArenaBlocks() noexcept
    {
        if (arenaBlocks_ > 0)
            arena_->ReleaseStringBlocks(arenaBlocks_);
        arena_ = nullptr;
        arenaBlocks_ = 0;
    }

    Slot* slots_;
    uintptr_t mask_;
    YStringArena* arena_ = nullptr;
    int64_t arenaBlocks_ = 0;
};
