#pragma once
// The GUI instance: the window system, the default style of windows without one of their own,
// the list of top-level windows and the forced cursor. One per process, reachable through
// YWindowsInstance.
#include "core/YList.h"
#include "core/YObject.h"
#include "core/YServiceSlot.h"
#include "core/YString.h"
#include "platform/win32/wintypes.h"
#include "system/YThread.h"

#include <atomic>
#include <cstdint>

class YContentRef;
class YControl;
class YModule;
class YStyle;
class YWindowSystem;

// The window system's tablet mode (not 0: on), which the editor consults when it builds
// controls; the plug-in's configuration writes it.
extern std::atomic<uint8_t> YTabletMode;

// What the window layer needs from the layers above it: the default style, the question box,
// the help window and the documentation. Installed by the start-up (shell/YStartup.cpp) with
// Install; gui/controls' YControlsGuiServices serves all but the documentation.
class YGuiServices : public YServiceSlot<YGuiServices>
{
public:
    // The style of a GUI instance given none; null for none.
    virtual YStyle* CreateDefaultStyle() = 0;
    // A yes/no question with a window as owner (true: "Yes").
    virtual bool AskQuestion(const YString& text, YControl* owner) = 0;
    // Shows the help content modally over the owner, with "View in web browser" when asked,
    // and answers whether that button closed it.
    virtual bool RunHelpWindow(const YContentRef& content, YControl* owner, bool withGenerate) = 0;
    // "View in web browser": writes and opens the documentation of the helped control; an
    // exception it raises goes to ReportError.
    virtual void ShowDocumentation(YControl* helped) = 0;
    // Shows an error message over the owner.
    virtual void ReportError(const YString& message, YControl* owner) = 0;

    // The installed services (YServiceSlot): not owned; null: no default style, no question can be
    // asked, no help is shown. Checked builds require it before a GUI instance is built.

protected:
    ~YGuiServices() = default;
};

class YWindows : public YObject
{
public:
    // Wakes the GUI thread as soon as a request is made, so that posted events get delivered;
    // it sleeps while none is.
    class YForceExecuteEventsThread : public YThread
    {
    public:
        int32_t Run();
        // Any thread.
        void Request()
        {
            if (force.exchange(1) == 0)
                GetWakeSemaphore().Unlock();
        }
        int32_t Thread() override { return Run(); }

        YWindows* owner = nullptr;
        std::atomic<uint8_t> force{0};
    };

    // Owns the style and the window system it is given; a null style makes the default style
    // (YGuiServices::CreateDefaultStyle), a null window system the Win32 one. The style is loaded at once;
    // a failure to load it destroys what was built and passes the exception on. Registers the window class and starts
    // the invalidation and force-execute threads; the destructor stops both (and waits for them) before the window
    // system goes.
    YWindows(YModule* owningModule, YStyle* style, YWindowSystem* system);
    ~YWindows() override;
    YWindows(const YWindows&) = delete;
    YWindows& operator=(const YWindows&) = delete;

    // The library-wide instance, or null.
    static YWindows* Get();

    // Deletes the previous window system, takes the given one (null: a new Win32 window
    // system) and registers the window class through it.
    void SetWindowSystem(YWindowSystem* system);

    YModule* module = nullptr;
    YStyle* defaultStyle = nullptr;
    YWindowSystem* windowSystem = nullptr;
    // Registered top-level windows, not owned, in registration order.
    YArray<YControl*> windows;
    YString firstText;
    YString secondText;
    // A module the instance holds loaded (owned: freed with the instance); null for none.
    HMODULE libraryHandle = nullptr;
    // The standard cursor every control shows while set; -1 for none.
    int32_t forcedCursor = -1;
    bool IsRegisteredWindow(const YControl* control) const;
    // Re-lays out every registered window that uses the style (null: the default style); a
    // window without a style of its own uses the default one.
    void RefreshWindowsUsingStyle(YStyle* style);

    // Kind 0 for F1 (silent without help), 1 for an explicit request (an apology without
    // help). A null control does nothing.
    void ShowHelp(int32_t kind, YControl* control);
    // The help text shown for the control and the control it is about (the outermost that
    // the uses-parent-help chain reaches); false when there is nothing to show.
    bool ComposeHelp(YControl* control, YString& text, YControl*& helped);
    // The own help of the control's visible caption buttons, linked parameters and the visible
    // children that take part; empty when the control does not list its children's help.
    YString CollectHelpText(YControl* control);
    // Any thread: the force-execute thread wakes the GUI thread soon.
    void RequestEventProcessing() { forceThread.Request(); }
    // GUI thread, after each change of the window list: the handle WakeGuiThread posts to.
    void UpdateFirstWindow();

    // False while the input-suppression time lies in the future; clears a past one.
    bool IsInputAllowed();

    // Milliseconds on the GetTickCount64 scale: the last native hide plus 100; 0 for none.
    std::atomic<uint64_t> hideTime{0};
    // The native window of the first registered window, for other threads; null for none.
    std::atomic<HWND> firstWindow{nullptr};
    YForceExecuteEventsThread forceThread;

private:
    // The last step of construction; a failure stops what it started and frees the style and
    // the window system.
    void StartThreads();
};

// Puts a saved forced-cursor value back (-1: none) and shows at once what the window in the
// foreground asks for.
void RestoreForcedCursor(int32_t saved);
