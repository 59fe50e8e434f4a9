#pragma once
// The seam between the layer's windows and a screen.
//
// Threads. A window belongs to the thread that created it; each thread gets one queue at its
// first user32 call. Posts go to the owner's queue and the window procedure runs only on the
// owner: SendMessageW, and window changes the layer makes for another thread, run there while
// the caller waits. Timers belong to their window's owner.
//
// Surfaces. Each window keeps a client surface of 32-bit top-down rows (blue, green, red, a
// spare byte; stride 4 x width). BeginPaint's DC and the window's GetDC draw on it. After
// EndPaint (or ReleaseDC) the presenter of the window's top-level ancestor gets Present on
// the owner thread and may read the surface there; the pixels stay valid until the window is
// sized or destroyed. Hiding keeps them. Top-level windows without a presenter of their own
// are shown by the offscreen presenter, which composes them onto the virtual screen that
// GetDC(null) draws on (testing.h: GdiScreen).
//
// Foreign parents. A host's native window is adopted as a virtual host window: a top-level
// window of the layer's own class that the presenter registered for its kind shows. The editor
// embeds into it as into any window (SetParent).
#include "platform/win32/windef.h"
#include "platform/win32/wintypes.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Win32Presenting {

// What changed of a window that a presenter shows.
enum class Change
{
    Shown,
    Hidden,
    Moved,
    Sized,
    Parent,
    Destroyed,
    Focus,
    Capture,
    Cursor
};

// Called on the window's owner thread only; never re-entered by the layer from its callbacks.
class Presenter
{
public:
    virtual ~Presenter() = default;
    // The rectangle (client coordinates of window) was painted; read it with SurfaceOf.
    virtual void Present(HWND window, const RECT& rectangle) = 0;
    virtual void Changed(HWND window, Change what) = 0;
};

// A window's surface; null pixels for an unknown window or an empty one.
struct Surface
{
    const uint32_t* pixels = nullptr;
    LONG width = 0;
    LONG height = 0;
    LONG stride = 0; // bytes
};
Surface SurfaceOf(HWND window);

// Composes a top-level window with its visible children, bottom to top and clipped as the
// offscreen presenter does, into pixels (32-bit rows of stride bytes at the window's client
// origin) inside area (client coordinates). Call it on the window's owner thread.
void ComposeWindow(HWND topLevel, const RECT& area, uint32_t* pixels, LONG stride);

// Kinds of native windows a host may hand over.
enum class ForeignKind
{
    X11Window = 1 // handle: the X11 window id
};

// Makes the presenter of a newly adopted host window (hostWindow: the virtual host window, on
// the adopting thread; handle: the host's native window). Registering an empty factory removes
// it; with none, adopted windows of that kind are shown by the offscreen presenter.
using PresenterFactory = std::function<std::unique_ptr<Presenter>(HWND hostWindow, uintptr_t handle)>;
void RegisterPresenterFactory(ForeignKind kind, PresenterFactory factory);

// While a presenter shows windows on a real screen, the virtual monitor is that screen: its
// rectangle and work area (screen coordinates, right and bottom exclusive). ResetScreen gives
// back the virtual one (ScreenWidth x ScreenHeight).
void SetScreen(const RECT& monitor, const RECT& workArea);
void ResetScreen();

// Makes the presenter of a top-level window of the calling thread (not a virtual host window)
// when it is shown while it has none; null keeps it on the offscreen presenter. Set per thread;
// an empty factory removes it.
using TopLevelPresenterFactory = std::function<std::unique_ptr<Presenter>(HWND window)>;
void SetTopLevelPresenterFactory(TopLevelPresenterFactory factory);

// A visible top-level window of the layer's class for the host's window, owned by the calling
// thread, of no size until its presenter sizes it; null (ERROR_INVALID_PARAMETER) for an
// unknown kind.
HWND AdoptForeignWindow(ForeignKind kind, uintptr_t handle);
// Takes every child off the host window (to the desktop, hidden) and destroys it.
BOOL ReleaseForeignWindow(HWND hostWindow);

// Hands the virtual host window back to the offscreen presenter and gives its presenter to
// the caller (who destroys it outside that presenter's own calls); null when it had none.
std::unique_ptr<Presenter> TakePresenter(HWND hostWindow);

