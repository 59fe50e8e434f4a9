// The plug-in's editor: creating, finishing, rebuilding and destroying it, and what both
// hosts' wrappers do to size, open and close it.
#include <algorithm>

#include "core/YBoundary.h"
#include "core/YStoreContext.h"
#include "platform/hostloop/hostloop.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YPluginNativeWindows.h"
#include "plugin/YPluginWindowServices.h"
#include "system/YModule.h"

namespace {

// The editor window's control-tree lock held exclusively for the scope.
class ExclusiveWindowLock
{
public:
    explicit ExclusiveWindowLock(YAudioPlugin::YEditor& editor) : guard_(editor.GetWindowLock(), 1, -1) {}

private:
    YSyncGuard guard_;
};

YString ModuleName()
{
    YModule* module = YTheModule.load();
    return module != nullptr ? module->Name : YString();
}

// A size of 4 pixels or less goes to the host as none.
int32_t ReportedExtent(int32_t extent)
{
    return extent > 4 ? extent : 0;
}

void RunEditorUpdate(void* context)
{
    auto* plugin = static_cast<YAudioPlugin*>(context);
    YBoundary("YAudioPlugin::Store", [&] {
        YLockGuard guard(plugin->GetEditorLock(), -1);
        // A frame painted from the old arrangement is finished first; the request stays
        // pending, so that later loads add nothing.
        if (plugin->editor != nullptr && plugin->editor->IsPaintFrameOpen()) {
            plugin->editorUpdateDeferred.store(1);
            return;
        }
        plugin->editorUpdateDeferred.store(0);
        // Cleared before the update: a load that lands during it asks for one more.
        plugin->editorUpdatePending.store(0);
        if (plugin->editor == nullptr)
            return;
        ExclusiveWindowLock window(*plugin->editor);
        plugin->UpdateEditorAfterLoad();
        plugin->editor->UpdateLayout();
        plugin->InvalidateEditor();
    });
}

YPluginPostedCall EditorUpdateCall(YAudioPlugin* plugin)
{
    YPluginPostedCall call;
    call.function = &RunEditorUpdate;
    call.context = plugin;
    return call;
}

} // namespace

bool YAudioPlugin::CreateEditor()
{
    return YBoundary("YAudioPlugin::CreateEditor", false, [&] {
        ReadTabletMode();
        YLockGuard guard(editorLock, -1);
        if (editor != nullptr)
            return false;
        const bool haveGUI = YThePluginWindowServices != nullptr && YThePluginWindowServices->HasGUIInstance();
        if (!haveGUI && !InitializeYWindows())
            return false;
        YEditor* made = CreateEditorControl(nullptr, ModuleName());
        if (made == nullptr)
            return false;
        editor = made;
        try {
            editor->InitializeWindow(YString(), YEditorPoint{0, 0}, YEditorSize{1, 1});
            CreateEditorContents();
        } catch (...) {
            // A half-built editor would stay as one that exists but was never created, and no
            // later open could make another.
            DestroyEditorContents();
            delete editor;
            editor = nullptr;
            throw;
        }
        StartAutomationUpdateThread();
        return true;
    });
}

bool YAudioPlugin::RebuildEditor()
{
    return YBoundary("YAudioPlugin::CreateEditor", false, [&] {
        YLockGuard guard(editorLock, -1);
        if (editor == nullptr)
            return CreateEditor();
        DestroyEditorContents();
        editor->ReleaseLayoutsRecursive(false);
        editor->ClearLinkedParameters();
        editor->BuildTraversalOrder();
        CreateEditorContents();
        editor->SetMinimalSize(YEditorSize{0, 0});
        editor->SetClientSize(YEditorSize{0, 0});
        editor->UpdateMinimalSizes();
        OnEditorCreated();
        return true;
    });
}

void YAudioPlugin::OnEditorCreated()
{
    YLockGuard guard(editorLock, -1);
    if (editor == nullptr)
        return;
    editorCreated = 1;
    editor->SetWindowOptions(false, false, false);
    // The help button alone.
    editor->SetCaptionOptions(8);
    editor->SetMinimalClientSize(minimalEditorSize);
    const YEditorSize stored = GetDefaultSize();
    if (stored.width > 0) {
        editor->UpdateMinimalSizes();
        const YEditorSize minimal = editor->GetMinimalSize();
        editor->SetInitialSizeSet();
        editor->SetClientSize(
            YEditorSize{std::max(stored.width, minimal.width), std::max(stored.height, minimal.height)});
    }
    editor->BuildTraversalOrder();
    editor->UpdateLayout();
}

