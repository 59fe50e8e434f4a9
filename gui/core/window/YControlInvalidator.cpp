/*
 * Gathers repaint marks from any thread into one pending rectangle per invalidator and passes it
 * to the control through a posted event. Process only looks at the rectangle; the handler clears
 * it, so posting repeats until the mark is taken. The lock of the list is taken before that of an
 * invalidator, and code holding the latter must not ask for the former.
 */
#include "gui/core/window/YControlInvalidator.h"

#include "core/YBoundary.h"
#include "gui/core/control/YControl.h"
#include "gui/core/window/YWindows.h"

namespace {

// Edges are inclusive, so equal edges still cover one pixel.
bool IsEmptyRect(const YRectangle& r)
{
    return r.right < r.left || r.bottom < r.top;
}

} // namespace

YControlInvalidator::YControlInvalidator(YControl* attached) : control_(attached)
{
    YBoundary("YControlInvalidator::YControlInvalidator", [&] {
        YControlInvalidatorThread::Get().Register(this);
        event.Connect<&YControlInvalidator::OnInvalidateHandler>(this);
    });
}

YControlInvalidator::~YControlInvalidator()
{
    // After this the invalidation thread neither visits nor processes this object.
    YBoundary("YControlInvalidator::~YControlInvalidator", [&] { YControlInvalidatorThread::Get().Unregister(this); });
}

void YControlInvalidator::InvalidateAll()
{
    if (YWindows::Get() == nullptr)
        return;
    bool first = false;
    {
        YLockGuard guard(lock_, -1);
        if (control_ == nullptr)
            return;
        first = IsEmptyRect(pending_);
        pending_ = {0, 0, YControl::NoLimit, YControl::NoLimit};
    }
    // Only the step from empty to marked wakes the thread; while a mark is pending it polls by
    // itself.
    if (first)
        YControlInvalidatorThread::Get().Wake();
}

bool YControlInvalidator::IsAttached() const
{
    if (YWindows::Get() == nullptr)
        return false;
    YLockGuard guard(lock_, -1);
    return control_ != nullptr;
}

void YControlInvalidator::Attach(YControl* attached)
{
    YLockGuard guard(lock_, -1);
    control_ = attached;
}

bool YControlInvalidator::Process()
{
    bool pending = false;
    YBoundary("YControlInvalidator::Process", [&] {
        YRectangle copy;
        {
            YLockGuard guard(lock_, -1);
            copy = pending_;
        }
        if (IsEmptyRect(copy))
            return;
        pending = true;
        event.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, nullptr});
        if (YWindows* windows = YWindows::Get())
            windows->RequestEventProcessing();
    });
    return pending;
}

void YControlInvalidator::OnInvalidateHandler(YOnNotifyParams*)
{
    YBoundary("YControlInvalidator::OnInvalidateHandler", [&] {
        YControl* target = nullptr;
        YRectangle copy;
        {
            YLockGuard guard(lock_, -1);
            target = control_;
            copy = pending_;
            // Without a control the mark stays pending, so one attached later still receives it.
            if (target != nullptr)
                pending_ = YRectangle();
        }
        // Called outside the lock, so workers can mark again meanwhile. A repeated event finds the
        // rectangle empty and does nothing.
        if (target != nullptr && !IsEmptyRect(copy))
            target->InvalidateRect(copy);
    });
}

YControlInvalidatorThread& YControlInvalidatorThread::Get()
{
    static YControlInvalidatorThread thread;
    return thread;
}

YControlInvalidatorThread::~YControlInvalidatorThread()
{
    RequestStop();
    Wait(-1);
}

void YControlInvalidatorThread::Register(YControlInvalidator* invalidator)
{
    YLockGuard guard(listLock_, -1);
    invalidators_.Add(invalidator);
}

void YControlInvalidatorThread::Unregister(YControlInvalidator* invalidator)
{
    // The thread holds this lock for a whole pass, so Unregister waits until no Process call is
    // running.
    YLockGuard guard(listLock_, -1);
    for (int32_t i = invalidators_.GetCount() - 1; i >= 0; --i)
        if (invalidators_[i] == invalidator)
            invalidators_.RemoveAt(i);
}

int32_t YControlInvalidatorThread::Thread()
{
    YBoundary("YControlInvalidatorThread::Thread", [&] {
        while (!IsStopRequested()) {
            bool pending = false;
            {
                YLockGuard guard(listLock_, -1);
                // Process stands before the || so that it runs for each invalidator even once
                // pending is true.
                for (YControlInvalidator* invalidator : invalidators_)
                    pending = invalidator->Process() || pending;
            }
            // A rectangle the GUI thread has not taken yet is posted again a period later;
            // with none, the next mark (or the stop request) wakes the thread.
            GetWakeSemaphore().Wait(pending ? Period : -1);
        }
    });
    return 0;
}
