#include "platform/win32/errors.h"
#include "platform/win32/handle.h"
#include "platform/win32/synch.h"
#include "platform/win32/thread.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

DWORD WINAPI ReturnSeven(LPVOID)
{
    return 7;
}

// Every call that takes a handle, each answering its own failure value.
struct HandleCalls
{
    BOOL closed;
    DWORD waited;
    BOOL released;
    BOOL posted;
    DWORD resumed;
};

HandleCalls CallAll(HANDLE handle)
{
    HandleCalls r{};
    r.waited = WaitForSingleObject(handle, 0);
    r.released = ReleaseMutex(handle);
    r.posted = ReleaseSemaphore(handle, 1, nullptr);
    r.resumed = ResumeThread(handle);
    r.closed = CloseHandle(handle);
    return r;
}

} // namespace

TEST(Win32Handle, ClosedStaleAndMadeUpHandlesAnswerInvalidHandle)
{
    HANDLE closed = CreateSemaphoreW(nullptr, 1, 1, nullptr);
    ASSERT_TRUE(CloseHandle(closed));
    // The slot is reused at once; the old handle must not reach the new object.
    HANDLE reused = CreateSemaphoreW(nullptr, 1, 1, nullptr);
    ASSERT_NE(reused, nullptr);
    EXPECT_NE(reused, closed);
    int local = 0;
    const HANDLE bad[] = {
        closed,
        nullptr,
        INVALID_HANDLE_VALUE,
        reinterpret_cast<HANDLE>(&local),                             // a pointer into memory
        reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x12345678)), // garbage
        reinterpret_cast<HANDLE>(reinterpret_cast<uintptr_t>(reused) + 4),
    };
    for (HANDLE h : bad) {
        SetLastError(0);
        const HandleCalls r = CallAll(h);
        EXPECT_EQ(r.waited, WAIT_FAILED) << h;
        EXPECT_FALSE(r.released) << h;
        EXPECT_FALSE(r.posted) << h;
        EXPECT_EQ(r.resumed, static_cast<DWORD>(-1)) << h;
        EXPECT_FALSE(r.closed) << h;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << h;
    }
    // The reused slot's own handle still works, and only once.
    EXPECT_EQ(WaitForSingleObject(reused, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(reused));
    EXPECT_FALSE(CloseHandle(reused));
}

TEST(Win32Handle, AHandleOfAnotherKindIsRefused)
{
    HANDLE semaphore = CreateSemaphoreW(nullptr, 0, 1, nullptr);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, &ReturnSeven, nullptr, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(semaphore, nullptr);
    ASSERT_NE(mutex, nullptr);
    ASSERT_NE(thread, nullptr);

    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(semaphore));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    SetLastError(0);
    EXPECT_FALSE(ReleaseSemaphore(mutex, 1, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    SetLastError(0);
    EXPECT_EQ(ResumeThread(semaphore), static_cast<DWORD>(-1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    SetLastError(0);
    EXPECT_FALSE(SetThreadPriority(mutex, THREAD_PRIORITY_NORMAL));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    SetLastError(0);
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeThread(semaphore, &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // Each still works as what it is.
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, nullptr));
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    for (HANDLE h : {semaphore, mutex, thread})
        EXPECT_TRUE(CloseHandle(h));
}

TEST(Win32Handle, ClosingWhileAnotherThreadWaitsKeepsTheObjectAlive)
{
    // The waiter holds its own owner: closing the handle meanwhile frees nothing under it.
    HANDLE semaphore = CreateSemaphoreW(nullptr, 0, 1, nullptr);
    struct Shared
    {
        HANDLE semaphore;
        DWORD result = 0;
    } shared{semaphore};
    HANDLE waiter = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            auto* s = static_cast<Shared*>(p);
            s->result = WaitForSingleObject(s->semaphore, 100);
            return 0;
        },
        &shared, 0, nullptr);
    ASSERT_NE(waiter, nullptr);
    // Whether the waiter has started its wait or not, it sees a timed-out wait or a
    // refused handle, never freed memory.
    EXPECT_TRUE(CloseHandle(semaphore));
    EXPECT_EQ(WaitForSingleObject(waiter, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(shared.result == WAIT_TIMEOUT || shared.result == WAIT_FAILED) << shared.result;
    EXPECT_TRUE(CloseHandle(waiter));
}
