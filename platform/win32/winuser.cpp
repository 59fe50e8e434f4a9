#include "platform/win32/winuser.h"
#include "platform/win32/clock.h"
#include "platform/win32/errors.h"
#include "platform/win32/gdiinternal.h"
#include "platform/win32/module.h"
#include "platform/win32/presenting.h"
#include "platform/win32/shellapi.h"
#include "platform/win32/synch.h"
#include "platform/win32/testing.h"
#include "platform/win32/threadobject.h"
#include "platform/win32/wtext.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {
std::mutex g_hookMutex;
Win32Testing::MessageBoxHook g_messageBoxHook;
} // namespace

void Win32Testing::SetMessageBoxHook(MessageBoxHook hook)
{
    std::lock_guard<std::mutex> guard(g_hookMutex);
    g_messageBoxHook = std::move(hook);
}

int WINAPI MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type)
{
    std::u16string body = text ? text : u"";
    std::u16string title = caption ? caption : u"Error";
    // The hook runs outside the lock, so that it may show a box or replace itself.
    Win32Testing::MessageBoxHook hook;
    {
        std::lock_guard<std::mutex> guard(g_hookMutex);
        hook = g_messageBoxHook;
    }
    if (hook)
        return hook(body, title, type);
    std::fprintf(stderr, "[%s] %s\n", Win32Text::ToUtf8(title).c_str(), Win32Text::ToUtf8(body).c_str());
    const UINT buttons = type & 0x0Fu;
    return buttons == MB_YESNO ? IDYES : IDOK;
}

// --- The desktop: classes, windows, per-thread state ----------------------------------------

namespace {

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
HMONITOR const TheMonitor = reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(0x10001));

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

// Set at every load of the library: kept apart from the desktop, which only use brings.
constinit std::atomic<Win32Presenting::SnapshotWriter*> g_snapshotWriter{nullptr};

// Made at first use and kept past every static that holds a window; an unloading library
// gives it back (ReleaseDesktop).
constinit std::atomic<Desktop*> g_desktop{nullptr};

Desktop& TheDesktop()
{
    Desktop* desktop = g_desktop.load(std::memory_order_acquire);
    if (desktop == nullptr) {
        auto* made = new Desktop;
        if (g_desktop.compare_exchange_strong(desktop, made, std::memory_order_acq_rel))
            desktop = made;
        else
            delete made;
    }
    return *desktop;
}

using Guard = std::lock_guard<std::mutex>;

// The unloading library's last step (ReleaseDesktop): frees the desktop with what is left in it.
void DestroyDesktop()
{
    Desktop* desktop = g_desktop.load(std::memory_order_acquire);
    if (desktop == nullptr)
        return;
    // Windows a host left open go first, while their presenters can still find the desktop.
    std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
    {
        Guard guard(desktop->lock);
        windows.swap(desktop->windows);
    }
    windows.clear();
    g_desktop.store(nullptr, std::memory_order_release);
    // The queues of threads that outlive the library take their descriptors with them.
    for (auto& [thread, state] : desktop->threads)
        if (state.queue && state.queue->wake >= 0)
            ::close(state.queue->wake);
    delete desktop;
}

std::u16string FoldName(const std::u16string& name)
{
    std::u16string key = name;
    for (char16_t& c : key)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return key;
}

