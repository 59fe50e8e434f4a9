#pragma once
// The reference count of every shared block (string buffers, formatter blocks, byte arrays):
// one signed 32-bit word in the block's own layout, changed only by interlocked increment and
// decrement. A plain word viewed through std::atomic_ref, so that a block that is raw memory
// (a string buffer from malloc) carries it as well as a constructed one.
#include <atomic>
#include <cstdint>

class YRefCount
{
public:
    constexpr YRefCount() noexcept = default;
    YRefCount(const YRefCount&) = delete;
    YRefCount& operator=(const YRefCount&) = delete;

    // For a block just made, before any other holder can see it.
    void Reset(int32_t count = 1) noexcept { Word().store(count, std::memory_order_relaxed); }
    // Adds one holder; an existing holder keeps the block alive meanwhile.
    void Increment() noexcept { Word().fetch_add(1, std::memory_order_relaxed); }
    // Drops one holder; true for the one that dropped the last, which then frees the block
    // (everything the other holders did to it happened before).
    bool Decrement() noexcept { return Word().fetch_sub(1, std::memory_order_acq_rel) <= 1; }
    // Adds count holders at once, for one that hands out that many copies.
    void Add(int32_t count) noexcept { Word().fetch_add(count, std::memory_order_relaxed); }
    // Drops count holders at once; true when none is left.
    bool Subtract(int32_t count) noexcept { return Word().fetch_sub(count, std::memory_order_acq_rel) <= count; }
    // The count now; another holder may change it at the same moment.
    int32_t Get() const noexcept { return Word().load(std::memory_order_acquire); }

private:
    std::atomic_ref<int32_t> Word() const noexcept { return std::atomic_ref<int32_t>(value_); }

    alignas(std::atomic_ref<int32_t>::required_alignment) mutable int32_t value_ = 1;
};
