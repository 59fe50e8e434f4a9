/*
 * Carries out the control tree's window operations with Win32 calls and feeds what Windows sends
 * back into the tree. A control's tag table holds a descriptor with the native handle and back
 * buffer, and the native window keeps the control in its user data, so either side finds the
 * other. WindowProc turns messages into events, resizes and paints; PaintWindow renders into the
 * back buffer and copies it to the screen. Many operations are counted while they run, and
 * WindowProc drains the event queue just when that count is zero. Show, Hide and repaint requests
 * from other threads travel as posted messages.
 */
#include "gui/core/window/YWindowSystemMSWindows.h"

#include "core/YBoundary.h"
#include "core/YPath.h"
#include "core/YStringList.h"
#include "graphics/YAlphaMask.h"
#include "graphics/YGDIObject.h"
#include "gui/core/window/MessageLoopCounter.h"
#include "gui/core/control/YControl.h"
#include "gui/core/events/YEvent.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YGuiThreadCheck.h"
#include "gui/core/window/YWin32Cursor.h"
#include "gui/core/window/YWindows.h"
#include "system/YLibrary.h"
#include "system/YModule.h"

#include "platform/win32/errors.h"
#include "platform/win32/gdi.h"
#include "platform/win32/module.h"
#include "platform/win32/presenting.h"
#include "platform/win32/shellapi.h"
#include "platform/win32/synch.h"
#include "platform/win32/winkeys.h"
#include "platform/win32/winuser.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The library module's instance, so that two libraries in one process keep their classes
// apart; the process's executable before any module exists.
HINSTANCE LibraryInstance()
{
    if (const YModule* module = YTheModule.load(); module != nullptr && module->InstanceHandle != nullptr)
        return module->InstanceHandle;
    return YLibraryInstanceHandle != nullptr ? YLibraryInstanceHandle : GetModuleHandleW(nullptr);
}

// The counted mode of the message-loop counter for a slot's whole run.
class CountedOperation
{
public:
    // While one of these lives, loopCount is above zero. Messages that Windows sends into
    // WindowProc during the operation then do not drain the event queue in the middle of it.
    explicit CountedOperation(YWindowSystem* system) : counter_(system, false) {}

private:
    MessageLoopCounter counter_;
};

// Null for a null control and for one without a descriptor, so callers need no test of their own
// before asking.
HWND HandleOf(YControl* window)
{
    const YMSWindowsWindowDescriptor* descriptor = YWindowSystemMSWindows::GetDescriptor(window);
    return descriptor != nullptr ? descriptor->windowHandle : nullptr;
}

// Messages the window procedure takes that the platform headers leave out.
constexpr UINT EraseBackgroundMessage = 0x0014;
constexpr UINT HelpMessage = 0x0053;
constexpr UINT HitTestMessage = 0x0084;
constexpr UINT SysCommandMessage = 0x0112;
constexpr UINT SizingMessage = 0x0214;

// The modifier byte of a mouse message's key flags.
uint8_t ModifiersOf(WPARAM flags)
{
    uint8_t modifiers = 0;
    if (flags & MK_LBUTTON)
        modifiers |= YSystemEvent::LeftButton;
    if (flags & MK_MBUTTON)
        modifiers |= YSystemEvent::MiddleButton;
    if (flags & MK_RBUTTON)
        modifiers |= YSystemEvent::RightButton;
    if (flags & MK_CONTROL)
        modifiers |= YSystemEvent::Control;
    if (flags & MK_SHIFT)
        modifiers |= YSystemEvent::Shift;
    // The key flags of a mouse message have no bit for Alt, so its present state is asked for. The
    // top bit means down and makes the value negative.
    if (GetAsyncKeyState(VK_MENU) < 0)
        modifiers |= YSystemEvent::Alt;
    return modifiers;
}

// Mouse messages: event type, fresh state, press.
struct MouseMessage
{
    int32_t type;
    // Set when position and modifiers are to be read anew instead of being taken from the message.
    bool freshState;
    // Set for presses and double clicks, which may activate an inactive window; see WndProcMouse.
    bool press;
};

bool MouseMessageOf(UINT message, MouseMessage& mouse)
{
    switch (message) {
    case WM_MOUSEMOVE:
        mouse = {YSystemEvent::MouseMove, false, false};
        return true;
    case WM_LBUTTONDOWN:
        mouse = {YSystemEvent::LeftDown, false, true};
        return true;
    case WM_LBUTTONUP:
        mouse = {YSystemEvent::LeftUp, false, false};
        return true;
    case WM_LBUTTONDBLCLK:
        mouse = {YSystemEvent::LeftDoubleClick, false, true};
        return true;
    case WM_RBUTTONDOWN:
        mouse = {YSystemEvent::RightDown, false, true};
        return true;
    case WM_RBUTTONUP:
        mouse = {YSystemEvent::RightUp, false, false};
        return true;
    case WM_RBUTTONDBLCLK:
        mouse = {YSystemEvent::RightDoubleClick, false, true};
        return true;
    case WM_MBUTTONDOWN:
        mouse = {YSystemEvent::MiddleDown, false, true};
        return true;
    case WM_MBUTTONUP:
        mouse = {YSystemEvent::MiddleUp, false, false};
        return true;
    case WM_MBUTTONDBLCLK:
        mouse = {YSystemEvent::MiddleDoubleClick, false, true};
        return true;
    // The position in a wheel message is in screen coordinates, unlike that of the other mouse
    // messages here, so it is fetched again in client coordinates.
    case WM_MOUSEWHEEL:
        mouse = {YSystemEvent::Wheel, true, false};
        return true;
    default:
        return false;
    }
}

// Right and bottom belong to a YRectangle, hence the 1: left 10 and right 19 make a width of 10.
int32_t Width(const YRectangle& r)
{
    return r.right - r.left + 1;
}

int32_t Height(const YRectangle& r)
{
    return r.bottom - r.top + 1;
}

} // namespace

namespace {
// Raised just before YCheckGuiThread aborts, so it stays 0 in builds without the assertions.
std::atomic<uint64_t> gForeignGuiThreadCalls{0};
} // namespace

