#pragma once
// Gives back many strings that share a few blocks (the names of a read XML tree) with one
// interlocked subtraction per block and batch, instead of one per string.
#include <cstdint>

#include "core/YString.h"

class YStringReleases
{
public:
    YStringReleases() = default;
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
        Slot& slot = slots_[(reinterpret_cast<uintptr_t>(block) >> 4) % Slots];
        if (slot.block == block) {
            ++slot.count;
            return;
        }
        // A block held by this string alone (no one else can add a holder) goes at once.
        if (block->refCount.Get() == 1) {
            YString::FreeBlock(block);
            return;
        }
        Give(slot);
        slot.block = block;
        slot.count = 1;
    }

    // Gives back every hold taken so far.
    void Flush() noexcept
    {
        for (Slot& slot : slots_)
            Give(slot);
    }

private:
    struct Slot
    {
        YString::Block* block = nullptr;
        int32_t count = 0;
    };

    static void Give(Slot& slot) noexcept
    {
        if (slot.count > 0 && slot.block->refCount.Subtract(slot.count))
            YString::FreeBlock(slot.block);
        slot.block = nullptr;
        slot.count = 0;
    }

    static constexpr uintptr_t Slots = 128;
    Slot slots_[Slots];
};
