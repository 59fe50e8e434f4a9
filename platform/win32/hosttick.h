#pragma once
// One turn of a host's loop on the editor thread. The VST 3 run loop's timer and descriptor
// callbacks, the VST 2 idle and whatever stands in for a host (tests, benchmarks, the
// command-line host) call HostTick and nothing else to run the editor.
//
// A tick drains the presenter's input, dispatches what the thread's queue holds (sent and
// posted messages, input, due timers, WM_PAINT), and sends what was painted at most once. The
// editor's frame clock is one of those timers: it decides whether a frame is due, so a tick
// with nothing due paints and sends nothing.
#include "platform/win32/presenting.h"

namespace Win32Presenting {

// The longest a tick should keep the host's thread. It starts no new message once half of it
// is spent, and a paint stops there too (GetPaintDeadline), so a tick whose single messages
// take at most the other half stays within it; what is left waits for the next tick (the
// thread's wake handle stays readable).
inline constexpr DWORD TickBudgetMilliseconds = 20;
inline constexpr DWORD TickWorkMilliseconds = TickBudgetMilliseconds / 2;

// A presenter library's part of a tick for a host window it shows: drain its input, pump
// (PumpThreadMessages with the budget), send the frame. It answers false for a window it does
// not show; the tick then only pumps.
using HostTickHandler = bool (*)(HWND hostWindow, PumpResult& result);
void SetHostTickHandler(HostTickHandler handler);

// Runs first in every tick, on the ticking thread: the GUI layer's frame clocks step what rests
// when the host is awake anyway. Null: none.
using FrameProbe = void (*)();
void SetFrameProbe(FrameProbe probe);

// Never blocks. hostWindow: the virtual host window the editor is embedded in, or null for
// windows on the offscreen presenter. The result's nextTimer is how long the host may sleep,
// unless the wake handle (GetQueueWakeHandle) or a presenter's descriptor becomes readable.
PumpResult HostTick(HWND hostWindow);

} // namespace Win32Presenting
