/*
 * Runs the plug-in's update step on the editor's timer and passes the plug-in layer's editor
 * interface on to the control base class, converting sizes, points and events between the two
 * sides. Arrange starts the timer; a step updates the plug-in first and then picks the next timer
 * period from whether a paint is pending. A locked list of the existing editors lets the host tick
 * step those whose timer has slowed. PauseArrangement and ResumeArrangement bracket a rebuild of
 * the contents, and the next UpdateLayout then does the full arrangement.
 */
#include "shell/YCustomEditor.h"

#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YHostWindows.h"
#include "gui/core/window/YWindowSystem.h"
#include "platform/win32/hosttick.h"

#include <mutex>
#include <vector>

namespace {

// The editors that exist, for the host tick's probe.
std::mutex g_editorsLock;
// Not owned: the constructor adds an editor and the destructor removes it, both under
// g_editorsLock.
std::vector<YCorvalenAudioEffectPlugin::YCustomEditor*> g_editors;

} // namespace

YCorvalenAudioEffectPlugin::YCustomEditor::YCustomEditor(YControl* parentControl, const YString& controlName,
                                                         YAudioPlugin* editedPlugin)
    : YControl(parentControl, controlName), plugin(editedPlugin)
{
    mainEditor = 1;
    {
        std::lock_guard<std::mutex> guard(g_editorsLock);
        g_editors.push_back(this);
    }
    // Every editor registers the same static function, and it stays registered after the last one
    // is gone; with an empty list it does nothing.
    Win32Presenting::SetFrameProbe(&StepResting);
    // The window's paint event comes once a frame is finished.
    onPaint.Connect<&YCustomEditor::OnFramePainted>(this);
}

void YCorvalenAudioEffectPlugin::YCustomEditor::OnFramePainted(YOnNotifyParams*)
{
    if (plugin != nullptr)
        plugin->ResumeDeferredEditorUpdate();
}

// The thread test comes first so that the plain fields quietTicks_ and lastStep_ are read only for
// editors this thread stepped last. An editor that was never stepped has thread 0, which matches
// no caller. With a resting editor, a tick 30 ms after its last step skips it and one at 60 ms
// steps it.
void YCorvalenAudioEffectPlugin::YCustomEditor::StepResting()
{
    // Collected under the lock but stepped after its release: the mutex is not recursive, and an
    // editor constructed during a step would lock it again.
    std::vector<YCustomEditor*> due;
    {
        std::lock_guard<std::mutex> guard(g_editorsLock);
        const ULONGLONG now = GetTickCount64();
        // Another thread's editors are that thread's business; the rest is read on its own.
        for (YCustomEditor* editor : g_editors)
            if (editor->clockThread_.load(std::memory_order_relaxed) == GetCurrentThreadId() &&
                editor->quietTicks_ >= RestTicks && now - editor->lastStep_ >= ULONGLONG(UpdatePeriod))
                due.push_back(editor);
    }
    // Only this thread destroys its editors, so the ones taken stay alive meanwhile.
    for (YCustomEditor* editor : due)
        editor->OnTimer();
}

YCorvalenAudioEffectPlugin::YCustomEditor::~YCustomEditor()
{
    {
        std::lock_guard<std::mutex> guard(g_editorsLock);
        std::erase(g_editors, this);
    }
    // OnTimer sets this flag when it takes over the update passes. Reading and clearing it in one
    // exchange wakes the update thread only if a step had set it.
    if (plugin != nullptr && plugin->editorClockPasses.exchange(0) != 0)
        plugin->WakeAutomationUpdateThread();
}

void YCorvalenAudioEffectPlugin::YCustomEditor::Arrange()
{
    YControl::Arrange();
    // An arranged editor starts again at the full rate, even if it was resting before.
    quietTicks_ = 0;
    StartTimer(UpdatePeriod);
}

void YCorvalenAudioEffectPlugin::YCustomEditor::OnNativeSizeChanged(const YVector2DT<int32_t>&,
                                                                    const YVector2DT<int32_t>& newSize)
{
    if (plugin != nullptr && plugin->adapter != nullptr)
        plugin->adapter->ChangeEditorSize(YEditorSize{newSize.x, newSize.y});
}

