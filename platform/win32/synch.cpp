#include "platform/win32/synch.h"

#include "platform/win32/clock.h"
#include "platform/win32/errors.h"
#include "platform/win32/module.h"
#include "platform/win32/testing.h"

#include <pthread.h>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#ifndef ERROR_NOT_OWNER
#define ERROR_NOT_OWNER 288u
#endif
#ifndef ERROR_TOO_MANY_POSTS
#define ERROR_TOO_MANY_POSTS 298u
#endif

namespace {

// --- Waiting ---

// Waits on the condition until ready() holds: true when it does, false after the time-out.
template <class Ready>
bool WaitUntilReady(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, DWORD milliseconds,
                    Ready ready)
{
    if (milliseconds == INFINITE) {
        condition.wait(lock, ready);
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    return condition.wait_until(lock, deadline, ready);
}

// --- Mutexes ---

class MutexObject;

struct TlsValue
{
    uint32_t generation;
    void* value;
};

// What the layer keeps for each thread: the mutexes it owns (abandoned when it ends) and its
// thread-local slot values. A thread_local object with a destructor would keep the library
// loaded past its last dlclose (the C library waits for every thread that made one to end), so
// the record lives on the heap behind a key that frees it when the thread ends.
struct ThreadRecord
{
    std::vector<std::shared_ptr<MutexObject>> owned;
    std::vector<TlsValue> tls;
};

ThreadRecord& ThisThread();

class MutexObject final : public Win32Handle::Object, public std::enable_shared_from_this<MutexObject>
{
public:
    DWORD Wait(DWORD milliseconds) override
    {
        const DWORD self = GetCurrentThreadId();
        std::unique_lock<std::mutex> lock(mutex_);
        if (owner_ == self) {
            ++recursion_;
            return WAIT_OBJECT_0;
        }
        if (!WaitUntilReady(lock, condition_, milliseconds, [this] { return owner_ == 0; }))
            return WAIT_TIMEOUT;
        return TakeLocked(self);
    }

    // The first take by the creator when it asked for initial ownership.
    void TakeInitial()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        TakeLocked(GetCurrentThreadId());
    }

    BOOL ReleaseByOwner()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (owner_ != GetCurrentThreadId()) {
                SetLastError(ERROR_NOT_OWNER);
                return FALSE;
            }
            if (--recursion_ > 0)
                return TRUE;
            owner_ = 0;
        }
        condition_.notify_one();
        Forget();
        return TRUE;
    }

    // Called when the owner thread ends while it still owns the mutex.
    void Abandon(DWORD thread)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (owner_ != thread)
                return;
            owner_ = 0;
            recursion_ = 0;
            abandoned_ = true;
        }
        condition_.notify_one();
    }

private:
    DWORD TakeLocked(DWORD self)
    {
        owner_ = self;
        recursion_ = 1;
        const bool wasAbandoned = abandoned_;
        abandoned_ = false;
        // The owner list keeps the object alive until it is released or abandoned.
        ThisThread().owned.push_back(shared_from_this());
        return wasAbandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
    }

    void Forget()
    {
        auto& list = ThisThread().owned;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == this) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable condition_;
    DWORD owner_ = 0;
    int recursion_ = 0;
    bool abandoned_ = false;
};

void EndThreadRecord(void* data)
{
    ThreadRecord* record = static_cast<ThreadRecord*>(data);
    if (record == nullptr)
        return;
    const DWORD self = GetCurrentThreadId();
    std::vector<std::shared_ptr<MutexObject>> owned;
    owned.swap(record->owned);
    for (const auto& mutex : owned)
        mutex->Abandon(self);
    delete record;
}

thread_local ThreadRecord* t_record = nullptr;
// Set once the key is gone (the library unloads): later records are never freed.
constinit std::atomic<bool> g_recordKeyGone{false};

