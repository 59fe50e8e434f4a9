#pragma once
// The window system over Win32 native windows, and the descriptor of each window's native
// window, which is at the same time the window's drawer and holds its back buffer.
#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"
#include "gui/core/window/YWindowSystem.h"
#include "platform/win32/winuser.h"

class YWin32DC;
struct YSystemEvent;

// Attached to its window control under Tag, owned by the control's tag table.
class YMSWindowsWindowDescriptor : public YDrawerToYBitmap
{
public:
    // 'W3WD'; its home entry in a 16-entry tag table is 7.
    static constexpr uint32_t Tag = 0x57335744u;

    // GDI allowed; no target bitmap until the paint step makes the back buffer.
    YMSWindowsWindowDescriptor();
    ~YMSWindowsWindowDescriptor() override;

    // The drawer's target once painting made it at the window's size.
    YBitmap backBuffer;
    // The window's DC while the back buffer is copied to the screen, else null.
    HDC paintDC = nullptr;
    HWND windowHandle = nullptr;
    // The host window this one is embedded in; null while it floats.
    HWND hostParent = nullptr;
    // Inclusive window rectangle from before Maximize; empty when none.
    YRectangle savedRectangle;
    // Set while maximized by the window system (never the native maximized state).
    uint8_t maximized = 0;
};

class YWindowSystemMSWindows : public YWindowSystem
{
public:
    // Bit 0 of inputFlags: mouse input is delivered; bit 1: keyboard input.
    static constexpr uint8_t MouseInput = 0x01;
    static constexpr uint8_t KeyboardInput = 0x02;
    // The native styles of a floating and of an embedded window.
    static constexpr DWORD PopupStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    static constexpr DWORD EmbeddedStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    static constexpr UINT ClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC;
    // The attachment of a cursor that holds its native cursor ('W3CD'; home entry 3 of 8).
    static constexpr int32_t CursorTag = 0x57334344;
    // Private messages: a deferred repaint of the control in LPARAM; show on the GUI thread.
    static constexpr UINT EndModalMessage = WM_USER;
    static constexpr UINT WakeMessage = WM_USER + 1;
    static constexpr UINT RepaintControlMessage = WM_USER + 2;
    static constexpr UINT ShowMessage = WM_USER + 3;
    static constexpr UINT HideMessage = WM_USER + 4;
    // One pump call dispatches at most this many messages.
    static constexpr int32_t PumpLimit = 1024;

    // The instance handle is the library module's; the class is registered later.
    YWindowSystemMSWindows();
    // Unregisters the window class.
    ~YWindowSystemMSWindows() override;

    int32_t GetCapabilities() override;
    void GetDescription(YWindowSystemDescription& description) override;
    ATOM RegisterWindowClass(YWindows* windows) override;
    void GetWorkArea(YRectangle& area, const YVector2DT<int32_t>* point) override;
    void SetInputFlags(uint8_t mouse, uint8_t keyboard) override;
    LONG_PTR CreateNativeWindow(YControl* window, const YString& title, uint8_t taskbar,
                                const YVector2DT<int32_t>& position, const YVector2DT<int32_t>& size,
                                YControl* owner) override;
    void DestroyNativeWindow(YControl* window) override;
    void ReservedSlot8() override;
    void SetOwnerWindow(YControl* window, YControl* owner, uint8_t flag) override;
    void SetHostParent(YControl* window, HWND host) override;
    HWND GetNativeHandle(YControl* window) override;
    int32_t ReservedSlot12() override;
    bool IsVisible(YControl* window) override;
    void UpdateCaption(YControl* window) override;
    void Move(YControl* window, int32_t x, int32_t y) override;
    void Resize(YControl* window, int32_t width, int32_t height) override;
    void SetWindowRect(YControl* window, const YRectangle& rectangle) override;
    void SetWindowShape(YControl* window, const YAlphaMask& mask) override;
    void GetWindowRect(YControl* window, YRectangle& rectangle) override;
    void Maximize(YControl* window) override;
    void Restore(YControl* window) override;
    void Minimize(YControl* window) override;
    bool IsMaximized(YControl* window) override;
    bool IsMinimized(YControl* window) override;
    void Show(YControl* window) override;
    void Hide(YControl* window) override;
    void Activate(YControl* window) override;
    YControl* GetForegroundControl() override;
    int32_t ProcessPendingMessages(int32_t unused) override;
    void RunModalLoop(YControl* window) override;
    void EndModal(YControl* window, int32_t result) override;
    void RunMessageLoop() override;
    void Quit() override;
    void WakeGuiThread() override;
    void InvalidateNative(YControl* control, const RECT& rectangle, uint8_t now) override;
    void UpdateNow(YControl* control) override;
    YDrawer* GetWindowDrawer(YControl* window) override;
    bool CopyWindowToBitmap(YControl* window, YBitmap* target) override;
    void SetCapture(YControl* window, bool flag) override;
    // Builds the cursor's native cursor once and keeps it among the cursor's attachments; null
    // takes the library's cursor away, leaving the platform's arrow.
    void SetCursor(YControl* window, YCursor* cursor) override;
    void GetCursorPos(YVector2DT<int32_t>& point) override;
    void GetCursorPosInWindow(YControl* window, YVector2DT<int32_t>& point) override;
    bool SetCursorPosInWindow(YControl* window, const YVector2DT<int32_t>& point) override;
    void TrackMouseLeave(YControl* window, uint8_t flag) override;
    void GetInputState(uint8_t& state) override;
    void SetTimer(YControl* control, int32_t period) override;

    // The window procedure of the class: finds the control in the window's user data.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The WM_PAINT body: the back buffer at the window's size, both paint passes, then the copy
    // of the paint rectangle (right and bottom exclusive) to the DC. False when the paint
    // stopped at its deadline (Win32Presenting::GetPaintDeadline) with the frame unfinished:
    // nothing was copied, and the window stays invalid for the rest.
    bool PaintWindow(YControl* window, int32_t left, int32_t top, int32_t right, int32_t bottom, YWin32DC& dc);
    // Four nested XOR focus rectangles on the screen (screen coordinates); the same call again
    // removes them. The window and the erase flag are not used.
    void DrawDragFrame(YControl* window, int32_t x, int32_t y, int32_t width, int32_t height,
                       uint8_t erase) override;
    // A mouse message as an event for the window; type and wheel delta as the table gives them.
    // freshState takes position and modifiers from the window system (the wheel's message
    // carries screen coordinates).
    LRESULT WndProcMouse(WPARAM wParam, LPARAM lParam, YControl* window, int32_t type, int32_t wheelDelta,
                         bool freshState, bool press);

    // The window's descriptor (null when the control carries none).
    static YMSWindowsWindowDescriptor* GetDescriptor(YControl* window);

    // Set by RegisterWindowClass.
    YWindows* owner = nullptr;
    // The thread that registered the class: the GUI thread.
    DWORD guiThreadId = 0;
    uint8_t inputFlags = 0;
    HINSTANCE instanceHandle = nullptr;
    // "YWindow" and this object's address in upper-case hexadecimal; empty until registered.
    YString className;
    // Taken while a window paints.
    YLock paintLock;
};
