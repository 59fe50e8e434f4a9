#include "system/YThread.h"
#include "core/YBoundary.h"
#include "system/YLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/handle.h"
#include "platform/win32/module.h"
#include "platform/win32/thread.h"
#include "support/YScratchFolder.h"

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
            cycles.notify_all();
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
    thread.cycles.wait(0);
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
    thread.cycles.wait(before);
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
    thread.cycles.wait(0);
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
        {1, 0, static_cast<DWORD>(-1), -2, 1}, // YException: result untouched, AfterRun runs
        {2, 0, static_cast<DWORD>(-1), -2, 0}, // anything else: reported, procedure ends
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

namespace {

std::atomic<int> gAfterRuns{0};
std::vector<std::string> gReports;

// Sleeps on its wake semaphore until asked to stop; uses only the base's members, so it
// may run on while the base destructor stops it. Has no destructor of its own.
class Sleeper : public YThread
{
public:
    int32_t Thread() override
    {
        started.store(true);
        started.notify_all();
        while (!IsStopRequested())
            GetWakeSemaphore().Wait(60000);
        return 0;
    }
    void AfterRun() override { gAfterRuns++; }
    std::atomic<bool> started{false};
};

// Keeps the contract: stops its thread in its own destructor.
class StoppingSleeper : public Sleeper
{
public:
    ~StoppingSleeper() override
    {
        RequestStop();
        Wait(-1);
    }
};

// Records what the library reports while it lives.
struct ReportRecorder
{
    ReportRecorder()
    {
        gAfterRuns = 0;
        gReports.clear();
        YTesting::SetDebugReportHook([](const YString& text) { gReports.push_back(text.ToStdString()); });
    }
    ~ReportRecorder() { YTesting::SetDebugReportHook(nullptr); }
};

} // namespace

TEST(YThread, ABaseDestructorThatFindsItsThreadRunningReportsItAndNeverRunsAfterRun)
{
    ReportRecorder recorder;
    auto* thread = new Sleeper();
    thread->Start();
    thread->started.wait(false);
    const auto start = std::chrono::steady_clock::now();
    delete thread; // would wait a minute if the semaphore were not released
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(gAfterRuns.load(), 0); // AfterRun would run on a half-destroyed object
    ASSERT_EQ(gReports.size(), 1u);
    EXPECT_NE(gReports[0].find("still runs"), std::string::npos) << gReports[0];
}

TEST(YThread, ADerivedDestructorThatStopsItsThreadRunsTheWholeProcedure)
{
    ReportRecorder recorder;
    {
        StoppingSleeper thread;
        thread.Start();
        thread.started.wait(false);
    }
    EXPECT_EQ(gAfterRuns.load(), 1);
    EXPECT_TRUE(gReports.empty());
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

namespace {

// A body that ignores its stop flag until the test lets it go, then still uses its own
// members: freeing the object under it would be a use after free.
class Stubborn : public YThread
{
public:
    ~Stubborn() override
    {
        RequestStop();
        Wait(-1);
    }
    int32_t Thread() override
    {
        running.store(true);
        running.notify_all();
        release.wait(false);
        for (int i = 0; i < 1000; ++i)
            work[i % 16]++;
        return 0;
    }
    std::atomic<bool> running{false};
    std::atomic<bool> release{false};
    int work[16] = {};
};

} // namespace

TEST(YThread, WhileUnloadingAThreadThatWillNotEndIsLeftRunningWithItsObject)
{
    auto* thread = new Stubborn();
    thread->Start();
    thread->running.wait(false);
    YLibraryUnloading.store(true);
    const auto start = std::chrono::steady_clock::now();
    const bool deleted = YThread::StopAndDelete(thread);
    const auto took = std::chrono::steady_clock::now() - start;
    YLibraryUnloading.store(false);
    EXPECT_FALSE(deleted);
    EXPECT_GE(took, std::chrono::milliseconds(1900)); // the bounded wait, not more
    EXPECT_LT(took, std::chrono::seconds(10));
    // Still alive and still owning its thread.
    ASSERT_NE(thread->GetHandle(), nullptr);
    EXPECT_EQ(WaitForSingleObject(thread->GetHandle(), 0), WAIT_TIMEOUT);

    thread->release.store(true);
    thread->release.notify_all();
    EXPECT_TRUE(YThread::StopAndDelete(thread));
}

TEST(YThread, WhileUnloadingAThreadThatEndsInTimeIsDeleted)
{
    static std::atomic<int> destroyed{0};
    class Quick : public CyclingThread
    {
    public:
        Quick() : CyclingThread(60000) {}
        ~Quick() override { destroyed++; }
    };
    destroyed = 0;
    auto* thread = new Quick();
    thread->Start();
    YLibraryUnloading.store(true);
    EXPECT_TRUE(YThread::StopAndDelete(thread));
    YLibraryUnloading.store(false);
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(YThread, APinnedLibraryStaysMappedAfterItsLastClose)
{
    // What a timed-out stop does to the library that holds the thread's code.
    YScratchFolder scratch;
    const std::string path = scratch.Posix("Pinned.so");
    std::filesystem::copy_file(std::string(YOMBREL_FIXTURE_DIR) + "/ModuleFixture.so", path);
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Count = int (*)();
    auto count = reinterpret_cast<Count>(dlsym(library, "FixtureAttachCount"));
    ASSERT_NE(count, nullptr);
    HMODULE module = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                                   reinterpret_cast<LPCWSTR>(count), &module));
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(dlclose(library), 0);
    EXPECT_NE(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr); // still loaded
    EXPECT_EQ(count(), 1);                                            // and its code still runs

    // Unpinned, the same library goes with its last close.
    const std::string other = scratch.Posix("Unpinned.so");
    std::filesystem::copy_file(std::string(YOMBREL_FIXTURE_DIR) + "/ModuleFixture.so", other);
    library = dlopen(other.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(dlclose(library), 0);
    EXPECT_EQ(dlopen(other.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(YThread, DeleteWhenDoneDeletesOnItsOwnThread)
{
    static std::atomic<int> destroyed{0};
    class SelfDeleting : public YThread
    {
    public:
        ~SelfDeleting() override
        {
            destroyed++;
            destroyed.notify_all();
        }
    };
    destroyed = 0;
    auto* thread = new SelfDeleting();
    thread->SetDeleteWhenDone(true);
    thread->Start();
    destroyed.wait(0);
    EXPECT_EQ(destroyed.load(), 1);
}