void YCorvalenAudioEffectPlugin::YCustomEditor::OnTimer()
{
    // While the editor is not open the step does nothing and does not count as quiet, so the timer
    // keeps its period.
    if (plugin == nullptr || plugin->editorOpen.load(std::memory_order_relaxed) == 0)
        return;
    // Stamped before the work, so the probe measures from the start of one step to the start of
    // the next.
    lastStep_ = GetTickCount64();
    clockThread_.store(GetCurrentThreadId(), std::memory_order_relaxed);
    plugin->editorClockPasses.store(1, std::memory_order_release);
    plugin->RunAutomationUpdatePass();
    plugin->ProcessUpdate();
    if (auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(plugin))
        if (adapter->parameterPanel != nullptr)
            adapter->parameterPanel->OnEditorTimer();
    // What the step changed is invalidated on this thread by now: a pending paint means a frame.
    const HWND window = GetNativeWindow();
    // Asked after all updates, since their invalidations are what it looks for. Without a native
    // window the step counts as due, so such an editor never slows down.
    const bool due = window == nullptr || YHostWindows::HasPendingPaint(window);
    if (due) {
        if (quietTicks_ >= RestTicks)
            StartTimer(UpdatePeriod);
        // Four steps without a paint count 1, 2, 3, 4, and the fourth slows the timer to 250 ms.
        // The count then stays at 4, so further quiet steps do not restart the timer. One pending
        // paint sets it to 0 and restores 50 ms.
        quietTicks_ = 0;
    } else if (quietTicks_ < RestTicks && ++quietTicks_ == RestTicks) {
        StartTimer(RestPeriod);
    }
}

void YCorvalenAudioEffectPlugin::YCustomEditor::InitializeWindow(const YString& windowCaption, YEditorPoint position,
                                                                 YEditorSize size)
{
    YControl::InitializeWindow(nullptr, windowCaption, 0, {position.x, position.y}, {size.width, size.height}, 0);
}

void YCorvalenAudioEffectPlugin::YCustomEditor::SetHostWindow(HWND host, int32_t flag)
{
    YControl::SetHostWindow(host, flag);
}

void YCorvalenAudioEffectPlugin::YCustomEditor::ShowWindow()
{
    YControl::ShowWindow();
}

void YCorvalenAudioEffectPlugin::YCustomEditor::HideWindow()
{
    YControl::HideWindow();
}

YSynchronizationObject* YCorvalenAudioEffectPlugin::YCustomEditor::GetWindowLock()
{
    // Null while there is no top window, so callers must check.
    return topWindow != nullptr ? topWindow->windowLock : nullptr;
}

void YCorvalenAudioEffectPlugin::YCustomEditor::ArrangeWindow()
{
    YControl::ArrangeWindow();
}

YEditorSize YCorvalenAudioEffectPlugin::YCustomEditor::GetSize() const
{
    return YEditorSize{width, height};
}

bool YCorvalenAudioEffectPlugin::YCustomEditor::IsMaximized() const
{
    YWindowSystem* system = GetWindowSystem();
    return system != nullptr && nativeWindowRegistered &&
           system->IsMaximized(const_cast<YCustomEditor*>(this));
}

YEditorSize YCorvalenAudioEffectPlugin::YCustomEditor::GetNormalSize() const
{
    // This window system keeps no size apart while a window is maximised.
    return YEditorSize{};
}

YEditorSize YCorvalenAudioEffectPlugin::YCustomEditor::GetMinimalSize() const
{
    return YEditorSize{minimalWidth, minimalHeight};
}

void YCorvalenAudioEffectPlugin::YCustomEditor::SetMinimalSize(YEditorSize size)
{
    minimalWidth = size.width;
    minimalHeight = size.height;
}

void YCorvalenAudioEffectPlugin::YCustomEditor::SetMinimalClientSize(YEditorSize size)
{
    minimalClientWidth = size.width;
    minimalClientHeight = size.height;
}

