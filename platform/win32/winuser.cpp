#include "platform/win32/winuser.h"
#include "platform/win32/errors.h"
#include "platform/win32/synch.h"
#include "platform/win32/testing.h"
#include "platform/win32/wtext.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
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
};

// What a thread's windows share; the message queue and timers join it.
struct ThreadState
{
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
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
};

Desktop& TheDesktop()
{
    static Desktop* const desktop = new Desktop; // outlives every static that holds a window
    return *desktop;
}

using Guard = std::lock_guard<std::mutex>;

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
    }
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
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    Window* w = Find(desktop, window);
    Forget(desktop, window);
    Unlink(desktop, *w);
    --w->windowClass->windows;
    desktop.windows.erase(reinterpret_cast<uintptr_t>(window));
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

HWND WINAPI SetParent(HWND window, HWND newParent)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    Window* w = Lookup(desktop, window);
    if (w == nullptr || (newParent != nullptr && Lookup(desktop, newParent) == nullptr))
        return nullptr;
    if (newParent != nullptr && IsWithin(desktop, newParent, window)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const HWND previous = w->parent;
    Unlink(desktop, *w);
    w->parent = newParent;
    LinkOnTop(desktop, *w);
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
    default:
        return 0;
    }
}

LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Send(window, message, wParam, lParam);
}

// --- Placement and state ----------------------------------------------------------------------

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    bool sized = false;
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
    }
    if (sized)
        Send(window, WM_SIZE, kind, size);
    if (activate)
        Activate(window, false, true);
    return TRUE;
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

BOOL WINAPI ShowWindow(HWND window, int command)
{
    bool wasVisible = false;
    bool sized = false;
    bool activate = false;
    bool deactivate = false;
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
    }
    if (sized)
        Send(window, WM_SIZE, kind, size);
    if (deactivate)
        Deactivate(window);
    if (activate)
        Activate(window, false, true);
    return wasVisible ? TRUE : FALSE;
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
    if (previous != nullptr)
        Send(previous, WM_CAPTURECHANGED, 0, 0);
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
    return x >= 0 && y >= 0 && x < ScreenWidth && y < ScreenHeight;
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

// The deepest visible window in the list under the point (screen coordinates); origin is the
// client origin of the list's parent.
HWND Hit(Desktop& desktop, const std::vector<HWND>& list, POINT origin, POINT point)
{
    for (HWND h : list) {
        const Window* w = Find(desktop, h);
        if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE))
            continue;
        const POINT at{origin.x + w->x, origin.y + w->y};
        if (!Contains(*w, at, point))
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
    const bool meets = r.left < ScreenWidth && r.top < ScreenHeight && r.right > 0 && r.bottom > 0;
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
    info->rcMonitor = RECT{0, 0, ScreenWidth, ScreenHeight};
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
