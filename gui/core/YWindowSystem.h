#pragma once
// The window system object. For now only its bookkeeping of nested message loops, which
// MessageLoopCounter keeps.
#include "platform/win32/windows.h"
#include "system/YSync.h"

#include <cstdint>

class YWindowSystem
{
public:
    YWindowSystem() = default;
    virtual ~YWindowSystem() = default;
    YWindowSystem(const YWindowSystem&) = delete;
    YWindowSystem& operator=(const YWindowSystem&) = delete;

    // Guards the two fields below.
    YLock loopLock;
    // Nested message loops running now.
    int32_t loopCount = 0;
    // The thread that last entered one.
    DWORD loopThread = 0;
};
