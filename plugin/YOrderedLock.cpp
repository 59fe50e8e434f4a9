#include "plugin/YOrderedLock.h"

#include <cstdio>
#include <cstdlib>

namespace {

#if defined(YOMBREL_ASSERTIONS)
constexpr bool kCheckingByDefault = true;
#else
constexpr bool kCheckingByDefault = false;
#endif

std::atomic<YLockOrder::BreachHandler> gHandler{nullptr};

// The ordered locks this thread holds, with their hold counts. Fixed size: no allocation on
// the audio thread; deeper nesting than this is not tracked.
struct HeldLock
{
    const YOrderedLock* lock;
    int32_t holds;
};
constexpr int kMaxHeld = 16;
thread_local HeldLock tHeld[kMaxHeld];
thread_local int tHeldCount = 0;

HeldLock* FindHeld(const YOrderedLock* lock)
{
    for (int i = 0; i < tHeldCount; ++i)
        if (tHeld[i].lock == lock)
            return &tHeld[i];
    return nullptr;
}

void Breach(const YOrderedLock& waited, const YOrderedLock& held)
{
    if (YLockOrder::BreachHandler handler = gHandler.load(std::memory_order_acquire)) {
        handler(waited, held);
        return;
    }
#if defined(YOMBREL_ASSERTIONS)
    std::fprintf(stderr, "lock order: waiting for %s while holding %s\n", waited.GetName(), held.GetName());
    std::abort();
#endif
}

void NoteHeld(const YOrderedLock* lock)
{
    if (HeldLock* entry = FindHeld(lock)) {
        ++entry->holds;
        return;
    }
    if (tHeldCount < kMaxHeld)
        tHeld[tHeldCount++] = HeldLock{lock, 1};
}

void NoteReleased(const YOrderedLock* lock)
{
    HeldLock* entry = FindHeld(lock);
    if (entry == nullptr || --entry->holds > 0)
        return;
    *entry = tHeld[--tHeldCount];
}

} // namespace

std::atomic<bool> YLockOrder::gCheckingOn{kCheckingByDefault};

void YLockOrder::SetChecking(bool on)
{
    gCheckingOn.store(on, std::memory_order_relaxed);
}

void YLockOrder::SetBreachHandler(BreachHandler handler)
{
    gHandler.store(handler, std::memory_order_release);
}

int32_t YOrderedLock::LockChecked(int32_t timeout)
{
    if (timeout != 0 && FindHeld(this) == nullptr) {
        for (int i = 0; i < tHeldCount; ++i)
            if (tHeld[i].lock->GetPlace() > place_) {
                Breach(*this, *tHeld[i].lock);
                break;
            }
    }
    const int32_t result = lock_.Lock(timeout);
    if (result == 0)
        NoteHeld(this);
    return result;
}

void YOrderedLock::UnlockChecked()
{
    // Unchecked builds never come here, so they never touch the thread's records (a
    // library's first thread-local access may allocate). Checking is switched once, before
    // any lock is taken.
    NoteReleased(this);
    lock_.Unlock();
}
