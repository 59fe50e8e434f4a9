#pragma once
// What the plug-in adapters drive from a host's loop for the editor inside a host's X11 window.
//
// AdoptForeignWindow(ForeignKind::X11Window, window id) makes the virtual host window; once
// Install has run, its presenter opens an X connection of its own (DISPLAY), creates a child of
// the host's window and shows the embedded editor there. Without X (no libraries, no display,
// an unknown window, or a program that links no X11 target) the host window stays on the
// offscreen presenter.
//
// Everything here runs on the editor thread, the one that adopted the host window. The host
// watches the descriptors and calls Win32Presenting::HostTick (platform/win32/hosttick.h) when
// one is readable and at every timer tick; Install makes that tick serve the X side too.
//
// This is a seam: the X11 target (platform/x11, the target yx11) fills it in at its load with
// SetImplementation; what a program without it does is written at each call.
#include "platform/win32/wintypes.h"

namespace X11HostLoop {

// Registers the X11 presenter for the X11 window kind and its part of the host tick; answers
// false (and registers nothing) when the X libraries cannot be loaded or no X11 target is
// linked. Safe to call again.
bool Install();

// What the host loop watches for the host window: the X connection and the editor thread's
// wake handle (readable after a post or an invalidation from another thread); -1 when none.
struct Descriptors
{
    int connection = -1;
    int wake = -1;
};
Descriptors DescriptorsOf(HWND hostWindow);

// The shortest interval of the host's timer, and the longest: while the host watches the wake
// handle (posts and repaints come through it) the timer only has to be there when the editor
// thread's next timer is due, and at least once an editor frame, so that the tick's frame probe
// shows a host's changes to a resting editor within a frame.
inline constexpr unsigned TickMilliseconds = 16;
inline constexpr unsigned LongestTickMilliseconds = 50;

// A host that calls the editor from another thread than the one that opened it: after the
// layer moved the host window's tree there (Win32Presenting::RebindWindowTree), the presenter
// follows, on the calling thread.
void MoveToCallingThread(HWND hostWindow);

// The X11 target's side of the calls above.
struct Implementation
{
    bool (*install)();
    Descriptors (*descriptorsOf)(HWND hostWindow);
    void (*moveToCallingThread)(HWND hostWindow);
};
// Set once, while the program or library loads (static construction); null removes it.
void SetImplementation(const Implementation* implementation);

} // namespace X11HostLoop
