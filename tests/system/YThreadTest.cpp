#include "system/YLibrary.h"
#include "system/YThread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace {

// Follows the body convention: stop flag before and after every cycle, wake wait between.
class CyclingThread : public YThread
{
public:
    explicit CyclingThread(int32_t periodMs = 1000) : periodMs_(periodMs) {}
    ~CyclingThread() override { Wait(-1); }

    int32_t Thread() override
    {
        bodyRuns++;
        while (!IsStopRequested()) {
            cycles++;
            GetWakeSemaphore().Wait(periodMs_);
        }
        return 7;
    }
    void AfterRun() override { afterRuns++; }

    std::atomic<int> bodyRuns{0};
    std::atomic<int> afterRuns{0};
    std::atomic<int> cycles{0};

private:
    int32_t periodMs_;
};

class ResultThread : public YThread
{
public:
    ~ResultThread() override { Wait(-1); }
    int32_t Thread() override
    {
        if (mode == 1)
            throw YException(YString(), YString("body failed."), 0);
        if (mode == 2)
            throw std::runtime_error("not ours");
        return value;
    }
    void AfterRun() override { afterRuns++; }

    int mode = 0;
    int32_t value = 0;
    std::atomic<int> afterRuns{0};
};

DWORD ExitCodeOf(YThread& thread)
{
    DWORD code = 0;
    WaitForSingleObject(thread.GetHandle(), INFINITE);
    GetExitCodeThread(thread.GetHandle(), &code);
    return code;
}

} // namespace

TEST(YThread, StartRunsBodyAndWaitReturnsToIdle)
{
    CyclingThread thread;
    EXPECT_EQ(thread.GetResult(), -2);
    thread.Start();
    while (thread.cycles.load() == 0)
        Sleep(1);
    thread.RequestStop();
    EXPECT_TRUE(thread.Wait(-1));
    EXPECT_EQ(thread.GetHandle(), nullptr);
    EXPECT_EQ(thread.GetResult(), -2); // OnExited returns the object to Idle
    EXPECT_EQ(thread.bodyRuns.load(), 1);
    EXPECT_EQ(thread.afterRuns.load(), 1);
    EXPECT_FALSE(thread.IsStopRequested());

    // It may be started again once Idle.
    const int before = thread.cycles.load();
    thread.Start();
    while (thread.cycles.load() == before)
        Sleep(1);
    thread.RequestStop();
    EXPECT_TRUE(thread.Wait(-1));
    EXPECT_EQ(thread.bodyRuns.load(), 2);
}

TEST(YThread, WaitWithoutThreadIsTrueAtOnce)
{
    YThread thread;
    EXPECT_TRUE(thread.Wait(-1));
    EXPECT_TRUE(thread.Wait(0));
}

TEST(YThread, WaitTimesOutAndLeavesTheThreadRunning)
{
    CyclingThread thread(1000);
    thread.Start();
    EXPECT_FALSE(thread.Wait(20));
    EXPECT_NE(thread.GetHandle(), nullptr);
    thread.RequestStop();
    EXPECT_TRUE(thread.Wait(-1));
}

