/*
 * Keeps the window system's loop count and loop thread in step under its lock. Each counting Enter
 * saves the previous thread for Leave to restore, so nested counters have to leave in reverse
 * order.
 */
#include "gui/core/window/MessageLoopCounter.h"

#include "core/YObject.h"
#include "core/YTranslate.h"
#include "gui/core/window/YWindowSystem.h"

MessageLoopCounter::MessageLoopCounter(YWindowSystem* owner, bool checkOnly) : owner_(nullptr), checkOnly_(true)
{
    Enter(owner, checkOnly);
}

MessageLoopCounter::~MessageLoopCounter()
{
    Leave();
}

void MessageLoopCounter::Enter(YWindowSystem* owner, bool checkOnly)
{
    owner_ = owner;
    checkOnly_ = checkOnly;
    YLockGuard guard(owner->loopLock, -1);
    const DWORD self = GetCurrentThreadId();
    if (!checkOnly) {
        ++owner->loopCount;
        previousThread_ = owner->loopThread;
        owner->loopThread = self;
    } else if (self != owner->loopThread && owner->loopCount > 0) {
        // Thrown from the constructor, this skips the destructor; nothing is left to undo, as a
        // check changes neither count nor thread.
        throw YException(YString(), YTranslate(YString("MessageLoopCounter not available.")), 0);
    }
}

void MessageLoopCounter::Leave()
{
    if (checkOnly_ || !owner_)
        return;
    YLockGuard guard(owner_->loopLock, -1);
    --owner_->loopCount;
    owner_->loopThread = previousThread_;
    // Leave once per Enter.
    owner_ = nullptr;
}
