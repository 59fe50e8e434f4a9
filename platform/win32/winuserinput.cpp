/*
 * Keeps the input side of the one in-process desktop: which window is active, focused or capturing
 * for each thread, where the pointer is, which keys are down, and which queue a fed event goes to.
 * This state lives in the Desktop object and is read and changed under its lock. Functions that
 * send messages or notify the presenter copy what they need inside a guarded block and call out
 * after it, since window procedures may call back in here. The Feed functions update the pointer
 * or key table first, then choose a target by capture, hit test or focus, and post to the queue of
 * the thread that owns it, so no window procedure runs inside them.
 */
#include "platform/win32/errors.h"
#include "platform/win32/shellapi.h"
#include "platform/win32/winuserinternal.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Input, focus and capture: activation and the focus of each thread, the capture, the pointer
// and keys of the desktop, dropped files, and the input the presenters feed.

using namespace WinUserInternal;

// --- Focus and activation ------------------------------------------------------------------

namespace WinUserInternal {
// Moves the calling thread's focus; the messages go out after the state changed.
HWND MoveFocus(HWND to)
{
    HWND from = nullptr;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        ThreadState& state = StateOf(desktop, GetCurrentThreadId());
        from = state.focus;
        // Giving the focus to the window that has it already, or removing a focus that is not
        // there, ends here without messages or notification.
        if (from == to)
            return from;
        state.focus = to;
    }
    // The new focus is stored and the lock released by now, so a WM_KILLFOCUS handler that calls
    // GetFocus already gets the new window.
    if (from != nullptr)
        Send(from, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
    if (to != nullptr)
        Send(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0);
    // The two handles differ here, so at most one is null and Notify gets a real window: the one
    // that lost the focus when the focus was removed.
    Notify(to != nullptr ? to : from, Win32Presenting::Change::Focus);
    return from;
}

// Makes the window's top-level ancestor the active window of its thread (and the foreground
// window when asked, or when its thread holds the foreground or nobody does), on top of its
// band; when focus is set and the thread's focus lies outside it, the focus moves to it.
// Answers the thread's previous active window.
HWND Activate(HWND window, bool foreground, bool focus)
{
    HWND previous = nullptr;
    HWND root = nullptr;
    bool moveFocus = false;
    if (!WithWindow(window, false, [&](Desktop& desktop, Window& w) {
            Window* top = Root(desktop, &w);
            root = top->handle;
            // The state is that of the thread owning the top-level window, which need not be the
            // calling thread.
            ThreadState& state = StateOf(desktop, top->thread);
            previous = state.active;
            state.active = root;
            const Window* holder = Find(desktop, desktop.foreground);
            // The foreground follows even when not asked for if nobody holds it or this thread
            // does already. Otherwise activating a window in a background thread changes that
            // thread's active window and the z-order, but not the foreground.
            if (foreground || holder == nullptr || holder->thread == top->thread)
                desktop.foreground = root;
            Unlink(desktop, *top);
            LinkOnTop(desktop, *top);
            // MoveFocus works on the calling thread's focus, so it is used only for that thread's
            // own windows. A focus already inside the window, on a child for instance, stays where
            // it is.
            moveFocus = focus && top->thread == GetCurrentThreadId() && !ContainsFocus(desktop, state, root);
            return true;
        }))
        return nullptr;
    // Done after WithWindow has returned, because MoveFocus takes the lock itself and runs window
    // procedures.
    if (moveFocus)
        MoveFocus(root);
    return previous;
}

// Hiding or minimizing: the window stops being active and the focus leaves it.
void Deactivate(HWND window)
{
    bool dropFocus = false;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Find(desktop, window);
        if (w == nullptr)
            return;
        ThreadState& state = StateOf(desktop, w->thread);
        // No other window is chosen as successor: the active window and the foreground just become
        // null until something is activated again.
        if (state.active != nullptr && IsWithin(desktop, state.active, window))
            state.active = nullptr;
        if (desktop.foreground != nullptr && IsWithin(desktop, desktop.foreground, window))
            desktop.foreground = nullptr;
        // MoveFocus(nullptr) clears the focus of the calling thread, so from any other thread it
        // would take the focus from the wrong one.
        dropFocus = w->thread == GetCurrentThreadId() && ContainsFocus(desktop, state, window);
    }
    if (dropFocus)
        MoveFocus(nullptr);
}

} // namespace WinUserInternal

