#pragma once
// A GUI instance installed for a scope: made of the style and window system it is given (it
// owns both). At its end the windows a test left behind go, then the instance, and the one
// installed before comes back.
#include "gui/core/window/YWindows.h"
#include "system/YModule.h"

class YGuiInstanceScope
{
public:
    YGuiInstanceScope(YStyle* style, YWindowSystem* system)
        : previous_(YWindowsInstance.load()), windows(new YWindows(nullptr, style, system))
    {
        YWindowsInstance = windows;
    }
    ~YGuiInstanceScope()
    {
        while (windows->windows.GetCount() > 0)
            delete windows->windows[windows->windows.GetCount() - 1];
        delete windows;
        YWindowsInstance = previous_;
    }
    YGuiInstanceScope(const YGuiInstanceScope&) = delete;
    YGuiInstanceScope& operator=(const YGuiInstanceScope&) = delete;

private:
    YObject* const previous_;

public:
    YWindows* const windows;
};
