#pragma once
// Native windows by handle, for the layers above that embed the editor into a host's window
// and size the frames around it: what they do to a window they did not make.
#include <cstdint>

#include "core/YString.h"
#include "platform/win32/wintypes.h"

namespace YHostWindows {

// Whether the handle is a window of the window system (else a host's own native window).
bool IsWindow(HWND window);
// Sizes the window in place, without raising or activating it.
void SetWindowSize(HWND window, int32_t width, int32_t height);
// Paints what is pending at once.
void UpdateWindow(HWND window);
// Whether anything of the window waits to be painted.
bool HasPendingPaint(HWND window);
// A child's parent, a popup's owner; null for none.
HWND GetParent(HWND window);
// At most 31 characters; empty for an unknown window.
YString GetClassName(HWND window);
// The outer size; false (and nothing set) for an unknown window.
bool GetWindowSize(HWND window, int32_t& width, int32_t& height);
// The height of a dialog frame's edge.
int32_t GetDialogFrameHeight();
// A window of the calling thread standing for the host's X11 window (its id); null when it
// cannot be made.
HWND AdoptX11Window(uintptr_t window);
// Takes every window off the adopted host window and destroys it.
void ReleaseHostWindow(HWND hostWindow);
// Moves the adopted host window's tree to the calling thread; false when nothing moved.
bool MoveHostWindowToCallingThread(HWND hostWindow);

} // namespace YHostWindows