// Does its work in builds with assertions and is empty in others. A missing control, descriptor or
// handle passes, as does a call on the window's own thread. A call from a different thread, while
// the window's thread still runs, prints the window's name and aborts the process.
void YCheckGuiThread(const YControl* control)
{
#if defined(YOMBREL_ASSERTIONS)
    // The descriptor hangs on the top-level control, so a child is checked through its topWindow.
    const YControl* top = control != nullptr ? control->topWindow : nullptr;
    const YTaggedSlot* entry = top != nullptr ? top->FindTag(YMSWindowsWindowDescriptor::Tag) : nullptr;
    if (entry == nullptr)
        return;
    const auto* descriptor = static_cast<const YMSWindowsWindowDescriptor*>(static_cast<YObject*>(entry->pointer));
    if (descriptor->windowHandle == nullptr)
        return;
    // A window that is gone has no owner; the check leaves the caller's last error alone.
    const DWORD error = GetLastError();
    const DWORD owner = GetWindowThreadProcessId(descriptor->windowHandle, nullptr);
    SetLastError(error);
    if (owner == 0 || owner == GetCurrentThreadId())
        return;
    // A window whose thread ended (a host that opened the editor on a thread it let go) has
    // nobody left to race with.
    if (Win32Presenting::GetQueueWakeHandle(owner) < 0)
        return;
    gForeignGuiThreadCalls.fetch_add(1, std::memory_order_relaxed);
    std::fprintf(stderr, "GUI call off the window's thread (window \"%s\")\n", top->name.ToStdString().c_str());
    std::abort();
#else
    (void)control;
#endif
}

uint64_t YForeignGuiThreadCalls()
{
    return gForeignGuiThreadCalls.load(std::memory_order_relaxed);
}

YMSWindowsWindowDescriptor::YMSWindowsWindowDescriptor() : YDrawerToYBitmap(nullptr, true) {}

YMSWindowsWindowDescriptor::~YMSWindowsWindowDescriptor() = default;

YWindowSystemMSWindows::YWindowSystemMSWindows() : instanceHandle(LibraryInstance()) {}

// className is empty until RegisterWindowClass has run, and then there is nothing to undo. Windows
// of the class have to be destroyed before this, because UnregisterClassW fails while one exists.
YWindowSystemMSWindows::~YWindowSystemMSWindows()
{
    if (!className.IsEmpty())
        UnregisterClassW(className.ToStdU16().c_str(), instanceHandle);
}

YMSWindowsWindowDescriptor* YWindowSystemMSWindows::GetDescriptor(YControl* window)
{
    if (window == nullptr)
        return nullptr;
    const YTaggedSlot* entry = window->FindTag(YMSWindowsWindowDescriptor::Tag);
    if (entry == nullptr)
        return nullptr;
    // The tag was stored as a YObject pointer, so the way back goes through YObject too; the
    // compiler then adjusts the address correctly whatever the descriptor's base classes are.
    return static_cast<YMSWindowsWindowDescriptor*>(static_cast<YObject*>(entry->pointer));
}

int32_t YWindowSystemMSWindows::GetCapabilities()
{
    // Includes the bit with value 2: 3 & 2 is 2, so BeginResize draws no drag frame with this
    // window system.
    return 3;
}

void YWindowSystemMSWindows::GetDescription(YWindowSystemDescription& description)
{
    description.value = 0;
    description.name = YString("Win32 native window-system");
    description.attribution = YString("Native Win32 windows, one class per GUI instance");
}

// Must be called on the thread that will run the windows: it becomes guiThreadId, by which Show
// and Hide decide whether to act or to post, and to which WakeGuiThread posts when there is no
// window.
ATOM YWindowSystemMSWindows::RegisterWindowClass(YWindows* windows)
{
    inputFlags |= MouseInput | KeyboardInput;
    owner = windows;
    guiThreadId = GetCurrentThreadId();
    // This object's address makes the name unique within the process, so a second instance can
    // register a class of its own. With 8-byte pointers the digit count is 2 * 8 = 16.
    className = YString("YWindow") +
                YString::FromUInt64(reinterpret_cast<uintptr_t>(this), 16, static_cast<uint8_t>(2 * sizeof(void*)));
    const std::u16string name = className.ToStdU16();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = ClassStyle;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instanceHandle;
    windowClass.hIcon = LoadIconW(instanceHandle, MAKEINTRESOURCEW(1));
    // No background brush, and WindowProc answers the erase message itself: the back buffer covers
    // the area, and erasing first would flicker.
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    windowClass.lpszClassName = name.c_str();
    return RegisterClassExW(&windowClass);
}

// The area is reset first, so a failed query leaves a default rectangle and not the caller's old
// values.
void YWindowSystemMSWindows::GetWorkArea(YRectangle& area, const YVector2DT<int32_t>* point)
{
    area = YRectangle();
    RECT work{};
    if (point != nullptr) {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (!GetMonitorInfoW(MonitorFromPoint(POINT{point->x, point->y}, MONITOR_DEFAULTTONEAREST), &info))
            return;
        work = info.rcWork;
    } else if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        return;
    }
    // A RECT excludes its right and bottom edge, a YRectangle includes them: 0 to 1920 becomes 0
    // to 1919.
    area = YRectangle{work.left, work.top, work.right - 1, work.bottom - 1};
}

void YWindowSystemMSWindows::SetInputFlags(uint8_t mouse, uint8_t keyboard)
{
    // Replaces the two input bits and keeps the others. Bit 0 of each argument counts, so 1 and 1
    // put in 1 | 2 = 3, while an argument of 2 switches its input off.
    inputFlags =
        static_cast<uint8_t>((inputFlags & ~(MouseInput | KeyboardInput)) | (mouse & 1) | ((keyboard & 1) << 1));
}