void YCorvalenAudioEffectPlugin::YCustomEditor::UpdateMinimalSizes()
{
    YControl::UpdateMinimalSizes();
}

void YCorvalenAudioEffectPlugin::YCustomEditor::SetClientSize(YEditorSize size)
{
    YControl::SetClientSize(size.width, size.height);
}

void YCorvalenAudioEffectPlugin::YCustomEditor::InvalidateControl()
{
    YControl::InvalidateControl();
}

bool YCorvalenAudioEffectPlugin::YCustomEditor::DispatchEventTo(YEditorEvent& event)
{
    // The control works on a copy: only the yes or no result goes back, and changes it makes to
    // the copy do not reach the caller's event.
    YSystemEvent e;
    e.type = event.type;
    e.x = event.x;
    e.y = event.y;
    e.modifiers = event.modifiers;
    e.keyCode = event.keyCode;
    e.character = event.character;
    return YControl::DispatchEventTo(&e) != 0;
}

uint8_t YCorvalenAudioEffectPlugin::YCustomEditor::GetMouseState()
{
    uint8_t state = 0;
    YControl::GetMouseState(state);
    return state;
}

YEditorPoint YCorvalenAudioEffectPlugin::YCustomEditor::GetCursorPositionInWindow()
{
    YVector2DT<int32_t> point{0, 0};
    YControl::GetCursorPositionInWindow(point);
    return YEditorPoint{point.x, point.y};
}

void YCorvalenAudioEffectPlugin::YCustomEditor::SetWindowOptions(bool centreOnFirstShow, bool saveStateOnHide,
                                                                 bool escapeCloses)
{
    moveToScreenCenter = centreOnFirstShow ? 1 : 0;
    autoSaveState = saveStateOnHide ? 1 : 0;
    closeOnEscape = escapeCloses ? 1 : 0;
}

void YCorvalenAudioEffectPlugin::YCustomEditor::SetInitialSizeSet()
{
    // Arranging then keeps the size instead of taking the layout's.
    sizedAutomatically = 0;
}

void YCorvalenAudioEffectPlugin::YCustomEditor::SetCaptionOptions(uint8_t options)
{
    YControl::SetCaptionOptions(options);
}

void YCorvalenAudioEffectPlugin::YCustomEditor::BuildTraversalOrder()
{
    YControl::BuildTraversalOrder();
}

void YCorvalenAudioEffectPlugin::YCustomEditor::UpdateLayout()
{
    if (arrangementPending != 0) {
        // Cleared before arranging, so a layout update reached from within ArrangeWindow takes the
        // ordinary path instead of arranging again.
        arrangementPending = 0;
        ArrangeWindow();
        return;
    }
    YControl::UpdateLayout();
}

void YCorvalenAudioEffectPlugin::YCustomEditor::ReleaseLayoutsRecursive(bool keepStyleLinks)
{
    YControl::ReleaseLayoutsRecursive(keepStyleLinks);
}

void YCorvalenAudioEffectPlugin::YCustomEditor::ClearLinkedParameters()
{
    YControl::ClearLinkedParameters();
}

HWND YCorvalenAudioEffectPlugin::YCustomEditor::GetNativeWindow()
{
    YWindowSystem* system = GetWindowSystem();
    return system != nullptr && nativeWindowRegistered ? system->GetNativeHandle(this) : nullptr;
}

// The answer belongs in ResumeArrangement. A second pause before that finds liveUpdate already 0
// and answers false, so the first answer is the one to keep.
bool YCorvalenAudioEffectPlugin::YCustomEditor::PauseArrangement()
{
    auto guard = LockExclusive();
    const bool live = liveUpdate != 0;
    liveUpdate = 0;
    return live;
}

void YCorvalenAudioEffectPlugin::YCustomEditor::ResumeArrangement(bool live)
{
    auto guard = LockExclusive();
    // Minimal sizes found for the old contents no longer count as known once the contents are
    // replaced.
    minimalSizesKnown = 0;
    // A window shown before is arranged at the next layout update, as showing arranges a new one.
    arrangementPending = live ? 1 : 0;
}
