#pragma once
// The user32 layer's desktop (window classes, windows, each thread's state and queue) and the
// helpers its parts share: windows and classes (winuserwindows.cpp), messages, queues and
// timers (winusermessages.cpp), input, focus and capture (winuserinput.cpp), presenting and
// painting (winuserpaint.cpp). Not part of the layer's interface.
#include "platform/win32/presenting.h"
#include "platform/win32/synch.h"
#include "platform/win32/winuser.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace WinUserInternal {

struct WindowClass
{
    std::u16string name;
    std::u16string key; // the name folded to lower case
    HINSTANCE instance = nullptr;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int windows = 0;
};

struct Window
{
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    DWORD thread = 0; // the creator, which owns the window
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR userData = 0;
    HWND parent = nullptr; // null: a top-level window of the desktop
    HWND owner = nullptr;
    std::vector<HWND> children; // z-order, top first
    // In the parent's client coordinates (the screen's for a top-level window).
    LONG x = 0, y = 0, width = 0, height = 0;
    // The rectangle a maximized window goes back to (parent coordinates, right exclusive).
    RECT normal{};
    bool restoreToMaximized = false;
    bool destroying = false;
    std::u16string text;
    // The update region's bounds (client coordinates); empty: none.
    RECT update{};
    bool erase = false;
    // SetWindowRgn's shape as rectangles (client coordinates).
    bool shaped = false;
    std::vector<RECT> shape;
    bool acceptFiles = false;
    // A virtual host window: the kind of the host's native window, and the presenter showing
    // it (none: the offscreen presenter).
    int foreignKind = 0;
    std::unique_ptr<Win32Presenting::Presenter> presenter;
};

// A message sent from another thread, or a window change run for one, waiting on the owner.
struct SentItem
{
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<void()> task; // set: run it instead of the window procedure
    DWORD sender = 0;           // 0: nobody waits
    LRESULT result = 0;
    bool done = false;
};

struct Timer
{
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    ULONGLONG due = 0;
    TIMERPROC procedure = nullptr;
};

struct Queue
{
    int wake = -1;          // eventfd
    bool signalled = false; // whether wake holds a count, so that a burst costs one write
    std::deque<MSG> posted; // posted messages and input
    std::deque<std::shared_ptr<SentItem>> sent;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    int presenterFd = -1;
    std::function<void()> presenterCallback;
    // The key state as of the input read so far (GetKeyState, TranslateMessage).
    BYTE keys[256] = {};
};

// What a thread's windows share.
struct ThreadState
{
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    std::unique_ptr<Queue> queue; // made at the thread's first user32 call
    Win32Presenting::TopLevelPresenterFactory topLevelPresenters;
};

struct Click
{
    HWND window = nullptr;
    UINT button = 0;
    ULONGLONG time = 0;
    POINT at{};
};

// Window handles go up in steps of 4 from 2 modulo 4, so that no kernel or GDI handle (multiples
// of 4) ever passes for one.
constexpr uintptr_t FirstWindowHandle = 0x10002;
constexpr ATOM FirstClassAtom = 0xC000;

struct Desktop
{
    std::mutex lock;
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = FirstClassAtom;
    std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
    uintptr_t nextHandle = FirstWindowHandle;
    std::vector<HWND> topLevel; // z-order, top first; the top-most band leads
    std::unordered_map<DWORD, ThreadState> threads;
    HWND foreground = nullptr;
    RECT workArea{0, 0, ScreenWidth, ScreenHeight};
    RECT monitor{0, 0, ScreenWidth, ScreenHeight}; // a presenter's real screen while one runs
    // Input state, one for the desktop.
    POINT cursor{};
    BYTE keys[256] = {};         // 0x80: down, 0x01: toggled
    BYTE pressedSince[256] = {}; // for GetAsyncKeyState's bit 0
    HCURSOR cursorShape = nullptr;
    HWND tracking = nullptr; // TME_LEAVE
    Click lastClick;
    std::unordered_set<uintptr_t> drops; // live HDROPs
    std::unordered_map<int, Win32Presenting::PresenterFactory> factories;
};

