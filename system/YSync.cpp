#include "system/YSync.h"

#include "core/YTranslate.h"

// --- YMutex ---

namespace {

DWORD WaitTime(int32_t timeout)
{
    return timeout == -1 ? INFINITE : static_cast<DWORD>(timeout);
}

} // namespace

YMutex::YMutex() : handle_(CreateMutexW(nullptr, FALSE, nullptr)) {}

YMutex::~YMutex()
{
    if (handle_ != nullptr)
        CloseHandle(handle_);
    handle_ = nullptr;
}

int32_t YMutex::Lock(int32_t timeout)
{
    if (handle_ == nullptr)
        return 0;
    const DWORD result = WaitForSingleObject(handle_, WaitTime(timeout));
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED ? 0 : 1;
}

void YMutex::Unlock()
{
    if (handle_ != nullptr)
        ReleaseMutex(handle_);
}

// --- YSemaphore ---

YSemaphore::YSemaphore(LONG initialCount, LONG maximumCount, int32_t autoReset)
    : handle_(CreateSemaphoreW(nullptr, initialCount, maximumCount, nullptr)), autoReset_(autoReset)
{}

YSemaphore::~YSemaphore()
{
    if (handle_ != nullptr)
        CloseHandle(handle_);
    handle_ = nullptr;
}

int32_t YSemaphore::Lock(int32_t timeout)
{
    return WaitForSingleObject(handle_, WaitTime(timeout)) == WAIT_OBJECT_0 ? 0 : 1;
}

void YSemaphore::Unlock()
{
    ReleaseSemaphore(handle_, 1, nullptr);
}

bool YSemaphore::Wait(int32_t timeout)
{
    const bool signalled = Lock(timeout) == 0;
    if (signalled && autoReset_ == 0)
        ReleaseSemaphore(handle_, 1, nullptr);
    return signalled;
}

// --- YLockGuard ---

void YLockGuard::ThrowNotAcquired()
{
    // Deliberately untranslated: callers that try with time-out 0 catch it as a signal.
    throw YException(YString(), YString("Could not acquire mutex."), 0);
}

// --- YSynchronizationObject ---

int32_t YSynchronizationObject::Acquire(uint32_t modeWord, int32_t timeout)
{
    const uint32_t mode = modeWord & ModeMask;
    innerLock_.Lock(-1);
    OnWaitBegin(mode);
    innerLock_.Unlock();

    if (timeout == -1) {
        innerLock_.Lock(-1);
        while (!CanGrant(mode)) {
            innerLock_.Unlock();
            SwitchToThread();
            innerLock_.Lock(-1);
        }
        OnGranted(mode);
        OnWaitEnd(true, mode);
        innerLock_.Unlock();
        return 0;
    }

    const DWORD start = timeGetTime();
    for (;;) {
        innerLock_.Lock(-1);
        if (CanGrant(mode)) {
            OnWaitEnd(true, mode);
            OnGranted(mode);
            innerLock_.Unlock();
            return 0;
        }
        innerLock_.Unlock();
        SwitchToThread();
        // Unsigned difference: survives the wrap of the millisecond counter.
        const DWORD elapsed = timeGetTime() - start;
        if (static_cast<int64_t>(elapsed) >= static_cast<int64_t>(timeout)) {
            innerLock_.Lock(-1);
            OnWaitEnd(false, mode);
            innerLock_.Unlock();
            return 1;
        }
    }
}

void YSynchronizationObject::Release(uint32_t modeWord)
{
    innerLock_.Lock(-1);
    const bool free = OnRelease(modeWord & ModeMask);
    innerLock_.Unlock();
    if (free && (modeWord & NoYieldFlag) == 0)
        SwitchToThread();
}

void YSynchronizationObject::OnWaitBegin(uint32_t) {}

void YSynchronizationObject::OnGranted(uint32_t) {}

void YSynchronizationObject::OnWaitEnd(bool, uint32_t) {}

bool YSynchronizationObject::OnRelease(uint32_t)
{
    return false;
}

// --- YThreadLocalSlot ---

YThreadLocalSlot::YThreadLocalSlot() : index_(TlsAlloc())
{
    if (index_ == TLS_OUT_OF_INDEXES)
        throw YException(YString(), YTranslate(YString("Could not create thread local storage.")), 0);
}

YThreadLocalSlot::~YThreadLocalSlot()
{
    if (index_ != TLS_OUT_OF_INDEXES)
        TlsFree(index_);
}

// --- YERWLock ---
// The calling thread's word: its read holds in the low 16 bits, its write holds above.

YERWLock::YERWLock() = default;

uint32_t YERWLock::MyWord() const
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(slot_.GetValue()));
}

