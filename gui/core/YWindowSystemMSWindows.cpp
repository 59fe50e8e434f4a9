#include "gui/core/YWindowSystemMSWindows.h"

#include "gui/core/MessageLoopCounter.h"
#include "gui/core/YControl.h"
#include "system/YLibrary.h"
#include "system/YModule.h"

#include <memory>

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
    explicit CountedOperation(YWindowSystem* system) : counter_(system, false) {}

private:
    MessageLoopCounter counter_;
};

HWND HandleOf(YControl* window)
{
    const YMSWindowsWindowDescriptor* descriptor = YWindowSystemMSWindows::GetDescriptor(window);
    return descriptor != nullptr ? descriptor->windowHandle : nullptr;
}

int32_t Width(const YRectangle& r)
{
    return r.right - r.left + 1;
}

int32_t Height(const YRectangle& r)
{
    return r.bottom - r.top + 1;
}

} // namespace

YMSWindowsWindowDescriptor::YMSWindowsWindowDescriptor() : YDrawerToYBitmap(nullptr, true) {}

YMSWindowsWindowDescriptor::~YMSWindowsWindowDescriptor() = default;

YWindowSystemMSWindows::YWindowSystemMSWindows() : instanceHandle(LibraryInstance()) {}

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
    return static_cast<YMSWindowsWindowDescriptor*>(static_cast<YObject*>(entry->pointer));
}

int32_t YWindowSystemMSWindows::GetCapabilities()
{
    return 3;
}

void YWindowSystemMSWindows::GetDescription(YWindowSystemDescription& description)
{
    description.value = 0;
    description.name = YString("Win32 native window-system");
    description.attribution = YString("Native Win32 windows, one class per GUI instance");
}

ATOM YWindowSystemMSWindows::RegisterWindowClass(YWindows* windows)
{
    inputFlags |= MouseInput | KeyboardInput;
    owner = windows;
    guiThreadId = GetCurrentThreadId();
    className = YString("YWindow") +
                YString::FromUInt64(reinterpret_cast<uintptr_t>(this), 16, static_cast<uint8_t>(2 * sizeof(void*)));
    const std::u16string name = className.ToStdU16();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = ClassStyle;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instanceHandle;
    windowClass.hIcon = LoadIconW(instanceHandle, MAKEINTRESOURCEW(1));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    windowClass.lpszClassName = name.c_str();
    return RegisterClassExW(&windowClass);
}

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
    area = YRectangle{work.left, work.top, work.right - 1, work.bottom - 1};
}

void YWindowSystemMSWindows::SetInputFlags(uint8_t mouse, uint8_t keyboard)
{
    inputFlags =
        static_cast<uint8_t>((inputFlags & ~(MouseInput | KeyboardInput)) | (mouse & 1) | ((keyboard & 1) << 1));
}

LONG_PTR YWindowSystemMSWindows::CreateNativeWindow(YControl* window, const YString& title, uint8_t taskbar,
                                                    const YVector2DT<int32_t>& position,
                                                    const YVector2DT<int32_t>& size, YControl*)
{
    auto made = std::make_unique<YMSWindowsWindowDescriptor>();
    YMSWindowsWindowDescriptor* descriptor = made.get();
    window->AttachTag(YMSWindowsWindowDescriptor::Tag, YSmallHashMap16::KindOwned, static_cast<YObject*>(descriptor));
    made.release(); // the control's tag table owns it now
    const std::u16string text = title.ToStdU16();
    const std::u16string name = className.ToStdU16();
    const DWORD exStyle = taskbar ? WS_EX_TOPMOST : WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    descriptor->windowHandle = CreateWindowExW(exStyle, name.c_str(), text.c_str(), PopupStyle, position.x, position.y,
                                               size.x, size.y, nullptr, nullptr, instanceHandle, nullptr);
    return SetWindowLongPtrW(descriptor->windowHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
}

void YWindowSystemMSWindows::DestroyNativeWindow(YControl* window)
{
    if (HWND handle = HandleOf(window)) {
        CountedOperation counted(this);
        DestroyWindow(handle);
    }
    window->DetachTag(YMSWindowsWindowDescriptor::Tag);
}

void YWindowSystemMSWindows::ReservedSlot8() {}

void YWindowSystemMSWindows::SetOwnerWindow(YControl* window, YControl* ownerWindow, uint8_t flag)
{
    if (flag)
        SetParent(HandleOf(window), HandleOf(ownerWindow));
}

void YWindowSystemMSWindows::SetHostParent(YControl* window, HWND host)
{
    CountedOperation counted(this);
    YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window);
    if (descriptor == nullptr)
        return;
    SetParent(descriptor->windowHandle, host);
    SetWindowLongW(descriptor->windowHandle, GWL_STYLE,
                   static_cast<LONG>(host != nullptr ? EmbeddedStyle : PopupStyle));
    descriptor->hostParent = host;
}

HWND YWindowSystemMSWindows::GetNativeHandle(YControl* window)
{
    return HandleOf(window);
}

