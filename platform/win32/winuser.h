#pragma once
// user32: window classes, windows and their tree, placement and state, activation, focus,
// capture and the screen (message boxes: msgbox.h). The desktop is headless and in process: one
// virtual monitor of ScreenWidth x ScreenHeight (gdi.h) whose work area tests set
// (testing.h). Windows have no non-client area: the client rectangle is the window
// rectangle, at the same origin.
//
// Window handles come from one table and are never reused, so a stale or foreign handle fails
// (FALSE, 0 or null, last error ERROR_INVALID_WINDOW_HANDLE) instead of reaching another
// window. Each window belongs to the thread that created it, and its window procedure runs only
// there: a message sent from another thread waits in the owner's queue until the owner reads
// it (presenting.h tells the threads and queues).
//
// Z-order: top-level windows with WS_EX_TOPMOST lie above the others; within each band, and
// among the children of a window, a window is placed on top when it is created, re-parented,
// shown with activation or activated, and where SetWindowPos puts it.
#include "platform/win32/gdi.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/winkeys.h"
#include "platform/win32/wintypes.h"

typedef LRESULT(CALLBACK* WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xFFFFu))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xFFFFu))
#define MAKELONG(a, b) \
    (static_cast<LONG>(static_cast<DWORD>(static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTATOM(i) MAKEINTRESOURCEW(i)
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)

// Class styles.
#define CS_VREDRAW 0x0001u
#define CS_HREDRAW 0x0002u
#define CS_DBLCLKS 0x0008u
#define CS_PARENTDC 0x0080u

// Window styles.
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u

// Extended window styles.
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_TOOLWINDOW 0x00000080u
#define WS_EX_APPWINDOW 0x00040000u

// Window messages.
#define WM_NULL 0x0000u
#define WM_CREATE 0x0001u
#define WM_DESTROY 0x0002u
#define WM_SIZE 0x0005u
#define WM_SETFOCUS 0x0007u
#define WM_KILLFOCUS 0x0008u
#define WM_SETTEXT 0x000Cu
#define WM_GETTEXT 0x000Du
#define WM_GETTEXTLENGTH 0x000Eu
#define WM_CLOSE 0x0010u
#define WM_STYLECHANGING 0x007Cu
#define WM_STYLECHANGED 0x007Du
#define WM_PAINT 0x000Fu
#define WM_QUIT 0x0012u
#define WM_KEYDOWN 0x0100u
#define WM_KEYUP 0x0101u
#define WM_CHAR 0x0102u
#define WM_SYSKEYDOWN 0x0104u
#define WM_SYSKEYUP 0x0105u
#define WM_SYSCHAR 0x0106u
#define WM_SYSCOMMAND 0x0112u
#define SC_CLOSE 0xF060u
#define WM_TIMER 0x0113u
#define WM_MOUSEMOVE 0x0200u
#define WM_LBUTTONDOWN 0x0201u
#define WM_LBUTTONUP 0x0202u
#define WM_LBUTTONDBLCLK 0x0203u
#define WM_RBUTTONDOWN 0x0204u
#define WM_RBUTTONUP 0x0205u
#define WM_RBUTTONDBLCLK 0x0206u
#define WM_MBUTTONDOWN 0x0207u
#define WM_MBUTTONUP 0x0208u
#define WM_MBUTTONDBLCLK 0x0209u
#define WM_MOUSEWHEEL 0x020Au
#define WM_CAPTURECHANGED 0x0215u
#define WM_DROPFILES 0x0233u
#define WM_MOUSELEAVE 0x02A3u
#define WM_USER 0x0400u

// Mouse message key flags (wParam).
#define MK_LBUTTON 0x0001u
#define MK_RBUTTON 0x0002u
#define MK_SHIFT 0x0004u
#define MK_CONTROL 0x0008u
#define MK_MBUTTON 0x0010u
#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(w) (static_cast<short>(HIWORD(w)))
#define GET_X_LPARAM(l) (static_cast<int>(static_cast<short>(LOWORD(l))))
#define GET_Y_LPARAM(l) (static_cast<int>(static_cast<short>(HIWORD(l))))

// PeekMessageW.
#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

// _TrackMouseEvent.
#define TME_LEAVE 0x00000002u
#define TME_CANCEL 0x80000000u

// GetSystemMetrics.
#define SM_CYDLGFRAME 8
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37

#define USER_TIMER_MINIMUM 0x0000000Au

// WM_SIZE kinds.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// Window data indexes.
#define GWLP_WNDPROC (-4)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)

// SetWindowPos.
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))
#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOREDRAW 0x0008u
#define SWP_NOACTIVATE 0x0010u