void YERWLock::SetMyWord(uint32_t word) const
{
    slot_.SetValue(reinterpret_cast<void*>(static_cast<uintptr_t>(word)));
}

namespace {

int32_t ReadsOf(uint32_t word)
{
    return static_cast<int32_t>(word & 0xFFFFu);
}

int32_t WritesOf(uint32_t word)
{
    return static_cast<int32_t>(word) >> 16;
}

} // namespace

void YERWLock::OnWaitBegin(uint32_t mode)
{
    if (mode != ReadMode) {
        ++waitingWriters_;
        readsOfWaitingWriters_ += ReadsOf(MyWord());
    }
}

bool YERWLock::CanGrant(uint32_t mode)
{
    const uint32_t word = MyWord();
    if (mode == ReadMode) {
        if (WritesOf(word) > 0 || ReadsOf(word) > 0)
            return true;
        if (writers_ != 0)
            return false;
        return waitingWriters_ == 0;
    }
    if (WritesOf(word) > 0)
        return true;
    if (writers_ > 0)
        return false;
    return readers_ == readsOfWaitingWriters_;
}

void YERWLock::OnGranted(uint32_t mode)
{
    const uint32_t word = MyWord();
    if (mode != ReadMode) {
        ++writers_;
        SetMyWord(word + 0x10000u);
    } else {
        ++readers_;
        SetMyWord((word & 0xFFFF0000u) | ((word + 1) & 0xFFFFu));
    }
}

void YERWLock::OnWaitEnd(bool, uint32_t mode)
{
    if (mode != ReadMode) {
        --waitingWriters_;
        readsOfWaitingWriters_ -= ReadsOf(MyWord());
    }
}

bool YERWLock::OnRelease(uint32_t mode)
{
    const uint32_t word = MyWord();
    // A release of a mode this thread does not hold would corrupt the totals: ignore it.
    if (mode != ReadMode) {
        if (WritesOf(word) <= 0)
            return false;
        --writers_;
        SetMyWord(word - 0x10000u);
    } else {
        if (ReadsOf(word) <= 0)
            return false;
        --readers_;
        SetMyWord((word & 0xFFFF0000u) | ((word - 1) & 0xFFFFu));
    }
    return readers_ == 0 && writers_ == 0;
}

int32_t YERWLock::GetReaders()
{
    YLockGuard guard(innerLock_, -1);
    return readers_;
}

int32_t YERWLock::GetWriters()
{
    YLockGuard guard(innerLock_, -1);
    return writers_;
}

int32_t YERWLock::GetWaitingWriters()
{
    YLockGuard guard(innerLock_, -1);
    return waitingWriters_;
}

int32_t YERWLock::GetMyReads()
{
    return ReadsOf(MyWord());
}

int32_t YERWLock::GetMyWrites()
{
    return WritesOf(MyWord());
}

// --- YSyncGuard ---

YSyncGuard::YSyncGuard(YSynchronizationObject* object, uint32_t modeWord, int32_t timeout)
    : object_(nullptr), modeWord_(modeWord)
{
    if (object == nullptr)
        return;
    if (object->Acquire(modeWord, timeout) != 0)
        throw YException(YString(), YString("Could not acquire emulated synchronization object."), 0);
    object_ = object;
}

YSyncGuard::~YSyncGuard()
{
    if (object_ != nullptr)
        object_->Release(modeWord_);
}

// --- The library-wide lock ---

namespace {

constinit YPermanentLock g_ownGlobalLock;

// The lock a thread entered, kept for its matching leave: another library may replace
// YGlobalLock meanwhile (YLibraryDLLInitialize), and a thread must leave the lock it entered.
// Nested enters of one thread keep to the lock of its outermost enter.
thread_local YSynchronizer* t_enteredGlobalLock = nullptr;
thread_local int32_t t_globalLockDepth = 0;

} // namespace

constinit std::atomic<YSynchronizer*> YGlobalLock{&g_ownGlobalLock.lock};

YSynchronizer* YOwnGlobalLock()
{
    return &g_ownGlobalLock.lock;
}

void* YGlobalLockEnter(void* value)
{
    YSynchronizer* lock = t_globalLockDepth > 0 ? t_enteredGlobalLock : YGlobalLock.load(std::memory_order_acquire);
    lock->Lock(-1);
    t_enteredGlobalLock = lock;
    ++t_globalLockDepth;
    return value;
}

void YGlobalLockLeave()
{
    if (t_globalLockDepth <= 0)
        return; // a leave without its enter would release another thread's hold
    YSynchronizer* lock = t_enteredGlobalLock;
    if (--t_globalLockDepth == 0)
        t_enteredGlobalLock = nullptr;
    lock->Unlock();
}
