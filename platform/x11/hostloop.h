#pragma once
// The editor inside a host's X11 window: what the plug-in adapters drive from the host's loop.
//
// AdoptForeignWindow(ForeignKind::X11Window, window id) makes the virtual host window; once
// Install has run, its presenter opens an X connection of its own (DISPLAY), creates a child of
// the host's window and shows the embedded editor there. Without X (no libraries, no display,
// an unknown window) the host window stays on the offscreen presenter and these calls do nothing.
//
// Everything here runs on the editor thread, the one that adopted the host window. The host
// watches the descriptors and calls Service when one is readable and at every tick; Service
// never blocks.
#include "platform/win32/wintypes.h"

namespace X11HostLoop {

// Registers the X11 presenter for the X11 window kind; answers false (and registers nothing)
// when the X libraries cannot be loaded. Safe to call again.
bool Install();

// Whether the host window is presented into an X window (false: offscreen, or the X side
// ended after an error).
bool IsPresented(HWND hostWindow);

// What the host loop watches for the host window: the X connection and the editor thread's
// wake handle (readable after a post or an invalidation from another thread); -1 when none.
struct Descriptors
{
    int connection = -1;
    int wake = -1;
};
Descriptors DescriptorsOf(HWND hostWindow);

// The interval of the host's timer.
inline constexpr unsigned TickMilliseconds = 16;
// The most work one Service call does before it hands the thread back to the host; what is
// left waits for the next call (the wake handle stays readable).
inline constexpr unsigned TurnMilliseconds = 20;

// Drains the X events, runs the editor thread's queued messages and due timers, and sends what
// was painted (at most once). With nothing to do it makes no X request.
void Service(HWND hostWindow);

// A host that calls the editor from another thread than the one that opened it: after the
// layer moved the host window's tree there (Win32Presenting::RebindWindowTree), the presenter
// follows, on the calling thread.
void MoveToCallingThread(HWND hostWindow);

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