// ShowWindow.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL SW_SHOWNORMAL
#define SW_MAXIMIZE 3
#define SW_SHOWMAXIMIZED SW_MAXIMIZE
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9

#define IDI_APPLICATION MAKEINTRESOURCEW(32512)

// Monitors.
#define MONITOR_DEFAULTTONULL 0x00000000u
#define MONITOR_DEFAULTTOPRIMARY 0x00000001u
#define MONITOR_DEFAULTTONEAREST 0x00000002u
#define MONITORINFOF_PRIMARY 0x00000001u
#define SPI_GETWORKAREA 0x0030u

struct WNDCLASSEXW
{
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

// What WM_CREATE's lParam points at.
struct CREATESTRUCTW
{
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

// What WM_STYLECHANGING's and WM_STYLECHANGED's lParam point at; a window procedure may change
// styleNew while handling WM_STYLECHANGING.
struct STYLESTRUCT
{
    DWORD styleOld;
    DWORD styleNew;
};

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

struct PAINTSTRUCT
{
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

struct TRACKMOUSEEVENT
{
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
typedef TRACKMOUSEEVENT* LPTRACKMOUSEEVENT;

typedef void(CALLBACK* TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);

struct MONITORINFO
{
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;

// Classes belong to the instance that registers them; names compare without case. A class
// with windows cannot be unregistered. The class style is kept for double clicks.
ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* windowClass);
// className may also be the class's atom (MAKEINTATOM).
BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance);
// Copies at most maxCount - 1 characters and a terminator; answers the characters copied.
int WINAPI GetClassNameW(HWND window, LPWSTR className, int maxCount);
// There is one icon: every request answers the same shared icon, which callers never destroy.
HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name);

// WS_CHILD needs a parent and lives in its client coordinates; any other window is top-level
// in screen coordinates and, given a parent, is owned by that parent's top-level window.
// Negative sizes become 0. Sends WM_CREATE; a window procedure that answers -1 to it ends the
// creation (the window is destroyed again and the answer is null).
HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Only the creating thread may destroy a window (ERROR_ACCESS_DENIED otherwise). Destroys the
// children and owned windows first, each with WM_DESTROY, then sends WM_DESTROY to the window;
// the handles are invalid when it returns. A window that held the capture gets
// WM_CAPTURECHANGED first; focus, activation and the foreground drop without messages.
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);

// GWL_STYLE and GWL_EXSTYLE; setting one sends WM_STYLECHANGING (whose styleNew is then
// stored) and WM_STYLECHANGED, with the index in wParam, on the window's owner thread (the
// caller waits). Answers the previous value.
LONG WINAPI GetWindowLongW(HWND window, int index);
LONG WINAPI SetWindowLongW(HWND window, int index, LONG value);
// The same, GWLP_USERDATA at pointer size (no messages), and reading GWLP_WNDPROC.
LONG_PTR WINAPI GetWindowLongPtrW(HWND window, int index);
LONG_PTR WINAPI SetWindowLongPtrW(HWND window, int index, LONG_PTR value);

// Moves the window into the new parent's client area (null: the desktop) at the same
// coordinates and on top of its new siblings; it does not change the style. Answers the
// previous parent, null for the desktop (and on failure, with the last error set). Runs on
// the window's owner thread while the caller waits, as SetWindowPos and ShowWindow do.
HWND WINAPI SetParent(HWND window, HWND newParent);
// A child's parent; for a top-level popup its owner; else null.
HWND WINAPI GetParent(HWND window);

// Sent as WM_SETTEXT and WM_GETTEXT, which DefWindowProcW answers from the window's text.
BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text);
int WINAPI GetWindowTextW(HWND window, LPWSTR text, int maxCount);