// Copies at most maxCount - 1 characters and a terminator (maxCount > 0); answers the count.
int CopyText(const std::u16string& text, LPWSTR buffer, int maxCount)
{
    const int count = std::min(static_cast<int>(text.size()), maxCount - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = 0;
    return count;
}

// Lock held from here on down to the next section.
Window* Find(Desktop& desktop, HWND handle)
{
    auto it = desktop.windows.find(reinterpret_cast<uintptr_t>(handle));
    return it == desktop.windows.end() ? nullptr : it->second.get();
}

// Sets ERROR_INVALID_WINDOW_HANDLE when there is no such window.
Window* Lookup(Desktop& desktop, HWND handle)
{
    Window* window = Find(desktop, handle);
    if (window == nullptr)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

std::shared_ptr<WindowClass> FindClass(Desktop& desktop, LPCWSTR name, HINSTANCE instance)
{
    if (name == nullptr)
        return nullptr;
    if (IS_INTRESOURCE(name)) {
        const ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        for (const auto& c : desktop.classes)
            if (c->atom == atom)
                return c;
        return nullptr;
    }
    const std::u16string key = FoldName(name);
    for (const auto& c : desktop.classes)
        if (c->key == key && c->instance == instance)
            return c;
    return nullptr;
}

bool IsTopLevel(const Window& window)
{
    return window.parent == nullptr;
}

Window* Root(Desktop& desktop, Window* window)
{
    while (window->parent != nullptr)
        window = Find(desktop, window->parent);
    return window;
}

// Whether window is ancestor or ancestor's descendant.
bool IsWithin(Desktop& desktop, HWND window, HWND ancestor)
{
    for (Window* w = Find(desktop, window); w != nullptr; w = Find(desktop, w->parent))
        if (w->handle == ancestor)
            return true;
    return false;
}

POINT ClientOrigin(Desktop& desktop, const Window& window)
{
    POINT origin{window.x, window.y};
    for (Window* w = Find(desktop, window.parent); w != nullptr; w = Find(desktop, w->parent)) {
        origin.x += w->x;
        origin.y += w->y;
    }
    return origin;
}

std::vector<HWND>& SiblingsOf(Desktop& desktop, const Window& window)
{
    return window.parent == nullptr ? desktop.topLevel : Find(desktop, window.parent)->children;
}

void Unlink(Desktop& desktop, const Window& window)
{
    std::vector<HWND>& siblings = SiblingsOf(desktop, window);
    siblings.erase(std::find(siblings.begin(), siblings.end(), window.handle));
}

bool IsTopMost(Desktop& desktop, HWND handle)
{
    const Window* w = Find(desktop, handle);
    return w != nullptr && (w->exStyle & WS_EX_TOPMOST) != 0;
}

// Places the window on top of its band (children have one band).
void LinkOnTop(Desktop& desktop, const Window& window)
{
    std::vector<HWND>& siblings = SiblingsOf(desktop, window);
    auto at = siblings.begin();
    if (window.parent == nullptr && (window.exStyle & WS_EX_TOPMOST) == 0)
        while (at != siblings.end() && IsTopMost(desktop, *at))
            ++at;
    siblings.insert(at, window.handle);
}

// Places the window at the bottom of its band.
void LinkAtBottom(Desktop& desktop, const Window& window)
{
    std::vector<HWND>& siblings = SiblingsOf(desktop, window);
    auto at = siblings.end();
    if (window.parent == nullptr && (window.exStyle & WS_EX_TOPMOST) != 0)
        at = std::find_if(siblings.begin(), siblings.end(), [&](HWND h) { return !IsTopMost(desktop, h); });
    siblings.insert(at, window.handle);
}

// Right below the sibling insertAfter; a top-level window stays inside its band.
void LinkBelow(Desktop& desktop, const Window& window, HWND insertAfter)
{
    if (window.parent == nullptr) {
        const bool mine = (window.exStyle & WS_EX_TOPMOST) != 0;
        const bool theirs = IsTopMost(desktop, insertAfter);
        if (theirs && !mine) {
            LinkOnTop(desktop, window); // the highest place of the lower band
            return;
        }
        if (mine && !theirs) {
            LinkAtBottom(desktop, window); // the lowest place of the upper band
            return;
        }
    }
    std::vector<HWND>& siblings = SiblingsOf(desktop, window);
    siblings.insert(std::find(siblings.begin(), siblings.end(), insertAfter) + 1, window.handle);
}

ThreadState& StateOf(Desktop& desktop, DWORD thread)
{
    return desktop.threads[thread];
}

// Reading makes no state for a thread that never had one.
const ThreadState& ReadStateOf(Desktop& desktop, DWORD thread)
{
    static const ThreadState none;
    auto it = desktop.threads.find(thread);
    return it == desktop.threads.end() ? none : it->second;
}

bool ContainsFocus(Desktop& desktop, const ThreadState& state, HWND window)
{
    return state.focus != nullptr && IsWithin(desktop, state.focus, window);
}

// Every reference of the state to a window about to go.
void Forget(Desktop& desktop, HWND window)
{
    for (auto& [thread, state] : desktop.threads) {
        if (state.active == window)
            state.active = nullptr;
        if (state.focus == window)
            state.focus = nullptr;
        if (state.capture == window)
            state.capture = nullptr;
    }
    if (desktop.foreground == window)
        desktop.foreground = nullptr;
}

// --- Queues: lock held unless told --------------------------------------------------------

Queue* FindQueue(Desktop& desktop, DWORD thread)
{
    auto it = desktop.threads.find(thread);
    return it == desktop.threads.end() ? nullptr : it->second.queue.get();
}

void Wake(Queue& queue)
{
    const uint64_t one = 1;
    if (queue.wake >= 0 && !queue.signalled) {
        queue.signalled = true;
        [[maybe_unused]] const ssize_t written = ::write(queue.wake, &one, sizeof one);
    }
}

void WakeAll(Desktop& desktop)
{
    for (auto& [thread, state] : desktop.threads)
        if (state.queue)
            Wake(*state.queue);
}

void ClockMoved()
{
    Desktop& desktop = TheDesktop();
    std::lock_guard<std::mutex> guard(desktop.lock);
    WakeAll(desktop);
}

// The sends still waiting on a queue that goes are answered 0.
void AbandonSent(Desktop& desktop, Queue& queue)
{
    for (const std::shared_ptr<SentItem>& item : queue.sent) {
        item->done = true;
        if (Queue* sender = FindQueue(desktop, item->sender))
            Wake(*sender);
    }
    queue.sent.clear();
}

// Ends the calling thread's queue with the thread.
struct QueueOwner
{
    DWORD thread = 0;
    ~QueueOwner()
    {
        if (thread == 0)
            return;
        Desktop& desktop = TheDesktop();
        std::lock_guard<std::mutex> guard(desktop.lock);
        auto it = desktop.threads.find(thread);
        if (it == desktop.threads.end() || !it->second.queue)
            return;
        Queue& queue = *it->second.queue;
        AbandonSent(desktop, queue);
        if (queue.wake >= 0)
            ::close(queue.wake);
        it->second.queue.reset();
    }
};
// Per thread without a thread_local destructor, which would pin the library after dlclose.
Win32ThreadObject<QueueOwner>& QueueOwners()
{
    static Win32ThreadObject<QueueOwner> owners;
    return owners;
}

// The calling thread's queue, made at its first use; null only when no eventfd can be had.
Queue* OwnQueue(Desktop& desktop)
{
    const DWORD self = GetCurrentThreadId();
    ThreadState& state = desktop.threads[self];
    if (!state.queue) {
        static const bool listening = [] {
            Win32Clock::SetListener(&ClockMoved);
            return true;
        }();
        (void)listening;
        auto queue = std::make_unique<Queue>();
        queue->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (queue->wake < 0)
            return nullptr;
        state.queue = std::move(queue);
        if (QueueOwner* owner = QueueOwners().Get())
            owner->thread = self;
    }
    return state.queue.get();
}

void Drain(Queue& queue)
{
    uint64_t count = 0;
    if (queue.wake >= 0 && queue.signalled) {
        queue.signalled = false;
        [[maybe_unused]] const ssize_t got = ::read(queue.wake, &count, sizeof count);
    }
}

// Runs what other threads sent to the calling thread, in sending order (no lock held).
void ServeSent();

// Waits on the calling thread's queue (and its presenter's descriptor) for at most timeout ms
// (no lock held). Answers after one wake-up, time-out or presenter callback.
void WaitOnQueue(DWORD timeout);

// Sends the item to the owner thread's queue and waits for its answer (no lock held).
LRESULT SendAcross(DWORD owner, const std::shared_ptr<SentItem>& item);

// Runs the change on the window's owner thread, at once when that is the caller's (no lock
// held); answers false when the window or its owner's queue is gone.
bool OnOwner(HWND window, const std::function<void()>& change)
{
    DWORD owner = 0;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return false;
        owner = w->thread;
    }
    if (owner == GetCurrentThreadId()) {
        change();
        return true;
    }
    auto item = std::make_shared<SentItem>();
    item->window = window;
    item->task = change;
    SendAcross(owner, item);
    return item->done;
}

// Leaves the task in the owner's queue without waiting (lock held).
void Later(Desktop& desktop, const Window& window, std::function<void()> task)
{
    Queue* queue = FindQueue(desktop, window.thread);
    if (queue == nullptr)
        return;
    auto item = std::make_shared<SentItem>();
    item->window = window.handle;
    item->task = std::move(task);
    queue->sent.push_back(std::move(item));
    Wake(*queue);
}

// --- Presenting -------------------------------------------------------------------------------

RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

RECT Union(const RECT& a, const RECT& b)
{
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT Offset(RECT r, LONG dx, LONG dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

RECT ScreenRectOf(Desktop& desktop, const Window& w)
{
    const POINT origin = ClientOrigin(desktop, w);
    return RECT{origin.x, origin.y, origin.x + w.width, origin.y + w.height};
}

// The clip pieces inside the window's rectangle and shape (screen coordinates).
std::vector<RECT> ClipTo(const std::vector<RECT>& clip, const Window& w, const RECT& screen)
{
    std::vector<RECT> result;
    for (const RECT& piece : clip) {
        const RECT inside = Intersect(piece, screen);
        if (IsEmpty(inside))
            continue;
        if (!w.shaped) {
            result.push_back(inside);
            continue;
        }
        for (const RECT& part : w.shape) {
            const RECT r = Intersect(inside, Offset(part, screen.left, screen.top));
            if (!IsEmpty(r))
                result.push_back(r);
        }
    }
    return result;
}

bool Shown(const Window& w)
{
    return (w.style & WS_VISIBLE) && !(w.style & WS_MINIMIZE) && !w.destroying;
}

// Copies the window's surface inside the clip onto the screen, then its children bottom to
// top inside it (both locks held).
void ComposeTree(Desktop& desktop, GdiInternal::Table& table, GdiInternal::Bitmap& screen, const Window& w,
                 const RECT& at, const std::vector<RECT>& clip)
{
    const std::vector<RECT> mine = ClipTo(clip, w, at);
    if (mine.empty())
        return;
    if (const GdiInternal::Bitmap* surface = GdiInternal::SurfaceOfWindow(table, w.handle);
        surface != nullptr && surface->bits != nullptr) {
        // A window being sized may not have its new surface yet.
        const RECT drawn{at.left, at.top, at.left + surface->width, at.top + surface->height};
        for (const RECT& piece : mine) {
            const RECT r = Intersect(piece, drawn);
            if (IsEmpty(r))
                continue;
            for (LONG y = r.top; y < r.bottom; ++y)
                std::memcpy(GdiInternal::RowOf(screen, y) + r.left * 4,
                            GdiInternal::RowOf(*surface, y - at.top) + (r.left - at.left) * 4,
                            static_cast<size_t>(r.right - r.left) * 4);
        }
    }
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        const Window* child = Find(desktop, *it);
        if (Shown(*child))
            ComposeTree(desktop, table, screen, *child,
                        Offset(RECT{0, 0, child->width, child->height}, at.left + child->x, at.top + child->y), mine);
    }
}

// Composes the screen's area from the offscreen presenter's windows, bottom to top; with
// background, what no window covers turns black (desktop lock held).
void Compose(Desktop& desktop, RECT area, bool background)
{
    area = Intersect(area, RECT{0, 0, ScreenWidth, ScreenHeight});
    if (IsEmpty(area))
        return;
    GdiInternal::Table& table = GdiInternal::TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    GdiInternal::Bitmap& screen = GdiInternal::Screen(table);
    if (background)
        for (LONG y = area.top; y < area.bottom; ++y)
            std::memset(GdiInternal::RowOf(screen, y) + area.left * 4, 0,
                        static_cast<size_t>(area.right - area.left) * 4);
    for (auto it = desktop.topLevel.rbegin(); it != desktop.topLevel.rend(); ++it) {
        const Window* w = Find(desktop, *it);
        if (Shown(*w) && w->presenter == nullptr)
            ComposeTree(desktop, table, screen, *w, ScreenRectOf(desktop, *w), {area});
    }
}

// Shows the top-level windows that have no presenter of their own on the virtual screen.
class OffscreenPresenter final : public Win32Presenting::Presenter
{
public:
    void Present(HWND window, const RECT& rectangle) override
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Window* w = Find(desktop, window);
        if (w == nullptr)
            return;
        const RECT screen = ScreenRectOf(desktop, *w);
        Compose(desktop, Intersect(Offset(rectangle, screen.left, screen.top), screen), false);
    }

    void Changed(HWND window, Win32Presenting::Change what) override
    {
        using Win32Presenting::Change;
        if (what == Change::Focus || what == Change::Capture || what == Change::Cursor)
            return;
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        RECT area{};
        if (auto it = shown_.find(window); it != shown_.end()) {
            area = it->second;
            shown_.erase(it);
        }
        if (const Window* w = Find(desktop, window); w != nullptr && what != Change::Destroyed) {
            const RECT now = ScreenRectOf(desktop, *w);
            shown_[window] = now;
            area = Union(area, now);
        }
        Compose(desktop, area, true);
    }

private:
    std::unordered_map<HWND, RECT> shown_; // where each window was last composed
};

// Made at first use and kept past every static that holds a window; an unloading library
// gives it back (ReleaseDesktop).
constinit std::atomic<OffscreenPresenter*> g_offscreen{nullptr};

OffscreenPresenter& Offscreen()
{
    OffscreenPresenter* presenter = g_offscreen.load(std::memory_order_acquire);
    if (presenter == nullptr) {
        auto* made = new OffscreenPresenter;
        if (g_offscreen.compare_exchange_strong(presenter, made, std::memory_order_acq_rel))
            presenter = made;
        else
            delete made;
    }
    return *presenter;
}

Win32Presenting::Presenter& PresenterOf(Desktop& desktop, Window* w)
{
    Window* root = Root(desktop, w);
    return root->presenter ? *root->presenter : static_cast<Win32Presenting::Presenter&>(Offscreen());
}

// Runs call on the presenter of the window's top-level ancestor, on the window's owner thread:
// at once from there, else left in the owner's queue (no lock held).
void WithPresenter(HWND window, std::function<void(Win32Presenting::Presenter&)> call)
{
    Win32Presenting::Presenter* presenter = nullptr;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Find(desktop, window);
        if (w == nullptr)
            return;
        if (w->thread != GetCurrentThreadId()) {
            Later(desktop, *w, [window, call = std::move(call)] { WithPresenter(window, call); });
            return;
        }
        presenter = &PresenterOf(desktop, w);
    }
    call(*presenter);
}

void Notify(HWND window, Win32Presenting::Change what)
{
    WithPresenter(window, [window, what](Win32Presenting::Presenter& p) { p.Changed(window, what); });
}

void PresentWindow(HWND window, const RECT& rectangle)
{
    if (!IsEmpty(rectangle))
        WithPresenter(window, [window, rectangle](Win32Presenting::Presenter& p) { p.Present(window, rectangle); });
}

void WindowDCReleased(HWND window)
{
    RECT client{};
    if (GetClientRect(window, &client))
        PresentWindow(window, client);
}

// Marks the whole client area for repaint and wakes the owner (lock held).
void InvalidateAll(Desktop& desktop, Window& w)
{
    w.update = RECT{0, 0, w.width, w.height};
    w.erase = true;
    if (!IsEmpty(w.update))
        if (Queue* queue = FindQueue(desktop, w.thread))
            Wake(*queue);
}

