#pragma once
// The layer's own hook on its clock (synch.h's GetTickCount64): user32 wakes its waiting
// queues when a test sets or advances the clock. Not part of the layer's interface.

namespace Win32Clock {
// Called after every change of the test clock; null removes it.
void SetListener(void (*listener)());
} // namespace Win32Clock

namespace Win32Clock {
// Whether a test runs the clock (waits then sleep until it moves rather than for real time).
bool IsTestClock();
} // namespace Win32Clock
