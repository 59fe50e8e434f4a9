/*
 * Runs the thread, module, COM and process calls on a Linux system and checks them against kernel
 * calls such as getpriority and waitpid. Several thread tests pass a Probe to RecordAndReturn,
 * wait on the thread's handle and then read what the body stored. The Probe lives on the test's
 * stack, so the thread has to be resumed and waited for before the test returns.
 */
#include "platform/win32/com.h"
#include "platform/win32/errors.h"
#include "platform/win32/handle.h"
#include "platform/win32/module.h"
#include "platform/win32/process.h"
#include "platform/win32/synch.h"
#include "platform/win32/thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace {

// The test writes exitCode before it creates the thread; the body fills the two atomics.
struct Probe
{
    std::atomic<int> runs{0};
    // Outside the nice range of -20 to 19, so a body that never ran cannot pass for a real
    // reading.
    std::atomic<int> nice{-100};
    DWORD exitCode = 0;
};

// Counts the run after storing the nice value, so a test that sees runs at 1 also has the reading.
DWORD WINAPI RecordAndReturn(LPVOID parameter)
{
    auto* probe = static_cast<Probe*>(parameter);
    errno = 0;
    // Linux keeps a nice value per thread, and PRIO_PROCESS accepts a thread id, so this reads the
    // new thread's own value.
    probe->nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    probe->runs++;
    return probe->exitCode;
}

// The creator's nice value, read before a probe thread is made.
int OwnNice()
{
    errno = 0;
    return ::getpriority(PRIO_PROCESS, 0);
}

} // namespace

TEST(Win32Thread, SuspendedThreadRunsOnlyAfterResume)
{
    Probe probe;
    probe.exitCode = 42;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, RecordAndReturn, &probe, CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    // The 50 ms give a thread that wrongly started at once time to show itself in runs.
    EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
    EXPECT_EQ(probe.runs.load(), 0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);

    // The answer is the suspend count before the call: 1 here, and 0 below once the thread has
    // ended. A failure would be DWORD -1.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(probe.runs.load(), 1);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Win32Thread, ThreadIdMatchesTheThreadsOwnId)
{
    struct Ids
    {
        DWORD seen = 0;
    } ids;
    auto proc = [](LPVOID p) -> DWORD {
        static_cast<Ids*>(p)->seen = GetCurrentThreadId();
        return 0;
    };
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, proc, &ids, 0, &id);
    ASSERT_NE(thread, nullptr);
    // ids.seen is a plain DWORD on this stack, so it is read after the wait.
    WaitForSingleObject(thread, INFINITE);
    EXPECT_EQ(ids.seen, id);
    CloseHandle(thread);
}

TEST(Win32Thread, PrioritySetWhileSuspendedAppliesBeforeTheProcedure)
{
    const int own = OwnNice();
    Probe probe;
    HANDLE thread = CreateThread(nullptr, 0, RecordAndReturn, &probe, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_LOWEST));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_LOWEST);
    ResumeThread(thread);
    WaitForSingleObject(thread, INFINITE);
    // Lowering needs no privilege, so the body saw a higher nice value from its start.
    if (own < 19) {
        // With own at 0 the body must have read 1 or more. At 19, the highest nice value, there is
        // no room left to lower, hence the guard.
        EXPECT_GT(probe.nice.load(), own);
    }
    CloseHandle(thread);
}

TEST(Win32Thread, RaisingWithoutPrivilegeKeepsThePriorityAndSucceeds)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may raise priorities";
    const int own = OwnNice();
    Probe probe;
    HANDLE thread = CreateThread(nullptr, 0, RecordAndReturn, &probe, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL));
    ResumeThread(thread);
    WaitForSingleObject(thread, INFINITE);
    struct rlimit limit
    {};
    ::getrlimit(RLIMIT_NICE, &limit);
    // The lowest nice value allowed is 20 - rlim_cur. A limit of 0 gives 20, above the top value
    // 19, so no raise can succeed; with other limits the outcome varies and is not checked.
    if (limit.rlim_cur == 0) {
        EXPECT_EQ(probe.nice.load(), own);
        // The refused request is not remembered: the handle reports the priority in force,
        // although the call returned success.
        EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
    }
    CloseHandle(thread);
}

