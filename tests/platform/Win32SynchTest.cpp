/*
 * Checks the ownership, counting and timeout rules of critical sections, mutexes, semaphores and
 * thread-local storage, plus thread ids and sleeping. Most tests change an object on the main
 * thread and look at it from a short-lived second thread, because the owner itself could simply
 * enter again. That thread is joined before its result is read, so plain local variables suffice.
 * Each wait or release depends on the count left by the lines before it, so steps cannot be
 * reordered freely.
 */
#include "platform/win32/errors.h"
#include "platform/win32/handle.h"
#include "platform/win32/synch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Whether another thread can enter the section now (it leaves again at once).
bool OtherThreadEnters(CRITICAL_SECTION& section)
{
    BOOL entered = FALSE;
    std::thread([&] {
        entered = TryEnterCriticalSection(&section);
        if (entered)
            LeaveCriticalSection(&section);
    }).join();
    return entered != FALSE;
}

TEST(Win32SynchTest, CriticalSectionsAreReentrantAndExclusive)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    EXPECT_FALSE(OtherThreadEnters(section));
    // Two leaves, one for the enter and one for the successful try; only after the second can
    // another thread get in.
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    EXPECT_TRUE(OtherThreadEnters(section));
    DeleteCriticalSection(&section);
}

// Threads that contend sleep and wake in turn: every increment made under the section is
// kept, a leave by a thread that does not hold it leaves nothing, and a statically
// initialised section works without Initialize.
TEST(Win32SynchTest, CriticalSectionsSerialiseContendingThreads)
{
    static CRITICAL_SECTION section Y_CRITICAL_SECTION_STATIC_INIT;
    constexpr int kThreads = 4, kRounds = 20000;
    int64_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                EnterCriticalSection(&section);
                // Entered twice, so the first leave below must still keep the other threads out.
                EnterCriticalSection(&section);
                // The read and the write are separate steps, with a yield between them in every
                // 64th round. If two threads were ever inside together, one increment would be
                // lost and the total would fall short of 4 * 20000 = 80000.
                const int64_t seen = counter;
                if (i % 64 == 0)
                    std::this_thread::yield(); // lets the others pile up and sleep
                counter = seen + 1;
                LeaveCriticalSection(&section);
                LeaveCriticalSection(&section);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, int64_t{kThreads} * kRounds);

    EnterCriticalSection(&section);
    std::thread([&] { LeaveCriticalSection(&section); }).join();
    EXPECT_FALSE(OtherThreadEnters(section));
    // A single leave frees the section, so the other thread's leave did not disturb the count
    // either.
    LeaveCriticalSection(&section);
    EXPECT_TRUE(OtherThreadEnters(section));
}

TEST(Win32SynchTest, MutexOwnershipRecursionAndAbandonment)
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_FALSE(ReleaseMutex(mutex)); // not owned
    // Taken twice by the same thread, so it needs two releases; the third one below fails.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    DWORD other = 0;
    std::thread([&] { other = WaitForSingleObject(mutex, 10); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));

    // The thread ends while it owns the mutex, which is what makes the next wait report
    // abandonment.
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0); }).join();
    EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_ABANDONED); // and now owns it
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); // abandonment is reported once
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(CloseHandle(mutex));

    // TRUE makes the creating thread the owner at once, so the other thread's wait times out
    // without any wait here.
    HANDLE owned = CreateMutexW(nullptr, TRUE, nullptr);
    std::thread([&] { other = WaitForSingleObject(owned, 0); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(owned));
    EXPECT_TRUE(CloseHandle(owned));
}

