#pragma once
// The GUI instance: the window system, the default style of windows without one of their own,
// the list of top-level windows and the forced cursor. One per process, reachable through
// YWindowsInstance.
#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "platform/win32/windows.h"

#include <cstdint>

class YControl;
class YModule;
class YStyle;
class YWindowSystem;

class YWindows : public YObject
{
public:
    // Owns the style and the window system it is given; a null window system makes the Win32
    // one. Registers the window class.
    YWindows(YModule* owningModule, YStyle* style, YWindowSystem* system);
    ~YWindows() override;
    YWindows(const YWindows&) = delete;
    YWindows& operator=(const YWindows&) = delete;

    // The library-wide instance, or null.
    static YWindows* Get();

    // Deletes the previous window system, takes the given one (null: a new Win32 window
    // system) and registers the window class through it.
    void SetWindowSystem(YWindowSystem* system);

    YModule* module = nullptr;
    YStyle* defaultStyle = nullptr;
    YWindowSystem* windowSystem = nullptr;
    // Registered top-level windows, not owned, in registration order.
    YArray<YControl*> windows;
    YString firstText;
    YString secondText;
    HMODULE libraryHandle = nullptr;
    // The standard cursor every control shows while set; -1 for none.
    int32_t forcedCursor = -1;
    // Milliseconds: the last native hide plus 100; 0 for none.
    uint64_t hideTime = 0;
};
