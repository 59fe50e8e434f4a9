#include "system/YThread.h"
#include "core/YBoundary.h"

#include "core/YTranslate.h"
#include "system/YLibrary.h"

YThread::YThread()
{
    wakeSemaphore_.SetAutoReset(1);
    SetStopFlag(false);
}

YThread::~YThread()
{
    YBoundary("YThread::~YThread", [this] {
        YLockGuard guard(controlMutex_, -1);
        if (handle_ == nullptr)
            return;
        if (threadId_.load() == GetCurrentThreadId()) {
            // Deleted by its own thread procedure (delete-when-done): nothing to wait for.
            CloseHandle(handle_);
            handle_ = nullptr;
            return;
        }
        StopAndWake();
        const DWORD limit = YLibraryUnloading.load() ? TerminateWait : INFINITE;
        WaitForSingleObject(handle_, limit);
        CloseHandle(handle_);
        handle_ = nullptr;
        result_.store(-2, std::memory_order_relaxed);
    });
}

int32_t YThread::Thread()
{
    return 0;
}

void YThread::AfterRun() {}

void YThread::CreateSystemThread()
{
    YLockGuard guard(controlMutex_, -1);
    if (handle_ != nullptr)
        return;
    DWORD id = 0;
    HANDLE handle = CreateThread(nullptr, 0, &YThread::ThreadProc, this, CREATE_SUSPENDED, &id);
    if (handle == nullptr)
        throw YException(YString(), YTranslate("Could not create system thread."), 0);
    threadId_.store(id);
    handle_ = handle;
}

void YThread::Start()
{
    YLockGuard guard(controlMutex_, -1);
    SetStopFlag(false);
    CreateSystemThread();
    ResumeThread(handle_);
}

int YThread::GetWin32Priority(Priority priority)
{
    static const int table[] = {
        THREAD_PRIORITY_IDLE, -2, -1, 0, 1, 2, THREAD_PRIORITY_TIME_CRITICAL,
    };
    const int index = static_cast<int>(priority);
    return index >= 0 && index < 7 ? table[index] : THREAD_PRIORITY_ERROR_RETURN;
}

void YThread::SetPriority(Priority priority)
{
    YLockGuard guard(controlMutex_, -1);
    CreateSystemThread();
    if (!SetThreadPriority(handle_, GetWin32Priority(priority)))
        throw YException(YString(), YTranslate("Could not set thread priority."), 0);
}

void YThread::RequestStop()
{
    SetStopFlag(true);
    wakeSemaphore_.Unlock();
}

void YThread::StopAndWake()
{
    RequestStop();
    // A thread created for its priority but never started would otherwise be waited for
    // forever; with the stop flag set its procedure returns before the body.
    ResumeThread(handle_);
}

bool YThread::Wait(int32_t timeout)
{
    {
        YLockGuard guard(controlMutex_, -1);
        if (handle_ == nullptr)
            return true;
        if (!YLibraryUnloading.load()) {
            const DWORD limit = timeout < 0 ? INFINITE : static_cast<DWORD>(timeout);
            if (WaitForSingleObject(handle_, limit) != WAIT_OBJECT_0)
                return false;
            OnExited();
            return true;
        }
    }
    // Outside the guard: a delete-when-done object is gone once Terminate returns.
    Terminate();
    return true;
}

void YThread::OnExited()
{
    YLockGuard guard(controlMutex_, -1);
    if (handle_ != nullptr) {
        CloseHandle(handle_);
        handle_ = nullptr;
    }
    result_.store(-2, std::memory_order_relaxed);
    SetStopFlag(false);
}

void YThread::Terminate()
{
    const bool deleteMe = deleteWhenDone_.exchange(false);
    {
        YLockGuard guard(controlMutex_, -1);
        if (handle_ != nullptr) {
            StopAndWake();
            WaitForSingleObject(handle_, TerminateWait);
            CloseHandle(handle_);
            handle_ = nullptr;
        }
        result_.store(-2, std::memory_order_relaxed);
        SetStopFlag(false);
    }
    if (deleteMe)
        delete this;
}

bool YThread::IsStopRequested()
{
    YLockGuard guard(stateLock_, -1);
    return stopFlag_;
}

void YThread::SetStopFlag(bool value)
{
    YLockGuard guard(stateLock_, -1);
    stopFlag_ = value;
}

DWORD WINAPI YThread::ThreadProc(LPVOID parameter)
{
    YThread* self = static_cast<YThread*>(parameter);
    int32_t exitValue = -1;
    try {
        if (self->IsStopRequested())
            return 0;
        try {
            const int32_t result = self->Thread();
            self->result_.store(result, std::memory_order_relaxed);
            exitValue = result;
        } catch (const YException&) {
        }
        self->AfterRun();
        if (self->deleteWhenDone_.exchange(false))
            delete self;
    } catch (const YException&) {
        return static_cast<DWORD>(-1);
    } catch (...) {
        YReportSystemException("YThreadProc");
        return static_cast<DWORD>(-1);
    }
    return static_cast<DWORD>(exitValue);
}

namespace {

const char* const kThreadPriorityNames[] = {
    "Idle", "Lowest", "Low", "Normal", "High", "Highest", "Critical"
};

} // namespace

constinit YKeywordTableData YThreadPriorityKeywords(kThreadPriorityNames, 7);
