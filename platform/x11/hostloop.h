#pragma once
// The X11 presenter's own calls beside the host-loop seam it fills in (platform/hostloop/hostloop.h):
// what tests and benchmarks that link the X11 target (yx11) ask of the presented host window.
// Its presenter registers the seam's implementation when the program or library loads.
//
// Everything here runs on the editor thread, the one that adopted the host window.
#include "platform/hostloop/hostloop.h"
#include "platform/win32/wintypes.h"

namespace X11HostLoop {

// Whether the host window is presented into an X window (false: offscreen, or the X side
// ended after an error).
bool IsPresented(HWND hostWindow);

// The editor's minimal size, which the X window announces (WM_NORMAL_HINTS).
void SetMinimumSize(HWND hostWindow, int width, int height);

// The X window id of the presenter's child window; 0 when none.
uint32_t ChildWindowOf(HWND hostWindow);

// A round trip to the X server: afterwards the server has carried out every request the
// presenter made, and the events it made before are in the connection's queue.
void Sync(HWND hostWindow);

// X calls the presenters made (the event poll aside), for tests.
uint64_t CallsMade();

// X calls made off the editor thread (tests read it; a debug build asserts instead).
uint64_t ForeignThreadCalls();

// Whether SHM is used for the host window's pixels; tests turn it off to check put_image.
bool UsesSharedMemory(HWND hostWindow);
void SetSharedMemoryAllowed(bool allowed); // for presenters made afterwards

} // namespace X11HostLoop