void YAudioPlugin::DestroyEditor()
{
    YBoundary("YAudioPlugin::DestroyEditor", [&] {
        YLockGuard guard(editorLock, -1);
        if (editor == nullptr)
            return;
        if (YThePluginWindowServices != nullptr)
            YThePluginWindowServices->CancelPostedCalls(EditorUpdateCall(this));
        editorUpdatePending.store(0);
        editorUpdateDeferred.store(0);
        DestroyEditorContents();
        delete editor;
        editor = nullptr;
        editorCreated = 0;
        if (adoptedHostWindow != nullptr) {
            YThePluginNativeWindows->ReleaseHostWindow(adoptedHostWindow);
            adoptedHostWindow = nullptr;
        }
    });
}

void YAudioPlugin::Store(YStoreContext& context)
{
    if (context.IsLoading())
        RequestEditorUpdate();
}

void YAudioPlugin::ResumeDeferredEditorUpdate()
{
    if (editorUpdateDeferred.exchange(0) == 0)
        return;
    // Posted, not run: the frame ends inside the window's paint.
    if (YThePluginWindowServices == nullptr || !YThePluginWindowServices->PostCall(EditorUpdateCall(this)))
        editorUpdatePending.store(0);
}

void YAudioPlugin::RequestEditorUpdate()
{
    // Under the editor lock, so that no request is posted after DestroyEditor withdrew them.
    YLockGuard guard(editorLock, -1);
    if (editor == nullptr || editorUpdatePending.exchange(1) != 0)
        return;
    if (YThePluginWindowServices != nullptr && YThePluginWindowServices->HasGUIInstance() &&
        YThePluginWindowServices->PostCall(EditorUpdateCall(this)))
        return;
    editorUpdatePending.store(0);
    UpdateEditorAfterLoad();
    editor->UpdateLayout();
    InvalidateEditor();
}

bool YAudioPlugin::GetEditorRect(YEditorSize& size)
{
    size = YEditorSize{};
    if (editorCreated == 0) {
        if (!CreateEditor())
            return false;
        OnEditorCreated();
    }
    if (editor == nullptr)
        return false;
    ExclusiveWindowLock guard(*editor);
    const auto measure = [&](bool width) {
        const YEditorSize current = editor->GetSize();
        const YEditorSize normal = editor->GetNormalSize();
        const bool maximized = editor->IsMaximized();
        if (width)
            return maximized && normal.width != 0 ? normal.width : current.width;
        return maximized && normal.height != 0 ? normal.height : current.height;
    };
    int32_t width = measure(true);
    if (width < 4) {
        editor->ArrangeWindow();
        width = measure(true);
    }
    int32_t height = measure(false);
    if (height < 4) {
        editor->ArrangeWindow();
        height = measure(false);
    }
    size = YEditorSize{ReportedExtent(width), ReportedExtent(height)};
    return true;
}

bool YAudioPlugin::OpenEditor(HWND parent)
{
    // A host that gives no window, or opens twice, changes nothing.
    if (parent == nullptr || editorOpen.load(std::memory_order_relaxed) != 0)
        return false;
    if (CreateEditor())
        OnEditorCreated();
    if (editorCreated == 0 || editor == nullptr)
        return false;
    HWND host = parent;
    if (parent != nullptr && !YThePluginNativeWindows->IsWindow(parent)) {
        // A host's own native window: shown through the presenter of its kind.
        if (adoptedHostWindow == nullptr) {
            X11HostLoop::Install();
            adoptedHostWindow = YThePluginNativeWindows->AdoptX11Window(reinterpret_cast<uintptr_t>(parent));
        }
        host = adoptedHostWindow;
        if (host == nullptr)
            return false;
        // The host window starts without a size; its presenter shows the window at this one.
        YEditorSize size;
        if (GetEditorRect(size) && size.width > 0 && size.height > 0)
            YThePluginNativeWindows->SetWindowSize(host, size.width, size.height);
    }
    editor->SetHostWindow(host, 0);
    SetEditorOpen(true);
    editor->ShowWindow();
    return true;
}

void YAudioPlugin::CloseEditor()
{
    if (editorCreated == 0 || editor == nullptr || editorOpen.load(std::memory_order_relaxed) == 0)
        return;
    SetEditorOpen(false);
    // Pending paint first, so that what the window shows last (and a snapshot taken as it
    // leaves the host) is current even where the host never let it paint.
    if (HWND native = editor->GetNativeWindow())
        YThePluginNativeWindows->UpdateWindow(native);
    {
        ExclusiveWindowLock guard(*editor);
        editor->HideWindow();
        editor->SetHostWindow(nullptr, 0);
    }
    if (adoptedHostWindow != nullptr) {
        YThePluginNativeWindows->ReleaseHostWindow(adoptedHostWindow);
        adoptedHostWindow = nullptr;
    }
}
