#pragma once
// Parameter changes that met a busy processing lock: the latest value of each slot, in the
// order the slots were first kept, for the next block that gets the lock. The storage is made
// when the slots are counted; keeping and taking never allocate, so both run on the audio
// thread.
#include <atomic>
#include <cstdint>
#include <memory>

class YDeferredChanges
{
public:
    // Room for the slots 0..count-1; forgets what was kept. Not while another thread keeps
    // or takes changes.
    void Resize(int32_t count);
    int32_t GetCount() const { return count_; }

    // Any thread. A slot already kept takes the new value and keeps its place; a slot
    // outside the room is not kept.
    void Keep(int32_t slot, double value);
    // The value kept for the slot, when one waits.
    bool Find(int32_t slot, double& value);
    bool IsEmpty() const { return waiting_.load(std::memory_order_acquire) == 0; }

    // Calls apply (slot, value) for every kept change in the order kept and forgets them.
    template <class Apply>
    void Take(Apply apply)
    {
        if (IsEmpty())
            return;
        const int32_t n = MoveOut();
        for (int32_t i = 0; i < n; ++i)
            apply(takenSlots_[i], takenValues_[i]);
    }

private:
    // Moves the kept changes to the taken arrays; answers their number.
    int32_t MoveOut();
    void Enter();
    void Leave() { busy_.clear(std::memory_order_release); }

    std::unique_ptr<int32_t[]> order_;
    std::unique_ptr<double[]> values_;
    std::unique_ptr<uint8_t[]> kept_;
    std::unique_ptr<int32_t[]> takenSlots_;
    std::unique_ptr<double[]> takenValues_;
    int32_t count_ = 0;
    int32_t used_ = 0;
    std::atomic<int32_t> waiting_{0};
    std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
};