LONG_PTR YWindowSystemMSWindows::CreateNativeWindow(YControl* window, const YString& title, uint8_t taskbar,
                                                    const YVector2DT<int32_t>& position,
                                                    const YVector2DT<int32_t>& size, YControl*)
{
    auto made = std::make_unique<YMSWindowsWindowDescriptor>();
    YMSWindowsWindowDescriptor* descriptor = made.get();
    // The descriptor is attached before the window exists, and the unique_ptr holds it until the
    // table has taken it, so an exception from AttachTag does not leak it.
    window->AttachTag(YMSWindowsWindowDescriptor::Tag, YSmallHashMap16::KindOwned, static_cast<YObject*>(descriptor));
    made.release(); // the control's tag table owns it now
    const std::u16string text = title.ToStdU16();
    const std::u16string name = className.ToStdU16();
    const DWORD exStyle = taskbar ? WS_EX_TOPMOST : WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    descriptor->windowHandle = CreateWindowExW(exStyle, name.c_str(), text.c_str(), PopupStyle, position.x, position.y,
                                               size.x, size.y, nullptr, nullptr, instanceHandle, nullptr);
    // Answers the user data that was there before, which is 0 for a new window. The handle itself
    // is to be had from GetNativeHandle.
    return SetWindowLongPtrW(descriptor->windowHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
}

void YWindowSystemMSWindows::DestroyNativeWindow(YControl* window)
{
    YCheckGuiThread(window);
    if (HWND handle = HandleOf(window)) {
        CountedOperation counted(this);
        DestroyWindow(handle);
    }
    // Detached after DestroyWindow, because messages sent while the window goes down still find
    // the control in its user data and may look up the descriptor.
    window->DetachTag(YMSWindowsWindowDescriptor::Tag);
}

void YWindowSystemMSWindows::ReservedSlot8() {}

void YWindowSystemMSWindows::SetOwnerWindow(YControl* window, YControl* ownerWindow, uint8_t flag)
{
    YCheckGuiThread(window);
    // HandleOf gives null for an owner without a native window, and SetParent takes null as the
    // desktop. With flag clear nothing changes.
    if (flag)
        SetParent(HandleOf(window), HandleOf(ownerWindow));
}

void YWindowSystemMSWindows::SetHostParent(YControl* window, HWND host)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window);
    if (descriptor == nullptr)
        return;
    SetParent(descriptor->windowHandle, host);
    SetWindowLongW(descriptor->windowHandle, GWL_STYLE,
                   static_cast<LONG>(host != nullptr ? EmbeddedStyle : PopupStyle));
    // Show and Activate read this: an embedded window keeps its style when shown, and activating
    // it brings the host to the front.
    descriptor->hostParent = host;
}

HWND YWindowSystemMSWindows::GetNativeHandle(YControl* window)
{
    YCheckGuiThread(window);
    return HandleOf(window);
}

int32_t YWindowSystemMSWindows::ReservedSlot12()
{
    return 0;
}

bool YWindowSystemMSWindows::IsVisible(YControl* window)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    return IsWindowVisible(HandleOf(window)) != FALSE;
}

void YWindowSystemMSWindows::UpdateCaption(YControl* window)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    YString caption;
    window->GetCaption(caption);
    SetWindowTextW(HandleOf(window), caption.ToStdU16().c_str());
}

void YWindowSystemMSWindows::Move(YControl* window, int32_t x, int32_t y)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    SetWindowPos(HandleOf(window), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // WindowProc has no case for WM_MOVE, so the new position is stored in the control here.
    window->x = x;
    window->y = y;
}

void YWindowSystemMSWindows::Resize(YControl* window, int32_t width, int32_t height)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    // The control takes the size before the native window does. If the WM_SIZE that SetWindowPos
    // causes brings the same size, OnNativeResize returns at once and the tree is not laid out
    // twice.
    window->OnNativeResize(width, height);
    SetWindowPos(HandleOf(window), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void YWindowSystemMSWindows::SetWindowRect(YControl* window, const YRectangle& rectangle)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    // Position and size are stored before the native call, in the same order as in Resize. Left
    // 100 and right 299 give a width of 200.
    window->x = rectangle.left;
    window->y = rectangle.top;
    window->OnNativeResize(Width(rectangle), Height(rectangle));
    SetWindowPos(HandleOf(window), nullptr, rectangle.left, rectangle.top, Width(rectangle), Height(rectangle),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void YWindowSystemMSWindows::SetWindowShape(YControl* window, const YAlphaMask& mask)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    YWin32Region region = mask.CreateRegion(100);
    // The window owns the region from here on.
    if (YGDIHandleRecord* record = region.GetRecord())
        record->owns = 0;
    // FALSE asks for no redraw at once; the new shape is filled by the next paint.
    SetWindowRgn(HandleOf(window), region.GetRegion(), FALSE);
}

void YWindowSystemMSWindows::GetWindowRect(YControl* window, YRectangle& rectangle)
{
    YCheckGuiThread(window);
    // Reset first, so a control without a native window gets a default rectangle.
    rectangle = YRectangle();
    CountedOperation counted(this);
    RECT r{};
    if (::GetWindowRect(HandleOf(window), &r))
        rectangle = YRectangle{r.left, r.top, r.right - 1, r.bottom - 1};
}

// Does not use the native maximised state: the window is moved over the work area, which leaves
// the taskbar free, and the descriptor remembers the fact. A second call returns early, since it
// would replace savedRectangle with the maximised one and Restore could not go back.
void YWindowSystemMSWindows::Maximize(YControl* window)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window);
    if (descriptor == nullptr || descriptor->maximized)
        return;
    descriptor->maximized = 1;
    GetWindowRect(window, descriptor->savedRectangle);
    // The monitor under the window's centre.
    const YRectangle& saved = descriptor->savedRectangle;
    // For a window from 100 to 299 the centre is (100 + 299) / 2 = 199. A window lying across two
    // monitors goes to the one that holds this point.
    const YVector2DT<int32_t> centre{(saved.left + saved.right) / 2, (saved.top + saved.bottom) / 2};
    YRectangle area;
    GetWorkArea(area, &centre);
    MoveWindow(descriptor->windowHandle, area.left, area.top, Width(area), Height(area), TRUE);
}

void YWindowSystemMSWindows::Restore(YControl* window)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window);
    if (descriptor == nullptr)
        return;
    if (IsMinimized(window)) {
        ShowWindow(descriptor->windowHandle, SW_RESTORE);
        descriptor->maximized = 0;
    } else if (descriptor->maximized) {
        descriptor->maximized = 0;
        const YRectangle& saved = descriptor->savedRectangle;
        // A rectangle whose right is below its left is empty and is not moved to; the flag is
        // cleared all the same.
        if (saved.right >= saved.left && saved.bottom >= saved.top)
            MoveWindow(descriptor->windowHandle, saved.left, saved.top, Width(saved), Height(saved), TRUE);
    }
}

void YWindowSystemMSWindows::Minimize(YControl* window)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    ShowWindow(HandleOf(window), SW_MINIMIZE);
}

bool YWindowSystemMSWindows::IsMaximized(YControl* window)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    const YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window);
    return descriptor != nullptr && descriptor->maximized != 0;
}

bool YWindowSystemMSWindows::IsMinimized(YControl* window)
{
    YCheckGuiThread(window);
    return IsIconic(HandleOf(window)) != FALSE;
}