Desktop& TheDesktop();
// Frees the desktop and what is left in it (an unloading library, winuserwindows.cpp).
void DestroyDesktop();

using Guard = std::lock_guard<std::mutex>;

// --- winuserwindows.cpp ----------------------------------------------------------------------
// The lock is held for all of these.

int CopyText(const std::u16string& text, LPWSTR buffer, int maxCount);
Window* Find(Desktop& desktop, HWND handle);
Window* Lookup(Desktop& desktop, HWND handle);
std::shared_ptr<WindowClass> FindClass(Desktop& desktop, LPCWSTR name, HINSTANCE instance);
bool IsTopLevel(const Window& window);
Window* Root(Desktop& desktop, Window* window);
bool IsWithin(Desktop& desktop, HWND window, HWND ancestor);
POINT ClientOrigin(Desktop& desktop, const Window& window);
std::vector<HWND>& SiblingsOf(Desktop& desktop, const Window& window);
void Unlink(Desktop& desktop, const Window& window);
bool IsTopMost(Desktop& desktop, HWND handle);
void LinkOnTop(Desktop& desktop, const Window& window);
void LinkAtBottom(Desktop& desktop, const Window& window);
void LinkBelow(Desktop& desktop, const Window& window, HWND insertAfter);
ThreadState& StateOf(Desktop& desktop, DWORD thread);
const ThreadState& ReadStateOf(Desktop& desktop, DWORD thread);
bool ContainsFocus(Desktop& desktop, const ThreadState& state, HWND window);
void Forget(Desktop& desktop, HWND window);
HWND Hit(Desktop& desktop, const std::vector<HWND>& list, POINT origin, POINT point);

// Runs fn(desktop, window) under the desktop's lock (the lookup, null check and lock that most
// calls begin with) and answers what fn answers; with no such window, answers fallback and
// sets ERROR_INVALID_WINDOW_HANDLE.
template <class Fn>
auto WithWindow(HWND handle, std::invoke_result_t<Fn&, Desktop&, Window&> fallback, Fn&& fn)
    -> std::invoke_result_t<Fn&, Desktop&, Window&>
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    Window* window = Lookup(desktop, handle);
    if (window == nullptr)
        return fallback;
    return fn(desktop, *window);
}

// --- winusermessages.cpp ---------------------------------------------------------------------

// Lock held.
Queue* FindQueue(Desktop& desktop, DWORD thread);
void Wake(Queue& queue);
Queue* OwnQueue(Desktop& desktop);
void Later(Desktop& desktop, const Window& window, std::function<void()> task);
bool VisibleChain(Desktop& desktop, const Window* w);
MSG Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const Desktop& desktop);
void SetKey(BYTE keys[256], WPARAM key, bool down);

// No lock held.
void ServeSent();
void WaitOnQueue(DWORD timeout);
LRESULT SendAcross(DWORD owner, const std::shared_ptr<SentItem>& item);
bool OnOwner(HWND window, const std::function<void()>& change);
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- winuserinput.cpp (no lock held) ---------------------------------------------------------

HWND MoveFocus(HWND to);
HWND Activate(HWND window, bool foreground, bool focus);
void Deactivate(HWND window);

// --- winuserpaint.cpp ------------------------------------------------------------------------

RECT Intersect(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& r);
RECT Union(const RECT& a, const RECT& b);
RECT Offset(RECT r, LONG dx, LONG dy);
void InvalidateAll(Desktop& desktop, Window& w); // lock held
// No lock held.
void Notify(HWND window, Win32Presenting::Change what);
void Resurface(HWND window, LONG width, LONG height);
void WriteSnapshot(HWND window);

} // namespace WinUserInternal