// A new size gets a new surface, painted afresh (no lock held).
void Resurface(HWND window, LONG width, LONG height)
{
    static const bool listening = [] {
        GdiInternal::SetWindowDCListener(&WindowDCReleased);
        return true;
    }();
    (void)listening;
    GdiInternal::SizeWindowSurface(window, width, height);
}

// --- Sending ------------------------------------------------------------------------------

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = nullptr;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return 0;
        if (w->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
        procedure = w->procedure;
    }
    return procedure(window, message, wParam, lParam);
}

// Moves the calling thread's focus; the messages go out after the state changed.
HWND MoveFocus(HWND to)
{
    HWND from = nullptr;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        ThreadState& state = StateOf(desktop, GetCurrentThreadId());
        from = state.focus;
        if (from == to)
            return from;
        state.focus = to;
    }
    if (from != nullptr)
        Send(from, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
    if (to != nullptr)
        Send(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0);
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
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return nullptr;
        Window* top = Root(desktop, w);
        root = top->handle;
        ThreadState& state = StateOf(desktop, top->thread);
        previous = state.active;
        state.active = root;
        const Window* holder = Find(desktop, desktop.foreground);
        if (foreground || holder == nullptr || holder->thread == top->thread)
            desktop.foreground = root;
        Unlink(desktop, *top);
        LinkOnTop(desktop, *top);
        moveFocus = focus && top->thread == GetCurrentThreadId() && !ContainsFocus(desktop, state, root);
    }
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
        if (state.active != nullptr && IsWithin(desktop, state.active, window))
            state.active = nullptr;
        if (desktop.foreground != nullptr && IsWithin(desktop, desktop.foreground, window))
            desktop.foreground = nullptr;
        dropFocus = w->thread == GetCurrentThreadId() && ContainsFocus(desktop, state, window);
    }
    if (dropFocus)
        MoveFocus(nullptr);
}

int SizeKind(DWORD style)
{
    if (style & WS_MINIMIZE)
        return SIZE_MINIMIZED;
    return (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

HICON TheIcon()
{
    static HICON const icon = [] {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 32;
        info.bmiHeader.biHeight = -32;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP const image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ICONINFO iconInfo{TRUE, 16, 16, image, image};
        HICON const made = CreateIconIndirect(&iconInfo);
        DeleteObject(image);
        return made;
    }();
    return icon;
}

} // namespace

void Win32Testing::SetWorkArea(const RECT& area)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    desktop.workArea = area;
}

void Win32Testing::ResetWorkArea()
{
    SetWorkArea(RECT{0, 0, ScreenWidth, ScreenHeight});
}

// --- Classes --------------------------------------------------------------------------------

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* windowClass)
{
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXW) || windowClass->lpfnWndProc == nullptr ||
        windowClass->lpszClassName == nullptr || IS_INTRESOURCE(windowClass->lpszClassName) ||
        windowClass->lpszClassName[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    if (FindClass(desktop, windowClass->lpszClassName, windowClass->hInstance) != nullptr) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    if (desktop.nextAtom == 0) { // all atoms handed out
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    auto made = std::make_shared<WindowClass>();
    made->name = windowClass->lpszClassName;
    made->key = FoldName(made->name);
    made->instance = windowClass->hInstance;
    made->atom = desktop.nextAtom++;
    made->style = windowClass->style;
    made->procedure = windowClass->lpfnWndProc;
    desktop.classes.push_back(made);
    return made->atom;
}

BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    std::shared_ptr<WindowClass> found = FindClass(desktop, className, instance);
    if (found == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (found->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    desktop.classes.erase(std::find(desktop.classes.begin(), desktop.classes.end(), found));
    return TRUE;
}

int WINAPI GetClassNameW(HWND window, LPWSTR className, int maxCount)
{
    if (className == nullptr || maxCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* w = Lookup(desktop, window);
    if (w == nullptr)
        return 0;
    return CopyText(w->windowClass->name, className, maxCount);
}

HICON WINAPI LoadIconW(HINSTANCE, LPCWSTR)
{
    return TheIcon();
}

// --- Windows --------------------------------------------------------------------------------

HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    HWND handle = nullptr;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        std::shared_ptr<WindowClass> windowClass = FindClass(desktop, className, instance);
        if (windowClass == nullptr) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        Window* parentWindow = nullptr;
        if (parent != nullptr && (parentWindow = Lookup(desktop, parent)) == nullptr)
            return nullptr;
        if ((style & WS_CHILD) && parentWindow == nullptr) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        auto window = std::make_unique<Window>();
        handle = reinterpret_cast<HWND>(desktop.nextHandle);
        desktop.nextHandle += 4;
        window->handle = handle;
        window->windowClass = windowClass;
        window->procedure = windowClass->procedure;
        window->thread = GetCurrentThreadId();
        window->style = style;
        window->exStyle = exStyle;
        if (style & WS_CHILD)
            window->parent = parent;
        else if (parentWindow != nullptr)
            window->owner = Root(desktop, parentWindow)->handle;
        window->x = x;
        window->y = y;
        window->width = std::max(width, 0);
        window->height = std::max(height, 0);
        window->normal = RECT{x, y, x + window->width, y + window->height};
        window->text = windowName ? windowName : u"";
        ++windowClass->windows;
        Window& made = *window;
        desktop.windows.emplace(reinterpret_cast<uintptr_t>(handle), std::move(window));
        LinkOnTop(desktop, made);
        OwnQueue(desktop);
        InvalidateAll(desktop, made);
    }
    Resurface(handle, std::max(width, 0), std::max(height, 0));
    CREATESTRUCTW create{
        param,      instance,  menu,   parent, std::max(height, 0), std::max(width, 0), y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    if (Send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    return handle;
}

namespace {

// Children and owned windows that are not being destroyed already.
std::vector<HWND> Dependants(Desktop& desktop, const Window& window)
{
    std::vector<HWND> list;
    for (HWND h : window.children)
        if (!Find(desktop, h)->destroying)
            list.push_back(h);
    for (const auto& [key, other] : desktop.windows)
        if (other->owner == window.handle && !other->destroying)
            list.push_back(other->handle);
    return list;
}

// Whatever thread made the dependants, they go with the window.
void Destroy(HWND window)
{
    for (bool first = true;; first = false) {
        std::vector<HWND> dependants;
        {
            Desktop& desktop = TheDesktop();
            Guard guard(desktop.lock);
            Window* w = Find(desktop, window);
            if (w == nullptr || (first && w->destroying))
                return;
            w->destroying = true;
            dependants = Dependants(desktop, *w);
        }
        // The second pass takes what the window procedure made while WM_DESTROY ran.
        for (HWND h : dependants)
            Destroy(h);
        if (!first) {
            if (dependants.empty())
                break;
            continue;
        }
        bool capture = false;
        {
            Desktop& desktop = TheDesktop();
            Guard guard(desktop.lock);
            ThreadState& state = StateOf(desktop, GetCurrentThreadId());
            if (state.capture == window) {
                state.capture = nullptr;
                capture = true;
            }
        }
        if (capture)
            Send(window, WM_CAPTURECHANGED, 0, 0);
        Send(window, WM_DESTROY, 0, 0);
    }
    Notify(window, Win32Presenting::Change::Destroyed);
    std::unique_ptr<Window> gone;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        auto it = desktop.windows.find(reinterpret_cast<uintptr_t>(window));
        Window* w = it->second.get();
        Forget(desktop, window);
        Unlink(desktop, *w);
        --w->windowClass->windows;
        if (Queue* queue = FindQueue(desktop, w->thread)) {
            std::erase_if(queue->timers, [&](const Timer& t) { return t.window == window; });
            std::erase_if(queue->posted, [&](const MSG& m) { return m.hwnd == window; });
        }
        if (desktop.tracking == window)
            desktop.tracking = nullptr;
        if (desktop.lastClick.window == window)
            desktop.lastClick = Click{};
        gone = std::move(it->second);
        desktop.windows.erase(it);
    }
    GdiInternal::DropWindowSurface(window);
    gone.reset(); // its presenter goes outside the lock
}

} // namespace

BOOL WINAPI DestroyWindow(HWND window)
{
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return FALSE;
        if (w->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    Destroy(window);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND window)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    return Find(desktop, window) != nullptr ? TRUE : FALSE;
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND window, int index)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* w = Lookup(desktop, window);
    if (w == nullptr)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->procedure);
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

namespace {
// Sets a style word with the two style messages around it (on the window's owner thread).
LONG_PTR ChangeStyle(HWND window, int index, LONG_PTR value)
{
    STYLESTRUCT change{};
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return 0;
        change.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
    }
    change.styleNew = static_cast<DWORD>(value);
    Send(window, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return 0;
        (index == GWL_STYLE ? w->style : w->exStyle) = change.styleNew;
    }
    Send(window, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG>(change.styleOld);
}
} // namespace

LONG_PTR WINAPI SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    if (index == GWLP_USERDATA) {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return 0;
        const LONG_PTR previous = w->userData;
        w->userData = value;
        return previous;
    }
    if (index != GWL_STYLE && index != GWL_EXSTYLE) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    LONG_PTR previous = 0;
    if (!OnOwner(window, [&] { previous = ChangeStyle(window, index, value); }))
        return 0;
    return previous;
}

LONG WINAPI GetWindowLongW(HWND window, int index)
{
    if (index != GWL_STYLE && index != GWL_EXSTYLE) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<LONG>(GetWindowLongPtrW(window, index));
}