// Called on another thread, it posts ShowMessage and returns before the window is shown.
// WindowProc answers that message by calling this method again on the window's thread.
void YWindowSystemMSWindows::Show(YControl* window)
{
    if (GetCurrentThreadId() != guiThreadId) {
        PostMessageW(HandleOf(window), ShowMessage, 0, 0);
        return;
    }
    CountedOperation counted(this);
    // Menus and drop-downs (tool windows without a caption bar) are popups, every other window
    // a dialog: the presenter of a real screen tells them apart by the caption bits.
    if (const YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window);
        descriptor != nullptr && descriptor->hostParent == nullptr) {
        const bool tool = (GetWindowLongW(descriptor->windowHandle, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
        // A tool window with captionType 0 loses the caption bits; one with a captionType other
        // than 0, or a window that is no tool window, gets them.
        const bool dialog = window->captionType != 0 || !tool;
        const auto style = static_cast<DWORD>(GetWindowLongW(descriptor->windowHandle, GWL_STYLE));
        const DWORD wanted = dialog ? style | WS_CAPTION : style & ~WS_CAPTION;
        // Written just when it differs, as each change of style sends further messages to the
        // window.
        if (wanted != style)
            SetWindowLongW(descriptor->windowHandle, GWL_STYLE, static_cast<LONG>(wanted));
    }
    ShowWindow(HandleOf(window), SW_SHOWNORMAL);
}

void YWindowSystemMSWindows::Hide(YControl* window)
{
    const bool guiThread = GetCurrentThreadId() == guiThreadId;
    if (guiThread) {
        CountedOperation counted(this);
        ShowWindow(HandleOf(window), SW_HIDE);
    }
    // The same clock on both sides, so the 32-bit wrap never swallows clicks.
    if (owner != nullptr)
        owner->hideTime.store(GetTickCount64() + 100);
    // Posted after hideTime is set, so clicks are held back even before the window has gone. The
    // HideMessage case calls ShowWindow directly, not this method, and so does not set the time a
    // second time.
    if (!guiThread)
        PostMessageW(HandleOf(window), HideMessage, 0, 0);
}

// An embedded window is a child and cannot be the foreground window itself, so its host is brought
// forward and the child then gets the keyboard focus. A capture held by a window of this thread is
// let go first.
void YWindowSystemMSWindows::Activate(YControl* window)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    const YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window);
    if (descriptor == nullptr)
        return;
    ReleaseCapture();
    SetForegroundWindow(descriptor->hostParent != nullptr ? descriptor->hostParent : descriptor->windowHandle);
    SetFocus(descriptor->windowHandle);
}

// Windows of other programs may keep anything in their user data. It is read as a control just
// when the window's procedure is WindowProc.
YControl* YWindowSystemMSWindows::GetForegroundControl()
{
    HWND foreground = GetForegroundWindow();
    if (foreground == nullptr ||
        reinterpret_cast<WNDPROC>(GetWindowLongPtrW(foreground, GWLP_WNDPROC)) != &YWindowSystemMSWindows::WindowProc)
        return nullptr;
    return reinterpret_cast<YControl*>(GetWindowLongPtrW(foreground, GWLP_USERDATA));
}

int32_t YWindowSystemMSWindows::ProcessPendingMessages(int32_t)
{
    int32_t dispatched = 0;
    {
        CountedOperation counted(this);
        // Counts busy messages in a row. The eleventh paint, tick or wake-up without another kind
        // in between ends the loop, while one key press among them starts the count again from 0.
        int32_t busyRun = 0;
        MSG message{};
        while (dispatched < PumpLimit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The outer loop is the one that ends on WM_QUIT.
            if (message.message == WM_QUIT) {
                // PeekMessageW has already removed WM_QUIT from the queue, so it is posted again
                // with its exit code.
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
            ++dispatched;
            // A stream of paints, ticks and wake-ups must not keep the caller here.
            if (message.message == WM_PAINT || message.message == WM_TIMER || message.message == WakeMessage) {
                if (++busyRun > 10)
                    break;
            } else {
                busyRun = 0;
            }
        }
    }
    // Runs after the inner scope has given back its count, so a window message handled during
    // these events may drain the queue itself.
    YGlobalEventProcessor().ProcessEvents();
    return dispatched;
}

// Dispatches the messages of the whole thread, not just this window's, so other windows go on
// painting. Keeping input from them is left to IsNotBlockedByModal, which the mouse handling asks.
// It ends without touching modalResult, and ShowModal reads the result afterwards.
void YWindowSystemMSWindows::RunModalLoop(YControl* window)
{
    YCheckGuiThread(window);
    // The result is tested before each wait, so that one stored while a message was being
    // dispatched (or by an inner loop that took the end message) ends the loop at once.
    MSG message{};
    while (window->modalResult == 0) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // Posted again so that the loops around this one end too.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // GetMessageW answers -1 on an error, and then there is no message to dispatch.
        if (got < 0)
            return;
        // lParam names the window whose run is to end. With nested modal windows, the message for
        // the outer one does not end the loop of the inner one.
        if (message.message == EndModalMessage && message.lParam == reinterpret_cast<LPARAM>(window))
            return;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        YGlobalEventProcessor().ProcessEvents();
    }
}

// The first result other than 0 wins: a call with 1 followed by one with 2 leaves 1 and reports
// the second.
void YWindowSystemMSWindows::EndModal(YControl* window, int32_t result)
{
    YCheckGuiThread(window);
    if (window->modalResult != 0) {
        YDebugReport(YString("YWindowSystemMSWindows::EndModal called more than once"));
        return;
    }
    window->modalResult = result;
    // Wakes a loop that waits in GetMessageW, which would not notice the stored result by itself.
    // It also ends the loop when the result is 0.
    PostMessageW(HandleOf(window), EndModalMessage, 0, reinterpret_cast<LPARAM>(window));
}

void YWindowSystemMSWindows::RunMessageLoop()
{
    CountedOperation counted(this);
    MSG message{};
    // Ends on WM_QUIT and on the -1 of an error. Unlike the inner loops it keeps WM_QUIT, as there
    // is no loop further out to pass it to.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        YGlobalEventProcessor().ProcessEvents();
    }
}

void YWindowSystemMSWindows::Quit()
{
    // WM_QUIT goes to the queue of the calling thread, so this ends the loop when called on the
    // thread that runs it.
    PostQuitMessage(0);
}