// The default handling: WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH on the window's text,
// WM_CLOSE destroys the window, WM_PAINT validates the update region (BeginPaint, EndPaint);
// 0 for every other message.
LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure at once when the caller is the window's thread. From another
// thread the message joins the owner's sent messages and the caller waits until the owner has
// run it, serving messages sent to its own thread meanwhile; 0 when the window goes first.
LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- Message queues -------------------------------------------------------------------------
// Each thread gets its queue at its first user32 call. Reading order: messages sent from other
// threads (run during the read, never answered), then posted messages and input in posting
// order, then WM_QUIT, then WM_PAINT of a visible window with an update region (parents before
// children, top-most first), then WM_TIMER of a due timer (made at the read, one per timer).
// A window filter takes the window and its descendants ((HWND)-1: messages posted to the
// thread only); min and max filter the message number (0, 0: all).

// Posts to the window's owner; null posts to the calling thread as PostThreadMessageW would.
BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// ERROR_INVALID_THREAD_ID when the thread has no queue.
BOOL WINAPI PostThreadMessageW(DWORD thread, UINT message, WPARAM wParam, LPARAM lParam);
// WM_QUIT with the code comes once nothing posted is left before it.
void WINAPI PostQuitMessage(int exitCode);
// Waits for a message (next due timer as time-out); FALSE for WM_QUIT, -1 for a bad window.
BOOL WINAPI GetMessageW(LPMSG message, HWND window, UINT min, UINT max);
// PM_REMOVE takes the message (a WM_TIMER then counts its period again; WM_PAINT goes only
// when the window is validated); PM_NOREMOVE leaves it.
BOOL WINAPI PeekMessageW(LPMSG message, HWND window, UINT min, UINT max, UINT remove);
// Returns once the queue holds something to read.
BOOL WINAPI WaitMessage();
// WM_KEYDOWN of a character key posts WM_CHAR (WM_SYSKEYDOWN: WM_SYSCHAR) as the next message:
// the US layout's character with the Shift state, Control with a letter its control code.
BOOL WINAPI TranslateMessage(const MSG* message);
// Runs the window procedure (or a timer's procedure) on the window's thread; 0 elsewhere.
LRESULT WINAPI DispatchMessageW(const MSG* message);

// --- Timers -----------------------------------------------------------------------------------
// The clock is GetTickCount64 (synch.h). A timer of the window fires every elapse ms
// (at least USER_TIMER_MINIMUM) as WM_TIMER (wParam: id, lParam: the procedure) on the
// window's owner; setting the same window and id again restarts it. Answers the id.
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL WINAPI KillTimer(HWND window, UINT_PTR id);

// --- Painting ---------------------------------------------------------------------------------
// Each window keeps an update region as its bounding rectangle, the whole client area once
// created, sized or shown, and a client surface that its DCs draw on (presenting.h).
// Any thread may invalidate; the owner's queue wakes. rectangle null: the whole client area.
BOOL WINAPI InvalidateRect(HWND window, const RECT* rectangle, BOOL erase);
BOOL WINAPI ValidateRect(HWND window, const RECT* rectangle);
// Answers whether the update region is not empty; rectangle (may be null) gets its bounds.
BOOL WINAPI GetUpdateRect(HWND window, RECT* rectangle, BOOL erase);
// Sends WM_PAINT at once when the window is visible and has an update region.
BOOL WINAPI UpdateWindow(HWND window);
// Validates the update region and answers a DC drawing on the surface clipped to it.
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint);
// Releases the DC and presents the painted rectangle.
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);
// The window's shape (client coordinates) for hit tests and composition; the layer owns the
// region afterwards (it is deleted at once: the window keeps its own copy), also when the call
// fails. Null: no shape. Runs on the window's owner thread while the caller waits.
int WINAPI SetWindowRgn(HWND window, HRGN region, BOOL redraw);

// --- Input ------------------------------------------------------------------------------------
// The pointer's desktop position, moved by SetCursorPos and by fed input (presenting.h).
BOOL WINAPI GetCursorPos(POINT* point);
// Moves the pointer; the window under it (or the capture) gets WM_MOUSEMOVE.
BOOL WINAPI SetCursorPos(int x, int y);
// Bit 15: the key is down now. Bit 0: pressed since the last call (of any thread).
short WINAPI GetAsyncKeyState(int key);
// Bit 15: down; bit 0: toggled; as of the input the calling thread has read from its queue.
short WINAPI GetKeyState(int key);
// The one desktop cursor; answers the previous one.
HCURSOR WINAPI SetCursor(HCURSOR cursor);
HCURSOR WINAPI GetCursor();
// TME_LEAVE: WM_MOUSELEAVE once the pointer leaves the window; TME_CANCEL ends the tracking.
BOOL WINAPI _TrackMouseEvent(LPTRACKMOUSEEVENT track);
// 500 ms.
UINT WINAPI GetDoubleClickTime();
// SM_CXDOUBLECLK, SM_CYDOUBLECLK: 4; SM_CYDLGFRAME: 3, the usual dialog frame; 0 for others.
int WINAPI GetSystemMetrics(int index);

