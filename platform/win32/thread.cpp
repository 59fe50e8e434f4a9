#include "platform/win32/thread.h"

#include "platform/win32/errors.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Offset of the nice value from the creator's for each Win32 priority. Idle and time-critical
// are absolute on Windows, so they take the ends of the nice range.
bool NiceFor(int priority, int baseNice, int& nice)
{
    switch (priority) {
    case THREAD_PRIORITY_IDLE:
        nice = 19;
        return true;
    case THREAD_PRIORITY_LOWEST:
        nice = baseNice + 10;
        break;
    case THREAD_PRIORITY_BELOW_NORMAL:
        nice = baseNice + 5;
        break;
    case THREAD_PRIORITY_NORMAL:
        nice = baseNice;
        break;
    case THREAD_PRIORITY_ABOVE_NORMAL:
        nice = baseNice - 5;
        break;
    case THREAD_PRIORITY_HIGHEST:
        nice = baseNice - 10;
        break;
    case THREAD_PRIORITY_TIME_CRITICAL:
        nice = -20;
        return true;
    default:
        return false;
    }
    if (nice > 19)
        nice = 19;
    if (nice < -20)
        nice = -20;
    return true;
}

pid_t CurrentTid()
{
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

class ThreadObject final : public Win32Handle::Object
{
public:
    ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD suspendCount)
        : start_(start), parameter_(parameter), suspendCount_(suspendCount)
    {
        errno = 0;
        const int nice = ::getpriority(PRIO_PROCESS, 0);
        baseNice_ = errno == 0 ? nice : 0;
    }

    // The thread is joined, never detached, so that a wait that saw it end also knows it has
    // left the library's code (the host may unload the library right after). Only a thread
    // whose every handle was closed while it ran lets itself go at its very end.
    ~ThreadObject() override
    {
        if (!launched_)
            return;
        std::lock_guard<std::mutex> lock(joinMutex_);
        if (joined_)
            return;
        if (::pthread_equal(::pthread_self(), thread_))
            ::pthread_detach(thread_);
        else
            ::pthread_join(thread_, nullptr);
    }

    // self is the running thread's own owner, handed to it.
    static bool Launch(const std::shared_ptr<ThreadObject>& self, DWORD& threadId)
    {
        auto* own = new std::shared_ptr<ThreadObject>(self);
        if (::pthread_create(&self->thread_, nullptr, &ThreadObject::Main, own) != 0) {
            delete own;
            return false;
        }
        self->launched_ = true;
        std::unique_lock<std::mutex> lock(self->mutex_);
        self->changed_.wait(lock, [&] { return self->tid_ != 0; });
        threadId = static_cast<DWORD>(self->tid_);
        return true;
    }

    DWORD Resume()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const DWORD previous = suspendCount_;
        if (suspendCount_ > 0 && --suspendCount_ == 0)
            changed_.notify_all();
        return previous;
    }

    bool SetPriority(int priority)
    {
        int nice = 0;
        if (!NiceFor(priority, baseNice_, nice))
            return false;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running_) {
            requested_ = priority; // applied by the thread before its procedure runs
            return true;
        }
        if (!finished_ && ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid_), nice) == 0)
            priority_ = priority;
        return true;
    }

    int GetPriority()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return running_ ? priority_ : requested_;
    }

    bool GetExitCode(DWORD& code)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        code = finished_ ? exitCode_ : STILL_ACTIVE;
        return true;
    }

    DWORD Wait(DWORD milliseconds) override
    {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (milliseconds == INFINITE) {
                changed_.wait(lock, [this] { return finished_; });
            } else if (!changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                          [this] { return finished_; })) {
                return WAIT_TIMEOUT;
            }
        }
        Join();
        return WAIT_OBJECT_0;
    }

private:
    static void* Main(void* own)
    {
        std::shared_ptr<ThreadObject> self = std::move(*static_cast<std::shared_ptr<ThreadObject>*>(own));
        delete static_cast<std::shared_ptr<ThreadObject>*>(own);
        self->Run();
        return nullptr;
    }

    // After finished_: the thread only returns, so the join is short.
    void Join()
    {
        std::lock_guard<std::mutex> lock(joinMutex_);
        if (joined_ || ::pthread_equal(::pthread_self(), thread_))
            return;
        ::pthread_join(thread_, nullptr);
        joined_ = true;
    }

    void Run()
    {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            tid_ = CurrentTid();
            changed_.notify_all();
            changed_.wait(lock, [this] { return suspendCount_ == 0; });
            running_ = true;
            int nice = 0;
            if (requested_ != THREAD_PRIORITY_NORMAL && NiceFor(requested_, baseNice_, nice) &&
                ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid_), nice) == 0)
                priority_ = requested_;
        }
        const DWORD code = start_(parameter_);
        std::lock_guard<std::mutex> lock(mutex_);
        exitCode_ = code;
        finished_ = true;
        changed_.notify_all();
    }

    LPTHREAD_START_ROUTINE start_;
    LPVOID parameter_;
    pthread_t thread_{};
    bool launched_ = false;
    std::mutex joinMutex_;
    bool joined_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    DWORD suspendCount_;
    pid_t tid_ = 0;
    int baseNice_ = 0;
    int requested_ = THREAD_PRIORITY_NORMAL;
    int priority_ = THREAD_PRIORITY_NORMAL;
    bool running_ = false;
    bool finished_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
};

std::shared_ptr<ThreadObject> AsThread(HANDLE handle)
{
    return Win32Handle::Get<ThreadObject>(handle);
}

} // namespace

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                           LPDWORD threadId)
{
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<ThreadObject>(start, parameter, (flags & CREATE_SUSPENDED) != 0 ? 1u : 0u);
    HANDLE handle = Win32Handle::Insert(thread);
    DWORD id = 0;
    if (handle == nullptr || !ThreadObject::Launch(thread, id)) {
        if (handle != nullptr)
            Win32Handle::Remove(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId != nullptr)
        *threadId = id;
    return handle;
}

DWORD WINAPI ResumeThread(HANDLE handle)
{
    const auto thread = AsThread(handle);
    if (thread == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    return thread->Resume();
}

BOOL WINAPI SetThreadPriority(HANDLE handle, int priority)
{
    const auto thread = AsThread(handle);
    if (thread == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!thread->SetPriority(priority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

int WINAPI GetThreadPriority(HANDLE handle)
{
    const auto thread = AsThread(handle);
    if (thread == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return thread->GetPriority();
}

BOOL WINAPI GetExitCodeThread(HANDLE handle, LPDWORD exitCode)
{
    const auto thread = AsThread(handle);
    if (thread == nullptr || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return thread->GetExitCode(*exitCode) ? TRUE : FALSE;
}