// --- Activation, focus, capture ---------------------------------------------------------------

HWND WINAPI GetForegroundWindow()
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    return desktop.foreground;
}

BOOL WINAPI SetForegroundWindow(HWND window)
{
    // Tested first because the answer of Activate cannot show failure: null also means that the
    // thread had no active window before.
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Activate(window, true, true);
    return TRUE;
}

HWND WINAPI GetActiveWindow()
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    return ReadStateOf(desktop, GetCurrentThreadId()).active;
}

HWND WINAPI SetActiveWindow(HWND window)
{
    if (!WithWindow(window, false, [&](Desktop&, Window& w) {
            if (w.thread != GetCurrentThreadId()) {
                SetLastError(ERROR_ACCESS_DENIED);
                return false;
            }
            return true;
        }))
        return nullptr;
    // Passing false for the foreground does not rule it out: Activate still moves it when this
    // thread holds it or nobody does.
    return Activate(window, false, true);
}

HWND WINAPI SetFocus(HWND window)
{
    // Removing the focus needs no window, so it skips the ownership check and leaves the
    // activation alone.
    if (window == nullptr)
        return MoveFocus(nullptr);
    bool active = false;
    if (!WithWindow(window, false, [&](Desktop& desktop, Window& w) {
            if (w.thread != GetCurrentThreadId()) {
                SetLastError(ERROR_ACCESS_DENIED);
                return false;
            }
            active = ReadStateOf(desktop, w.thread).active == Root(desktop, &w)->handle;
            return true;
        }))
        return nullptr;
    // Activation comes first and with its own focus move switched off. Otherwise Activate could
    // focus the top-level window, and a child asking for the focus would cause an extra
    // WM_SETFOCUS and WM_KILLFOCUS pair on the way.
    if (!active)
        Activate(window, false, false);
    return MoveFocus(window);
}

HWND WINAPI GetFocus()
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    return ReadStateOf(desktop, GetCurrentThreadId()).focus;
}

HWND WINAPI SetCapture(HWND window)
{
    HWND previous = nullptr;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        if (Lookup(desktop, window) == nullptr)
            return nullptr;
        ThreadState& state = StateOf(desktop, GetCurrentThreadId());
        previous = state.capture;
        state.capture = window;
    }
    // Capturing again with the same window sends it no WM_CAPTURECHANGED, though the presenter is
    // still notified.
    if (previous != nullptr && previous != window)
        Send(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    Notify(window, Win32Presenting::Change::Capture);
    return previous;
}

BOOL WINAPI ReleaseCapture()
{
    HWND previous = nullptr;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        ThreadState& state = StateOf(desktop, GetCurrentThreadId());
        previous = state.capture;
        // Cleared before the message goes out, so a WM_CAPTURECHANGED handler that calls
        // ReleaseCapture again finds no capture and the calls do not recurse.
        state.capture = nullptr;
    }
    if (previous != nullptr) {
        Send(previous, WM_CAPTURECHANGED, 0, 0);
        Notify(previous, Win32Presenting::Change::Capture);
    }
    return TRUE;
}

HWND WINAPI GetCapture()
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    return ReadStateOf(desktop, GetCurrentThreadId()).capture;
}

// --- Input ----------------------------------------------------------------------------------------

