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
        bool running;
        {
            YLockGuard state(stateLock_, -1);
            destroying_ = true;
            stopFlag_ = true;
            running = phase_ == Phase::Running;
        }
        if (running)
            YDebugReport(YString("YThread::~YThread: the thread still runs; a derived class must stop it in its own "
                                 "destructor."));
        wakeSemaphore_.Unlock();
        ResumeThread(handle_);
        if (!YLibraryUnloading.load()) {
            WaitForSingleObject(handle_, INFINITE);
        } else if (WaitForSingleObject(handle_, TerminateWait) != WAIT_OBJECT_0) {
            // Too late to keep the object: at least keep the code mapped.
            PinLibrary();
            YDebugReport(YString("YThread::~YThread: the thread did not end while the library unloads."));
        }
        CloseHandle(handle_);
        handle_ = nullptr;
        result_.store(-2, std::memory_order_relaxed);
    });
    delete finishEvent_;
}

YObject* YThread::GetFinishEvent(YObject* (*make)())
{
    YLockGuard state(stateLock_, -1);
    if (finishEvent_ == nullptr)
        finishEvent_ = make();
    return finishEvent_;
}

void YThread::AnnounceFinish()
{
    YEventProcessor* processor = eventProcessor_.load(std::memory_order_acquire);
    const FinishStep step = finishStep_.load(std::memory_order_acquire);
    if (processor == nullptr || step == nullptr)
        return;
    YObject* event;
    {
        YLockGuard state(stateLock_, -1);
        event = finishEvent_;
    }
    step(*this, *processor, event);
}

void YThread::PinLibrary()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&YThread::ThreadProc), &module);
}

bool YThread::StopAndDelete(YThread* thread)
{
    if (thread == nullptr)
        return true;
    thread->RequestStop();
    if (!thread->Wait(-1))
        return false;
    delete thread;
    return true;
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
    return Terminate();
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

bool YThread::Terminate()
{
    // Claimed first, so that the thread procedure does not delete the object meanwhile.
    const bool deleteMe = deleteWhenDone_.exchange(false);
    bool ended = true;
    {
        YLockGuard guard(controlMutex_, -1);
        if (handle_ != nullptr) {
            StopAndWake();
            if (WaitForSingleObject(handle_, TerminateWait) == WAIT_OBJECT_0) {
                CloseHandle(handle_);
                handle_ = nullptr;
            } else {
                ended = false;
                PinLibrary();
            }
        }
        if (ended) {
            result_.store(-2, std::memory_order_relaxed);
            SetStopFlag(false);
        }
    }
    if (!ended) {
        // The thread still owns the object; it deletes it itself if asked to.
        if (deleteMe)
            deleteWhenDone_.store(true);
        return false;
    }
    if (deleteMe)
        delete this;
    return true;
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
        {
            YLockGuard state(self->stateLock_, -1);
            if (self->stopFlag_ || self->destroying_)
                return 0;
            self->phase_ = Phase::Running;
        }
        try {
            const int32_t result = self->Thread();
            self->result_.store(result, std::memory_order_relaxed);
            exitValue = result;
        } catch (const YException&) {
        }
        bool afterRun;
        {
            YLockGuard state(self->stateLock_, -1);
            afterRun = !self->destroying_;
        }
        if (afterRun) {
            self->AfterRun();
            self->AnnounceFinish();
        }
        {
            YLockGuard state(self->stateLock_, -1);
            self->phase_ = Phase::Done;
        }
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

const char* const kThreadPriorityNames[] = {"Idle", "Lowest", "Low", "Normal", "High", "Highest", "Critical"};

} // namespace

constinit YKeywordTableData YThreadPriorityKeywords(kThreadPriorityNames, 7);