void YWindowSystemMSWindows::WakeGuiThread()
{
    // Any thread: the window list itself belongs to the GUI thread.
    HWND first = owner != nullptr ? owner->firstWindow.load() : nullptr;
    // A message to a window also gets through while Windows runs a loop of its own, as during a
    // menu; one posted to the thread has no window to be dispatched to there. WindowProc does
    // nothing for WakeMessage itself, and its drain at the end does the work.
    if (first != nullptr)
        PostMessageW(first, WakeMessage, 0, 0);
    else
        PostThreadMessageW(guiThreadId, WakeMessage, 0, 0);
}

// The posted form carries the control as a bare pointer on which WindowProc calls
// InvalidateControl, so the control has to exist until that message has been handled.
void YWindowSystemMSWindows::InvalidateNative(YControl* control, const RECT& rectangle, uint8_t now)
{
    HWND handle = control->topWindow != nullptr ? HandleOf(control->topWindow) : nullptr;
    if (now != 0)
        ::InvalidateRect(handle, &rectangle, FALSE);
    else
        PostMessageW(handle, RepaintControlMessage, 0, reinterpret_cast<LPARAM>(control));
}

void YWindowSystemMSWindows::UpdateNow(YControl* control)
{
    YCheckGuiThread(control);
    CountedOperation counted(this);
    UpdateWindow(control->topWindow != nullptr ? HandleOf(control->topWindow) : nullptr);
}

YDrawer* YWindowSystemMSWindows::GetWindowDrawer(YControl* window)
{
    YCheckGuiThread(window);
    YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window);
    if (descriptor == nullptr)
        return nullptr;
    // The descriptor is itself the drawer, and it stays with the control. Resetting the clip drops
    // what an earlier user set; a width of 200 gives columns 0 to 199.
    descriptor->SetClipRectangle(YRectangle{0, 0, descriptor->GetWidth() - 1, descriptor->GetHeight() - 1});
    return descriptor;
}

bool YWindowSystemMSWindows::CopyWindowToBitmap(YControl* window, YBitmap* target)
{
    YCheckGuiThread(window);
    // Invalidated and painted at once, so that the back buffer is up to date when it is copied
    // below.
    window->InvalidateControl();
    window->UpdateWindowNow();
    target->Free();
    if (const YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window))
        target->CopyFrom(descriptor->backBuffer);
    target->SetAlpha(255);
    return true;
}

void YWindowSystemMSWindows::SetCapture(YControl* window, bool flag)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    if (flag)
        ::SetCapture(HandleOf(window));
    else
        ReleaseCapture();
}

// The native cursor is built at the first showing and kept in the cursor's attachment table under
// CursorTag, so later showings just look it up.
void YWindowSystemMSWindows::SetCursor(YControl*, YCursor* cursor)
{
    CountedOperation counted(this);
    if (cursor == nullptr) {
        ::SetCursor(nullptr);
        return;
    }
    YAttachment* entries = cursor->GetAttachments();
    constexpr int32_t count = YAttachmentTable::Count;
    const auto key = static_cast<uint32_t>(CursorTag);
    // Folds the four bytes of the key into the lowest one: 0x01020304 gives 4 ^ 3 ^ 2 ^ 1 = 4.
    // Masking with count - 1 reaches each slot just when count is a power of two.
    const int32_t home = static_cast<int32_t>((key ^ key >> 8 ^ key >> 16 ^ key >> 24) & (count - 1));
    const YWin32Cursor* native = nullptr;
    int32_t free = -1;
    // Starts at the home slot and wraps round the whole table. A free slot is noted but does not
    // end the search, as the key may stand behind it.
    for (int32_t i = 0; i < count && native == nullptr; ++i) {
        YAttachment& entry = entries[(home + i) % count];
        if (entry.key == CursorTag)
            native = static_cast<const YWin32Cursor*>(entry.object);
        else if (entry.key == -1 && free < 0)
            free = (home + i) % count;
    }
    if (native == nullptr) {
        if (free < 0)
            throw YException(YString(), YString("Cursor attachment table is full."), 0);
        // A failed build attaches nothing, so the next showing tries again.
        auto made = std::make_unique<YWin32Cursor>(*cursor);
        // Released from the unique_ptr after the entry holds it, so the native cursor has an owner
        // at each step.
        entries[free] = YAttachment{CursorTag, 2, made.get()};
        native = made.release();
    }
    ::SetCursor(native->GetHandle());
}

void YWindowSystemMSWindows::GetCursorPos(YVector2DT<int32_t>& point)
{
    CountedOperation counted(this);
    POINT p{};
    ::GetCursorPos(&p);
    point = {p.x, p.y};
}

void YWindowSystemMSWindows::GetCursorPosInWindow(YControl* window, YVector2DT<int32_t>& point)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    POINT p{};
    ::GetCursorPos(&p);
    ScreenToClient(HandleOf(window), &p);
    point = {p.x, p.y};
}

bool YWindowSystemMSWindows::SetCursorPosInWindow(YControl* window, const YVector2DT<int32_t>& point)
{
    YCheckGuiThread(window);
    CountedOperation counted(this);
    POINT p{point.x, point.y};
    ClientToScreen(HandleOf(window), &p);
    SetCursorPos(p.x, p.y);
    return true;
}

// Windows drops the request once it has sent WM_MOUSELEAVE, so it must be made again after each
// leave. Flag 0 does not cancel a request that is pending.
void YWindowSystemMSWindows::TrackMouseLeave(YControl* window, uint8_t flag)
{
    YCheckGuiThread(window);
    if (flag == 0)
        return;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = HandleOf(window);
    track.dwHoverTime = 0;
    _TrackMouseEvent(&track);
}

// Tells what is held at this moment, not when the message being handled was sent. The left button
// with Shift gives 0x01 | 0x40 = 0x41.
void YWindowSystemMSWindows::GetInputState(uint8_t& state)
{
    struct Bit
    {
        int key;
        uint8_t bit;
    };
    static constexpr Bit bits[] = {{VK_LBUTTON, 0x01}, {VK_MBUTTON, 0x02}, {VK_RBUTTON, 0x04},
                                   {VK_CONTROL, 0x10}, {VK_MENU, 0x20},    {VK_SHIFT, 0x40}};
    state = 0;
    for (const Bit& b : bits)
        if (GetAsyncKeyState(b.key) < 0)
            state |= b.bit;
}

