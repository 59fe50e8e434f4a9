/*
 * Holds the desktop's tree of windows and its classes, and carries out creating, destroying,
 * placing, showing and querying them. Work that sends messages to a window is mostly run on its
 * owner thread through OnOwner; state changes under the desktop lock, and messages and presenter
 * notices follow once it is let go, since they can call back in. The handle map owns the windows,
 * while parents, owners, z-order lists and focus keep only handles and look them up again at each
 * use. Destroy therefore clears those references before it erases a window.
 */
#include "platform/win32/errors.h"
#include "platform/win32/gdiinternal.h"
#include "platform/win32/libraryobject.h"
#include "platform/win32/process.h"
#include "platform/win32/testing.h"
#include "platform/win32/winuserinternal.h"
#include "platform/win32/wtext.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Windows and classes: the desktop's tree of windows, their placement and state, the screen.

using namespace WinUserInternal;

namespace {
// Guards the hook alone; it is separate from the desktop lock, so a message box needs no desktop.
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
    // Without a hook the box is printed and answered at once, so nothing waits for a user.
    std::fprintf(stderr, "[%s] %s\n", Win32Text::ToUtf8(title).c_str(), Win32Text::ToUtf8(body).c_str());
    // The low four bits hold the button set and the rest icons and options: MB_YESNO |
    // MB_ICONQUESTION is 0x24, which leaves 4, MB_YESNO, and answers IDYES. Every other set
    // answers IDOK.
    const UINT buttons = type & 0x0Fu;
    return buttons == MB_YESNO ? IDYES : IDOK;
}

// --- The desktop: classes, windows, per-thread state ----------------------------------------

namespace {
// Folds only A to Z, so "MyWindow" and "MYWINDOW" share a key while accented letters still differ
// by case. Class lookups compare these keys and never the names as given.
std::u16string FoldName(const std::u16string& name)
{
    std::u16string key = name;
    for (char16_t& c : key)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return key;
}

} // namespace

namespace {
// Kept past every static that holds a window; an unloading library gives it back
// (ReleaseDesktop).
constinit Win32LibraryObject<Desktop> g_desktop;
} // namespace

