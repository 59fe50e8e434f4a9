#pragma once
// The library's locks: three simple locks behind one two-operation interface with a scoped
// guard, and an emulated lock with modes (the re-entrant reader/writer lock) that polls its
// grant predicate and yields between polls.
#include <atomic>
#include <cstdint>

#include "core/YObject.h"
#include "platform/win32/synch.h"

class YSynchronizer
{
public:
    // 0 when acquired, 1 when not. -1 waits without limit.
    virtual int32_t Lock(int32_t timeout) = 0;
    virtual void Unlock() = 0;

protected:
    // Not virtual: the table holds these two operations only, as a sibling library's lock
    // has it; nobody deletes through this interface, and the concrete locks are final.
    YSynchronizer() = default;
    ~YSynchronizer() = default;
};

// A critical section; re-entrant for the holding thread. Lock(0) only tries; every other
// time-out waits without limit.
class YLock final : public YSynchronizer
{
public:
    YLock() { InitializeCriticalSection(&section_); }
    ~YLock() { DeleteCriticalSection(&section_); }
    YLock(const YLock&) = delete;
    YLock& operator=(const YLock&) = delete;

    // Inline: the audio thread takes several of these a block.
    int32_t Lock(int32_t timeout) override
    {
        if (timeout == 0)
            return TryEnterCriticalSection(&section_) ? 0 : 1;
        EnterCriticalSection(&section_);
        return 0;
    }
    void Unlock() override { LeaveCriticalSection(&section_); }

    // For locks that are used before dynamic initialisation runs (the library-wide lock):
    // constant-initialised, usable from the first instruction of the program.
    struct StaticInitTag
    {};
    constexpr explicit YLock(StaticInitTag) : section_ Y_CRITICAL_SECTION_STATIC_INIT {}

private:
    CRITICAL_SECTION section_;
};

// A lock in static storage that is constant-initialised and never destroyed: static
// constructors and destructors of any unit, and the DLL's detach step after them, may take it.
union YPermanentLock
{
    constexpr YPermanentLock() : lock(YLock::StaticInitTag{}) {}
    ~YPermanentLock() {}
    YLock lock;
};

// A Win32 mutex, unnamed and not owned at creation; re-entrant for its owner. Without a
// handle (creation failed) it counts as always acquired.
class YMutex final : public YSynchronizer
{
public:
    YMutex();
    ~YMutex();
    YMutex(const YMutex&) = delete;
    YMutex& operator=(const YMutex&) = delete;

    int32_t Lock(int32_t timeout) override;
    void Unlock() override;

    HANDLE GetHandle() const { return handle_; }

private:
    HANDLE handle_;
};

// A Win32 semaphore: Lock consumes one count, Unlock adds one. Wait is the threads' wake-up
// wait: with the auto-reset flag at 0 a signal, once given, stays set for every later wait.
class YSemaphore final : public YSynchronizer
{
public:
    explicit YSemaphore(LONG initialCount = 0, LONG maximumCount = 0x7fffffff, int32_t autoReset = 1);
    ~YSemaphore();
    YSemaphore(const YSemaphore&) = delete;
    YSemaphore& operator=(const YSemaphore&) = delete;

    int32_t Lock(int32_t timeout) override;
    void Unlock() override;
    // Lock with the time-out; answers whether it ended signalled.
    bool Wait(int32_t timeout);

    void SetAutoReset(int32_t autoReset) { autoReset_ = autoReset; }
    HANDLE GetHandle() const { return handle_; }

private:
    HANDLE handle_;
    int32_t autoReset_;
};

// Holds a synchronizer for one scope. A failed Lock throws "Could not acquire mutex.".
class YLockGuard
{
public:
    YLockGuard(YSynchronizer& synchronizer, int32_t timeout) : YLockGuard(&synchronizer, timeout) {}
    // Accepts null, which locks nothing.
    YLockGuard(YSynchronizer* synchronizer, int32_t timeout) : synchronizer_(nullptr)
    {
        if (synchronizer == nullptr)
            return;
        if (synchronizer->Lock(timeout) != 0)
            ThrowNotAcquired();
        synchronizer_ = synchronizer;
    }
    ~YLockGuard() { Release(); }
    YLockGuard(const YLockGuard&) = delete;
    YLockGuard& operator=(const YLockGuard&) = delete;

