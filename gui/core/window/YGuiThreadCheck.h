#pragma once
// Checked builds count the calls on a window's controls (the window's tree lock) and on the
// window system's window slots that come from another thread than the one owning the window's
// native window: its creator, or the thread a host moved the window's tree to. Showing, hiding,
// posting and repaint requests are meant for any thread and do not count.
#include <cstdint>

class YControl;

// Notes a call on the control's window from the calling thread (checked builds only; a call
// off the owner thread stops there).
void YCheckGuiThread(const YControl* control);

// The calls noted off the owner thread so far; 0 in optimised builds.
uint64_t YForeignGuiThreadCalls();