// SWP_NOMOVE, SWP_NOSIZE, SWP_NOZORDER, SWP_NOACTIVATE (without it a top-level window is
// activated); SWP_NOREDRAW changes nothing here. insertAfter is HWND_TOP, HWND_BOTTOM,
// HWND_TOPMOST, HWND_NOTOPMOST or a sibling. A size change sends WM_SIZE with the client size
// (SIZE_MAXIMIZED or SIZE_MINIMIZED while the window is in that state); negative sizes become 0.
BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// SetWindowPos without z-order change or activation.
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// In screen coordinates, right and bottom exclusive.
BOOL WINAPI GetWindowRect(HWND window, RECT* rectangle);
// (0, 0, width, height).
BOOL WINAPI GetClientRect(HWND window, RECT* rectangle);
BOOL WINAPI ScreenToClient(HWND window, POINT* point);
BOOL WINAPI ClientToScreen(HWND window, POINT* point);

// SW_HIDE, SW_SHOW, SW_SHOWNORMAL, SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE; answers whether the
// window was visible. Showing, restoring and maximizing activate a top-level window; hiding or
// minimizing the active window leaves none active and takes the focus out of it (WM_KILLFOCUS
// with a null wParam). Maximizing saves the normal rectangle and covers the work area (a
// child: its parent's client area) with WM_SIZE SIZE_MAXIMIZED; minimizing keeps the rectangle
// and sends WM_SIZE SIZE_MINIMIZED (0, 0); restoring brings back the normal rectangle, or the
// maximized state a window was minimized from, with WM_SIZE.
BOOL WINAPI ShowWindow(HWND window, int command);
// The window and all its parents have WS_VISIBLE.
BOOL WINAPI IsWindowVisible(HWND window);
BOOL WINAPI IsIconic(HWND window);
BOOL WINAPI IsZoomed(HWND window);

// Activation works on top-level windows (a child activates its top-level ancestor) and puts
// the window on top of its band; an activated window that does not hold its thread's focus
// takes it, as DefWindowProcW's activation would. The foreground window is the active
// window of one thread, for the whole desktop.
HWND WINAPI GetForegroundWindow();
BOOL WINAPI SetForegroundWindow(HWND window);
// The calling thread's active window. Answers the previous one.
HWND WINAPI GetActiveWindow();
HWND WINAPI SetActiveWindow(HWND window);
// The calling thread's focus. SetFocus sends WM_KILLFOCUS to the window losing it (wParam: the
// window gaining it) and then WM_SETFOCUS to the window gaining it (wParam: the window that lost
// it), activating its top-level ancestor first; null removes the focus. Answers the previous
// focus; a window of another thread is refused (null, ERROR_ACCESS_DENIED).
HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetFocus();
// The calling thread's capture. A window losing it gets WM_CAPTURECHANGED with the new
// capture window in lParam. SetCapture answers the previous capture window.
HWND WINAPI SetCapture(HWND window);
BOOL WINAPI ReleaseCapture();
HWND WINAPI GetCapture();

// The one monitor covers (0, 0, ScreenWidth, ScreenHeight).
HMONITOR WINAPI MonitorFromPoint(POINT point, DWORD flags);
// The monitor the window's rectangle meets.
HMONITOR WINAPI MonitorFromWindow(HWND window, DWORD flags);
// cbSize must be at least sizeof(MONITORINFO).
BOOL WINAPI GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info);
// Only SPI_GETWORKAREA (parameter: a RECT).
BOOL WINAPI SystemParametersInfoW(UINT action, UINT uiParam, LPVOID parameter, UINT winIni);
// The deepest visible window under the point (screen coordinates): top-level windows in
// z-order, top-most band first, then down through the children in their z-order. Minimized
// windows are passed over. Null when only the desktop is there.
HWND WINAPI WindowFromPoint(POINT point);