// Moves a top-level window and every window below it to the calling thread, for a host that
// moves its editor calls to another thread. From then on they belong to this thread: their
// procedure runs here, and their timers (with their due times), the messages posted and sent
// to them and the layer's pending calls for them wait in this thread's queue, in their order,
// after what the queue holds. The old thread's active, focus and capture windows among them
// come along where this thread has none. Windows they own stay where they are. The old thread
// must no longer be inside their procedure. FALSE with ERROR_INVALID_PARAMETER for a child.
BOOL RebindWindowTree(HWND topLevel);

// When the environment variable YOMBREL_SNAPSHOT names a file, a window taken off a virtual
// host window is written there as a PNG through this writer, as the layer links no image
// library. Installed by the start-up (shell/YStartup.cpp) with SetSnapshotWriter.
class SnapshotWriter
{
public:
    // False when the file could not be written, which goes to standard error.
    virtual bool Write(const std::string& path, const Surface& surface) = 0;

protected:
    ~SnapshotWriter() = default;
};
// Not owned; null removes it.
void SetSnapshotWriter(SnapshotWriter* writer);

// The library's shut-down, after every static that holds a window: frees the virtual desktop
// (windows, classes, the threads' queues), the presenter of windows that no host shows and
// the GDI objects with the screen, which a library that unloads would otherwise leave behind
// (a program keeps them until it ends).
void ReleaseDesktop();

// What a host loop does on Windows, on the calling thread and never blocking: messages sent
// from other threads, posted messages and input, WM_PAINT, WM_TIMER, each translated and
// dispatched, until none is left or limit were dispatched; WM_QUIT ends the pass (it is taken).
struct PumpResult
{
    UINT dispatched = 0;
    DWORD nextTimer = INFINITE; // ms until the thread's next due timer
};
// Answers {0, ...} at once when the thread is already inside a pump or a GetMessageW wait.
// With a budget, the pass also ends once that many milliseconds of work were spent (the rest
// stays queued and the thread's wake handle is left readable).
PumpResult PumpThreadMessages(UINT limit, DWORD budgetMilliseconds = INFINITE);

// While a pass with a budget dispatches the window's WM_PAINT that it took from the queue:
// true, with the steady-clock time at which the budget ends. A paint that would run past it
// may leave the rest for the next pass (the window stays invalid); a paint asked for at once
// (UpdateWindow, RedrawWindow) has no deadline.
bool GetPaintDeadline(HWND window, std::chrono::steady_clock::time_point& deadline);

// The eventfd of the thread's queue: readable once anything is posted or sent to it, one of
// its windows is invalidated or its timers change (or the test clock moves); reading the queue
// drains it. Watch it (poll), never read it. -1 for a thread without a queue.
int GetQueueWakeHandle(DWORD thread);

// A file descriptor the calling thread's waits (GetMessageW, WaitMessage, SendMessageW to
// another thread) watch too; when it is readable the callback runs on this thread, and
// GetMessageW and WaitMessage also run it before they sleep. fd -1 removes it.
void WatchPresenterInput(int fd, std::function<void()> callback);

// Input as a presenter (or a test) feeds it, at desktop points. The layer posts the messages
// to the capture window, the window under the point or the focus window, and keeps the state
// GetCursorPos, GetAsyncKeyState and GetKeyState report. Buttons: VK_LBUTTON, VK_RBUTTON,
// VK_MBUTTON.
void FeedPointerMove(POINT at);
void FeedButton(POINT at, int button, bool down);
// The held buttons and modifiers as a pointer event reports them (MK_LBUTTON, MK_RBUTTON,
// MK_MBUTTON, MK_SHIFT, MK_CONTROL; alt), taken into the key state without any message, for
// keys pressed while another program had the keyboard.
void FeedHeldKeys(WPARAM mouseKeys, bool alt);
// delta: multiples of WHEEL_DELTA, negative for a backward turn.
void FeedWheel(POINT at, int delta);
void FeedKey(UINT virtualKey, bool down);
// A character without a key (WM_CHAR to the focus window).
void FeedCharacter(WCHAR character);
void FeedDroppedFiles(POINT at, const std::vector<std::u16string>& files);

} // namespace Win32Presenting