void YWindowSystemMSWindows::SetTimer(YControl* control, int32_t period)
{
    YCheckGuiThread(control);
    // The timer lives on the top window's native window; its id is the control.
    HWND handle = control->topWindow != nullptr ? HandleOf(control->topWindow) : nullptr;
    // WM_TIMER brings the id back, and WindowProc calls OnTimer on it as a control. A timer must
    // therefore be stopped with a period of 0 before its control goes away. Setting it again with
    // the same id replaces the old period.
    const auto id = reinterpret_cast<UINT_PTR>(control);
    if (period > 0)
        ::SetTimer(handle, id, static_cast<UINT>(period), nullptr);
    else
        KillTimer(handle, id);
}

// Renders the dirty parts into the back buffer and copies the asked rectangle to dc. With a
// deadline, one frame may take several calls; paintFrame and paintFrameOpen carry it from one to
// the next. False means that the frame is unfinished and nothing was copied.
bool YWindowSystemMSWindows::PaintWindow(YControl* window, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                         YWin32DC& dc)
{
    if (left >= right && top >= bottom)
        return true;
    YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window);
    if (descriptor == nullptr)
        return true;
    // Painting reads the tree; the draw lock guards only the dirty-rectangle bookkeeping.
    YSyncGuard shared(window->windowLock, YERWLock::ReadMode, -1);
    YBitmap& buffer = descriptor->backBuffer;
    const int32_t width = window->GetEffectiveWidth();
    const int32_t height = window->GetEffectiveHeight();
    // A resize changes the buffer here, at the next paint, and not when the size arrives.
    const bool newBuffer = buffer.GetWidth() != width || buffer.GetHeight() != height || buffer.GetSysBitmap() == nullptr;
    if (newBuffer) {
        buffer.Create(width, height, true);
        descriptor->SetBitmap(&buffer);
        // The new bitmap holds nothing of the window yet, so the whole window has to be drawn.
        window->InvalidateWindow();
        // A frame begun in the old buffer begins again.
        window->paintFrameOpen = 0;
    }
    // A paint from the queue of a host's tick ends with the tick's budget: a frame that needs
    // longer is finished in the next paints, and the screen keeps the last whole frame meanwhile.
    // A new buffer has no whole frame to keep: its first one is painted at once.
    YControl::RenderSlice slice;
    slice.hasDeadline = !newBuffer && !window->fullRepaint &&
                        Win32Presenting::GetPaintDeadline(descriptor->windowHandle, slice.deadline);
    // Read after the new-buffer branch, which may have closed the open frame; before it, a frame
    // begun in the old bitmap would be continued in the new one.
    const bool continuing = window->paintFrameOpen != 0;
    // With newFrame set, takes a new frame number and gathers the dirty rectangles; otherwise goes
    // on with the number already in slice.frame.
    auto render = [&](bool newFrame) {
        if (newFrame) {
            slice.frame = window->BeginPaintFrame();
            window->PropagateDirtyRects(nullptr);
        }
        bool finished = true;
        YBoundary("YWindowSystemMSWindows::PaintWindow", [&] { finished = window->RenderDirty(slice); });
        return finished;
    };
    slice.frame = window->paintFrame;
    bool finished = render(!continuing);
    // Asked for at once: what was requested since the frame began is painted too.
    if (finished && continuing && !slice.hasDeadline)
        finished = render(true);
    const RECT area{left, top, right, bottom};
    if (!finished) {
        // Leaves the frame open and asks for another WM_PAINT. Say the budget runs out in the
        // first paint: the second finds continuing true, calls render(false) and, if it gets done,
        // copies the whole frame.
        window->paintFrameOpen = 1;
        ::InvalidateRect(descriptor->windowHandle, &area, FALSE);
        return false;
    }
    window->paintFrameOpen = 0;
    // The requests that came while the frame was open were validated with this paint.
    if (continuing && slice.hasDeadline)
        ::InvalidateRect(descriptor->windowHandle, &area, FALSE);
    const YSysBitmap* surface = buffer.GetSysBitmap();
    if (surface == nullptr)
        return true;
    buffer.ResetClipRectangle();
    YWin32DC memory = surface->CreateDC();
    descriptor->paintDC = memory.GetHandle();
    // Runs on each way out, also when BitBlt throws. It is declared after memory and so destroyed
    // before it: the bitmap leaves the DC while that still exists, and the descriptor does not
    // keep a handle that is gone.
    struct Done
    {
        YMSWindowsWindowDescriptor* descriptor;
        YWin32DC& memory;
        const YSysBitmap& surface;
        ~Done()
        {
            descriptor->paintDC = nullptr;
            YBoundary("YWindowSystemMSWindows::PaintWindow", [&] { memory.Deselect(surface); });
        }
    } done{descriptor, memory, *surface};
    // Two more columns and rows than the rectangle: the paint DC clips the surplus.
    dc.BitBlt(left, top, right - left + 2, bottom - top + 2, memory, left, top, SRCCOPY);
    return true;
}

void YWindowSystemMSWindows::DrawDragFrame(YControl*, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t)
{
    YWin32DC screen;
    screen.FromWindow(nullptr);
    // Four nested rectangles make a frame four pixels thick: from x 100 with width 200 they span
    // 100 to 300, 101 to 299 and so on. DrawFocusRect inverts, so the same call removes the frame.
    for (int32_t i = 0; i < 4; ++i)
        screen.DrawFocusRect(x + i, y + i, x + width - i, y + height - i);
}

// Answers 0 when the message was not taken, which makes WindowProc send an untaken double click
// again as a press. A click held back after a popup closed answers 1, so that it is not sent
// again.
LRESULT YWindowSystemMSWindows::WndProcMouse(WPARAM wParam, LPARAM lParam, YControl* window, int32_t type,
                                             int32_t wheelDelta, bool freshState, bool press)
{
    return YBoundary<LRESULT>("WndProcMouse", 0, [&]() -> LRESULT {
        if ((inputFlags & MouseInput) == 0 || !window->IsNotBlockedByModal()) {
            window->UpdateCursorUnderMouse();
            return 0;
        }
        YSystemEvent event;
        event.type = type;
        event.wheelDelta = wheelDelta;
        {
            // The shared lock covers the look at the tree and ends before DispatchEvent, whose
            // handlers may need the lock exclusively.
            YSyncGuard shared(window->windowLock, YERWLock::ReadMode, -1);
            if (!window->active) {
                // An inactive window: only a control that takes the mouse, or a press, gets it.
                const int32_t px = GET_X_LPARAM(lParam), py = GET_Y_LPARAM(lParam);
                YControl* under = window->HitTest(px, py) ? window->DeepestChildAt(px, py) : nullptr;
                if (under == nullptr || !under->takesMouse) {
                    // Moving over an inactive window changes just the hover state. A press, or
                    // another message when alwaysDispatchMouse is set, activates the window first
                    // and is then dispatched like the rest.
                    if (!press && !window->alwaysDispatchMouse) {
                        window->UpdateHoverAt(px, py, nullptr);
                        return 0;
                    }
                    window->ActivateWindow();
                }
            }
            if (freshState) {
                YVector2DT<int32_t> point;
                GetCursorPosInWindow(window, point);
                event.x = point.x;
                event.y = point.y;
                GetInputState(event.modifiers);
            } else {
                event.x = GET_X_LPARAM(lParam);
                event.y = GET_Y_LPARAM(lParam);
                event.modifiers = ModifiersOf(wParam);
            }
        }
        // The click that closed a popup must not reach the window under it.
        if (type != YSystemEvent::MouseMove && owner != nullptr && !owner->IsInputAllowed())
            return 1;
        return window->DispatchEvent(&event);
    });
}

