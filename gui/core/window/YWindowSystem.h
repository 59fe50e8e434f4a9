#pragma once
// The window system: every native operation on a top-level window goes through one object of
// this class, so the control tree never calls the platform itself. Window arguments are the
// top-level control that carries the native window. It also keeps the bookkeeping of nested
// message loops, which MessageLoopCounter does.
#include "core/YObject.h"
#include "core/YString.h"
#include "graphics/YRectangle.h"
#include "graphics/YVector2DT.h"
#include "platform/win32/windows.h"
#include "system/YSync.h"

#include <cstdint>

class YAlphaMask;
class YBitmap;
class YControl;
class YCursor;
class YDrawer;
class YWindows;

// What GetDescription tells about a window system.
struct YWindowSystemDescription
{
    int32_t value = 0;
    YString name;
    YString attribution;
};

class YWindowSystem : public YObject
{
public:
    YWindowSystem() = default;
    ~YWindowSystem() override = default;
    YWindowSystem(const YWindowSystem&) = delete;
    YWindowSystem& operator=(const YWindowSystem&) = delete;

    // Virtual operations in slot order, after the destructor.
    // Bit 2: native windows follow the mouse live while moved or resized (no drag frame).
    virtual int32_t GetCapabilities() = 0;
    virtual void GetDescription(YWindowSystemDescription& description) = 0;
    // Called by the GUI instance right after it took this window system; answers the class atom.
    virtual ATOM RegisterWindowClass(YWindows* windows) = 0;
    // Inclusive; of the monitor nearest to the point (screen coordinates), or of the primary one.
    virtual void GetWorkArea(YRectangle& area, const YVector2DT<int32_t>* point) = 0;
    // Bit 0 of each: mouse and keyboard input are delivered.
    virtual void SetInputFlags(uint8_t mouse, uint8_t keyboard) = 0;
    // Makes the native window (a top-most popup; a tool window unless taskbar is set) and
    // attaches its descriptor to the control. owner is not used.
    virtual LONG_PTR CreateNativeWindow(YControl* window, const YString& title, uint8_t taskbar,
                                        const YVector2DT<int32_t>& position, const YVector2DT<int32_t>& size,
                                        YControl* owner) = 0;
    virtual void DestroyNativeWindow(YControl* window) = 0;
    virtual void ReservedSlot8() = 0;
    // With flag set, parents the native window to the owner's (none when the owner has none).
    virtual void SetOwnerWindow(YControl* window, YControl* owner, uint8_t flag) = 0;
    // Embeds the native window into a host window as a child; null floats it again.
    virtual void SetHostParent(YControl* window, HWND host) = 0;
    virtual HWND GetNativeHandle(YControl* window) = 0;
    virtual int32_t ReservedSlot12() = 0;
    virtual bool IsVisible(YControl* window) = 0;
    // The native title becomes the control's caption.
    virtual void UpdateCaption(YControl* window) = 0;
    virtual void Move(YControl* window, int32_t x, int32_t y) = 0;
    virtual void Resize(YControl* window, int32_t width, int32_t height) = 0;
    // Inclusive rectangle in screen coordinates.
    virtual void SetWindowRect(YControl* window, const YRectangle& rectangle) = 0;
    // The pixels of the mask with coverage 100 or more become the window's shape.
    virtual void SetWindowShape(YControl* window, const YAlphaMask& mask) = 0;
    // Inclusive, in screen coordinates.
    virtual void GetWindowRect(YControl* window, YRectangle& rectangle) = 0;
    virtual void Maximize(YControl* window) = 0;
    virtual void Restore(YControl* window) = 0;
    virtual void Minimize(YControl* window) = 0;
    virtual bool IsMaximized(YControl* window) = 0;
    virtual bool IsMinimized(YControl* window) = 0;
    // From another thread than the GUI thread both only post their request to the window.
    virtual void Show(YControl* window) = 0;
    // Also holds back clicks for 100 ms, so the one that closed a popup stays with it.
    virtual void Hide(YControl* window) = 0;
    virtual void Activate(YControl* window) = 0;
    // The window control in the foreground when it is one of this library's, else null.
    virtual YControl* GetForegroundControl() = 0;
    // Dispatches up to 1024 queued messages of the calling thread, then drains the event
    // queue; answers the count dispatched. The argument is not used.
    virtual int32_t ProcessPendingMessages(int32_t unused) = 0;
    // Runs until the window has a modal result, its end message arrives or WM_QUIT.
    virtual void RunModalLoop(YControl* window) = 0;
    // Sets the result once and wakes the window's modal loop.
    virtual void EndModal(YControl* window, int32_t result) = 0;
    // Runs until WM_QUIT.
    virtual void RunMessageLoop() = 0;
    virtual void Quit() = 0;
    // Wakes the GUI thread so that its window procedure drains the event queue.
    virtual void WakeGuiThread() = 0;
    // The inverted frame of a window drag in screen coordinates; drawing it twice removes it.
    // The last word is not used.
    virtual void DrawDragFrame(YControl* window, int32_t x, int32_t y, int32_t width, int32_t height,
                               uint8_t erase) = 0;
    // Right and bottom exclusive, in the top window's client coordinates. now set: invalidates
    // the native window without erasing; clear: posts a repaint of the whole control to the
    // GUI thread (safe from any thread).
    virtual void InvalidateNative(YControl* control, const RECT& rectangle, uint8_t now) = 0;
    // Processes the pending paint of the control's top window at once.
    virtual void UpdateNow(YControl* control) = 0;
    // The window's drawer, clipped to its whole drawing area.
    virtual YDrawer* GetWindowDrawer(YControl* window) = 0;
    // Repaints the window at once and copies its back buffer, opaque, into the bitmap.
    virtual bool CopyWindowToBitmap(YControl* window, YBitmap* target) = 0;
    // Set: captures the mouse for the window; clear: releases the capture.
    virtual void SetCapture(YControl* window, bool flag) = 0;
    // Shows the cursor (null: the standard arrow) while the mouse is over the window.
    virtual void SetCursor(YControl*, YCursor*) {}
    // Screen coordinates.
    virtual void GetCursorPos(YVector2DT<int32_t>& point) = 0;
    // The window's client coordinates.
    virtual void GetCursorPosInWindow(YControl* window, YVector2DT<int32_t>& point) = 0;
    virtual bool SetCursorPosInWindow(YControl* window, const YVector2DT<int32_t>& point) = 0;
    // With flag set, the window is told when the mouse leaves it.
    virtual void TrackMouseLeave(YControl* window, uint8_t flag) = 0;
    // 0x01 left, 0x02 middle, 0x04 right button, 0x10 Ctrl, 0x20 Alt, 0x40 Shift.
    virtual void GetInputState(uint8_t& state) = 0;
    // A period above 0 (milliseconds) starts or restarts the control's timer; else stops it.
    virtual void SetTimer(YControl* control, int32_t period) = 0;

    // Guards the two fields below.
    YLock loopLock;
    // Nested message loops and counted operations running now.
    int32_t loopCount = 0;
    // The thread that last entered one.
    DWORD loopThread = 0;
};