TEST(Win32Thread, BadArgumentsFail)
{
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(ResumeThread(nullptr), static_cast<DWORD>(-1));
    EXPECT_FALSE(SetThreadPriority(nullptr, 0));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(nullptr));

    Probe probe;
    HANDLE thread = CreateThread(nullptr, 0, RecordAndReturn, &probe, CREATE_SUSPENDED, nullptr);
    EXPECT_FALSE(SetThreadPriority(thread, 7)); // not a Win32 priority
    // The refused priority leaves the thread suspended and usable; it still has to run to its end
    // because it holds a pointer to probe.
    ResumeThread(thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

TEST(Win32Thread, ClosingTheHandleOfARunningThreadLetsItFinish)
{
    // Static, because a lambda passed as a thread procedure cannot capture, and because the flags
    // must outlive the test if the thread is late.
    static std::atomic<bool> release{false};
    static std::atomic<bool> finished{false};
    auto proc = [](LPVOID) -> DWORD {
        while (!release.load())
            Sleep(1);
        finished = true;
        return 0;
    };
    HANDLE thread = CreateThread(nullptr, 0, proc, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The body is held in its loop until release is set, so the handle is certain to close before
    // the procedure returns.
    EXPECT_TRUE(CloseHandle(thread));
    release = true;
    // With the handle gone there is nothing to wait on, so the flag is polled for up to 2000
    // sleeps of 1 ms.
    for (int i = 0; i < 2000 && !finished.load(); ++i)
        Sleep(1);
    EXPECT_TRUE(finished.load());
}

TEST(Win32Module, FileNameOfTheExecutableAndOfAnAddress)
{
    WCHAR buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    ASSERT_GT(length, 2u);
    const std::u16string name(buffer, length);
    EXPECT_EQ(name.substr(0, 3), u"Z:/");
    EXPECT_NE(name.find(u"tests_platform"), std::u16string::npos);

    HMODULE own = GetModuleHandleW(nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(GetModuleFileNameW(own, buffer, MAX_PATH), length);
    // An address within the platform code resolves to the same module as the executable.
    EXPECT_EQ(Win32Module::FromAddress(reinterpret_cast<const void*>(&GetModuleFileNameW)), own);

    WCHAR small[4];
    // Three characters and the terminator fill the buffer. A cut name returns the buffer size, 4,
    // not the 3 characters stored.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 4u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(small), u"Z:/");
    EXPECT_EQ(GetModuleHandleW(u"other.dll"), nullptr);
}

TEST(Win32Com, StartAndEndAreHarmless)
{
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

namespace {

// Set by a thread-local object's destructor: code of the thread that runs after its
// procedure returned, as the run time's thread exit does.
std::atomic<bool> gThreadLeft{false};

struct ExitMarker
{
    bool touched = false;
    ~ExitMarker() { gThreadLeft.store(true); }
};
thread_local ExitMarker tExitMarker;

DWORD WINAPI ReturnAtOnce(LPVOID)
{
    // The first use in a thread constructs its marker and registers the destructor. Without this
    // write gThreadLeft would stay false.
    tExitMarker.touched = true;
    return 3;
}

} // namespace

// Repeated 20 times, since a wait that answers too early would lose the race only now and then.
TEST(Win32Thread, AWaitThatSawTheEndMeansTheThreadHasLeft)
{
    // Threads are joined, not detached: once a wait answered, the thread has run its exit
    // code too, so a library may be unloaded right after without a thread still inside it.
    for (int i = 0; i < 20; ++i) {
        gThreadLeft.store(false);
        HANDLE thread = CreateThread(nullptr, 0, &ReturnAtOnce, nullptr, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
        EXPECT_TRUE(gThreadLeft.load()) << i;
        EXPECT_TRUE(CloseHandle(thread));
    }
}

TEST(Win32Process, AChildStartedWithoutWaitingIsReapedByTheNextLaunch)
{
    // No thread of the library waits for it; the next launch collects it.
    const char* const argv[] = {"true", nullptr};
    const intptr_t pid = _spawnvpe(_P_NOWAIT, "true", argv, nullptr, nullptr);
    ASSERT_GT(pid, 0);
    siginfo_t info{};
    // Blocks until the child has ended, without collecting it.
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
    // WNOWAIT left the first child as a zombie, so its disappearance below can be credited to this
    // launch.
    EXPECT_EQ(_spawnvpe(_P_WAIT, "true", argv, nullptr, nullptr), 0);
    errno = 0;
    // An uncollected child would make this return its pid instead of -1.
    EXPECT_EQ(waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD); // already collected: no zombie left
}
