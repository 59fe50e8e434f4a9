#pragma once
// What the plug-in layer asks of the window system, answered by it: the GUI instance, posted
// calls through the global event processor, the work area, the tablet mode and counted
// message loops, and what the editor code does to native windows. It lives here because this
// layer sees both; the start-up installs it, with what makes the GUI instance.
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "plugin/YPluginNativeWindows.h"
#include "plugin/YPluginWindowServices.h"

class YObject;
class YWindowsModule;

class YWindowsPluginServices : public YPluginWindowServices, public YPluginNativeWindows
{
public:
    YWindowsPluginServices();
    ~YWindowsPluginServices() override;

    bool HasGUIInstance() override;
    bool CreateGUIInstance() override;
    YRect GetWorkArea() override;
    void SetTabletMode(int32_t mode) override;
    bool PostCall(YPluginPostedCall call) override;
    void CancelPostedCalls(YPluginPostedCall call) override;
    void RequestEventProcessing() override;
    void ProcessEvents() override;
    void RunInMessageLoop(YPluginPostedCall call) override;
    int32_t RunTreeSelection(const YPluginTreeSelection& selection) override;

    bool IsWindow(HWND window) override;
    void SetWindowSize(HWND window, int32_t width, int32_t height) override;
    void UpdateWindow(HWND window) override;
    HWND GetParent(HWND window) override;
    YString GetClassName(HWND window) override;
    bool GetWindowSize(HWND window, int32_t& width, int32_t& height) override;
    int32_t GetDialogFrameHeight() override;
    HWND AdoptX11Window(uintptr_t window) override;
    void ReleaseHostWindow(HWND hostWindow) override;
    bool MoveHostWindowToCallingThread(HWND hostWindow) override;

    // The process's one object.
    static YWindowsPluginServices& Get();
    // Withdraws every posted call and frees its event.
    void DropPostedCalls();
    // YSystemServices::CreateGUIInstance: a YWindows of the module with the style and window
    // system given.
    static YObject* CreateInstance(YWindowsModule* module, YObject* style, YObject* windowSystem);

private:
    class PostedEvent;
    using Key = std::pair<void (*)(void*), void*>;

    std::mutex lock_;
    // One event per distinct call, made at its first post and dropped when it is cancelled.
    std::map<Key, std::unique_ptr<PostedEvent>> events_;
};