namespace WinUserInternal {
Desktop& TheDesktop()
{
    return g_desktop.Get();
}

// The unloading library's last step (ReleaseDesktop): frees the desktop with what is left in it.
void DestroyDesktop()
{
    Desktop* desktop = g_desktop.Find();
    if (desktop == nullptr)
        return;
    // Windows a host left open go first, while their presenters can still find the desktop.
    std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
    {
        // Swapped out under the lock but destroyed outside it, because the presenters the windows
        // own may want the lock as they go.
        Guard guard(desktop->lock);
        windows.swap(desktop->windows);
    }
    windows.clear();
    g_desktop.Take();
    // The queues of threads that outlive the library take their descriptors with them.
    for (auto& [thread, state] : desktop->threads)
        if (state.queue && state.queue->wake >= 0)
            ::close(state.queue->wake);
    delete desktop;
}

// Copies at most maxCount - 1 characters and a terminator (maxCount > 0); answers the count.
int CopyText(const std::u16string& text, LPWSTR buffer, int maxCount)
{
    // The terminator has its place within maxCount: "Hello" with a maxCount of 4 becomes "Hel",
    // and 3 is answered. A maxCount of 0 would write in front of the buffer, so callers must rule
    // it out.
    const int count = std::min(static_cast<int>(text.size()), maxCount - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = 0;
    return count;
}

// Lock held from here on down to the next section.
Window* Find(Desktop& desktop, HWND handle)
{
    // The pointer is good only while the lock is held, as another thread may erase the window
    // afterwards. Loops up the tree rely on a null handle finding nothing, which ends them at a
    // top-level window.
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
    // An atom finds its class whatever the instance, while a name has to match together with the
    // instance.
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

// Goes by the parent link, not by WS_CHILD. SetParent changes the link and leaves the style, so
// the two can disagree; code that activates windows tests both.
bool IsTopLevel(const Window& window)
{
    return window.parent == nullptr;
}

// Takes a living window, not null, and follows parents but not owners. It ends because Reparent
// refuses to make a cycle.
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

// Adds up the offsets of all ancestors: a child at 10,20 in a parent at 100,50 starts at 110,70.
// Windows have no frame here, so this is the corner of the window and of its client area alike.
POINT ClientOrigin(Desktop& desktop, const Window& window)
{
    POINT origin{window.x, window.y};
    for (Window* w = Find(desktop, window.parent); w != nullptr; w = Find(desktop, w->parent)) {
        origin.x += w->x;
        origin.y += w->y;
    }
    return origin;
}

// The list is the z-order, topmost first, and is returned by reference for the Link functions and
// Unlink to change. The parent must still be in the map.
std::vector<HWND>& SiblingsOf(Desktop& desktop, const Window& window)
{
    return window.parent == nullptr ? desktop.topLevel : Find(desktop, window.parent)->children;
}

// Finds the list through window.parent, so it must run before the parent changes and while the
// window is still linked; erasing a handle that is not in the list is undefined.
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
    // The topmost windows stand in front, so an ordinary one goes right after them: N into [T1,
    // T2, N1] gives [T1, T2, N, N1]. Children and topmost windows go to the very front.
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
    // For a topmost window the bottom is just before the first ordinary one: T into [T1, T2, N1]
    // gives [T1, T2, T, N1]. All others go to the end.
    if (window.parent == nullptr && (window.exStyle & WS_EX_TOPMOST) != 0)
        at = std::find_if(siblings.begin(), siblings.end(), [&](HWND h) { return !IsTopMost(desktop, h); });
    siblings.insert(at, window.handle);
}

// Right below the sibling insertAfter; a top-level window stays inside its band.
void LinkBelow(Desktop& desktop, const Window& window, HWND insertAfter)
{
    // Keeps the topmost windows together at the front, which the two functions above count on when
    // they look for the border between the bands.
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
    // Needs insertAfter in this very list, or the step past it would leave the vector. PlaceWindow
    // has checked for a shared parent and refused the window itself.
    siblings.insert(std::find(siblings.begin(), siblings.end(), insertAfter) + 1, window.handle);
}

// Makes an empty state on first use, so code that only looks should take ReadStateOf.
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

// Focus on the window itself counts too; without any focus the answer is false.
bool ContainsFocus(Desktop& desktop, const ThreadState& state, HWND window)
{
    return state.focus != nullptr && IsWithin(desktop, state.focus, window);
}

// Every reference of the state to a window about to go.
void Forget(Desktop& desktop, HWND window)
{
    // Covers the per-thread handles and the foreground window. Timers, posted messages, tracking
    // and the last click are cleared by Destroy itself.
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
} // namespace WinUserInternal

namespace {
// A fixed non-null value that stands for the single monitor; it is compared, never followed as a
// pointer.
HMONITOR const TheMonitor = reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(0x10001));

// Minimized comes first, so a style with both bits set reports SIZE_MINIMIZED.
int SizeKind(DWORD style)
{
    if (style & WS_MINIMIZE)
        return SIZE_MINIMIZED;
    return (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

HICON TheIcon()
{
    // Made on the first call and shared by all later ones.
    static HICON const icon = [] {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 32;
        // A negative height asks for rows from top to bottom.
        info.bmiHeader.biHeight = -32;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP const image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // One bitmap serves as mask and colour, with the hot spot at the centre of the 32 by 32
        // image. It is deleted right after, so the icon must hold its own copy.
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
    // An atom in place of the name is refused, as a new class needs text. That test comes before
    // the first character is read, because an atom is no pointer to characters.
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXW) || windowClass->lpfnWndProc == nullptr ||
        windowClass->lpszClassName == nullptr || IS_INTRESOURCE(windowClass->lpszClassName) ||
        windowClass->lpszClassName[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    // Names are compared folded and per instance: "Viewer" blocks "VIEWER" for the same instance
    // but not for another.
    if (FindClass(desktop, windowClass->lpszClassName, windowClass->hInstance) != nullptr) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // Tested before the counter is used, so no class gets atom 0, which callers read as failure.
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
    // CreateWindowExW raises this count and Destroy lowers it, so a class outlasts its windows'
    // use of it.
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
    // Gives the name as it was registered, not the folded key.
    return WithWindow(window, 0,
                      [&](Desktop&, Window& w) -> int { return CopyText(w.windowClass->name, className, maxCount); });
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
        // Lookup has set the error when the parent is unknown.
        if (parent != nullptr && (parentWindow = Lookup(desktop, parent)) == nullptr)
            return nullptr;
        if ((style & WS_CHILD) && parentWindow == nullptr) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        auto window = std::make_unique<Window>();
        handle = reinterpret_cast<HWND>(desktop.nextHandle);
        // The counter only moves forward here, so the handle of a destroyed window is not given to
        // a later one.
        desktop.nextHandle += 4;
        window->handle = handle;
        window->windowClass = windowClass;
        window->procedure = windowClass->procedure;
        window->thread = GetCurrentThreadId();
        window->style = style;
        window->exStyle = exStyle;
        // A parent passed without WS_CHILD becomes an owner instead, and ownership goes to its
        // top-level ancestor: a dialog made with a button as parent is owned by the window around
        // that button.
        if (style & WS_CHILD)
            window->parent = parent;
        else if (parentWindow != nullptr)
            window->owner = Root(desktop, parentWindow)->handle;
        window->x = x;
        window->y = y;
        // Negative sizes count as 0 here, in the surface below and in the WM_CREATE data.
        window->width = std::max(width, 0);
        window->height = std::max(height, 0);
        // The place to come back to from a maximized state; Show updates it when it maximizes.
        window->normal = RECT{x, y, x + window->width, y + window->height};
        window->text = windowName ? windowName : u"";
        // From here on the window is counted, so a failure has to go through DestroyWindow to take
        // the count back.
        ++windowClass->windows;
        // The reference outlives the move below, since moving a unique_ptr leaves the object where
        // it is.
        Window& made = *window;
        desktop.windows.emplace(reinterpret_cast<uintptr_t>(handle), std::move(window));
        LinkOnTop(desktop, made);
        // Comes before InvalidateAll, which can only wake a queue that it finds.
        OwnQueue(desktop);
        InvalidateAll(desktop, made);
    }
    // Done after the lock is let go and before WM_CREATE, so that the window procedure finds the
    // surface in place.
    Resurface(handle, std::max(width, 0), std::max(height, 0));
    // The structure lists height before width and y before x, the reverse of the parameters.
    CREATESTRUCTW create{
        param,      instance,  menu,   parent, std::max(height, 0), std::max(width, 0), y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // An answer of -1 cancels the creation. The window is linked and counted by now, so it is
    // undone like any other, which sends it WM_DESTROY as well.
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
    // Owners keep no list of what they own, so the whole map is searched.
    for (const auto& [key, other] : desktop.windows)
        if (other->owner == window.handle && !other->destroying)
            list.push_back(other->handle);
    return list;
}

// Whatever thread made the dependants, they go with the window.
void Destroy(HWND window)
{
    // The first round marks the window, takes its dependants down and sends WM_DESTROY; the later
    // ones only collect newcomers until none is found. A handler that makes one popup causes three
    // rounds: the message, the popup, and an empty one that ends the loop.
    for (bool first = true;; first = false) {
        std::vector<HWND> dependants;
        {
            Desktop& desktop = TheDesktop();
            Guard guard(desktop.lock);
            Window* w = Find(desktop, window);
            // A nested call, such as DestroyWindow from the WM_DESTROY handler, finds the mark and
            // returns. Later rounds of this same call must pass, hence the test of first.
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
            // Cleared before the message goes out, so a handler that asks already finds the
            // capture gone.
            if (state.capture == window) {
                state.capture = nullptr;
                capture = true;
            }
        }
        if (capture)
            Send(window, WM_CAPTURECHANGED, 0, 0);
        Send(window, WM_DESTROY, 0, 0);
    }
    // The window must still be in the map here, since WithPresenter finds the presenter through
    // it.
    Notify(window, Win32Presenting::Change::Destroyed);
    std::unique_ptr<Window> gone;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        auto it = desktop.windows.find(reinterpret_cast<uintptr_t>(window));
        Window* w = it->second.get();
        Forget(desktop, window);
        // Needs the window and its parent in the map, so it comes before the erase, within the
        // same hold of the lock. No other thread sees a list naming a window that is gone.
        Unlink(desktop, *w);
        --w->windowClass->windows;
        // Timers and posted messages left behind would later be delivered to a dead handle.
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
    if (!WithWindow(window, false, [&](Desktop&, Window& w) {
            // Only the thread that made the window may ask for this. The lock is let go before
            // Destroy starts, and Destroy looks the handle up anew.
            if (w.thread != GetCurrentThreadId()) {
                SetLastError(ERROR_ACCESS_DENIED);
                return false;
            }
            return true;
        }))
        return FALSE;
    Destroy(window);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND window)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    return Find(desktop, window) != nullptr ? TRUE : FALSE;
}

DWORD WINAPI GetWindowThreadProcessId(HWND window, DWORD* processId)
{
    const DWORD thread = WithWindow(window, 0, [](Desktop&, const Window& w) -> DWORD { return w.thread; });
    // Windows of this desktop belong to this process, so its own id is the answer for any window
    // found. Thread 0 stands for no window, and the process id is then 0 too.
    if (processId != nullptr)
        *processId = thread != 0 ? GetCurrentProcessId() : 0;
    return thread;
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND window, int index)
{
    return WithWindow(window, 0, [&](Desktop&, Window& w) -> LONG_PTR {
        switch (index) {
        case GWL_STYLE:
            // Passes through LONG, so with a 64-bit result the sign spreads: a style of 0x80000000
            // comes back as 0xFFFFFFFF80000000.
            return static_cast<LONG>(w.style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w.exStyle);
        case GWLP_USERDATA:
            return w.userData;
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w.procedure);
        default:
            // Zero may also be a real value, so only the last error tells the two apart.
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
    });
}

namespace {
// Sets a style word with the two style messages around it (on the window's owner thread).
LONG_PTR ChangeStyle(HWND window, int index, LONG_PTR value)
{
    STYLESTRUCT change{};
    // The old word is read under the lock, which is then let go, because both messages below run
    // the window procedure.
    if (!WithWindow(window, false, [&](Desktop&, Window& w) {
            change.styleOld = index == GWL_STYLE ? w.style : w.exStyle;
            return true;
        }))
        return 0;
    change.styleNew = static_cast<DWORD>(value);
    // The handler gets a pointer to the structure itself and may edit styleNew; whatever it leaves
    // there is stored.
    Send(window, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    // Looked up again, as the handler may have destroyed the window; in that case nothing is
    // stored and 0 is answered.
    if (!WithWindow(window, false, [&](Desktop&, Window& w) {
            (index == GWL_STYLE ? w.style : w.exStyle) = change.styleNew;
            return true;
        }))
        return 0;
    Send(window, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG>(change.styleOld);
}
} // namespace

LONG_PTR WINAPI SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    // User data sends no messages, so it is exchanged on the calling thread. The style words go to
    // the owner thread, where their messages belong.
    if (index == GWLP_USERDATA) {
        return WithWindow(window, 0, [&](Desktop&, Window& w) -> LONG_PTR {
            const LONG_PTR previous = w.userData;
            w.userData = value;
            return previous;
        });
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
    // Lets only the two 32-bit words through; user data and the procedure have the size of a
    // pointer and would lose their upper half.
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
    // Goes through DWORD so that the sign does not spread: 0x80000000 is handed on as that value
    // and not as 0xFFFFFFFF80000000.
    return static_cast<LONG>(SetWindowLongPtrW(window, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
}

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
        // IsWithin counts the window itself, so this refuses it as its own parent as well as any
        // of its descendants. A cycle would keep Root and ClientOrigin walking forever.
        if (newParent != nullptr && IsWithin(desktop, newParent, window)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        previous = w->parent;
        const Window* host = Find(desktop, previous);
        // True only when the window leaves an adopted host that was its direct parent; moving to
        // the same host again does not count.
        offHost = host != nullptr && host->foreignKind != 0 && newParent != previous;
        // The order matters: Unlink reads the old parent to find the list, and LinkOnTop reads the
        // new one.
        Unlink(desktop, *w);
        w->parent = newParent;
        LinkOnTop(desktop, *w);
    }
    // Waits until the lock is let go, so that writing a file does not hold up other threads.
    if (offHost)
        WriteSnapshot(window);
    // The old parent may belong to another presenter, which has to redraw the place the window
    // left.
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
    // Null here means that the window was top-level before. The failures above return null as
    // well, with the last error set.
    return previous;
}

HWND WINAPI GetParent(HWND window)
{
    return WithWindow(window, nullptr, [&](Desktop&, Window& w) -> HWND {
        if (w.parent != nullptr)
            return w.parent;
        // The owner counts as parent only for a popup; an owned window without WS_POPUP gets null.
        return (w.style & WS_POPUP) ? w.owner : nullptr;
    });
}

BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text)
{
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Goes through the window procedure, which may keep or change the text itself; DefWindowProcW
    // is what stores it in the window.
    return Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int WINAPI GetWindowTextW(HWND window, LPWSTR text, int maxCount)
{
    if (text == nullptr || maxCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Leaves an empty, terminated string even when the window turns out not to exist.
    text[0] = 0;
    // Null: the window procedure answers.
    const std::optional<int> copied = WithWindow(window, 0, [&](Desktop&, const Window& w) -> std::optional<int> {
        if (w.thread != GetCurrentThreadId()) // its text as stored, as Win32 reads other programs'
            return CopyText(w.text, text, maxCount);
        return std::nullopt;
    });
    // A missing window gives the fallback of 0, which counts as an answer; only a window of the
    // calling thread goes on to the message below.
    if (copied)
        return *copied;
    return static_cast<int>(Send(window, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT: {
        return WithWindow(window, FALSE, [&](Desktop&, Window& w) -> LRESULT {
            const LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
            // Null text is stored as an empty string.
            w.text = text ? text : u"";
            return TRUE;
        });
    }
    case WM_GETTEXT: {
        const LPWSTR buffer = reinterpret_cast<LPWSTR>(lParam);
        const int maxCount = static_cast<int>(wParam);
        // Keeps CopyText's precondition that there is room for at least the terminator.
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
        // Counts without the terminator: "abc" answers 3, and reading it whole takes a WM_GETTEXT
        // buffer of 4.
        return w == nullptr ? 0 : static_cast<LRESULT>(w->text.size());
    }
    // Only this default destroys the window, so a procedure that handles WM_CLOSE itself can keep
    // it open.
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 asks the top-level window to close, as the system menu's Close does.
        if (wParam == VK_F4 && (lParam & (LPARAM{1} << 29)) != 0) {
            // The walk up needs the lock, but the message is sent after it is let go, because
            // closing may run the program's code and destroy windows.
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
        // The low four bits of wParam are reserved for the system, so they are masked off: 0xF063
        // still counts as SC_CLOSE, 0xF060.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        // Even with nothing drawn, BeginPaint clears the update rectangle; otherwise a window that
        // does not handle WM_PAINT would stay due for painting.
        if (BeginPaint(window, &paint))
            EndPaint(window, &paint);
        return 0;
    }
    default:
        return 0;
    }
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
    if (!WithWindow(window, false, [&](Desktop& desktop, Window& w) {
            // The sibling is checked before anything changes, so a refused call leaves position,
            // size and order as they were.
            if (!(flags & SWP_NOZORDER) && insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
                insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
                const Window* after = Lookup(desktop, insertAfter);
                if (after == nullptr)
                    return false;
                // LinkBelow looks for insertAfter in the window's own list, so it has to share the
                // parent and be another window.
                if (after->parent != w.parent || after == &w) {
                    SetLastError(ERROR_INVALID_PARAMETER);
                    return false;
                }
            }
            if (!(flags & SWP_NOMOVE)) {
                moved = x != w.x || y != w.y;
                w.x = x;
                w.y = y;
            }
            if (!(flags & SWP_NOSIZE)) {
                // Written back to the parameters, because Resurface below uses them.
                width = std::max(width, 0);
                height = std::max(height, 0);
                sized = width != w.width || height != w.height;
                w.width = width;
                w.height = height;
            }
            if (!(flags & SWP_NOZORDER)) {
                Unlink(desktop, w);
                // The topmost bit is set before linking, since the Link functions choose the band
                // by it. For a child these two values change no style and simply mean the top.
                if (IsTopLevel(w) && insertAfter == HWND_TOPMOST)
                    w.exStyle |= WS_EX_TOPMOST;
                else if (IsTopLevel(w) && insertAfter == HWND_NOTOPMOST)
                    w.exStyle &= ~WS_EX_TOPMOST;
                if (insertAfter == HWND_BOTTOM)
                    LinkAtBottom(desktop, w);
                else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
                    LinkOnTop(desktop, w);
                else
                    LinkBelow(desktop, w, insertAfter);
            }
            // Read under the lock for messages sent after it. The size packs the width into the
            // low word: 640 by 480 gives 0x01E00280.
            kind = static_cast<WPARAM>(SizeKind(w.style));
            size = MAKELPARAM(w.width, w.height);
            // Asks for both the missing parent and the missing WS_CHILD, as a reparented window
            // may have just one of them.
            activate = !(flags & SWP_NOACTIVATE) && IsTopLevel(w) && !(w.style & WS_CHILD);
            if (sized)
                InvalidateAll(desktop, w);
            return true;
        }))
        return FALSE;
    // The new surface comes first, so a WM_SIZE handler can paint at the new size; the presenter
    // hears last. One notice is enough for a window both moved and sized, as the offscreen
    // presenter reads its whole new rectangle.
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
    // The lambda writes to a local by reference, which relies on OnOwner having finished the call
    // when it returns true.
    if (!OnOwner(window, [&] { result = PlaceWindow(window, insertAfter, x, y, width, height, flags); }))
        return FALSE;
    return result;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    // The null insertAfter is never looked at, because SWP_NOZORDER skips all handling of order.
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
    // The fill runs under the lock, so position and size belong together. When the window is
    // missing, the caller's output stays untouched.
    return WithWindow(window, FALSE, [&](Desktop& desktop, Window& w) -> BOOL {
        fill(w, ClientOrigin(desktop, w), *out);
        return TRUE;
    });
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
    // For a client origin of 100,50 the screen point 130,60 becomes 30,10; ClientToScreen adds the
    // same origin back.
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
    // Neither command brings the window into view, so a presenter can wait.
    if (command == SW_HIDE || command == SW_MINIMIZE)
        return;
    Win32Presenting::TopLevelPresenterFactory factory;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Window* w = Lookup(desktop, window);
        // A window already visible stays where it is shown, and adopted hosts get their presenter
        // in AdoptForeignWindow.
        if (w == nullptr || w->parent != nullptr || (w->style & (WS_CHILD | WS_VISIBLE)) || w->foreignKind != 0 ||
            w->presenter != nullptr)
            return;
        auto it = desktop.threads.find(w->thread);
        if (it == desktop.threads.end() || !it->second.topLevelPresenters)
            return;
        factory = it->second.topLevelPresenters;
    }
    // Runs without the lock, as a factory may call window functions; what was tested above can
    // have changed meanwhile and is tested again below.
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
    // Must come before WS_VISIBLE is set: GivePresenter passes over visible windows, and the Shown
    // notice at the end has to reach the new presenter.
    GivePresenter(window, command);
    bool wasVisible = false;
    bool sized = false;
    bool activate = false;
    bool deactivate = false;
    bool nowVisible = false;
    LONG width = 0, height = 0;
    WPARAM kind = SIZE_RESTORED;
    LPARAM size = 0;
    if (!WithWindow(window, false, [&](Desktop& desktop, Window& w) {
            wasVisible = (w.style & WS_VISIBLE) != 0;
            const bool topLevel = IsTopLevel(w) && !(w.style & WS_CHILD);
            const auto place = [&](const RECT& r) {
                w.x = r.left;
                w.y = r.top;
                w.width = r.right - r.left;
                w.height = r.bottom - r.top;
            };
            switch (command) {
            case SW_HIDE:
                w.style &= ~WS_VISIBLE;
                deactivate = true;
                break;
            case SW_SHOW:
                w.style |= WS_VISIBLE;
                activate = topLevel;
                break;
            case SW_SHOWNORMAL:
            case SW_RESTORE:
                // Minimizing left position and size alone, so only the style has to change back. A
                // window maximized, then minimized, is maximized again by the first restore and
                // returns to its normal rectangle by the second.
                if (w.style & WS_MINIMIZE) {
                    w.style &= ~WS_MINIMIZE;
                    if (w.restoreToMaximized)
                        w.style |= WS_MAXIMIZE;
                    sized = true;
                } else if (w.style & WS_MAXIMIZE) {
                    w.style &= ~WS_MAXIMIZE;
                    place(w.normal);
                    sized = true;
                }
                w.restoreToMaximized = false;
                w.style |= WS_VISIBLE;
                activate = topLevel;
                break;
            case SW_MINIMIZE:
                // A second minimize must not pass here: the maximized bit is gone by then, and
                // restoreToMaximized would be lost.
                if (!(w.style & WS_MINIMIZE)) {
                    w.restoreToMaximized = (w.style & WS_MAXIMIZE) != 0;
                    w.style = (w.style & ~WS_MAXIMIZE) | WS_MINIMIZE;
                    sized = true;
                }
                w.style |= WS_VISIBLE;
                deactivate = true;
                break;
            case SW_MAXIMIZE:
                if (w.style & WS_MINIMIZE) {
                    w.style &= ~WS_MINIMIZE;
                    sized = true;
                }
                if (!(w.style & WS_MAXIMIZE)) {
                    // When the window was maximized before it was minimized, its present rectangle
                    // is the maximized one and must not replace the normal one.
                    if (!w.restoreToMaximized)
                        w.normal = RECT{w.x, w.y, w.x + w.width, w.y + w.height};
                    w.style |= WS_MAXIMIZE;
                    const Window* parent = Find(desktop, w.parent);
                    // A child fills its parent's client area, in the parent's coordinates; a
                    // top-level window fills the work area.
                    place(parent != nullptr ? RECT{0, 0, parent->width, parent->height} : desktop.workArea);
                    sized = true;
                }
                w.restoreToMaximized = false;
                w.style |= WS_VISIBLE;
                activate = topLevel;
                break;
            default:
                SetLastError(ERROR_INVALID_PARAMETER);
                return false;
            }
            kind = static_cast<WPARAM>(SizeKind(w.style));
            // Reports 0 for a minimized window, although its stored width and height stay as they
            // were.
            size = kind == SIZE_MINIMIZED ? 0 : MAKELPARAM(w.width, w.height);
            nowVisible = (w.style & WS_VISIBLE) != 0;
            width = w.width;
            height = w.height;
            // A window coming into view is painted in full even when its size did not change.
            if (sized || (nowVisible && !wasVisible))
                InvalidateAll(desktop, w);
            return true;
        }))
        return FALSE;
    // Follows PlaceWindow's order of surface first, then WM_SIZE. Activation comes next and the
    // presenter last, told of the size before the visibility.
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
    // Showing a visible window again, or hiding a hidden one, sends no notice.
    if (nowVisible != wasVisible)
        Notify(window, nowVisible ? Win32Presenting::Change::Shown : Win32Presenting::Change::Hidden);
    // The answer is the former visibility, not success, so FALSE may also follow a call that
    // worked.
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
    // Each ancestor must have WS_VISIBLE as well. Being minimized or lying outside the screen
    // makes no difference here.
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

// --- The screen -------------------------------------------------------------------------------

namespace {
// Right and bottom are exclusive: on a monitor of {0,0,1920,1080} x 1919 is inside and 1920 is
// not.
bool OnMonitor(LONG x, LONG y)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const RECT& m = desktop.monitor;
    return x >= m.left && y >= m.top && x < m.right && y < m.bottom;
}

// With a single monitor, nearest and primary are the same, so either flag turns a miss into it;
// without them a miss gives null.
HMONITOR MonitorOrDefault(bool hit, DWORD flags)
{
    if (hit || (flags & (MONITOR_DEFAULTTOPRIMARY | MONITOR_DEFAULTTONEAREST)) != 0)
        return TheMonitor;
    return nullptr;
}

// The origin is passed in because the window's own x and y are relative to its parent, while the
// point is in screen coordinates.
bool Contains(const Window& w, POINT origin, POINT point)
{
    return point.x >= origin.x && point.y >= origin.y && point.x < origin.x + w.width && point.y < origin.y + w.height;
}

// The point is relative to the window's corner, as the shape's rectangles are. A shaped window
// without rectangles is never hit.
bool InShape(const Window& w, POINT p)
{
    if (!w.shaped)
        return true;
    return std::any_of(w.shape.begin(), w.shape.end(),
                       [&](const RECT& r) { return p.x >= r.left && p.y >= r.top && p.x < r.right && p.y < r.bottom; });
}

} // namespace

namespace WinUserInternal {
// The deepest visible window in the list under the point (screen coordinates); origin is the
// client origin of the list's parent.
HWND Hit(Desktop& desktop, const std::vector<HWND>& list, POINT origin, POINT point)
{
    // Lists are topmost first, so the first match wins and windows beneath it are not asked.
    // Children are reached only through a parent that holds the point, which clips them to it as
    // drawing does.
    for (HWND h : list) {
        const Window* w = Find(desktop, h);
        if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE))
            continue;
        const POINT at{origin.x + w->x, origin.y + w->y};
        // For a window at 100,50 the screen point 130,60 is tested against the shape as 30,10. A
        // point in a gap of the shape falls through to the next sibling.
        if (!Contains(*w, at, point) || !InShape(*w, POINT{point.x - at.x, point.y - at.y}))
            continue;
        const HWND deeper = Hit(desktop, w->children, at, point);
        // Without a child under the point the window itself is the answer.
        return deeper != nullptr ? deeper : h;
    }
    return nullptr;
}
} // namespace WinUserInternal

HMONITOR WINAPI MonitorFromPoint(POINT point, DWORD flags)
{
    return MonitorOrDefault(OnMonitor(point.x, point.y), flags);
}

HMONITOR WINAPI MonitorFromWindow(HWND window, DWORD flags)
{
    RECT r{};
    // A missing window answers null even when the flags ask for a default.
    if (!GetWindowRect(window, &r))
        return nullptr;
    RECT m{};
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        m = desktop.monitor;
    }
    // The comparisons are strict, so touching is not meeting: a window whose left is 1920 lies off
    // a monitor of {0,0,1920,1080}.
    const bool meets = r.left < m.right && r.top < m.bottom && r.right > m.left && r.bottom > m.top;
    return MonitorOrDefault(meets, flags);
}

BOOL WINAPI GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info)
{
    // A larger structure is accepted, but only the fields set below are written.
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
    // The work area is the one setting answered; any other action fails with the error set and
    // leaves the parameter unwritten.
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
    // Top-level windows have no parent, so their coordinates start at the screen's 0,0.
    return Hit(desktop, desktop.topLevel, POINT{0, 0}, point);
}