namespace {

// Whether the window under the cursor is a mixer (its title says so, in any case): a modal
// window that closes when deactivated stays open while the user adjusts one.
bool MixerUnderCursor(YWindowSystemMSWindows* system)
{
    YVector2DT<int32_t> cursor;
    system->GetCursorPos(cursor);
    HWND under = WindowFromPoint(POINT{cursor.x, cursor.y});
    if (under == nullptr)
        return false;
    // Room for 256 characters and the terminator; a longer title is cut.
    WCHAR title[257] = {};
    const int length = GetWindowTextW(under, title, 257);
    std::u16string lower;
    // Lowers the letters A to Z, so "Mixer" and "MIXER" both match: M is 77, and 77 + 32 = 109 is
    // m.
    for (int i = 0; i < length; ++i)
        lower += (title[i] >= u'A' && title[i] <= u'Z') ? static_cast<char16_t>(title[i] + 32) : title[i];
    return lower.find(u"mixer") != std::u16string::npos;
}

// A key or character message as an event; DefWindowProcW gets what nobody handled.
LRESULT KeyMessage(YWindowSystemMSWindows* system, YControl* control, HWND window, UINT message, WPARAM wParam,
                   LPARAM lParam, int32_t type, const char* context)
{
    // With keyboard input off the key is swallowed: 0 is answered and DefWindowProcW does not see
    // it.
    if ((system->inputFlags & YWindowSystemMSWindows::KeyboardInput) == 0)
        return 0;
    bool handled = false;
    YBoundary(context, [&] {
        YSystemEvent event;
        event.type = type;
        YVector2DT<int32_t> point;
        system->GetCursorPosInWindow(control, point);
        event.x = point.x;
        event.y = point.y;
        control->GetMouseState(event.modifiers);
        // WM_CHAR carries a UTF-16 unit in wParam, the key messages a virtual-key code, so they go
        // to different fields.
        if (type == YSystemEvent::Character)
            event.character = static_cast<char16_t>(wParam);
        else
            event.keyCode = static_cast<int32_t>(wParam);
        handled = control->DispatchEvent(&event) != 0;
    });
    // Windows' own key commands, such as Alt+F4, work through the default handling, so an untaken
    // key must reach it.
    return handled ? 0 : DefWindowProcW(window, message, wParam, lParam);
}

// Reads the dropped names (at most 1024 characters each, up to the first that cannot be read
// whole), frees the drop and hands the names to the control under the mouse.
bool DispatchDrop(YControl* control, HDROP drop)
{
    constexpr UINT longest = 1024;
    YStringList files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length leaves out the terminator, for which the buffer has one more place. A name of
        // 1024 characters is taken, one of 1025 ends the loop. Names read before it are kept: if
        // the third of five fails, two are handed on.
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        // A cut name would name another file.
        if (length == 0 || length > longest)
            break;
        WCHAR name[longest + 1] = {};
        if (DragQueryFileW(drop, i, name, longest + 1) != length)
            break;
        files.Add(YPath::Normalize(YString(std::u16string_view(name, length))));
    }
    // The names are copied by now, so the drop can be freed before handlers run, however long
    // these take.
    DragFinish(drop);
    return control->DispatchDroppedFiles(files);
}

} // namespace

