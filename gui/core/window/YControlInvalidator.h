#pragma once
// Repaint requests from any thread: a worker marks the control in its invalidator; the
// invalidation thread posts the invalidator's event when a rectangle is pending; the GUI thread's
// handler takes the rectangle and invalidates that part of the control.
#include "graphics/YRectangle.h"
#include "gui/core/events/YEvent.h"
#include "system/YSync.h"
#include "system/YThread.h"

class YControl;

class YControlInvalidator : public YEventTarget
{
public:
    // Registers with the invalidation thread; the control may be null (detached).
    explicit YControlInvalidator(YControl* attached);
    ~YControlInvalidator() override;

    // Any thread. Marks the whole control; it reads no field of the control, the GUI thread's
    // InvalidateRect clips the mark to what is visible. A first mark wakes the invalidation
    // thread, which sleeps while nothing is pending.
    void InvalidateAll();
    // Any thread.
    bool IsAttached() const;
    // Attaching and detaching take the lock, so a worker never marks a control half set.
    void Attach(YControl* attached);
    // Invalidation thread only: posts the event while a rectangle is pending; answers whether
    // one was.
    bool Process();
    // GUI thread only.
    void OnInvalidateHandler(YOnNotifyParams* params);

    YEvent<YOnNotifyParams> event;

private:
    YControl* control_ = nullptr;
    YRectangle pending_;
    mutable YLock lock_;
};

// Polls every registered invalidator every 50 ms while one has a rectangle pending, and sleeps
// until the next mark otherwise; one per process, started by each GUI instance.
class YControlInvalidatorThread : public YThread
{
public:
    static constexpr int32_t Period = 50;

    // Any thread: a rectangle became pending.
    void Wake() { GetWakeSemaphore().Unlock(); }

    // A thread still running at exit stops before the list and its lock go.
    ~YControlInvalidatorThread() override;

    int32_t Thread() override;
    void Register(YControlInvalidator* invalidator);
    void Unregister(YControlInvalidator* invalidator);

    // The process's one invalidation thread.
    static YControlInvalidatorThread& Get();

private:
    YLock listLock_;
    YArray<YControlInvalidator*> invalidators_;
};