// The key whose destructor ends each thread's record. It goes with the library: a thread that
// ends later must not call into unmapped code, so records of threads still running then stay.
class ThreadRecordKey
{
public:
    ThreadRecordKey() { made_ = pthread_key_create(&key_, &EndThreadRecord) == 0; }
    ~ThreadRecordKey()
    {
        // A program's threads end with it: their key stays.
        if (!made_ || Win32Module::InMainProgram(&g_recordKeyGone))
            return;
        g_recordKeyGone.store(true);
        // The unloading thread's own record goes now.
        pthread_setspecific(key_, nullptr);
        EndThreadRecord(t_record);
        t_record = nullptr;
        pthread_key_delete(key_);
    }
    ThreadRecordKey(const ThreadRecordKey&) = delete;
    ThreadRecordKey& operator=(const ThreadRecordKey&) = delete;

    void Attach(ThreadRecord* record)
    {
        if (made_)
            pthread_setspecific(key_, record);
    }

private:
    pthread_key_t key_{};
    bool made_ = false;
};

ThreadRecord& ThisThread()
{
    if (t_record == nullptr) {
        t_record = new ThreadRecord();
        if (!g_recordKeyGone.load()) {
            static ThreadRecordKey key;
            key.Attach(t_record);
        }
    }
    return *t_record;
}

// --- Semaphores ---

class SemaphoreObject final : public Win32Handle::Object
{
public:
    SemaphoreObject(LONG count, LONG maximum) : count_(count), maximum_(maximum) {}

    DWORD Wait(DWORD milliseconds) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!WaitUntilReady(lock, condition_, milliseconds, [this] { return count_ > 0; }))
            return WAIT_TIMEOUT;
        --count_;
        return WAIT_OBJECT_0;
    }

    BOOL Post(LONG releaseCount, LPLONG previousCount)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (releaseCount <= 0) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            if (static_cast<int64_t>(count_) + releaseCount > maximum_) {
                SetLastError(ERROR_TOO_MANY_POSTS);
                return FALSE;
            }
            if (previousCount != nullptr)
                *previousCount = count_;
            count_ += releaseCount;
        }
        if (releaseCount == 1)
            condition_.notify_one();
        else
            condition_.notify_all();
        return TRUE;
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    LONG count_;
    LONG maximum_;
};

// --- Thread-local storage ---
// Indexes live in chunks that are allocated on demand and never freed, so readers need no
// lock. Each index carries a generation, bumped when it is allocated; a thread's stored value
// counts only under the generation it was stored with, so a reused index reads 0 everywhere.

constexpr DWORD kTlsChunkSize = 1024;
constexpr DWORD kTlsMaxChunks = 4096;

struct TlsChunk
{
    std::atomic<uint32_t> generation[kTlsChunkSize] = {};
    std::atomic<bool> used[kTlsChunkSize] = {};
};

std::atomic<TlsChunk*> g_tlsChunks[kTlsMaxChunks] = {};

// The chunks go with a library; a slot looked at after that is no slot. A program keeps them.
struct TlsChunksRelease
{
    ~TlsChunksRelease()
    {
        if (Win32Module::InMainProgram(g_tlsChunks))
            return;
        for (std::atomic<TlsChunk*>& chunk : g_tlsChunks)
            delete chunk.exchange(nullptr);
    }
} g_tlsChunksRelease;
std::mutex g_tlsMutex;
std::vector<DWORD> g_tlsFree;
DWORD g_tlsNext = 0;

TlsChunk* ChunkOf(DWORD index)
{
    if (index >= kTlsChunkSize * kTlsMaxChunks)
        return nullptr;
    return g_tlsChunks[index / kTlsChunkSize].load(std::memory_order_acquire);
}

// The generation of a used index, or 0 when the index is not allocated.
uint32_t LiveGeneration(DWORD index)
{
    TlsChunk* chunk = ChunkOf(index);
    if (chunk == nullptr || !chunk->used[index % kTlsChunkSize].load(std::memory_order_acquire))
        return 0;
    return chunk->generation[index % kTlsChunkSize].load(std::memory_order_acquire);
}