LONG WINAPI SetWindowLongW(HWND window, int index, LONG value)
{
    if (index != GWL_STYLE && index != GWL_EXSTYLE) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<LONG>(SetWindowLongPtrW(window, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
}

namespace {
// Writes the window's surface where YOMBREL_SNAPSHOT says, when it does (no lock held).
void WriteSnapshot(HWND window)
{
    const char* path = std::getenv("YOMBREL_SNAPSHOT");
    if (path == nullptr || path[0] == 0)
        return;
    Win32Presenting::SnapshotWriter* const writer = g_snapshotWriter.load();
    if (writer == nullptr) {
        std::fprintf(stderr, "Snapshot: no PNG writer to write %s\n", path);
        return;
    }
    if (!writer->Write(path, Win32Presenting::SurfaceOf(window)))
        std::fprintf(stderr, "Snapshot: could not write %s\n", path);
}
} // namespace

namespace {
// Links the window under its new parent (on its owner thread); false with the error set.
bool Reparent(HWND window, HWND newParent, HWND& previous)
{
    bool offHost = false;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Lookup(desktop, window);
        if (w == nullptr || (newParent != nullptr && Lookup(desktop, newParent) == nullptr))
            return false;
        if (newParent != nullptr && IsWithin(desktop, newParent, window)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        previous = w->parent;
        const Window* host = Find(desktop, previous);
        offHost = host != nullptr && host->foreignKind != 0 && newParent != previous;
        Unlink(desktop, *w);
        w->parent = newParent;
        LinkOnTop(desktop, *w);
    }
    if (offHost)
        WriteSnapshot(window);
    if (previous != nullptr && previous != newParent)
        Notify(previous, Win32Presenting::Change::Parent);
    Notify(window, Win32Presenting::Change::Parent);
    return true;
}
} // namespace

HWND WINAPI SetParent(HWND window, HWND newParent)
{
    HWND previous = nullptr;
    DWORD error = ERROR_SUCCESS;
    bool done = false;
    if (!OnOwner(window, [&] {
            done = Reparent(window, newParent, previous);
            if (!done)
                error = GetLastError();
        }))
        return nullptr;
    if (!done) {
        SetLastError(error); // set on the owner thread, which may be another
        return nullptr;
    }
    return previous;
}

HWND WINAPI GetParent(HWND window)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* w = Lookup(desktop, window);
    if (w == nullptr)
        return nullptr;
    if (w->parent != nullptr)
        return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text)
{
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int WINAPI GetWindowTextW(HWND window, LPWSTR text, int maxCount)
{
    if (text == nullptr || maxCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    text[0] = 0;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return 0;
        if (w->thread != GetCurrentThreadId()) // its text as stored, as Win32 reads other programs'
            return CopyText(w->text, text, maxCount);
    }
    return static_cast<int>(Send(window, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT: {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return FALSE;
        const LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
        w->text = text ? text : u"";
        return TRUE;
    }
    case WM_GETTEXT: {
        const LPWSTR buffer = reinterpret_cast<LPWSTR>(lParam);
        const int maxCount = static_cast<int>(wParam);
        if (buffer == nullptr || maxCount <= 0)
            return 0;
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Window* w = Lookup(desktop, window);
        if (w == nullptr) {
            buffer[0] = 0;
            return 0;
        }
        return CopyText(w->text, buffer, maxCount);
    }
    case WM_GETTEXTLENGTH: {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Window* w = Lookup(desktop, window);
        return w == nullptr ? 0 : static_cast<LRESULT>(w->text.size());
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 asks the top-level window to close, as the system menu's Close does.
        if (wParam == VK_F4 && (lParam & (LPARAM{1} << 29)) != 0) {
            HWND root = window;
            {
                Desktop& desktop = TheDesktop();
                Guard guard(desktop.lock);
                for (const Window* w = Lookup(desktop, root); w != nullptr && w->parent != nullptr;
                     w = Lookup(desktop, root))
                    root = w->parent;
            }
            SendMessageW(root, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        if (BeginPaint(window, &paint))
            EndPaint(window, &paint);
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD owner = 0;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return 0;
        owner = w->thread;
    }
    if (owner == GetCurrentThreadId())
        return Send(window, message, wParam, lParam);
    auto item = std::make_shared<SentItem>();
    item->window = window;
    item->message = message;
    item->wParam = wParam;
    item->lParam = lParam;
    return SendAcross(owner, item);
}

// --- Placement and state ----------------------------------------------------------------------

namespace {
BOOL PlaceWindow(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    bool sized = false;
    bool moved = false;
    bool activate = false;
    WPARAM kind = SIZE_RESTORED;
    LPARAM size = 0;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return FALSE;
        if (!(flags & SWP_NOZORDER) && insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
            insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
            const Window* after = Lookup(desktop, insertAfter);
            if (after == nullptr)
                return FALSE;
            if (after->parent != w->parent || after == w) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
        }
        if (!(flags & SWP_NOMOVE)) {
            moved = x != w->x || y != w->y;
            w->x = x;
            w->y = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            width = std::max(width, 0);
            height = std::max(height, 0);
            sized = width != w->width || height != w->height;
            w->width = width;
            w->height = height;
        }
        if (!(flags & SWP_NOZORDER)) {
            Unlink(desktop, *w);
            if (IsTopLevel(*w) && insertAfter == HWND_TOPMOST)
                w->exStyle |= WS_EX_TOPMOST;
            else if (IsTopLevel(*w) && insertAfter == HWND_NOTOPMOST)
                w->exStyle &= ~WS_EX_TOPMOST;
            if (insertAfter == HWND_BOTTOM)
                LinkAtBottom(desktop, *w);
            else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
                LinkOnTop(desktop, *w);
            else
                LinkBelow(desktop, *w, insertAfter);
        }
        kind = static_cast<WPARAM>(SizeKind(w->style));
        size = MAKELPARAM(w->width, w->height);
        activate = !(flags & SWP_NOACTIVATE) && IsTopLevel(*w) && !(w->style & WS_CHILD);
        if (sized)
            InvalidateAll(desktop, *w);
    }
    if (sized) {
        Resurface(window, width, height);
        Send(window, WM_SIZE, kind, size);
        Notify(window, Win32Presenting::Change::Sized);
    } else if (moved || !(flags & SWP_NOZORDER)) {
        Notify(window, Win32Presenting::Change::Moved);
    }
    if (activate)
        Activate(window, false, true);
    return TRUE;
}
} // namespace

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    BOOL result = FALSE;
    if (!OnOwner(window, [&] { result = PlaceWindow(window, insertAfter, x, y, width, height, flags); }))
        return FALSE;
    return result;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

namespace {
// Fills the caller's output from the window and its client origin on the screen.
template <class Out, class Fill>
BOOL ReadPlacement(HWND window, Out* out, Fill fill)
{
    if (out == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* w = Lookup(desktop, window);
    if (w == nullptr)
        return FALSE;
    fill(*w, ClientOrigin(desktop, *w), *out);
    return TRUE;
}
} // namespace

BOOL WINAPI GetWindowRect(HWND window, RECT* rectangle)
{
    return ReadPlacement(window, rectangle, [](const Window& w, POINT origin, RECT& r) {
        r = RECT{origin.x, origin.y, origin.x + w.width, origin.y + w.height};
    });
}

BOOL WINAPI GetClientRect(HWND window, RECT* rectangle)
{
    return ReadPlacement(window, rectangle, [](const Window& w, POINT, RECT& r) { r = RECT{0, 0, w.width, w.height}; });
}

BOOL WINAPI ScreenToClient(HWND window, POINT* point)
{
    return ReadPlacement(window, point, [](const Window&, POINT origin, POINT& p) {
        p.x -= origin.x;
        p.y -= origin.y;
    });
}

BOOL WINAPI ClientToScreen(HWND window, POINT* point)
{
    return ReadPlacement(window, point, [](const Window&, POINT origin, POINT& p) {
        p.x += origin.x;
        p.y += origin.y;
    });
}

namespace {
// A top-level window about to be shown gets its presenter from its thread's factory (on the
// owner thread, no lock held).
void GivePresenter(HWND window, int command)
{
    if (command == SW_HIDE || command == SW_MINIMIZE)
        return;
    Win32Presenting::TopLevelPresenterFactory factory;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Window* w = Lookup(desktop, window);
        if (w == nullptr || w->parent != nullptr || (w->style & (WS_CHILD | WS_VISIBLE)) || w->foreignKind != 0 ||
            w->presenter != nullptr)
            return;
        auto it = desktop.threads.find(w->thread);
        if (it == desktop.threads.end() || !it->second.topLevelPresenters)
            return;
        factory = it->second.topLevelPresenters;
    }
    std::unique_ptr<Win32Presenting::Presenter> presenter = factory(window);
    if (presenter == nullptr)
        return;
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    if (Window* w = Lookup(desktop, window); w != nullptr && w->presenter == nullptr)
        w->presenter = std::move(presenter);
    // Else the window went meanwhile; the unused presenter is freed after the lock is let go.
}

BOOL Show(HWND window, int command)
{
    GivePresenter(window, command);
    bool wasVisible = false;
    bool sized = false;
    bool activate = false;
    bool deactivate = false;
    bool nowVisible = false;
    LONG width = 0, height = 0;
    WPARAM kind = SIZE_RESTORED;
    LPARAM size = 0;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return FALSE;
        wasVisible = (w->style & WS_VISIBLE) != 0;
        const bool topLevel = IsTopLevel(*w) && !(w->style & WS_CHILD);
        const auto place = [&](const RECT& r) {
            w->x = r.left;
            w->y = r.top;
            w->width = r.right - r.left;
            w->height = r.bottom - r.top;
        };
        switch (command) {
        case SW_HIDE:
            w->style &= ~WS_VISIBLE;
            deactivate = true;
            break;
        case SW_SHOW:
            w->style |= WS_VISIBLE;
            activate = topLevel;
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            if (w->style & WS_MINIMIZE) {
                w->style &= ~WS_MINIMIZE;
                if (w->restoreToMaximized)
                    w->style |= WS_MAXIMIZE;
                sized = true;
            } else if (w->style & WS_MAXIMIZE) {
                w->style &= ~WS_MAXIMIZE;
                place(w->normal);
                sized = true;
            }
            w->restoreToMaximized = false;
            w->style |= WS_VISIBLE;
            activate = topLevel;
            break;
        case SW_MINIMIZE:
            if (!(w->style & WS_MINIMIZE)) {
                w->restoreToMaximized = (w->style & WS_MAXIMIZE) != 0;
                w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
                sized = true;
            }
            w->style |= WS_VISIBLE;
            deactivate = true;
            break;
        case SW_MAXIMIZE:
            if (w->style & WS_MINIMIZE) {
                w->style &= ~WS_MINIMIZE;
                sized = true;
            }
            if (!(w->style & WS_MAXIMIZE)) {
                if (!w->restoreToMaximized)
                    w->normal = RECT{w->x, w->y, w->x + w->width, w->y + w->height};
                w->style |= WS_MAXIMIZE;
                const Window* parent = Find(desktop, w->parent);
                place(parent != nullptr ? RECT{0, 0, parent->width, parent->height} : desktop.workArea);
                sized = true;
            }
            w->restoreToMaximized = false;
            w->style |= WS_VISIBLE;
            activate = topLevel;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        kind = static_cast<WPARAM>(SizeKind(w->style));
        size = kind == SIZE_MINIMIZED ? 0 : MAKELPARAM(w->width, w->height);
        nowVisible = (w->style & WS_VISIBLE) != 0;
        width = w->width;
        height = w->height;
        if (sized || (nowVisible && !wasVisible))
            InvalidateAll(desktop, *w);
    }
    if (sized) {
        Resurface(window, width, height);
        Send(window, WM_SIZE, kind, size);
    }
    if (deactivate)
        Deactivate(window);
    if (activate)
        Activate(window, false, true);
    if (sized)
        Notify(window, Win32Presenting::Change::Sized);
    if (nowVisible != wasVisible)
        Notify(window, nowVisible ? Win32Presenting::Change::Shown : Win32Presenting::Change::Hidden);
    return wasVisible ? TRUE : FALSE;
}
} // namespace

BOOL WINAPI ShowWindow(HWND window, int command)
{
    BOOL result = FALSE;
    if (!OnOwner(window, [&] { result = Show(window, command); }))
        return FALSE;
    return result;
}

BOOL WINAPI IsWindowVisible(HWND window)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* w = Find(desktop, window);
    if (w == nullptr)
        return FALSE;
    for (; w != nullptr; w = Find(desktop, w->parent))
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

namespace {
BOOL HasStyle(HWND window, DWORD bit)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* w = Find(desktop, window);
    return w != nullptr && (w->style & bit) ? TRUE : FALSE;
}
} // namespace

BOOL WINAPI IsIconic(HWND window)
{
    return HasStyle(window, WS_MINIMIZE);
}

BOOL WINAPI IsZoomed(HWND window)
{
    return HasStyle(window, WS_MAXIMIZE);
}

// --- Activation, focus, capture ---------------------------------------------------------------

HWND WINAPI GetForegroundWindow()
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    return desktop.foreground;
}

BOOL WINAPI SetForegroundWindow(HWND window)
{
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
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return nullptr;
        if (w->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
    }
    return Activate(window, false, true);
}

HWND WINAPI SetFocus(HWND window)
{
    if (window == nullptr)
        return MoveFocus(nullptr);
    bool active = false;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return nullptr;
        if (w->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        active = ReadStateOf(desktop, w->thread).active == Root(desktop, w)->handle;
    }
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

// --- The screen -------------------------------------------------------------------------------

namespace {
bool OnMonitor(LONG x, LONG y)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const RECT& m = desktop.monitor;
    return x >= m.left && y >= m.top && x < m.right && y < m.bottom;
}

HMONITOR MonitorOrDefault(bool hit, DWORD flags)
{
    if (hit || (flags & (MONITOR_DEFAULTTOPRIMARY | MONITOR_DEFAULTTONEAREST)) != 0)
        return TheMonitor;
    return nullptr;
}

bool Contains(const Window& w, POINT origin, POINT point)
{
    return point.x >= origin.x && point.y >= origin.y && point.x < origin.x + w.width && point.y < origin.y + w.height;
}

bool InShape(const Window& w, POINT p)
{
    if (!w.shaped)
        return true;
    return std::any_of(w.shape.begin(), w.shape.end(),
                       [&](const RECT& r) { return p.x >= r.left && p.y >= r.top && p.x < r.right && p.y < r.bottom; });
}

// The deepest visible window in the list under the point (screen coordinates); origin is the
// client origin of the list's parent.
HWND Hit(Desktop& desktop, const std::vector<HWND>& list, POINT origin, POINT point)
{
    for (HWND h : list) {
        const Window* w = Find(desktop, h);
        if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE))
            continue;
        const POINT at{origin.x + w->x, origin.y + w->y};
        if (!Contains(*w, at, point) || !InShape(*w, POINT{point.x - at.x, point.y - at.y}))
            continue;
        const HWND deeper = Hit(desktop, w->children, at, point);
        return deeper != nullptr ? deeper : h;
    }
    return nullptr;
}
} // namespace

HMONITOR WINAPI MonitorFromPoint(POINT point, DWORD flags)
{
    return MonitorOrDefault(OnMonitor(point.x, point.y), flags);
}

HMONITOR WINAPI MonitorFromWindow(HWND window, DWORD flags)
{
    RECT r{};
    if (!GetWindowRect(window, &r))
        return nullptr;
    RECT m{};
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        m = desktop.monitor;
    }
    const bool meets = r.left < m.right && r.top < m.bottom && r.right > m.left && r.bottom > m.top;
    return MonitorOrDefault(meets, flags);
}

