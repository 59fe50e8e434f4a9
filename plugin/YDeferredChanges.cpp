/*
 * Keeps one pending value per slot under a short spin lock and hands the set over in first-kept
 * order. Keep fills values_ and order_, MoveOut copies them to the taken arrays, and waiting_ lets
 * Find and Take skip the lock when nothing is kept.
 */
#include "plugin/YDeferredChanges.h"

#include <algorithm>
#include <thread>

void YDeferredChanges::Resize(int32_t count)
{
    count = std::max(count, 0);
    const auto n = static_cast<size_t>(count);
    order_ = std::make_unique<int32_t[]>(n);
    values_ = std::make_unique<double[]>(n);
    kept_ = std::make_unique<uint8_t[]>(n);
    takenSlots_ = std::make_unique<int32_t[]>(n);
    takenValues_ = std::make_unique<double[]>(n);
    count_ = count;
    used_ = 0;
    waiting_.store(0, std::memory_order_release);
}

// Held only for a few stores, so a waiting thread spins; it yields in case the holder was
// descheduled.
void YDeferredChanges::Enter()
{
    for (int32_t spins = 0; busy_.test_and_set(std::memory_order_acquire); ++spins)
        if (spins >= 64)
            std::this_thread::yield();
}

void YDeferredChanges::Keep(int32_t slot, double value)
{
    if (slot < 0 || slot >= count_)
        return;
    Enter();
    values_[slot] = value;
    // A slot enters order_ once until it is moved out, so used_ cannot pass count_.
    if (kept_[slot] == 0) {
        kept_[slot] = 1;
        order_[used_++] = slot;
    }
    waiting_.store(used_, std::memory_order_release);
    Leave();
}

bool YDeferredChanges::Find(int32_t slot, double& value)
{
    if (slot < 0 || slot >= count_ || IsEmpty())
        return false;
    Enter();
    const bool found = kept_[slot] != 0;
    if (found)
        value = values_[slot];
    Leave();
    return found;
}

// Copying under the lock lets Take run apply after Leave, so apply may call Keep; the taken arrays
// serve one Take at a time.
int32_t YDeferredChanges::MoveOut()
{
    Enter();
    const int32_t n = used_;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t slot = order_[i];
        takenSlots_[i] = slot;
        takenValues_[i] = values_[slot];
        kept_[slot] = 0;
    }
    used_ = 0;
    waiting_.store(0, std::memory_order_release);
    Leave();
    return n;
}