    // Unlocks now and empties the guard.
    void Release()
    {
        YSynchronizer* synchronizer = synchronizer_;
        synchronizer_ = nullptr;
        if (synchronizer != nullptr)
            synchronizer->Unlock();
    }

private:
    [[noreturn]] static void ThrowNotAcquired();

    YSynchronizer* synchronizer_;
};

// An emulated lock with modes. Waiting threads poll CanGrant under the inner lock and yield
// between polls; nothing signals them.
class YSynchronizationObject : public YObject
{
public:
    // Mode word: the low 28 bits are the mode, bit 30 skips the yield after a release that
    // left the object free.
    static constexpr uint32_t ModeMask = 0x0FFFFFFFu;
    static constexpr uint32_t NoYieldFlag = 0x40000000u;

    YSynchronizationObject() = default;
    ~YSynchronizationObject() override = default;

    // 0 when the mode was granted, 1 when the time-out passed (-1 waits without limit).
    int32_t Acquire(uint32_t modeWord, int32_t timeout);
    // Gives one hold of the mode back.
    void Release(uint32_t modeWord);

protected:
    virtual void OnWaitBegin(uint32_t mode);
    virtual bool CanGrant(uint32_t mode) = 0;
    virtual void OnGranted(uint32_t mode);
    virtual void OnWaitEnd(bool granted, uint32_t mode);
    // Answers whether the object is now entirely free.
    virtual bool OnRelease(uint32_t mode);

    YLock innerLock_; // guards the object's bookkeeping
};

// Owns one Win32 thread-local index.
class YThreadLocalSlot
{
public:
    // Failure throws "Could not create thread local storage.".
    YThreadLocalSlot();
    ~YThreadLocalSlot();
    YThreadLocalSlot(const YThreadLocalSlot&) = delete;
    YThreadLocalSlot& operator=(const YThreadLocalSlot&) = delete;

    DWORD GetIndex() const { return index_; }
    void* GetValue() const { return TlsGetValue(index_); }
    void SetValue(void* value) const { TlsSetValue(index_, value); }

private:
    DWORD index_;
};

// Re-entrant reader/writer lock: mode 0 shares (read), any other mode is exclusive (write).
// Waiting writers block new readers but never threads that already read; a reader may
// upgrade to writer when every read hold belongs to a thread that waits to write.
class YERWLock : public YSynchronizationObject
{
public:
    static constexpr uint32_t ReadMode = 0;
    static constexpr uint32_t WriteMode = 1;

    YERWLock();
    ~YERWLock() override = default;

    // Observers for diagnostics and tests (read under the inner lock).
    int32_t GetReaders();
    int32_t GetWriters();
    int32_t GetWaitingWriters();
    // The calling thread's read and write holds.
    int32_t GetMyReads();
    int32_t GetMyWrites();

protected:
    void OnWaitBegin(uint32_t mode) override;
    bool CanGrant(uint32_t mode) override;
    void OnGranted(uint32_t mode) override;
    void OnWaitEnd(bool granted, uint32_t mode) override;
    bool OnRelease(uint32_t mode) override;

private:
    uint32_t MyWord() const;
    void SetMyWord(uint32_t word) const;

    int32_t readers_ = 0;
    int32_t writers_ = 0;
    int32_t waitingWriters_ = 0;
    int32_t readsOfWaitingWriters_ = 0;
    YThreadLocalSlot slot_;
};

// Holds a mode of an emulated lock for one scope; a null object gives an empty guard. A
// failed acquire throws "Could not acquire emulated synchronization object.".
class YSyncGuard
{
public:
    YSyncGuard(YSynchronizationObject* object, uint32_t modeWord, int32_t timeout);
    ~YSyncGuard();
    YSyncGuard(const YSyncGuard&) = delete;
    YSyncGuard& operator=(const YSyncGuard&) = delete;

private:
    YSynchronizationObject* object_;
    uint32_t modeWord_;
};

// The lock in use as the library-wide lock: this library's own, or the one of the module
// that loaded it (YLibraryDLLInitialize), which may replace it while other threads run.
extern std::atomic<YSynchronizer*> YGlobalLock;
// This library's own library-wide lock.
YSynchronizer* YOwnGlobalLock();

// Locks YGlobalLock without time-out; answers its argument unchanged. The matching leave
// unlocks the very lock this enter took, even when YGlobalLock was replaced in between.
void* YGlobalLockEnter(void* value = nullptr);
void YGlobalLockLeave();