BOOL WINAPI GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info)
{
    if (monitor != TheMonitor || info == nullptr || info->cbSize < sizeof(MONITORINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    info->rcMonitor = desktop.monitor;
    info->rcWork = desktop.workArea;
    info->dwFlags = MONITORINFOF_PRIMARY;
    return TRUE;
}

BOOL WINAPI SystemParametersInfoW(UINT action, UINT, LPVOID parameter, UINT)
{
    if (action != SPI_GETWORKAREA || parameter == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    *static_cast<RECT*>(parameter) = desktop.workArea;
    return TRUE;
}

HWND WINAPI WindowFromPoint(POINT point)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    return Hit(desktop, desktop.topLevel, POINT{0, 0}, point);
}

// --- Sent messages and waits ----------------------------------------------------------------

namespace {

// Set while the thread is inside PumpThreadMessages or GetMessageW.
thread_local bool t_reading = false;

// The test's answer to an empty queue, for the thread that installed it.
struct InputWaitHookSlot
{
    std::mutex lock;
    Win32Testing::InputWaitHook hook;
    DWORD thread = 0;
};

InputWaitHookSlot& TheInputWaitHook()
{
    static auto* slot = new InputWaitHookSlot(); // never destroyed: waits may run at exit
    return *slot;
}

// Lets the thread's presenter drain its input and send what was painted before the thread
// sleeps: a wait inside a nested loop (a modal window opened from the presenter's own service)
// is the only moment it gets. False when the thread watches no presenter.
bool CallPresenterBeforeWait()
{
    std::function<void()> callback;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Queue* queue = OwnQueue(desktop);
        if (queue == nullptr || queue->presenterFd < 0 || !queue->presenterCallback)
            return false;
        callback = queue->presenterCallback;
    }
    callback();
    return true;
}

// Runs the hook (outside every lock of the layer, so that it may feed input); false when the
// calling thread has none.
bool CallInputWaitHook()
{
    InputWaitHookSlot& slot = TheInputWaitHook();
    Win32Testing::InputWaitHook hook;
    {
        std::lock_guard<std::mutex> guard(slot.lock);
        if (!slot.hook || slot.thread != GetCurrentThreadId())
            return false;
        hook = slot.hook;
    }
    hook();
    return true;
}

void ServeSent()
{
    Desktop& desktop = TheDesktop();
    for (;;) {
        std::shared_ptr<SentItem> item;
        {
            Guard guard(desktop.lock);
            Queue* queue = FindQueue(desktop, GetCurrentThreadId());
            if (queue == nullptr || queue->sent.empty())
                return;
            item = std::move(queue->sent.front());
            queue->sent.pop_front();
        }
        LRESULT result = 0;
        if (item->task)
            item->task();
        else
            result = Send(item->window, item->message, item->wParam, item->lParam);
        Guard guard(desktop.lock);
        item->result = result;
        item->done = true;
        if (Queue* sender = FindQueue(desktop, item->sender))
            Wake(*sender);
    }
}

void WaitOnQueue(DWORD timeout)
{
    pollfd fds[2]{};
    int count = 1;
    std::function<void()> callback;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Queue* queue = OwnQueue(desktop);
        if (queue == nullptr)
            return;
        fds[0] = pollfd{queue->wake, POLLIN, 0};
        if (queue->presenterFd >= 0) {
            fds[1] = pollfd{queue->presenterFd, POLLIN, 0};
            callback = queue->presenterCallback;
            count = 2;
        }
    }
    const int wait = timeout == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(timeout, 0x7FFFFFFF));
    if (::poll(fds, static_cast<nfds_t>(count), wait) > 0 && count == 2 && (fds[1].revents & (POLLIN | POLLHUP)) &&
        callback)
        callback();
}

