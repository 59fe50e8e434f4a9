#include "shell/YWindowsPluginServices.h"

#include "core/YAssert.h"
#include "core/YImmortal.h"
#include "core/YObject.h"
#include "gui/controls/YControlServices.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YEvent.h"
#include "gui/core/window/MessageLoopCounter.h"
#include "gui/core/window/YHostWindows.h"
#include "gui/core/window/YWindowSystem.h"
#include "gui/core/window/YWindows.h"
#include "gui/graphs/YGraphServices.h"
#include "gui/lists/YStringListBoxWithTree.h"
#include "system/YModule.h"

// The posted call as the handler of its own event.
class YWindowsPluginServices::PostedEvent : public YEventTarget
{
public:
    explicit PostedEvent(YPluginPostedCall posted) : call(posted) { event.Connect<&PostedEvent::Run>(this); }
    void Run(YOnNotifyParams*) { call.function(call.context); }

    YPluginPostedCall call;
    YEvent<YOnNotifyParams> event;
};

YWindowsPluginServices::YWindowsPluginServices() = default;

YWindowsPluginServices::~YWindowsPluginServices() = default;

YWindowsPluginServices& YWindowsPluginServices::Get()
{
    // Never destroyed, as the event processor it posts to: the start-up drops its events at unload.
    static YImmortal<YWindowsPluginServices> services;
    return *services;
}

YObject* YWindowsPluginServices::CreateInstance(YWindowsModule* module, YObject* style, YObject* windowSystem)
{
    YStyle* givenStyle = dynamic_cast<YStyle*>(style);
    YWindowSystem* givenSystem = dynamic_cast<YWindowSystem*>(windowSystem);
    if ((style != nullptr && givenStyle == nullptr) || (windowSystem != nullptr && givenSystem == nullptr)) {
        delete style;
        delete windowSystem;
        throw YException(YString(), YString("Invalid window system."), 0);
    }
    // Every gui layer's services come before the window layer (which checks its own).
    YASSERT(YStyleServices::Get() != nullptr);
    YASSERT(YControlServices::Get() != nullptr);
    YASSERT(YGraphServices::Get() != nullptr);
    return new YWindows(module, givenStyle, givenSystem);
}

bool YWindowsPluginServices::HasGUIInstance()
{
    return YWindows::Get() != nullptr;
}

bool YWindowsPluginServices::CreateGUIInstance()
{
    if (YWindows::Get() != nullptr)
        return true;
    YWindowsModule* module = dynamic_cast<YWindowsModule*>(YTheModule.load());
    if (module == nullptr)
        return false;
    module->CreateWindows(nullptr, nullptr);
    return YWindows::Get() != nullptr;
}

YRect YWindowsPluginServices::GetWorkArea()
{
    YRectangle area;
    if (YWindows* windows = YWindows::Get(); windows != nullptr && windows->windowSystem != nullptr)
        windows->windowSystem->GetWorkArea(area, nullptr);
    return YRect{area.left, area.top, area.right, area.bottom};
}

void YWindowsPluginServices::SetTabletMode(int32_t mode)
{
    YTabletMode.store(mode != 0 ? 1 : 0, std::memory_order_relaxed);
}

bool YWindowsPluginServices::PostCall(YPluginPostedCall call)
{
    if (call.function == nullptr || YWindows::Get() == nullptr)
        return false;
    bool posted = false;
    {
        std::lock_guard guard(lock_);
        std::unique_ptr<PostedEvent>& entry = events_[Key(call.function, call.context)];
        if (entry == nullptr)
            entry = std::make_unique<PostedEvent>(call);
        posted = entry->event.Post(&YGlobalEventProcessor(), YOnNotifyParams{});
    }
    if (posted)
        RequestEventProcessing();
    return posted;
}

void YWindowsPluginServices::CancelPostedCalls(YPluginPostedCall call)
{
    std::unique_ptr<PostedEvent> taken;
    {
        std::lock_guard guard(lock_);
        auto it = events_.find(Key(call.function, call.context));
        if (it == events_.end())
            return;
        taken = std::move(it->second);
        events_.erase(it);
    }
    // Its destruction withdraws what is still queued.
}

void YWindowsPluginServices::DropPostedCalls()
{
    std::map<Key, std::unique_ptr<PostedEvent>> taken;
    {
        std::lock_guard guard(lock_);
        taken.swap(events_);
    }
}

void YWindowsPluginServices::RequestEventProcessing()
{
    if (YWindows* windows = YWindows::Get())
        windows->RequestEventProcessing();
}

void YWindowsPluginServices::ProcessEvents()
{
    YGlobalEventProcessor().ProcessEvents();
}

void YWindowsPluginServices::RunInMessageLoop(YPluginPostedCall call)
{
    YWindows* windows = YWindows::Get();
    if (windows == nullptr || windows->windowSystem == nullptr) {
        call.function(call.context);
        return;
    }
    MessageLoopCounter counted(windows->windowSystem, false);
    call.function(call.context);
}

int32_t YWindowsPluginServices::RunTreeSelection(const YPluginTreeSelection& selection)
{
    if (!HasGUIInstance())
        return -1;
    YStringListBoxWithTreeWindow window(selection.name, selection.caption, selection.rootText);
    for (const YPluginTreeSelection::Item* item : selection.items) {
        YStringList components = item->path;
        components.Add(item->text);
        window.AddString(components, item->value);
    }
    window.SelectValue(selection.currentValue);
    if (window.ShowModal(nullptr) != 1)
        return -1;
    return window.GetSelectedValue();
}

// --- Native windows ---

bool YWindowsPluginServices::IsWindow(HWND window)
{
    return YHostWindows::IsWindow(window);
}

void YWindowsPluginServices::SetWindowSize(HWND window, int32_t width, int32_t height)
{
    YHostWindows::SetWindowSize(window, width, height);
}

void YWindowsPluginServices::UpdateWindow(HWND window)
{
    YHostWindows::UpdateWindow(window);
}

HWND YWindowsPluginServices::GetParent(HWND window)
{
    return YHostWindows::GetParent(window);
}

YString YWindowsPluginServices::GetClassName(HWND window)
{
    return YHostWindows::GetClassName(window);
}

bool YWindowsPluginServices::GetWindowSize(HWND window, int32_t& width, int32_t& height)
{
    return YHostWindows::GetWindowSize(window, width, height);
}

int32_t YWindowsPluginServices::GetDialogFrameHeight()
{
    return YHostWindows::GetDialogFrameHeight();
}

HWND YWindowsPluginServices::AdoptX11Window(uintptr_t window)
{
    return YHostWindows::AdoptX11Window(window);
}

void YWindowsPluginServices::ReleaseHostWindow(HWND hostWindow)
{
    YHostWindows::ReleaseHostWindow(hostWindow);
}

bool YWindowsPluginServices::MoveHostWindowToCallingThread(HWND hostWindow)
{
    return YHostWindows::MoveHostWindowToCallingThread(hostWindow);
}
