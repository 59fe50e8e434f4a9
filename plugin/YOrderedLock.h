#pragma once
// A re-entrant lock with a place in a fixed taking order, and the checker that reports a
// thread taking such locks against that order (a later place held while it waits for an
// earlier one: the pattern that deadlocks two threads).
#include <atomic>
#include <cstdint>

#include "system/YSync.h"

class YOrderedLock;

namespace YLockOrder {

// Called with the lock waited for and the later-placed lock the thread already holds.
using BreachHandler = void (*)(const YOrderedLock& waited, const YOrderedLock& held);

// Off by default in optimised builds, on in checked ones; tests switch it on. Switch it
// only while no ordered lock is held.
void SetChecking(bool on);
// Read on every lock operation; set through SetChecking only.
extern std::atomic<bool> gCheckingOn;
inline bool IsChecking()
{
    return gCheckingOn.load(std::memory_order_relaxed);
}
// Null restores the default: checked builds stop with a message, others ignore the breach.
void SetBreachHandler(BreachHandler handler);

} // namespace YLockOrder

class YOrderedLock final : public YSynchronizer
{
public:
    // place: the lock's place in the order (lower first); name for the breach report.
    YOrderedLock(int32_t place, const char* name) : place_(place), name_(name) {}
    YOrderedLock(const YOrderedLock&) = delete;
    YOrderedLock& operator=(const YOrderedLock&) = delete;

    // 0 when acquired, 1 when not; 0 only tries, any other time-out waits without limit.
    // A wait is checked against the locks the thread holds; a try cannot deadlock and is not.
    // Inline for the unchecked case: the audio thread takes three ordered locks a block.
    int32_t Lock(int32_t timeout) override
    {
        if (YLockOrder::IsChecking())
            return LockChecked(timeout);
        return lock_.Lock(timeout);
    }
    void Unlock() override
    {
        if (YLockOrder::IsChecking())
            UnlockChecked();
        else
            lock_.Unlock();
    }

    int32_t GetPlace() const { return place_; }
    const char* GetName() const { return name_; }
    // The lock itself, for code that takes it by YLock (the effect's lock pointer); such
    // holds are not checked.
    YLock& GetLock() { return lock_; }

private:
    int32_t LockChecked(int32_t timeout);
    void UnlockChecked();

    YLock lock_;
    int32_t place_;
    const char* name_;
};
