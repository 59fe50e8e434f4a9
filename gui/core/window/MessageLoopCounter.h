#pragma once
// Counts the nested message loops of the window system, or (check-only) refuses to run
// while another thread is inside one.
#include "platform/win32/windows.h"

#include <cstdint>

class YWindowSystem;

class MessageLoopCounter
{
public:
    // Enters at once; see Enter.
    MessageLoopCounter(YWindowSystem* owner, bool checkOnly);
    ~MessageLoopCounter();
    MessageLoopCounter(const MessageLoopCounter&) = delete;
    MessageLoopCounter& operator=(const MessageLoopCounter&) = delete;

    // Counting: one more running loop, entered by the calling thread. Check-only: throws
    // "MessageLoopCounter not available." when another thread runs a loop now.
    void Enter(YWindowSystem* owner, bool checkOnly);
    // Counting: one loop fewer, and the owner thread from before Enter again. Check-only:
    // nothing.
    void Leave();

private:
    YWindowSystem* owner_;
    bool checkOnly_;
    DWORD previousThread_ = 0;
};