TEST(Win32SynchTest, SemaphoreCountsTimesOutAndWakesAWaiter)
{
    // Starts at 1 with a maximum of 2. The release raises it to 2 and reports the previous 1, a
    // further release is refused, and two waits bring it down to 0.
    HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 2, nullptr);
    ASSERT_NE(semaphore, nullptr);
    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(previous, 1);
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, nullptr)); // above the maximum
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);

    const DWORD start = timeGetTime();
    EXPECT_EQ(WaitForSingleObject(semaphore, 30), WAIT_TIMEOUT);
    // Allows one millisecond less than the 30 asked for, as both readings are whole milliseconds.
    // The unsigned difference stays right even if the counter wraps.
    EXPECT_GE(timeGetTime() - start, 29u); // measured on the steady clock

    std::atomic<DWORD> result{WAIT_FAILED};
    std::thread waiter([&] { result = WaitForSingleObject(semaphore, INFINITE); });
    // It does not matter whether the waiter is already waiting: the count keeps the release until
    // it arrives.
    ReleaseSemaphore(semaphore, 1, nullptr);
    waiter.join();
    EXPECT_EQ(result.load(), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(semaphore));
    // An initial count above the maximum is refused.
    EXPECT_EQ(CreateSemaphoreW(nullptr, 3, 2, nullptr), nullptr);
}

TEST(Win32SynchTest, WrongHandleKindsFail)
{
    HANDLE semaphore = CreateSemaphoreW(nullptr, 0, 1, nullptr);
    // The handle is valid but belongs to a semaphore, so the call must check the kind and not just
    // the handle.
    EXPECT_FALSE(ReleaseMutex(semaphore));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ReleaseSemaphore(nullptr, 1, nullptr));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    CloseHandle(semaphore);
}

TEST(Win32SynchTest, ThreadLocalStorageHasNoSmallIndexLimit)
{
    std::vector<DWORD> indexes;
    for (int i = 0; i < 3000; ++i) {
        const DWORD index = TlsAlloc();
        ASSERT_NE(index, TLS_OUT_OF_INDEXES) << i;
        indexes.push_back(index);
    }
    // Stores i + 1 and not i, so that no slot holds null, which is what an unset slot reads.
    for (size_t i = 0; i < indexes.size(); ++i)
        ASSERT_TRUE(TlsSetValue(indexes[i], reinterpret_cast<void*>(i + 1)));
    bool othersSeeZero = true;
    std::thread([&] {
        for (DWORD index : indexes)
            othersSeeZero = othersSeeZero && TlsGetValue(index) == nullptr;
        // Written in the worker's own slot; the main thread must still read its 1 from the same
        // index below.
        TlsSetValue(indexes[0], reinterpret_cast<void*>(uintptr_t{77}));
    }).join();
    EXPECT_TRUE(othersSeeZero);
    EXPECT_EQ(TlsGetValue(indexes[2999]), reinterpret_cast<void*>(uintptr_t{3000}));
    EXPECT_EQ(TlsGetValue(indexes[0]), reinterpret_cast<void*>(uintptr_t{1}));

    // A freed index that is handed out again reads 0 in every thread.
    const DWORD reused = indexes[5];
    EXPECT_TRUE(TlsFree(reused));
    EXPECT_FALSE(TlsFree(reused));
    // Null is also a legal stored value, so only the last error tells a freed index from an empty
    // slot. The successful read further down sets it to ERROR_SUCCESS.
    EXPECT_EQ(TlsGetValue(reused), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    const DWORD again = TlsAlloc();
    EXPECT_EQ(again, reused);
    EXPECT_EQ(TlsGetValue(again), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // Keeps the list to indexes that are allocated, so every TlsFree in the loop below can
    // succeed.
    indexes[5] = again;
    for (DWORD index : indexes)
        EXPECT_TRUE(TlsFree(index));
}

TEST(Win32SynchTest, ThreadIdsTimerAndSleep)
{
    const DWORD mine = GetCurrentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(GetCurrentThreadId(), mine);
    // Starts equal to mine, so the comparison fails if the thread never stores its id.
    DWORD other = mine;
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_NE(other, mine);
    EXPECT_NE(other, 0u);

    const DWORD before = timeGetTime();
    Sleep(15);
    // One millisecond of slack for the 15 slept, because timeGetTime counts whole milliseconds.
    EXPECT_GE(timeGetTime() - before, 14u);
    EXPECT_TRUE(SwitchToThread());
}

} // namespace
