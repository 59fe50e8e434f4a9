/*
 * Builds and tears down the GUI instance and keeps its window list, forced cursor and input pause.
 * Construction runs in the order window system, default style, threads, and each stage frees what
 * exists so far when it fails, because no destructor runs for a constructor that throws. Other
 * threads ask for event processing through an atomic flag, which the force-execute thread turns
 * into a wake call on the window system. That thread reads the window system, so it has to end
 * before the window system is deleted.
 */
#include "gui/core/window/YWindows.h"

#include "core/YAssert.h"
#include "core/YBoundary.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/window/YControlInvalidator.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "platform/win32/dl.h"
#include "platform/win32/synch.h"
#include "system/YLibrary.h"
#include "system/YModule.h"

std::atomic<uint8_t> YTabletMode{0};

YWindows::YWindows(YModule* owningModule, YStyle* style, YWindowSystem* system) : module(owningModule)
{
    YASSERT(YGuiServices::Get() != nullptr);
    try {
        SetWindowSystem(system);
    } catch (...) {
        // The style is not yet in defaultStyle here, so the parameter itself is deleted.
        // windowSystem is null if making the Win32 one threw, and deleting null does nothing.
        delete windowSystem;
        delete style;
        throw;
    }
    defaultStyle = style;
    try {
        YGuiServices* services = YGuiServices::Get();
        if (defaultStyle == nullptr && services != nullptr)
            defaultStyle = services->CreateDefaultStyle();
        if (defaultStyle != nullptr)
            defaultStyle->Load(this);
    } catch (...) {
        delete defaultStyle;
        delete windowSystem;
        throw;
    }
    hideTime = 0;
    // Stays outside the try blocks: StartThreads frees the style and the window system itself when
    // it fails, and a second delete here would free them twice.
    StartThreads();
}

namespace {

// Asks the thread to stop, wakes it and waits for its end; while the library unloads, for at
// most the termination wait.
void StopThread(YThread& thread, const char* context)
{
    YBoundary(context, [&] {
        if (YLibraryUnloading.load()) {
            thread.Terminate();
            return;
        }
        thread.RequestStop();
        thread.Wait(-1);
        thread.OnExited();
    });
}

} // namespace

void YWindows::StartThreads()
{
    YControlInvalidatorThread& invalidation = YControlInvalidatorThread::Get();
    try {
        invalidation.Start();
        invalidation.SetPriority(YThread::Idle);
        // Set before Start, because Run reads owner as soon as the thread lives.
        forceThread.owner = this;
        forceThread.SetPriority(YThread::Low);
        forceThread.Start();
    } catch (...) {
        // The instance is not built: take back what its construction made, in reverse order.
        StopThread(forceThread, "Destroying force execute thread");
        StopThread(invalidation, "Destroying invalidator thread");
        delete defaultStyle;
        delete windowSystem;
        throw;
    }
}

YWindows::~YWindows()
{
    StopThread(YControlInvalidatorThread::Get(), "Destroying invalidator thread");
    StopThread(forceThread, "Destroying force execute thread");
    delete defaultStyle;
    defaultStyle = nullptr;
    delete windowSystem;
    windowSystem = nullptr;
    if (libraryHandle != nullptr) {
        FreeLibrary(libraryHandle);
        libraryHandle = nullptr;
    }
}

YWindows* YWindows::Get()
{
    return static_cast<YWindows*>(YWindowsInstance.load(std::memory_order_acquire));
}

void YWindows::SetWindowSystem(YWindowSystem* system)
{
    delete windowSystem;
    windowSystem = nullptr;
    windowSystem = system != nullptr ? system : new YWindowSystemMSWindows;
    windowSystem->RegisterWindowClass(this);
}

bool YWindows::IsInputAllowed()
{
    // For example, a hide at tick 5000 stores 5100: at 5099 input is refused, at 5100 the time is
    // cleared and input is allowed again.
    const uint64_t until = hideTime.load();
    if (until == 0)
        return true;
    if (GetTickCount64() < until)
        return false;
    hideTime.store(0);
    return true;
}

void YWindows::UpdateFirstWindow()
{
    // Published as an atomic handle so that other threads need not touch the window list, which
    // the GUI thread changes.
    HWND first = nullptr;
    if (windows.GetCount() > 0 && windowSystem != nullptr)
        first = windowSystem->GetNativeHandle(windows[0]);
    firstWindow.store(first);
}

int32_t YWindows::YForceExecuteEventsThread::Run()
{
    // Request releases the semaphore only when the flag goes from 0 to 1, so several requests made
    // before the flag is taken lead to one wake.
    while (!IsStopRequested()) {
        // Taken in one step, so that a request made during the wake is not lost.
        if (force.exchange(0) != 0 && owner != nullptr && owner->windowSystem != nullptr)
            owner->windowSystem->WakeGuiThread();
        // A request or the stop request releases it.
        GetWakeSemaphore().Wait(-1);
    }
    return 0;
}

bool YWindows::IsRegisteredWindow(const YControl* control) const
{
    // Compares addresses and never reads the control, so the pointer of a window already destroyed
    // may be passed.
    for (const YControl* window : windows)
        if (window == control)
            return true;
    return false;
}

void YWindows::RefreshWindowsUsingStyle(YStyle* target)
{
    // If there is no default style either, the target stays null and matches the windows without a
    // style of their own.
    if (target == nullptr)
        target = defaultStyle;
    // A copy: a re-layout may open or close windows.
    YArray<YControl*> shown;
    for (YControl* window : windows)
        shown.Add(window);
    // The registration test must come first: an earlier re-layout may have destroyed this window,
    // and reading its style would then touch freed memory.
    for (YControl* window : shown)
        if (IsRegisteredWindow(window) && (window->style != nullptr ? window->style : defaultStyle) == target)
            window->RefreshLayout();
}

void RestoreForcedCursor(int32_t saved)
{
    YWindows* windows = YWindows::Get();
    if (windows == nullptr)
        return;
    // Stored before the foreground control is asked to update, so that the update finds the
    // restored value.
    windows->forcedCursor = saved;
    if (windows->windowSystem != nullptr)
        if (YControl* foreground = windows->windowSystem->GetForegroundControl())
            foreground->UpdateCursorUnderMouse();
}
