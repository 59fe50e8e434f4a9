#include "gui/core/MessageLoopCounter.h"

#include "core/YObject.h"
#include "core/YTranslate.h"
#include "gui/core/YWindowSystem.h"

MessageLoopCounter::MessageLoopCounter(YWindowSystem* owner, bool checkOnly) : mOwner(nullptr), mCheckOnly(true)
{
    Enter(owner, checkOnly);
}

MessageLoopCounter::~MessageLoopCounter()
{
    Leave();
}

void MessageLoopCounter::Enter(YWindowSystem* owner, bool checkOnly)
{
    mOwner = owner;
    mCheckOnly = checkOnly;
    YLockGuard guard(owner->loopLock, -1);
    const DWORD self = GetCurrentThreadId();
    if (!checkOnly)
    {
        ++owner->loopCount;
        owner->loopThread = self;
    }
    else if (self != owner->loopThread && owner->loopCount > 0)
    {
        throw YException(YString(), YTranslate(YString("MessageLoopCounter not available.")), 0);
    }
}

void MessageLoopCounter::Leave()
{
    if (mCheckOnly || !mOwner)
        return;
    YLockGuard guard(mOwner->loopLock, -1);
    --mOwner->loopCount;
    // Leave once per Enter.
    mOwner = nullptr;
}
