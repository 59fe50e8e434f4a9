/*
 * Wraps window calls of the platform behind plain types and bool answers, and passes the adopting,
 * releasing and thread moving of host windows on to the presenting layer.
 */
#include "gui/core/window/YHostWindows.h"

#include "platform/win32/presenting.h"
#include "platform/win32/winuser.h"

namespace YHostWindows {

bool IsWindow(HWND window)
{
    return ::IsWindow(window) != FALSE;
}

void SetWindowSize(HWND window, int32_t width, int32_t height)
{
    // The flags keep position, stacking order and activation, so the two zeros are ignored.
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void UpdateWindow(HWND window)
{
    ::UpdateWindow(window);
}

bool HasPendingPaint(HWND window)
{
    return ::GetUpdateRect(window, nullptr, FALSE) != FALSE;
}

HWND GetParent(HWND window)
{
    return ::GetParent(window);
}

YString GetClassName(HWND window)
{
    // Longer class names are cut to 31 characters; a failed call leaves the buffer zeroed and
    // gives an empty string.
    WCHAR name[32] = {};
    GetClassNameW(window, name, 32);
    return YString(name);
}

bool GetWindowSize(HWND window, int32_t& width, int32_t& height)
{
    RECT r{};
    // On failure width and height keep the caller's values.
    if (!GetWindowRect(window, &r))
        return false;
    width = r.right - r.left;
    height = r.bottom - r.top;
    return true;
}

int32_t GetDialogFrameHeight()
{
    return GetSystemMetrics(SM_CYDLGFRAME);
}

HWND AdoptX11Window(uintptr_t window)
{
    return Win32Presenting::AdoptForeignWindow(Win32Presenting::ForeignKind::X11Window, window);
}

void ReleaseHostWindow(HWND hostWindow)
{
    Win32Presenting::ReleaseForeignWindow(hostWindow);
}

bool MoveHostWindowToCallingThread(HWND hostWindow)
{
    return Win32Presenting::RebindWindowTree(hostWindow) != FALSE;
}

} // namespace YHostWindows