// --- Thread ids ---

thread_local DWORD t_threadId = 0;

} // namespace

// --- Critical sections ---

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    section->state.store(0, std::memory_order_relaxed);
    section->owner.store(pthread_t{}, std::memory_order_relaxed);
    section->recursion = 0;
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION) {}

namespace {

// The owner's identity: the thread pointer, one load without a call where glibc makes it
// the value pthread_self answers; pthread_self elsewhere.
pthread_t Self()
{
#if defined(__x86_64__) && defined(__GLIBC__)
    return reinterpret_cast<pthread_t>(__builtin_thread_pointer());
#else
    return pthread_self();
#endif
}

uint32_t* FutexWord(LPCRITICAL_SECTION section)
{
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
    return reinterpret_cast<uint32_t*>(&section->state);
}

// The section is held by another thread: mark it as having sleepers and sleep until a leave
// finds it free for us.
void EnterContended(LPCRITICAL_SECTION section)
{
    while (section->state.exchange(2, std::memory_order_acquire) != 0)
        syscall(SYS_futex, FutexWord(section), FUTEX_WAIT_PRIVATE, 2u, nullptr, nullptr, 0);
}

bool EnterAgain(LPCRITICAL_SECTION section, pthread_t self)
{
    // Only this thread ever stores its own id, so a relaxed read sees it exactly when held.
    if (!pthread_equal(section->owner.load(std::memory_order_relaxed), self))
        return false;
    ++section->recursion;
    return true;
}

void TakeOwnership(LPCRITICAL_SECTION section, pthread_t self)
{
    section->owner.store(self, std::memory_order_relaxed);
    section->recursion = 1;
}

} // namespace

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section)
{
    const pthread_t self = Self();
    if (EnterAgain(section, self))
        return;
    uint32_t expected = 0;
    if (!section->state.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
        EnterContended(section);
    TakeOwnership(section, self);
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    const pthread_t self = Self();
    if (EnterAgain(section, self))
        return TRUE;
    uint32_t expected = 0;
    if (!section->state.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
        return FALSE;
    TakeOwnership(section, self);
    return TRUE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    // A thread that does not hold the section leaves nothing (as a recursive mutex refuses).
    if (!pthread_equal(section->owner.load(std::memory_order_relaxed), Self()))
        return;
    if (--section->recursion != 0)
        return;
    section->owner.store(pthread_t{}, std::memory_order_relaxed);
    if (section->state.exchange(0, std::memory_order_release) == 2)
        syscall(SYS_futex, FutexWord(section), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// --- Mutexes and semaphores ---

HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name)
{
    if (name != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto mutex = std::make_shared<MutexObject>();
    if (initialOwner)
        mutex->TakeInitial();
    HANDLE handle = Win32Handle::Insert(mutex);
    SetLastError(handle != nullptr ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

BOOL WINAPI ReleaseMutex(HANDLE handle)
{
    const auto mutex = Win32Handle::Get<MutexObject>(handle);
    if (mutex == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return mutex->ReleaseByOwner();
}

HANDLE WINAPI CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCWSTR name)
{
    if (name != nullptr || maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HANDLE handle = Win32Handle::Insert(std::make_shared<SemaphoreObject>(initialCount, maximumCount));
    SetLastError(handle != nullptr ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

BOOL WINAPI ReleaseSemaphore(HANDLE handle, LONG releaseCount, LPLONG previousCount)
{
    const auto semaphore = Win32Handle::Get<SemaphoreObject>(handle);
    if (semaphore == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return semaphore->Post(releaseCount, previousCount);
}

// --- Thread-local storage ---

DWORD WINAPI TlsAlloc()
{
    std::lock_guard<std::mutex> lock(g_tlsMutex);
    DWORD index;
    if (!g_tlsFree.empty()) {
        index = g_tlsFree.back();
        g_tlsFree.pop_back();
    } else {
        if (g_tlsNext >= kTlsChunkSize * kTlsMaxChunks) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return TLS_OUT_OF_INDEXES;
        }
        index = g_tlsNext;
        std::atomic<TlsChunk*>& slot = g_tlsChunks[index / kTlsChunkSize];
        if (slot.load(std::memory_order_relaxed) == nullptr)
            slot.store(new TlsChunk(), std::memory_order_release);
        ++g_tlsNext;
    }
    TlsChunk* chunk = ChunkOf(index);
    std::atomic<uint32_t>& generation = chunk->generation[index % kTlsChunkSize];
    uint32_t next = generation.load(std::memory_order_relaxed) + 1;
    if (next == 0)
        next = 1; // 0 means "not allocated"
    generation.store(next, std::memory_order_release);
    chunk->used[index % kTlsChunkSize].store(true, std::memory_order_release);
    SetLastError(ERROR_SUCCESS);
    return index;
}

BOOL WINAPI TlsFree(DWORD index)
{
    std::lock_guard<std::mutex> lock(g_tlsMutex);
    TlsChunk* chunk = ChunkOf(index);
    if (chunk == nullptr || !chunk->used[index % kTlsChunkSize].load(std::memory_order_relaxed)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    chunk->used[index % kTlsChunkSize].store(false, std::memory_order_release);
    g_tlsFree.push_back(index);
    return TRUE;
}

LPVOID WINAPI TlsGetValue(DWORD index)
{
    const uint32_t generation = LiveGeneration(index);
    if (generation == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    if (t_record == nullptr || index >= t_record->tls.size())
        return nullptr;
    const TlsValue& entry = t_record->tls[index];
    return entry.generation == generation ? entry.value : nullptr;
}

BOOL WINAPI TlsSetValue(DWORD index, LPVOID value)
{
    const uint32_t generation = LiveGeneration(index);
    if (generation == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<TlsValue>& values = ThisThread().tls;
    if (index >= values.size())
        values.resize(index + 1, TlsValue{0, nullptr});
    values[index] = TlsValue{generation, value};
    return TRUE;
}

// --- Threads and time ---

BOOL WINAPI SwitchToThread()
{
    sched_yield();
    return TRUE;
}

void WINAPI Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    if (milliseconds == INFINITE) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD WINAPI GetCurrentThreadId()
{
    if (t_threadId == 0)
        t_threadId = static_cast<DWORD>(::gettid());
    return t_threadId;
}

namespace {
std::atomic<bool> g_testClock{false};
std::atomic<ULONGLONG> g_testNow{0};
std::atomic<void (*)()> g_clockListener{nullptr};

void ClockMoved()
{
    if (void (*listener)() = g_clockListener.load())
        listener();
}
} // namespace

ULONGLONG WINAPI GetTickCount64()
{
    if (g_testClock.load(std::memory_order_acquire))
        return g_testNow.load(std::memory_order_acquire);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

DWORD WINAPI timeGetTime()
{
    return static_cast<DWORD>(GetTickCount64());
}

bool Win32Clock::IsTestClock()
{
    return g_testClock.load(std::memory_order_acquire);
}

void Win32Clock::SetListener(void (*listener)())
{
    g_clockListener.store(listener);
}

void Win32Testing::SetTestClock(ULONGLONG now)
{
    g_testNow.store(now, std::memory_order_release);
    g_testClock.store(true, std::memory_order_release);
    ClockMoved();
}

void Win32Testing::AdvanceTestClock(ULONGLONG milliseconds)
{
    g_testNow.fetch_add(milliseconds, std::memory_order_acq_rel);
    ClockMoved();
}

void Win32Testing::UseSteadyClock()
{
    g_testClock.store(false, std::memory_order_release);
    ClockMoved();
}