namespace {

// Bit 0x80 of a key's entry means down. The mask keeps the index inside the 256 entries.
bool Down(const Desktop& desktop, int key)
{
    return (desktop.keys[key & 0xFF] & 0x80) != 0;
}

WPARAM MouseKeys(const Desktop& desktop)
{
    WPARAM flags = 0;
    if (Down(desktop, VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (Down(desktop, VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (Down(desktop, VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (Down(desktop, VK_SHIFT))
        flags |= MK_SHIFT;
    if (Down(desktop, VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

// The foreground thread's state first, then the others'.
template <class Pick>
HWND FromThreads(Desktop& desktop, Pick pick)
{
    // pick answers null to pass a thread over. Asking the foreground thread first lets its capture
    // win over one held by a background thread.
    if (const Window* front = Find(desktop, desktop.foreground))
        if (HWND h = pick(ReadStateOf(desktop, front->thread)))
            return h;
    for (const auto& [thread, state] : desktop.threads)
        if (HWND h = pick(state))
            return h;
    return nullptr;
}

// The capture window, else the window under the point; null when that one is disabled.
HWND MouseTarget(Desktop& desktop, POINT at)
{
    // A capture wins wherever the pointer is, even outside the capturing window, so the hit test
    // runs only without one.
    HWND target = FromThreads(desktop, [](const ThreadState& s) { return s.capture; });
    if (target == nullptr)
        target = Hit(desktop, desktop.topLevel, POINT{0, 0}, at);
    const Window* w = Find(desktop, target);
    // Input for a disabled window is dropped; it does not go on to the parent or to a window
    // behind.
    return w != nullptr && !(w->style & WS_DISABLED) ? target : nullptr;
}

// Keys go to the foreground thread only: to its focus, or to its active window when nothing has
// the focus. Without a foreground window there is no target.
HWND KeyTarget(Desktop& desktop)
{
    const Window* front = Find(desktop, desktop.foreground);
    if (front == nullptr)
        return nullptr;
    const ThreadState& state = ReadStateOf(desktop, front->thread);
    return state.focus != nullptr ? state.focus : state.active;
}

// The caller holds the desktop lock. The message goes to the queue of the thread owning the target
// and is dropped when the window or the queue does not exist.
void PostInput(Desktop& desktop, HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Window* w = Find(desktop, target);
    if (w == nullptr)
        return;
    if (Queue* queue = FindQueue(desktop, w->thread)) {
        queue->posted.push_back(Message(target, message, wParam, lParam, desktop));
        Wake(*queue);
    }
}

// The target must exist, because the result of Find is used unchecked; callers pass a window just
// found under the same lock. Coordinates may be negative while captured: with the origin at (100,
// 50), the point (90, 60) becomes (-10, 10), packed as 0x000AFFF6, and GET_X_LPARAM gives -10
// back.
LPARAM ClientPoint(Desktop& desktop, HWND target, POINT at)
{
    const POINT origin = ClientOrigin(desktop, *Find(desktop, target));
    return MAKELPARAM(static_cast<short>(at.x - origin.x), static_cast<short>(at.y - origin.y));
}

void MovePointer(Desktop& desktop, POINT at)
{
    desktop.cursor = at;
    const HWND under = Hit(desktop, desktop.topLevel, POINT{0, 0}, at);
    // Leaving is judged by the hit test and not by MouseTarget, so a capture does not hold
    // WM_MOUSELEAVE back. It is posted ahead of the WM_MOUSEMOVE, and tracking ends with it: the
    // window has to ask again through _TrackMouseEvent.
    if (desktop.tracking != nullptr && desktop.tracking != under) {
        PostInput(desktop, desktop.tracking, WM_MOUSELEAVE, 0, 0);
        desktop.tracking = nullptr;
    }
    if (HWND target = MouseTarget(desktop, at))
        PostInput(desktop, target, WM_MOUSEMOVE, MouseKeys(desktop), ClientPoint(desktop, target, at));
}

void PressKey(Desktop& desktop, int key, bool down)
{
    SetKey(desktop.keys, static_cast<WPARAM>(key), down);
    // The mark outlives the release, so GetAsyncKeyState can still report a key that went down and
    // up between two calls.
    if (down)
        desktop.pressedSince[key & 0xFF] = 1;
}

// The three messages of a button: down, up, double click.
struct ButtonMessages
{
    UINT down, up, doubleClick;
};

// Answers false and leaves messages untouched for any button but left, right and middle.
bool ButtonOf(int button, ButtonMessages& messages)
{
    switch (button) {
    case VK_LBUTTON:
        messages = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
        return true;
    case VK_RBUTTON:
        messages = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
        return true;
    case VK_MBUTTON:
        messages = {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
        return true;
    default:
        return false;
    }
}

constexpr UINT DoubleClickTime = 500;
constexpr int DoubleClickSize = 4;
constexpr int DialogFrameSize = 3;

// What an HDROP points at. FeedDroppedFiles allocates it and enters its address in desktop.drops;
// DragFinish removes the entry and deletes it.
struct Drop
{
    std::vector<std::u16string> files;
};

} // namespace

BOOL WINAPI GetCursorPos(POINT* point)
{
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    *point = desktop.cursor;
    return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const RECT& m = desktop.monitor;
    // The right and bottom edges are exclusive: on a monitor from 0 to 1920, x = 5000 becomes
    // 1919. Positions fed by a presenter are not clamped like this.
    MovePointer(desktop, POINT{std::clamp<LONG>(x, m.left, m.right - 1), std::clamp<LONG>(y, m.top, m.bottom - 1)});
    return TRUE;
}

short WINAPI GetAsyncKeyState(int key)
{
    if (key < 0 || key > 0xFF)
        return 0;
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    // Reading uses the mark up. A key pressed since the last call and still held gives 0x8001, one
    // already released 0x0001, and a second call right after gives 0x8000 or 0.
    const bool pressed = desktop.pressedSince[key] != 0;
    desktop.pressedSince[key] = 0;
    return static_cast<short>((Down(desktop, key) ? 0x8000 : 0) | (pressed ? 1 : 0));
}

short WINAPI GetKeyState(int key)
{
    if (key < 0 || key > 0xFF)
        return 0;
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Queue* queue = OwnQueue(desktop);
    // A thread without a queue has read no input, so no key counts as down or toggled.
    if (queue == nullptr)
        return 0;
    // The whole upper part is set for a key that is down, which makes the result negative: down
    // and toggled gives 0xFF81, that is -127.
    return static_cast<short>(((queue->keys[key] & 0x80) ? 0xFF80 : 0) | (queue->keys[key] & 0x01));
}

HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    HCURSOR previous = nullptr;
    HWND under = nullptr;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        previous = desktop.cursorShape;
        desktop.cursorShape = cursor;
        under = MouseTarget(desktop, desktop.cursor);
    }
    // The presenter is told through the window that would get mouse input now; the same shape
    // again, or no such window, causes no notification.
    if (previous != cursor && under != nullptr)
        Notify(under, Win32Presenting::Change::Cursor);
    return previous;
}

HCURSOR WINAPI GetCursor()
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    return desktop.cursorShape;
}

BOOL WINAPI _TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (track == nullptr || track->cbSize < sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    if (Lookup(desktop, track->hwndTrack) == nullptr)
        return FALSE;
    if (track->dwFlags & TME_CANCEL) {
        // Cancelling ends the tracking only if this window holds it, so one window cannot stop
        // another's. Without TME_LEAVE a cancel changes nothing and still succeeds.
        if ((track->dwFlags & TME_LEAVE) && desktop.tracking == track->hwndTrack)
            desktop.tracking = nullptr;
        return TRUE;
    }
    if (track->dwFlags & TME_LEAVE) {
        // With the pointer already elsewhere, arming would delay the message until the next
        // pointer move, so it is posted at once and nothing is armed. There is one tracking slot
        // for the desktop: arming replaces an earlier window without a message to it.
        if (Hit(desktop, desktop.topLevel, POINT{0, 0}, desktop.cursor) != track->hwndTrack)
            PostInput(desktop, track->hwndTrack, WM_MOUSELEAVE, 0, 0); // left already
        else
            desktop.tracking = track->hwndTrack;
    }
    return TRUE;
}

UINT WINAPI GetDoubleClickTime()
{
    return DoubleClickTime;
}

int WINAPI GetSystemMetrics(int index)
{
    if (index == SM_CYDLGFRAME)
        return DialogFrameSize;
    return index == SM_CXDOUBLECLK || index == SM_CYDOUBLECLK ? DoubleClickSize : 0;
}

void WINAPI DragAcceptFiles(HWND window, BOOL accept)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    if (Window* w = Lookup(desktop, window))
        w->acceptFiles = accept != FALSE;
}

UINT WINAPI DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT count)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    // The handle is looked up before it is used as a pointer, so one that is not registered
    // answers 0 without being dereferenced.
    if (!desktop.drops.contains(reinterpret_cast<uintptr_t>(drop)))
        return 0;
    const Drop& files = *reinterpret_cast<const Drop*>(drop);
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(files.files.size());
    if (index >= files.files.size())
        return 0;
    const std::u16string& name = files.files[index];
    // The length leaves out the terminator, so a buffer for the whole name needs one character
    // more.
    if (buffer == nullptr)
        return static_cast<UINT>(name.size());
    if (count == 0)
        return 0;
    // The limit keeps a count above 0x7FFFFFFF from turning negative in the cast to int.
    return static_cast<UINT>(CopyText(name, buffer, static_cast<int>(std::min<UINT>(count, 0x7FFFFFFF))));
}

void WINAPI DragFinish(HDROP drop)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    // Only a handle that was still registered is deleted, so finishing an unknown drop does
    // nothing.
    if (desktop.drops.erase(reinterpret_cast<uintptr_t>(drop)) != 0)
        delete reinterpret_cast<Drop*>(drop);
}

// --- The presenter seam ---------------------------------------------------------------------------

void Win32Presenting::FeedPointerMove(POINT at)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    MovePointer(desktop, at);
}

void Win32Presenting::FeedButton(POINT at, int button, bool down)
{
    ButtonMessages messages{};
    if (!ButtonOf(button, messages))
        return;
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    // A click where the pointer already is posts no extra WM_MOUSEMOVE.
    if (at.x != desktop.cursor.x || at.y != desktop.cursor.y)
        MovePointer(desktop, at);
    // The key table changes before MouseKeys reads it, so a left press carries MK_LBUTTON and its
    // release does not. It changes even when no window takes the click.
    PressKey(desktop, button, down);
    const HWND target = MouseTarget(desktop, at);
    if (target == nullptr)
        return;
    UINT message = down ? messages.down : messages.up;
    if (down) {
        const ULONGLONG now = GetTickCount64();
        const Click& last = desktop.lastClick;
        const Window* w = Find(desktop, target);
        // DoubleClickSize is the full width of the area, so half of it, 2 pixels, is allowed each
        // way. After a press at (10, 10) at 1000 ms, one at (12, 9) at 1400 ms is a double click,
        // while one at (13, 10) starts over. A window whose class lacks CS_DBLCLKS gets two plain
        // presses.
        const bool twice = last.window == target && last.button == static_cast<UINT>(button) &&
                           now - last.time <= DoubleClickTime && std::abs(at.x - last.at.x) <= DoubleClickSize / 2 &&
                           std::abs(at.y - last.at.y) <= DoubleClickSize / 2 && (w->windowClass->style & CS_DBLCLKS);
        if (twice) {
            message = messages.doubleClick;
            // Forgetting the click makes a third quick press a plain one that can begin a new
            // pair.
            desktop.lastClick = Click{};
        } else {
            desktop.lastClick = Click{target, static_cast<UINT>(button), now, at};
        }
    }
    PostInput(desktop, target, message, MouseKeys(desktop), ClientPoint(desktop, target, at));
}

// Brings the key table in line with what the presenter reports, without posting messages. Only
// keys that differ are touched, so a key that stays down is not marked as pressed anew.
void Win32Presenting::FeedHeldKeys(WPARAM mouseKeys, bool alt)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const std::pair<int, bool> held[] = {{VK_LBUTTON, (mouseKeys & MK_LBUTTON) != 0},
                                         {VK_RBUTTON, (mouseKeys & MK_RBUTTON) != 0},
                                         {VK_MBUTTON, (mouseKeys & MK_MBUTTON) != 0},
                                         {VK_SHIFT, (mouseKeys & MK_SHIFT) != 0},
                                         {VK_CONTROL, (mouseKeys & MK_CONTROL) != 0},
                                         {VK_MENU, alt}};
    for (const auto& [key, down] : held)
        if (Down(desktop, key) != down)
            PressKey(desktop, key, down);
}

void Win32Presenting::FeedWheel(POINT at, int delta)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    if (at.x != desktop.cursor.x || at.y != desktop.cursor.y)
        MovePointer(desktop, at);
    if (HWND target = MouseTarget(desktop, at)) {
        // The signed delta sits in the high word above the key flags: -120 with Control held gives
        // 0xFF880008, from which GET_WHEEL_DELTA_WPARAM reads -120 again.
        const WPARAM wParam = (MouseKeys(desktop) & 0xFFFFu) | (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16);
        // Unlike the other mouse messages, WM_MOUSEWHEEL carries screen coordinates, so
        // ClientPoint is not used.
        PostInput(desktop, target, WM_MOUSEWHEEL, wParam,
                  MAKELPARAM(static_cast<short>(at.x), static_cast<short>(at.y)));
    }
}