LRESULT SendAcross(DWORD owner, const std::shared_ptr<SentItem>& item)
{
    Desktop& desktop = TheDesktop();
    {
        Guard guard(desktop.lock);
        Queue* target = FindQueue(desktop, owner);
        if (target == nullptr || OwnQueue(desktop) == nullptr)
            return 0;
        item->sender = GetCurrentThreadId();
        target->sent.push_back(item);
        Wake(*target);
    }
    for (;;) {
        {
            Guard guard(desktop.lock);
            if (Queue* own = FindQueue(desktop, GetCurrentThreadId()))
                Drain(*own);
        }
        ServeSent(); // the owner may send back while it serves us
        {
            Guard guard(desktop.lock);
            if (item->done)
                return item->result;
        }
        WaitOnQueue(INFINITE);
    }
}

// --- Reading the queue (lock held) ----------------------------------------------------------

bool InRange(UINT message, UINT min, UINT max)
{
    return (min == 0 && max == 0) || (message >= min && message <= max);
}

const HWND ThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

bool ForWindow(Desktop& desktop, HWND target, HWND filter)
{
    if (filter == nullptr)
        return true;
    if (filter == ThreadMessagesOnly)
        return target == nullptr;
    return target != nullptr && IsWithin(desktop, target, filter);
}

bool VisibleChain(Desktop& desktop, const Window* w)
{
    for (; w != nullptr; w = Find(desktop, w->parent))
        if (!(w->style & WS_VISIBLE))
            return false;
    return true;
}

// The first window of the thread to paint: parents before children, top of z-order first.
HWND FindPaint(Desktop& desktop, const std::vector<HWND>& list, DWORD thread, HWND filter)
{
    for (HWND h : list) {
        const Window* w = Find(desktop, h);
        if (!(w->style & WS_VISIBLE) || w->destroying)
            continue;
        if (w->thread == thread && !IsEmpty(w->update) && ForWindow(desktop, h, filter))
            return h;
        if (HWND child = FindPaint(desktop, w->children, thread, filter))
            return child;
    }
    return nullptr;
}

MSG Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const Desktop& desktop)
{
    return MSG{window, message, wParam, lParam, static_cast<DWORD>(GetTickCount64()), desktop.cursor};
}

void SetKey(BYTE keys[256], WPARAM key, bool down)
{
    BYTE& state = keys[key & 0xFF];
    if (down && !(state & 0x80))
        state ^= 0x01;
    state = down ? (state | 0x80) : (state & ~0x80);
}

// Input read from the queue moves the thread's key state.
void Read(Queue& queue, const MSG& m)
{
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        SetKey(queue.keys, m.wParam, m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        SetKey(queue.keys, VK_LBUTTON, m.message != WM_LBUTTONUP);
        return;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
        SetKey(queue.keys, VK_RBUTTON, m.message != WM_RBUTTONUP);
        return;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
        SetKey(queue.keys, VK_MBUTTON, m.message != WM_MBUTTONUP);
        return;
    default:
        return;
    }
}

bool Take(Desktop& desktop, Queue& queue, MSG& out, HWND filter, UINT min, UINT max, bool remove)
{
    const DWORD self = GetCurrentThreadId();
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (InRange(it->message, min, max) && ForWindow(desktop, it->hwnd, filter)) {
            out = *it;
            if (remove) {
                queue.posted.erase(it);
                Read(queue, out);
            }
            return true;
        }
    }
    if (queue.quit && InRange(WM_QUIT, min, max)) {
        out = Message(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, desktop);
        if (remove)
            queue.quit = false;
        return true;
    }
    if (InRange(WM_PAINT, min, max) && filter != ThreadMessagesOnly)
        if (HWND painted = FindPaint(desktop, desktop.topLevel, self, filter)) {
            out = Message(painted, WM_PAINT, 0, 0, desktop);
            return true;
        }
    if (InRange(WM_TIMER, min, max)) {
        const ULONGLONG now = GetTickCount64();
        Timer* due = nullptr;
        for (Timer& t : queue.timers)
            if (t.due <= now && ForWindow(desktop, t.window, filter) && (due == nullptr || t.due < due->due))
                due = &t;
        if (due != nullptr) {
            out = Message(due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->procedure), desktop);
            if (remove)
                due->due = now + due->elapse;
            return true;
        }
    }
    return false;
}

// Milliseconds until the first timer of the queue is due; INFINITE when it has none.
DWORD NextTimer(const Queue& queue)
{
    if (queue.timers.empty())
        return INFINITE;
    const ULONGLONG now = GetTickCount64();
    ULONGLONG first = ~ULONGLONG{0};
    for (const Timer& t : queue.timers)
        first = std::min(first, t.due);
    return first <= now ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(first - now, INFINITE - 1));
}

// Reads the calling thread's queue after serving what was sent to it (no lock held).
bool Read(MSG& out, HWND filter, UINT min, UINT max, bool remove, DWORD* nextTimer = nullptr)
{
    Desktop& desktop = TheDesktop();
    {
        Guard guard(desktop.lock);
        if (Queue* queue = OwnQueue(desktop))
            Drain(*queue);
    }
    ServeSent();
    Guard guard(desktop.lock);
    Queue* queue = OwnQueue(desktop);
    if (queue == nullptr)
        return false;
    const bool taken = Take(desktop, *queue, out, filter, min, max, remove);
    if (nextTimer != nullptr)
        *nextTimer = NextTimer(*queue);
    return taken;
}

bool BadFilter(HWND filter)
{
    if (filter == nullptr || filter == ThreadMessagesOnly)
        return false;
    if (IsWindow(filter))
        return false;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return true;
}

// How long a wait may sleep for the next timer: with the test clock, until the clock moves.
DWORD TimerWait(DWORD nextTimer)
{
    return Win32Clock::IsTestClock() ? INFINITE : nextTimer;
}

} // namespace

// --- Posting and reading ----------------------------------------------------------------------

namespace {
// Appends to the queue and wakes it (lock held).
BOOL PostTo(Desktop& desktop, Queue* queue, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (queue == nullptr) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    queue->posted.push_back(Message(window, message, wParam, lParam, desktop));
    Wake(*queue);
    return TRUE;
}
} // namespace

BOOL WINAPI PostThreadMessageW(DWORD thread, UINT message, WPARAM wParam, LPARAM lParam)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    Queue* queue = thread == GetCurrentThreadId() ? OwnQueue(desktop) : FindQueue(desktop, thread);
    return PostTo(desktop, queue, nullptr, message, wParam, lParam);
}

BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == nullptr)
        return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* w = Lookup(desktop, window);
    if (w == nullptr)
        return FALSE;
    return PostTo(desktop, FindQueue(desktop, w->thread), window, message, wParam, lParam);
}

void WINAPI PostQuitMessage(int exitCode)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    if (Queue* queue = OwnQueue(desktop)) {
        queue->quit = true;
        queue->quitCode = exitCode;
        Wake(*queue);
    }
}