int32_t YWindowSystemMSWindows::ReservedSlot12()
{
    return 0;
}

bool YWindowSystemMSWindows::IsVisible(YControl* window)
{
    CountedOperation counted(this);
    return IsWindowVisible(HandleOf(window)) != FALSE;
}

void YWindowSystemMSWindows::UpdateCaption(YControl* window)
{
    CountedOperation counted(this);
    YString caption;
    window->GetCaption(caption);
    SetWindowTextW(HandleOf(window), caption.ToStdU16().c_str());
}

void YWindowSystemMSWindows::Move(YControl* window, int32_t x, int32_t y)
{
    CountedOperation counted(this);
    SetWindowPos(HandleOf(window), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    window->x = x;
    window->y = y;
}

void YWindowSystemMSWindows::Resize(YControl* window, int32_t width, int32_t height)
{
    CountedOperation counted(this);
    window->OnNativeResize(width, height);
    SetWindowPos(HandleOf(window), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void YWindowSystemMSWindows::SetWindowRect(YControl* window, const YRectangle& rectangle)
{
    CountedOperation counted(this);
    window->x = rectangle.left;
    window->y = rectangle.top;
    window->OnNativeResize(Width(rectangle), Height(rectangle));
    SetWindowPos(HandleOf(window), nullptr, rectangle.left, rectangle.top, Width(rectangle), Height(rectangle),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void YWindowSystemMSWindows::GetWindowRect(YControl* window, YRectangle& rectangle)
{
    rectangle = YRectangle();
    CountedOperation counted(this);
    RECT r{};
    if (::GetWindowRect(HandleOf(window), &r))
        rectangle = YRectangle{r.left, r.top, r.right - 1, r.bottom - 1};
}

void YWindowSystemMSWindows::Maximize(YControl* window)
{
    CountedOperation counted(this);
    YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window);
    if (descriptor == nullptr || descriptor->maximized)
        return;
    descriptor->maximized = 1;
    GetWindowRect(window, descriptor->savedRectangle);
    // The monitor under the window's centre.
    const YRectangle& saved = descriptor->savedRectangle;
    const YVector2DT<int32_t> centre{(saved.left + saved.right) / 2, (saved.top + saved.bottom) / 2};
    YRectangle area;
    GetWorkArea(area, &centre);
    MoveWindow(descriptor->windowHandle, area.left, area.top, Width(area), Height(area), TRUE);
}

void YWindowSystemMSWindows::Restore(YControl* window)
{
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
        if (saved.right >= saved.left && saved.bottom >= saved.top)
            MoveWindow(descriptor->windowHandle, saved.left, saved.top, Width(saved), Height(saved), TRUE);
    }
}

void YWindowSystemMSWindows::Minimize(YControl* window)
{
    CountedOperation counted(this);
    ShowWindow(HandleOf(window), SW_MINIMIZE);
}

bool YWindowSystemMSWindows::IsMaximized(YControl* window)
{
    CountedOperation counted(this);
    const YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window);
    return descriptor != nullptr && descriptor->maximized != 0;
}

bool YWindowSystemMSWindows::IsMinimized(YControl* window)
{
    return IsIconic(HandleOf(window)) != FALSE;
}

void YWindowSystemMSWindows::Activate(YControl* window)
{
    CountedOperation counted(this);
    const YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window);
    if (descriptor == nullptr)
        return;
    ReleaseCapture();
    SetForegroundWindow(descriptor->hostParent != nullptr ? descriptor->hostParent : descriptor->windowHandle);
    SetFocus(descriptor->windowHandle);
}

YControl* YWindowSystemMSWindows::GetForegroundControl()
{
    HWND foreground = GetForegroundWindow();
    if (foreground == nullptr ||
        reinterpret_cast<WNDPROC>(GetWindowLongPtrW(foreground, GWLP_WNDPROC)) != &YWindowSystemMSWindows::WindowProc)
        return nullptr;
    return reinterpret_cast<YControl*>(GetWindowLongPtrW(foreground, GWLP_USERDATA));
}

YDrawer* YWindowSystemMSWindows::GetWindowDrawer(YControl* window)
{
    YMSWindowsWindowDescriptor* descriptor = GetDescriptor(window);
    if (descriptor == nullptr)
        return nullptr;
    descriptor->SetClipRectangle(YRectangle{0, 0, descriptor->GetWidth() - 1, descriptor->GetHeight() - 1});
    return descriptor;
}

void YWindowSystemMSWindows::SetCapture(YControl* window, bool flag)
{
    CountedOperation counted(this);
    if (flag)
        ::SetCapture(HandleOf(window));
    else
        ReleaseCapture();
}

LRESULT CALLBACK YWindowSystemMSWindows::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that come before the control is stored (creation) take the default handling
    // in any case; the control's own handling of messages joins with input and painting.
    YControl* control = reinterpret_cast<YControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    static_cast<void>(control);
    return DefWindowProcW(window, message, wParam, lParam);
}