// Finds the control in the window's user data, handles the message for it and then drains the
// event queue if no counted loop or operation is running. Mouse messages go through WndProcMouse,
// keys through KeyMessage; the rest is handled in the switch, where an unknown message gets the
// default handling.
LRESULT CALLBACK YWindowSystemMSWindows::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that come before the control is stored (creation) take the default handling.
    auto* control = reinterpret_cast<YControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    YWindows* windows = YWindows::Get();
    auto* system = windows != nullptr ? dynamic_cast<YWindowSystemMSWindows*>(windows->windowSystem) : nullptr;
    if (control == nullptr || system == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // For the erase message 1 says that the background is done. For the hit test it is the client
    // area, so the whole window sends client mouse messages and Windows finds no border or caption
    // to drag.
    if (message == WM_DESTROY || message == EraseBackgroundMessage || message == HitTestMessage)
        return 1;
    LRESULT result = 0;
    YBoundary("YWindowProc (messages)", [&] {
        MessageLoopCounter check(system, true);
        MouseMessage mouse{};
        if (MouseMessageOf(message, mouse)) {
            const int32_t delta = mouse.type == YSystemEvent::Wheel ? GET_WHEEL_DELTA_WPARAM(wParam) : 0;
            // The second delivery below turns a double click into a press by subtracting
            // LeftDoubleClick, which relies on the press types starting at 0 in the same order as
            // the double clicks. It reads position and buttons anew, as the first delivery may
            // have changed things.
            result = system->WndProcMouse(wParam, lParam, control, mouse.type, delta, mouse.freshState, mouse.press);
            // A double click nobody took arrives as a second press.
            if (result == 0 && mouse.type >= YSystemEvent::LeftDoubleClick &&
                mouse.type <= YSystemEvent::MiddleDoubleClick)
                result = system->WndProcMouse(wParam, lParam, control, mouse.type - YSystemEvent::LeftDoubleClick, 0,
                                              true, true);
            return;
        }
        switch (message) {
        case WM_SIZE:
            // A minimised window falls through both tests, so its tree is not laid out for a size
            // of nothing.
            if (wParam == SIZE_RESTORED) {
                control->OnNativeResize(LOWORD(lParam), HIWORD(lParam));
            } else if (wParam == SIZE_MAXIMIZED) {
                // Undoes the native maximising and covers the work area instead, as Maximize does.
                ShowWindow(window, SW_SHOWNORMAL);
                YRectangle area;
                control->GetWorkArea(area, control);
                MoveWindow(window, area.left, area.top, Width(area), Height(area), TRUE);
            }
            break;
        case WM_PAINT: {
            RECT update{};
            // An empty update rectangle leaves nothing to draw, so the paint lock is not taken.
            if (!GetUpdateRect(window, &update, FALSE) || update.right <= update.left || update.bottom <= update.top)
                break;
            YLockGuard paintGuard(system->paintLock, -1);
            PAINTSTRUCT paint{};
            // BeginPaint empties the update region. What PaintWindow invalidates after it
            // therefore stays pending past EndPaint and brings the next WM_PAINT, on which frames
            // done in slices depend.
            HDC paintDC = BeginPaint(window, &paint);
            try {
                YWin32DC dc(paintDC, false);
                // An unfinished frame shows nothing new: there is nothing to present.
                if (!system->PaintWindow(control, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right,
                                         paint.rcPaint.bottom, dc))
                    paint.rcPaint = RECT{};
            } catch (...) {
                // The failed paint is tried again.
                EndPaint(window, &paint);
                ::InvalidateRect(window, nullptr, FALSE);
                throw;
            }
            EndPaint(window, &paint);
            // Refreshed after each paint, so a change of acceptsDroppedFiles reaches Windows with
            // the next one.
            DragAcceptFiles(window, control->acceptsDroppedFiles ? TRUE : FALSE);
            break;
        }
        case WM_SETFOCUS:
            control->ActivateWindow();
            // A window blocked by a modal one is still told to activate, but gets no activation
            // event.
            if (control->IsNotBlockedByModal()) {
                YSystemEvent activation;
                activation.type = YSystemEvent::Activation;
                activation.active = 1;
                control->DispatchEvent(&activation);
            }
            break;
        case WM_KILLFOCUS: {
            // The window taking the focus counts only when it is one of this instance's.
            auto* taking = reinterpret_cast<HWND>(wParam);
            const auto* gaining = reinterpret_cast<const YControl*>(GetWindowLongPtrW(taking, GWLP_USERDATA));
            // The value may come from a window of another program, so it is looked up among the
            // registered windows before it counts. For a foreign window the event's otherWindow is
            // 0.
            const bool ours = gaining != nullptr && windows->IsRegisteredWindow(gaining);
            if (control->modal && control->closeWhenDeactivated && MixerUnderCursor(system)) {
                // Takes the activation back and sends no deactivation event, so nothing tells the
                // window to close.
                control->ActivateWindow();
                break;
            }
            YSystemEvent activation;
            activation.type = YSystemEvent::Activation;
            activation.active = 0;
            activation.otherWindow = ours ? reinterpret_cast<uintptr_t>(taking) : 0;
            control->DispatchEvent(&activation);
            break;
        }
        case WM_CLOSE:
            // A modal window's loop ends with its result unchanged; a modeless run closes as
            // its close button closes it.
            if (control->modal && !control->modelessRun)
                PostMessageW(window, EndModalMessage, 0, reinterpret_cast<LPARAM>(control));
            else
                control->OnCloseRequest();
            break;
        case WM_DROPFILES:
            if (!DispatchDrop(control, reinterpret_cast<HDROP>(wParam)))
                result = DefWindowProcW(window, message, wParam, lParam);
            break;
        case WM_STYLECHANGING:
        case WM_STYLECHANGED:
        case SysCommandMessage:
            result = DefWindowProcW(window, message, wParam, lParam);
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            result = KeyMessage(system, control, window, message, wParam, lParam, YSystemEvent::KeyDown,
                                "Processing keyboard event YSystemEvent::KeyDown");
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            result = KeyMessage(system, control, window, message, wParam, lParam, YSystemEvent::KeyUp,
                                "Processing keyboard event YSystemEvent::KeyUp");
            break;
        case WM_CHAR:
            result = KeyMessage(system, control, window, message, wParam, lParam, YSystemEvent::Character,
                                "Processing keyboard event YSystemEvent::Character");
            break;
        case WM_TIMER:
            if (wParam != 0)
                reinterpret_cast<YControl*>(wParam)->OnTimer();
            break;
        case SizingMessage: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            int32_t maximalWidth = 0, maximalHeight = 0;
            control->GetMaximalTrackSize(maximalWidth, maximalHeight);
            // Moves the right or bottom edge until the extent fits. From 100 to 900 with limits
            // 200 and 500, the extent 800 becomes 501 and the edge 601. The minimum is applied
            // last and wins over a smaller maximum; 64-bit arithmetic keeps the added 1 from
            // overflowing at the largest maximum.
            auto limit = [](LONG low, LONG& high, int32_t minimal, int32_t maximal) {
                int64_t extent = std::min<int64_t>(int64_t{high} - low, int64_t{maximal} + 1);
                extent = std::max<int64_t>(extent, int64_t{minimal} + 1);
                high = static_cast<LONG>(low + extent);
            };
            limit(r->left, r->right, control->minimalWidth, maximalWidth);
            limit(r->top, r->bottom, control->minimalHeight, maximalHeight);
            break;
        }
        case WM_CAPTURECHANGED:
            control->OnCaptureLost();
            break;
        case WM_MOUSELEAVE:
            if (system->inputFlags & MouseInput)
                control->OnMouseLeave();
            break;
        case RepaintControlMessage:
            reinterpret_cast<YControl*>(lParam)->InvalidateControl();
            break;
        case ShowMessage:
            system->Show(control);
            break;
        case HideMessage:
            ShowWindow(window, SW_HIDE);
            break;
        case WM_CREATE:
        case HelpMessage:
        case WakeMessage:
            break;
        default:
            result = DefWindowProcW(window, message, wParam, lParam);
            break;
        }
    });
    // Inside a loop or operation of the library the loop drains the queue itself.
    bool drain = false;
    {
        // The lock is held just to read the count and not while events are processed, since their
        // handlers may enter loops that take it again.
        YLockGuard guard(system->loopLock, -1);
        drain = system->loopCount < 1;
    }
    if (drain)
        YBoundary("YWindowProc (messages)", [] { YGlobalEventProcessor().ProcessEvents(); });
    return result;
}