BOOL WINAPI PeekMessageW(LPMSG message, HWND window, UINT min, UINT max, UINT remove)
{
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (BadFilter(window))
        return FALSE;
    return Read(*message, window, min, max, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WINAPI GetMessageW(LPMSG message, HWND window, UINT min, UINT max)
{
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (BadFilter(window))
        return -1;
    const bool outer = t_reading;
    t_reading = true;
    DWORD nextTimer = INFINITE;
    while (!Read(*message, window, min, max, true, &nextTimer)) {
        if (CallPresenterBeforeWait() && Read(*message, window, min, max, true, &nextTimer))
            break;
        if (CallInputWaitHook() && Read(*message, window, min, max, true, &nextTimer))
            break;
        WaitOnQueue(TimerWait(nextTimer));
    }
    t_reading = outer;
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI WaitMessage()
{
    MSG message{};
    DWORD nextTimer = INFINITE;
    while (!Read(message, nullptr, 0, 0, false, &nextTimer)) {
        if (CallPresenterBeforeWait() && Read(message, nullptr, 0, 0, false, &nextTimer))
            break;
        if (CallInputWaitHook() && Read(message, nullptr, 0, 0, false, &nextTimer))
            break;
        WaitOnQueue(TimerWait(nextTimer));
    }
    return TRUE;
}

namespace {
// The US layout's character of a key, 0 for none.
WCHAR CharacterOf(UINT key, bool shift, bool control)
{
    if (key >= 'A' && key <= 'Z') {
        if (control)
            return static_cast<WCHAR>(key - 'A' + 1);
        return static_cast<WCHAR>(shift ? key : key - 'A' + 'a');
    }
    if (control)
        return 0;
    if (key >= '0' && key <= '9')
        return shift ? u")!@#$%^&*("[key - '0'] : static_cast<WCHAR>(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return static_cast<WCHAR>(u'0' + key - VK_NUMPAD0);
    struct Pair
    {
        UINT key;
        WCHAR plain, shifted;
    };
    static constexpr Pair pairs[] = {
        {VK_SPACE, u' ', u' '},     {VK_RETURN, u'\r', u'\r'},   {VK_BACK, 8, 8},           {VK_TAB, u'\t', u'\t'},
        {VK_ESCAPE, 27, 27},        {VK_OEM_1, u';', u':'},      {VK_OEM_PLUS, u'=', u'+'}, {VK_OEM_COMMA, u',', u'<'},
        {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'},    {VK_OEM_3, u'`', u'~'},
        {VK_OEM_4, u'[', u'{'},     {VK_OEM_5, u'\\', u'|'},     {VK_OEM_6, u']', u'}'},    {VK_OEM_7, u'\'', u'"'},
        {VK_MULTIPLY, u'*', u'*'},  {VK_ADD, u'+', u'+'},        {VK_SUBTRACT, u'-', u'-'}, {VK_DECIMAL, u'.', u'.'},
        {VK_DIVIDE, u'/', u'/'},
    };
    for (const Pair& p : pairs)
        if (p.key == key)
            return shift ? p.shifted : p.plain;
    return 0;
}
} // namespace

BOOL WINAPI TranslateMessage(const MSG* message)
{
    if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    Queue* queue = OwnQueue(desktop);
    if (queue == nullptr)
        return FALSE;
    const bool shift = (queue->keys[VK_SHIFT] & 0x80) != 0;
    const bool control = (queue->keys[VK_CONTROL] & 0x80) != 0 && message->message == WM_KEYDOWN;
    const WCHAR character = CharacterOf(static_cast<UINT>(message->wParam), shift, control);
    if (character == 0)
        return FALSE;
    const UINT kind = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    queue->posted.push_front(Message(message->hwnd, kind, character, message->lParam, desktop));
    Wake(*queue);
    return TRUE;
}

LRESULT WINAPI DispatchMessageW(const MSG* message)
{
    if (message == nullptr || message->hwnd == nullptr)
        return 0;
    if (message->message == WM_TIMER && message->lParam != 0) {
        {
            Desktop& desktop = TheDesktop();
            Guard guard(desktop.lock);
            const Window* w = Lookup(desktop, message->hwnd);
            if (w == nullptr || w->thread != GetCurrentThreadId())
                return 0;
        }
        reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam, message->time);
        return 0;
    }
    return Send(message->hwnd, message->message, message->wParam, message->lParam);
}

// --- Timers -------------------------------------------------------------------------------------

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* w = Lookup(desktop, window);
    if (w == nullptr)
        return 0;
    Queue* queue = FindQueue(desktop, w->thread);
    if (queue == nullptr) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return 0;
    }
    elapse = std::max<UINT>(elapse, USER_TIMER_MINIMUM);
    const Timer timer{window, id, elapse, GetTickCount64() + elapse, procedure};
    auto same = std::find_if(queue->timers.begin(), queue->timers.end(),
                             [&](const Timer& t) { return t.window == window && t.id == id; });
    if (same != queue->timers.end())
        *same = timer;
    else
        queue->timers.push_back(timer);
    Wake(*queue);
    return id != 0 ? id : 1;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* w = Lookup(desktop, window);
    if (w == nullptr)
        return FALSE;
    Queue* queue = FindQueue(desktop, w->thread);
    const size_t removed = queue == nullptr ? 0 : std::erase_if(queue->timers, [&](const Timer& t) {
        return t.window == window && t.id == id;
    });
    if (removed == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Wake(*queue);
    return TRUE;
}

// --- Painting -----------------------------------------------------------------------------------

BOOL WINAPI InvalidateRect(HWND window, const RECT* rectangle, BOOL erase)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    Window* w = Lookup(desktop, window);
    if (w == nullptr)
        return FALSE;
    const RECT client{0, 0, w->width, w->height};
    const RECT added = rectangle == nullptr ? client : Intersect(*rectangle, client);
    if (IsEmpty(added))
        return TRUE;
    w->update = Union(w->update, added);
    w->erase = w->erase || erase;
    if (Queue* queue = FindQueue(desktop, w->thread))
        Wake(*queue);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND window, const RECT* rectangle)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    Window* w = Lookup(desktop, window);
    if (w == nullptr)
        return FALSE;
    if (rectangle == nullptr) {
        w->update = RECT{};
        return TRUE;
    }
    // A bounding rectangle shrinks only where the validated one covers a whole side of it.
    const RECT r = *rectangle;
    RECT& u = w->update;
    if (r.left <= u.left && r.right >= u.right) {
        if (r.top <= u.top && r.bottom > u.top)
            u.top = std::min(r.bottom, u.bottom);
        else if (r.bottom >= u.bottom && r.top < u.bottom)
            u.bottom = std::max(r.top, u.top);
    } else if (r.top <= u.top && r.bottom >= u.bottom) {
        if (r.left <= u.left && r.right > u.left)
            u.left = std::min(r.right, u.right);
        else if (r.right >= u.right && r.left < u.right)
            u.right = std::max(r.left, u.left);
    }
    if (IsEmpty(u))
        u = RECT{};
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND window, RECT* rectangle, BOOL)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* w = Lookup(desktop, window);
    if (w == nullptr)
        return FALSE;
    if (rectangle != nullptr)
        *rectangle = w->update;
    return IsEmpty(w->update) ? FALSE : TRUE;
}

BOOL WINAPI UpdateWindow(HWND window)
{
    return OnOwner(window,
                   [window] {
                       bool paint = false;
                       {
                           Desktop& desktop = TheDesktop();
                           Guard guard(desktop.lock);
                           const Window* w = Find(desktop, window);
                           paint = w != nullptr && !IsEmpty(w->update) && VisibleChain(desktop, w);
                       }
                       if (paint)
                           Send(window, WM_PAINT, 0, 0);
                   })
               ? TRUE
               : FALSE;
}

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Lookup(desktop, window);
        if (w == nullptr)
            return nullptr;
        paint->rcPaint = Intersect(w->update, RECT{0, 0, w->width, w->height});
        if (IsEmpty(paint->rcPaint))
            paint->rcPaint = RECT{};
        paint->fErase = w->erase ? TRUE : FALSE;
        w->update = RECT{};
        w->erase = false;
    }
    paint->hdc = GdiInternal::NewPaintDC(window, paint->rcPaint);
    return paint->hdc;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (paint == nullptr)
        return FALSE;
    GdiInternal::ReleasePaintDC(paint->hdc);
    PresentWindow(window, paint->rcPaint);
    return TRUE;
}

namespace {
// Gives the window the region's shape (on its owner thread); the region is consumed.
void Shape(HWND window, HRGN region, BOOL redraw)
{
    std::vector<RECT> shape;
    if (region != nullptr) {
        {
            GdiInternal::Table& table = GdiInternal::TheTable();
            std::lock_guard<std::mutex> guard(table.lock);
            if (const GdiInternal::Region* r = GdiInternal::Find(table, region, &GdiInternal::Entry::region))
                shape = GdiInternal::BandsOf(r->spans);
        }
        DeleteObject(region);
    }
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Find(desktop, window);
        if (w == nullptr)
            return;
        w->shaped = region != nullptr;
        w->shape = std::move(shape);
        if (redraw)
            InvalidateAll(desktop, *w);
    }
    Notify(window, Win32Presenting::Change::Sized);
}
} // namespace

int WINAPI SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    if (OnOwner(window, [&] { Shape(window, region, redraw); }))
        return 1;
    // The region is the window's from the call on, also when there is no window to take it.
    if (region != nullptr)
        DeleteObject(region);
    return 0;
}

// --- Input ----------------------------------------------------------------------------------------

namespace {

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
    HWND target = FromThreads(desktop, [](const ThreadState& s) { return s.capture; });
    if (target == nullptr)
        target = Hit(desktop, desktop.topLevel, POINT{0, 0}, at);
    const Window* w = Find(desktop, target);
    return w != nullptr && !(w->style & WS_DISABLED) ? target : nullptr;
}

HWND KeyTarget(Desktop& desktop)
{
    const Window* front = Find(desktop, desktop.foreground);
    if (front == nullptr)
        return nullptr;
    const ThreadState& state = ReadStateOf(desktop, front->thread);
    return state.focus != nullptr ? state.focus : state.active;
}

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

LPARAM ClientPoint(Desktop& desktop, HWND target, POINT at)
{
    const POINT origin = ClientOrigin(desktop, *Find(desktop, target));
    return MAKELPARAM(static_cast<short>(at.x - origin.x), static_cast<short>(at.y - origin.y));
}

void MovePointer(Desktop& desktop, POINT at)
{
    desktop.cursor = at;
    const HWND under = Hit(desktop, desktop.topLevel, POINT{0, 0}, at);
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
    if (down)
        desktop.pressedSince[key & 0xFF] = 1;
}

// The three messages of a button: down, up, double click.
struct ButtonMessages
{
    UINT down, up, doubleClick;
};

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
    MovePointer(desktop, POINT{std::clamp<LONG>(x, m.left, m.right - 1), std::clamp<LONG>(y, m.top, m.bottom - 1)});
    return TRUE;
}

short WINAPI GetAsyncKeyState(int key)
{
    if (key < 0 || key > 0xFF)
        return 0;
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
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
    if (queue == nullptr)
        return 0;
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
        if ((track->dwFlags & TME_LEAVE) && desktop.tracking == track->hwndTrack)
            desktop.tracking = nullptr;
        return TRUE;
    }
    if (track->dwFlags & TME_LEAVE) {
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
    if (!desktop.drops.contains(reinterpret_cast<uintptr_t>(drop)))
        return 0;
    const Drop& files = *reinterpret_cast<const Drop*>(drop);
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(files.files.size());
    if (index >= files.files.size())
        return 0;
    const std::u16string& name = files.files[index];
    if (buffer == nullptr)
        return static_cast<UINT>(name.size());
    if (count == 0)
        return 0;
    return static_cast<UINT>(CopyText(name, buffer, static_cast<int>(std::min<UINT>(count, 0x7FFFFFFF))));
}

void WINAPI DragFinish(HDROP drop)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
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
    if (at.x != desktop.cursor.x || at.y != desktop.cursor.y)
        MovePointer(desktop, at);
    PressKey(desktop, button, down);
    const HWND target = MouseTarget(desktop, at);
    if (target == nullptr)
        return;
    UINT message = down ? messages.down : messages.up;
    if (down) {
        const ULONGLONG now = GetTickCount64();
        const Click& last = desktop.lastClick;
        const Window* w = Find(desktop, target);
        const bool twice = last.window == target && last.button == static_cast<UINT>(button) &&
                           now - last.time <= DoubleClickTime && std::abs(at.x - last.at.x) <= DoubleClickSize / 2 &&
                           std::abs(at.y - last.at.y) <= DoubleClickSize / 2 && (w->windowClass->style & CS_DBLCLKS);
        if (twice) {
            message = messages.doubleClick;
            desktop.lastClick = Click{};
        } else {
            desktop.lastClick = Click{target, static_cast<UINT>(button), now, at};
        }
    }
    PostInput(desktop, target, message, MouseKeys(desktop), ClientPoint(desktop, target, at));
}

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
        const WPARAM wParam = (MouseKeys(desktop) & 0xFFFFu) | (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16);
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
    const bool wasDown = Down(desktop, static_cast<int>(virtualKey));
    PressKey(desktop, static_cast<int>(virtualKey), down);
    const HWND target = KeyTarget(desktop);
    if (target == nullptr)
        return;
    const bool alt = Down(desktop, VK_MENU) || (virtualKey == VK_MENU && !down);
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
    while (w != nullptr && !w->acceptFiles)
        w = Find(desktop, w->parent);
    if (w == nullptr || files.empty())
        return;
    auto* drop = new Drop{files};
    desktop.drops.insert(reinterpret_cast<uintptr_t>(drop));
    PostInput(desktop, w->handle, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

Win32Presenting::Surface Win32Presenting::SurfaceOf(HWND window)
{
    GdiInternal::Table& table = GdiInternal::TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const GdiInternal::Bitmap* surface = GdiInternal::SurfaceOfWindow(table, window);
    if (surface == nullptr || surface->bits == nullptr)
        return {};
    return Surface{reinterpret_cast<const uint32_t*>(surface->bits), surface->width, surface->height, surface->stride};
}

void Win32Presenting::ComposeWindow(HWND topLevel, const RECT& area, uint32_t* pixels, LONG stride)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* w = Lookup(desktop, topLevel);
    if (w == nullptr || pixels == nullptr)
        return;
    const RECT client = Intersect(area, RECT{0, 0, w->width, w->height});
    if (IsEmpty(client))
        return;
    GdiInternal::Bitmap target{};
    target.bitsPerPixel = 32;
    target.bits = reinterpret_cast<BYTE*>(pixels);
    target.width = w->width;
    target.height = w->height;
    target.stride = stride;
    for (LONG y = client.top; y < client.bottom; ++y)
        std::memset(GdiInternal::RowOf(target, y) + client.left * 4, 0, static_cast<size_t>(client.right - client.left) * 4);
    GdiInternal::Table& table = GdiInternal::TheTable();
    {
        std::lock_guard<std::mutex> tableGuard(table.lock);
        ComposeTree(desktop, table, target, *w, RECT{0, 0, w->width, w->height}, {client});
    }
    target.bits = nullptr; // the caller's
}

std::unique_ptr<Win32Presenting::Presenter> Win32Presenting::TakePresenter(HWND hostWindow)
{
    std::unique_ptr<Presenter> presenter;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Lookup(desktop, hostWindow);
        if (w == nullptr || w->presenter == nullptr)
            return nullptr;
        presenter = std::move(w->presenter);
    }
    Offscreen().Changed(hostWindow, Change::Shown);
    return presenter;
}

void Win32Presenting::SetScreen(const RECT& monitor, const RECT& workArea)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    desktop.monitor = monitor;
    desktop.workArea = workArea;
}

void Win32Presenting::ResetScreen()
{
    SetScreen(RECT{0, 0, ScreenWidth, ScreenHeight}, RECT{0, 0, ScreenWidth, ScreenHeight});
}

void Win32Presenting::SetTopLevelPresenterFactory(TopLevelPresenterFactory factory)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    desktop.threads[GetCurrentThreadId()].topLevelPresenters = std::move(factory);
}

void Win32Presenting::RegisterPresenterFactory(ForeignKind kind, PresenterFactory factory)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    if (factory)
        desktop.factories[static_cast<int>(kind)] = std::move(factory);
    else
        desktop.factories.erase(static_cast<int>(kind));
}

namespace {
LRESULT CALLBACK HostWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

constexpr WCHAR HostClassName[] = u"YWin32HostWindow";
} // namespace

HWND Win32Presenting::AdoptForeignWindow(ForeignKind kind, uintptr_t handle)
{
    if (kind != ForeignKind::X11Window) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    static const ATOM registered = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = &HostWindowProcedure;
        c.lpszClassName = HostClassName;
        return RegisterClassExW(&c);
    }();
    const HWND host = CreateWindowExW(0, MAKEINTATOM(registered), u"", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr,
                                      nullptr, nullptr, nullptr);
    if (host == nullptr)
        return nullptr;
    PresenterFactory factory;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Find(desktop, host)->foreignKind = static_cast<int>(kind);
        if (auto it = desktop.factories.find(static_cast<int>(kind)); it != desktop.factories.end())
            factory = it->second;
    }
    std::unique_ptr<Presenter> presenter = factory ? factory(host, handle) : nullptr;
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    Find(desktop, host)->presenter = std::move(presenter);
    return host;
}

BOOL Win32Presenting::ReleaseForeignWindow(HWND hostWindow)
{
    std::vector<HWND> children;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Window* w = Lookup(desktop, hostWindow);
        if (w == nullptr)
            return FALSE;
        if (w->foreignKind == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        children = w->children;
    }
    for (HWND child : children) {
        SetParent(child, nullptr);
        ShowWindow(child, SW_HIDE);
    }
    return DestroyWindow(hostWindow);
}

namespace {
// Moves the entries that match to the end of to, keeping their order.
template <class List, class Match>
void MoveMatching(List& from, List& to, Match match)
{
    for (auto it = from.begin(); it != from.end();)
        if (match(*it)) {
            to.push_back(std::move(*it));
            it = from.erase(it);
        } else {
            ++it;
        }
}

void CollectTree(Desktop& desktop, HWND window, std::unordered_set<HWND>& tree)
{
    tree.insert(window);
    for (HWND child : Find(desktop, window)->children)
        CollectTree(desktop, child, tree);
}
} // namespace

BOOL Win32Presenting::RebindWindowTree(HWND topLevel)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* root = Lookup(desktop, topLevel);
    if (root == nullptr)
        return FALSE;
    if (!IsTopLevel(*root) || root->destroying) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Queue* target = OwnQueue(desktop);
    if (target == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    const DWORD self = GetCurrentThreadId();
    std::unordered_set<HWND> tree;
    CollectTree(desktop, topLevel, tree);
    std::vector<DWORD> previousOwners;
    for (HWND h : tree) {
        Window* w = Find(desktop, h);
        if (w->thread != self && std::find(previousOwners.begin(), previousOwners.end(), w->thread) ==
                                     previousOwners.end())
            previousOwners.push_back(w->thread);
        w->thread = self;
    }
    const auto inTree = [&](HWND h) { return h != nullptr && tree.count(h) != 0; };
    ThreadState& mine = StateOf(desktop, self);
    for (DWORD thread : previousOwners) {
        ThreadState& theirs = StateOf(desktop, thread);
        for (HWND ThreadState::*field : {&ThreadState::active, &ThreadState::focus, &ThreadState::capture})
            if (inTree(theirs.*field)) {
                if (mine.*field == nullptr)
                    mine.*field = theirs.*field;
                theirs.*field = nullptr;
            }
        Queue* queue = theirs.queue.get();
        if (queue == nullptr)
            continue;
        MoveMatching(queue->timers, target->timers, [&](const Timer& t) { return inTree(t.window); });
        MoveMatching(queue->posted, target->posted, [&](const MSG& m) { return inTree(m.hwnd); });
        MoveMatching(queue->sent, target->sent,
                     [&](const std::shared_ptr<SentItem>& item) { return inTree(item->window); });
    }
    // Whatever now waits here (paints included) is seen by this thread's next wait.
    Wake(*target);
    return TRUE;
}

void Win32Presenting::ReleaseDesktop()
{
    // A program's threads may still paint while it exits; only an unloading library lets go.
    if (Win32Module::InMainProgram(&g_offscreen))
        return;
    DestroyDesktop();
    delete g_offscreen.exchange(nullptr, std::memory_order_acq_rel);
    // The screen, the window surfaces and every GDI object left, the class icon among them.
    GdiInternal::ReleaseTable();
}

void Win32Presenting::SetSnapshotWriter(SnapshotWriter* writer)
{
    g_snapshotWriter.store(writer);
}

Win32Presenting::PumpResult Win32Presenting::PumpThreadMessages(UINT limit, DWORD budgetMilliseconds)
{
    PumpResult result;
    if (t_reading) {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        if (const Queue* queue = FindQueue(desktop, GetCurrentThreadId()))
            result.nextTimer = NextTimer(*queue);
        return result;
    }
    t_reading = true;
    // Work time, not the test clock: a turn hands the thread back to its host within the budget.
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::milliseconds(budgetMilliseconds);
    bool overBudget = false;
    MSG message{};
    while (result.dispatched < limit && Read(message, nullptr, 0, 0, true, &result.nextTimer)) {
        if (message.message == WM_QUIT)
            break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        ++result.dispatched;
        if (budgetMilliseconds != INFINITE && std::chrono::steady_clock::now() - start >= budget) {
            overBudget = true;
            break;
        }
    }
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        if (Queue* queue = FindQueue(desktop, GetCurrentThreadId())) {
            result.nextTimer = NextTimer(*queue);
            // What is left makes the wake handle readable, so that the host comes back soon.
            if (overBudget)
                Wake(*queue);
        }
    }
    t_reading = false;
    return result;
}

int Win32Presenting::GetQueueWakeHandle(DWORD thread)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Queue* queue = thread == GetCurrentThreadId() ? OwnQueue(desktop) : FindQueue(desktop, thread);
    return queue == nullptr ? -1 : queue->wake;
}

void Win32Presenting::WatchPresenterInput(int fd, std::function<void()> callback)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    if (Queue* queue = OwnQueue(desktop)) {
        queue->presenterFd = fd;
        queue->presenterCallback = fd >= 0 ? std::move(callback) : nullptr;
    }
}

void Win32Testing::SetInputWaitHook(InputWaitHook hook)
{
    InputWaitHookSlot& slot = TheInputWaitHook();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.hook = std::move(hook);
    slot.thread = GetCurrentThreadId();
}