void Win32Presenting::FeedKey(UINT virtualKey, bool down)
{
    if (virtualKey > 0xFF)
        return;
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    // Read before PressKey overwrites it, because bit 30 of lParam reports the key's former state.
    const bool wasDown = Down(desktop, static_cast<int>(virtualKey));
    PressKey(desktop, static_cast<int>(virtualKey), down);
    const HWND target = KeyTarget(desktop);
    if (target == nullptr)
        return;
    // When Alt itself is released the table already shows it as up; the second test still makes
    // that a WM_SYSKEYUP.
    const bool alt = Down(desktop, VK_MENU) || (virtualKey == VK_MENU && !down);
    // Starts as a repeat count of 1; bit 29 means Alt, bit 30 that the key was down before, bit 31
    // a release. Releasing a held Alt gives 0xE0000001, releasing a held letter without Alt
    // 0xC0000001.
    LPARAM lParam = 1;
    if (alt)
        lParam |= LPARAM{1} << 29;
    if (wasDown)
        lParam |= LPARAM{1} << 30;
    if (!down)
        lParam |= LPARAM{1} << 31;
    const UINT message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    PostInput(desktop, target, message, virtualKey, static_cast<LPARAM>(static_cast<DWORD>(lParam)));
}

// Posts the character directly to the key target, without a key message or a change to the key
// table.
void Win32Presenting::FeedCharacter(WCHAR character)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    if (HWND target = KeyTarget(desktop))
        PostInput(desktop, target, WM_CHAR, character, 1);
}

void Win32Presenting::FeedDroppedFiles(POINT at, const std::vector<std::u16string>& files)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* w = Find(desktop, Hit(desktop, desktop.topLevel, POINT{0, 0}, at));
    // Climbs from the deepest window under the point to the nearest one that accepts files, so a
    // child without the flag passes the drop to its parent. A capture plays no part.
    while (w != nullptr && !w->acceptFiles)
        w = Find(desktop, w->parent);
    if (w == nullptr || files.empty())
        return;
    // Allocated only once a receiver and at least one file are certain, and registered before the
    // message is posted, so the handle is valid when the receiver reads it. The receiver frees it
    // with DragFinish.
    auto* drop = new Drop{files};
    desktop.drops.insert(reinterpret_cast<uintptr_t>(drop));
    PostInput(desktop, w->handle, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}
