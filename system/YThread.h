#pragma once
// The library's thread object: a virtual body on a Win32 thread of its own. The thread is
// created suspended so that its priority can be set before it runs; it is stopped
// cooperatively through the stop flag and the wake semaphore.
//
// Lifetime: a class that derives from YThread stops its thread in its own destructor
// (RequestStop, then Wait(-1)), because the body and AfterRun are its own code and must not
// run while its parts are destroyed. The base destructor never starts the body or AfterRun
// once destruction has begun, reports a thread that still runs, and waits for it. An owner
// that may delete a thread while the library unloads uses StopAndDelete, which leaves a
// thread that would not end alive rather than freeing it under the running body.
#include <atomic>
#include <cstdint>

#include "core/YKeywordTable.h"
#include "core/YObject.h"
#include "platform/win32/windows.h"
#include "system/YSync.h"

class YEventProcessor;

class YThread : public YObject
{
public:
    enum Priority : int32_t
    {
        Idle = 0,
        Lowest = 1,
        Low = 2,
        Normal = 3,
        High = 4,
        Highest = 5,
        Critical = 6,
    };

    YThread();
    ~YThread() override;
    YThread(const YThread&) = delete;
    YThread& operator=(const YThread&) = delete;

    // The body; the base returns 0.
    virtual int32_t Thread();
    // Runs on the thread after the body; the base does nothing.
    virtual void AfterRun();

    void CreateSystemThread();
    void Start();
    void SetPriority(Priority priority);
    void RequestStop();
    // -1 waits without limit; true when the thread has ended (or there is none).
    bool Wait(int32_t timeout);
    void OnExited();
    // Nothing kills a thread here: it is asked to stop, woken, and waited for at most
    // TerminateWait ms. A thread that has not ended by then keeps its object and handle, and
    // the library that holds the code is pinned in memory (a later unload leaves it mapped):
    // a leak, never a thread running freed memory or unmapped code. Answers whether the
    // thread ended.
    bool Terminate();
    static constexpr DWORD TerminateWait = 2000;

    // Stops the thread and deletes the object; false when the thread would not end (only
    // while the library unloads): the object is then left alive for the running thread.
    static bool StopAndDelete(YThread* thread);

    // The stop flag, read and written under the state lock.
    bool IsStopRequested();
    void SetStopFlag(bool value);
    // Bodies wait on it between cycles (YSemaphore::Wait with their period).
    YSemaphore& GetWakeSemaphore() { return wakeSemaphore_; }

    HANDLE GetHandle() const { return handle_; }
    // -2 while no ended run has been observed.
    int32_t GetResult() const { return result_.load(std::memory_order_relaxed); }
    void SetDeleteWhenDone(bool value) { deleteWhenDone_.store(value); }

    // The Win32 priority that each Priority sets.
    static int GetWin32Priority(Priority priority);

    // Announcing the thread's end. With a processor set, the thread procedure posts the finish
    // event through it with the thread as sender once the body and AfterRun are done, then
    // calls the processor's Notify. Both belong to the window system, a layer above this one:
    // the finish event is a YEvent<YOnThreadNotifyParams> made there (YGetThreadFinishEvent,
    // gui/core/YEvent.h) and owned here, and the window system's processors install the step
    // that posts it. Set both before Start. Null: the end is not announced.
    void SetEventProcessor(YEventProcessor* processor) { eventProcessor_.store(processor, std::memory_order_release); }
    YEventProcessor* GetEventProcessor() const { return eventProcessor_.load(std::memory_order_acquire); }
    // The finish event, made by make on the first call.
    YObject* GetFinishEvent(YObject* (*make)());
    using FinishStep = void (*)(YThread& thread, YEventProcessor& processor, YObject* finishEvent);
    static void SetFinishStep(FinishStep step) { finishStep_.store(step, std::memory_order_release); }

    static DWORD WINAPI ThreadProc(LPVOID parameter);

private:
    // Stop flag, wake semaphore, and a resume for a thread still suspended.
    void StopAndWake();
    // Keeps the library that holds this code mapped for the rest of the process.
    static void PinLibrary();
    // The thread procedure's step after AfterRun: posts the finish event and notifies.
    void AnnounceFinish();

    // Where the thread procedure is, under the state lock.
    enum class Phase : uint8_t
    {
        NotStarted,
        Running, // inside the body or AfterRun
        Done,
    };

    HANDLE handle_ = nullptr;
    std::atomic<int32_t> result_{-2};
    // Whoever clears it first (the thread procedure or Terminate) deletes the object.
    std::atomic<bool> deleteWhenDone_{false};
    bool stopFlag_ = false;
    // Set by the base destructor: the body and AfterRun do not start any more.
    bool destroying_ = false;
    Phase phase_ = Phase::NotStarted;
    YLock stateLock_;
    YSemaphore wakeSemaphore_;
    YMutex controlMutex_;
    // Lets the destructor see that it runs on its own thread (delete-when-done).
    std::atomic<DWORD> threadId_{0};
    std::atomic<YEventProcessor*> eventProcessor_{nullptr};
    // Owned; read and made under the state lock.
    YObject* finishEvent_ = nullptr;
    static inline std::atomic<FinishStep> finishStep_{nullptr};
};

// Priority names ("Idle" .. "Critical") for settings and enumeration values.
extern YKeywordTableData YThreadPriorityKeywords;
Y_KEYWORD_TABLE(YThread::Priority, YThreadPriorityKeywords);