TEST(YThread, RequestStopWakesASleepingBodyAtOnce)
{
    CyclingThread thread(60000);
    thread.Start();
    while (thread.cycles.load() == 0)
        Sleep(1);
    const auto start = std::chrono::steady_clock::now();
    thread.RequestStop();
    EXPECT_TRUE(thread.Wait(5000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(YThread, StopFlagSetBeforeTheProcedureSkipsBodyAndAfterRun)
{
    CyclingThread thread;
    thread.CreateSystemThread(); // suspended
    ASSERT_NE(thread.GetHandle(), nullptr);
    thread.SetStopFlag(true);
    ResumeThread(thread.GetHandle()); // as Start would, but keeping the flag
    EXPECT_EQ(ExitCodeOf(thread), 0u);
    EXPECT_TRUE(thread.Wait(-1));
    EXPECT_EQ(thread.bodyRuns.load(), 0);
    EXPECT_EQ(thread.afterRuns.load(), 0);
}

TEST(YThread, BodyResultAndFailuresGiveTheExitValue)
{
    struct Case
    {
        int mode;
        int32_t value;
        DWORD exitCode;
        int32_t result;
        int afterRuns;
    };
    const Case cases[] = {
        {0, 5, 5u, 5, 1},
        {0, -3, static_cast<DWORD>(-3), -3, 1},
        {1, 0, static_cast<DWORD>(-1), -2, 1},  // YException: result untouched, AfterRun runs
        {2, 0, static_cast<DWORD>(-1), -2, 0},  // anything else: reported, procedure ends
    };
    for (const Case& c : cases) {
        ResultThread thread;
        thread.mode = c.mode;
        thread.value = c.value;
        thread.Start();
        EXPECT_EQ(ExitCodeOf(thread), c.exitCode) << c.mode;
        EXPECT_EQ(thread.GetResult(), c.result) << c.mode;
        EXPECT_EQ(thread.afterRuns.load(), c.afterRuns) << c.mode;
    }
}

TEST(YThread, SetPriorityBeforeStartCreatesTheThreadSuspended)
{
    class NiceThread : public YThread
    {
    public:
        ~NiceThread() override { Wait(-1); }
        int32_t Thread() override
        {
            errno = 0;
            nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
            return 0;
        }
        std::atomic<int> nice{-100};
    } thread;
    errno = 0;
    const int own = ::getpriority(PRIO_PROCESS, 0);

    thread.SetPriority(YThread::Lowest);
    ASSERT_NE(thread.GetHandle(), nullptr);
    EXPECT_EQ(WaitForSingleObject(thread.GetHandle(), 30), WAIT_TIMEOUT); // still suspended
    EXPECT_EQ(thread.nice.load(), -100);
    EXPECT_EQ(GetThreadPriority(thread.GetHandle()), THREAD_PRIORITY_LOWEST);
    thread.Start();
    EXPECT_TRUE(thread.Wait(-1));
    if (own < 19) {
        EXPECT_GT(thread.nice.load(), own); // from the body's first instruction
    }
}

TEST(YThread, PriorityTableMatchesWin32)
{
    const int expected[] = {-15, -2, -1, 0, 1, 2, 15};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(YThread::GetWin32Priority(static_cast<YThread::Priority>(i)), expected[i]);
}

TEST(YThread, DestructorStopsARunningThreadThroughItsSemaphore)
{
    // The body uses only the base's members, so it may run on while the base destructor
    // stops it.
    class BaseOnly : public YThread
    {
    public:
        int32_t Thread() override
        {
            while (!IsStopRequested())
                GetWakeSemaphore().Wait(60000);
            return 0;
        }
    };
    auto* thread = new BaseOnly();
    thread->Start();
    Sleep(20);
    const auto start = std::chrono::steady_clock::now();
    delete thread; // would wait a minute if the semaphore were not released
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(YThread, DestroyingANeverStartedThreadEndsItWithoutItsBody)
{
    static std::atomic<int> bodyRuns{0};
    class Counting : public YThread
    {
    public:
        int32_t Thread() override
        {
            bodyRuns++;
            return 0;
        }
    };
    bodyRuns = 0;
    const auto start = std::chrono::steady_clock::now();
    {
        Counting thread;
        thread.SetPriority(YThread::Low); // created suspended, never started
        ASSERT_NE(thread.GetHandle(), nullptr);
    } // would wait forever for the suspended thread
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(bodyRuns.load(), 0);

    Counting suspended;
    suspended.CreateSystemThread();
    suspended.Terminate();
    EXPECT_EQ(suspended.GetHandle(), nullptr);
    EXPECT_EQ(bodyRuns.load(), 0);
}

TEST(YThread, TerminateAsksToStopAndReturnsToIdle)
{
    CyclingThread thread(60000);
    thread.Start();
    thread.Terminate();
    EXPECT_EQ(thread.GetHandle(), nullptr);
    EXPECT_EQ(thread.GetResult(), -2);
    EXPECT_FALSE(thread.IsStopRequested());
}

TEST(YThread, WhileUnloadingWaitTerminatesWithinItsBound)
{
    // A body that ignores its stop flag for a while: unloading never waits without bound.
    class Stubborn : public YThread
    {
    public:
        int32_t Thread() override
        {
            running = true;
            while (!release.load())
                Sleep(1);
            return 0;
        }
        std::atomic<bool> running{false};
        std::atomic<bool> release{false};
    };
    Stubborn thread;
    thread.Start();
    while (!thread.running.load())
        Sleep(1);
    YLibraryUnloading.store(true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(thread.Wait(-1));
    const auto took = std::chrono::steady_clock::now() - start;
    YLibraryUnloading.store(false);
    EXPECT_EQ(thread.GetHandle(), nullptr);
    EXPECT_GE(took, std::chrono::milliseconds(1900));
    EXPECT_LT(took, std::chrono::seconds(10));
    thread.release = true;
    Sleep(50); // let the body leave before the object goes
}

TEST(YThread, DeleteWhenDoneDeletesOnItsOwnThread)
{
    static std::atomic<int> destroyed{0};
    class SelfDeleting : public YThread
    {
    public:
        ~SelfDeleting() override { destroyed++; }
    };
    destroyed = 0;
    auto* thread = new SelfDeleting();
    thread->SetDeleteWhenDone(true);
    thread->Start();
    for (int i = 0; i < 5000 && destroyed.load() == 0; ++i)
        Sleep(1);
    EXPECT_EQ(destroyed.load(), 1);
}
