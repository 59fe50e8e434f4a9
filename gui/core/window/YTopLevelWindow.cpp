// Top-level windows: arrangement, showing, hiding and closing, modal and modeless runs, and the
// start of mouse moves and resizes.
#include "gui/core/control/YControl.h"

#include "core/YTranslate.h"
#include "graphics/YAlphaMask.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/window/YWindowSystem.h"
#include "gui/core/window/YWindows.h"

#include <algorithm>

// A sentinel with every bit set, compared and not followed. BeginRun needs it because null already
// has a meaning there: run without an owner.
YControl* const YControl::KeepOwner = reinterpret_cast<YControl*>(intptr_t{-1});

// Works with liveUpdate at 0 until the sizes are settled, then sets it to 1 and arranges the tree
// once. ShowWindow reads liveUpdate as the sign that this has happened. Loading state, adapting
// sizes and finding minimal sizes have a flag apiece and are not repeated by a later call.
void YControl::ArrangeWindow()
{
    auto guard = LockExclusive();
    liveUpdate = 0;
    bool loadedNow = false;
    if (autoSaveState && !stateLoaded) {
        LoadStateFromFile();
        stateLoaded = 1;
        loadedNow = true;
    }
    YStyle* current = GetStyle();
    if (collapsed && current != nullptr)
        current->GetCollapsedSize(this, collapsedWidth, collapsedHeight);
    BuildTraversalOrder();
    if (!adaptSizePassDone) {
        AdaptSizesRecursive();
        adaptSizePassDone = 1;
    }
    // Style sizes go in before the minimal sizes are updated. The stretch flags then decide per
    // axis: StretchX alone gives resizableX 1 and resizableY 0.
    if (autoDetectMinimalSize && !minimalSizesKnown) {
        ApplyStyleSizesRecursive();
        UpdateMinimalSizes();
        minimalSizesKnown = 1;
        uint8_t flags = 0;
        GetStretchFlags(flags);
        resizableX = (flags & StretchX) != 0 ? 1 : 0;
        resizableY = (flags & StretchY) != 0 ? 1 : 0;
    }
    liveUpdate = 1;
    YWindowSystem* system = GetWindowSystem();
    // A background bitmap keeps the style's shape from being asked for, and an empty mask leaves
    // the native window's shape as it was.
    if (backgroundBitmap == nullptr && current != nullptr && system != nullptr && nativeWindowRegistered) {
        YAlphaMask shape;
        current->GetWindowShape(this, shape);
        if (shape.GetWidth() > 0 && shape.GetHeight() > 0)
            system->SetWindowShape(this, shape);
    }
    ArrangeTree();
    if (moveToScreenCenter) {
        // A window embedded in a host's window is placed by its host.
        if (!(loadedNow && positionRestored) && !embeddedInHost)
            CenterWindow();
        // Cleared even when a restored position or a host kept the window from being centred, so a
        // later arrangement does not move it.
        moveToScreenCenter = 0;
    }
    InvalidateControl();
    UpdateCursorUnderMouse();
}

void YControl::ShowWindow()
{
    auto guard = LockExclusive();
    open = 1;
    visible = 1;
    {
        // The inner scope has to end before liveUpdate is tested below: that test needs the value
        // from before this call, not the 0 set for reading the native rectangle.
        RestoreLiveUpdateFlag restore(this, liveUpdate != 0);
        liveUpdate = 0;
        UpdateFromNativeRect(true);
    }
    // The first showing arranges the window.
    if (liveUpdate)
        UpdateLayout();
    else
        ArrangeWindow();
    if (focusControl == nullptr)
        FocusNext();
    if (YWindowSystem* system = GetWindowSystem(); system != nullptr && nativeWindowRegistered)
        system->Show(this);
    // The loop walks a copy, because showing a window can change the list it is in.
    const YArray<YControl*> owned = ownedWindows;
    for (YControl* window : owned)
        if (window->open)
            window->ShowWindow();
}

// Leaves open set, unlike CloseWindow. An owned window hidden here along with its owner therefore
// comes back when ShowWindow runs on the owner.
void YControl::HideWindow()
{
    auto guard = LockExclusive();
    modal = 0;
    // With saveStateOnlyOnConfirmation set, results 0 and 1 save the state, while the 2 that
    // OnCloseRequest gives a modal window does not.
    if (IsTopWindow() && autoSaveState && (!saveStateOnlyOnConfirmation || modalResult == 0 || modalResult == 1))
        SaveStateToFile();
    // Only shown ones: hiding saves the state, which a window never shown must not overwrite.
    const YArray<YControl*> owned = ownedWindows;
    for (YControl* window : owned)
        if (window->visible && window->open)
            window->HideWindow();
    KillFocus();
    if (YWindowSystem* system = GetWindowSystem(); system != nullptr && nativeWindowRegistered)
        system->Hide(this);
    const bool wasVisible = visible != 0;
    visible = 0;
    if (wasVisible)
        ResetRenderingRecursive();
}

// Owned windows close first, so a chain of owners closes from its far end. OnClose comes last,
// when the window is hidden, marked closed and its owner active again.
void YControl::CloseWindow()
{
    auto guard = LockExclusive();
    const YArray<YControl*> owned = ownedWindows;
    for (YControl* window : owned)
        window->CloseWindow();
    // Shown and not closed since: a second close fires nothing.
    if (!visible || !open)
        return;
    HideWindow();
    open = 0;
    if (owner != nullptr)
        owner->ActivateWindow();
    OnClose();
}

// Outside a run the result is dropped. In a modal run the window is not hidden here: EndModal ends
// the loop, and ShowModal does the hiding after it.
void YControl::Close(int32_t result)
{
    auto guard = LockExclusive();
    if (!modal) {
        CloseWindow();
        return;
    }
    if (modelessRun) {
        // Stored before closing, since HideWindow reads modalResult to decide whether the state is
        // saved.
        modalResult = result;
        CloseWindow();
        return;
    }
    if (YWindowSystem* system = GetWindowSystem())
        system->EndModal(this, result);
    else
        modalResult = result;
}

void YControl::OnCloseRequest()
{
    auto guard = LockExclusive();
    const YArray<YControl*> owned = ownedWindows;
    for (YControl* window : owned)
        window->OnCloseRequest();
    if (modal)
        Close(2);
    else
        CloseWindow();
}

// The common start of modal and modeless runs. closeWhenDeactivated is remembered, switched off
// while the window is shown and activated, and put back at the end.
void YControl::BeginRun(YControl* newOwner, bool modeless)
{
    const uint8_t closesWhenDeactivated = closeWhenDeactivated;
    {
        auto guard = LockExclusive();
        if (newOwner != KeepOwner) {
            // The owner may be given as a control deep in a tree; its top window is what gets
            // stored.
            YControl* resolved = newOwner != nullptr ? newOwner->topWindow : nullptr;
            if (resolved != owner)
                SetOwner(resolved);
        }
        modal = 1;
        modelessRun = modeless ? 1 : 0;
        closeWhenDeactivated = 0;
        // RunModalLoop runs while the result is 0, so one left from an earlier run would end the
        // new run at once.
        modalResult = 0;
    }
    auto guard = LockShared();
    ShowWindow();
    ActivateWindow();
    // Not before the activation above, which must not close the window.
    if (closesWhenDeactivated)
        closeWhenDeactivated = 1;
}

// Returns 0 when the loop ended without a result, as on WM_QUIT, or when there is no window system
// to run one.
int32_t YControl::ShowModal(YControl* newOwner)
{
    BeginRun(newOwner, false);
    // The loop holds no lock: what it dispatches may change this window and others.
    if (YWindowSystem* system = GetWindowSystem())
        system->RunModalLoop(this);
    {
        auto guard = LockExclusive();
        modal = 0;
        open = 0;
    }
    auto guard = LockShared();
    HideWindow();
    if (owner != nullptr) {
        owner->modalResult = 0;
        owner->ActivateWindow();
    }
    return modalResult;
}

void YControl::ShowModeless(YControl* newOwner)
{
    BeginRun(newOwner, true);
}

bool YControl::CanClose()
{
    if (!confirmClose)
        return true;
    // Without a question box a window that must confirm its closing stays open.
    YGuiServices* services = YGuiServices::Get();
    if (services == nullptr)
        return false;
    return services->AskQuestion(YTranslate(YString("Are you sure you want to close the application?")), this);
}

void YControl::BeginMove(int32_t px, int32_t py)
{
    auto guard = LockExclusive();
    if (IsWindowMaximized())
        return;
    // Refreshes the stored rectangle, so the drag starts from where the native window is now.
    UpdateFromNativeRect(false);
    dragX = px;
    dragY = py;
    moving = 1;
    dragging = 1;
    CaptureMouse();
}

void YControl::BeginResize(int32_t px, int32_t py, uint8_t edges)
{
    auto guard = LockExclusive();
    if (IsWindowMaximized())
        return;
    UpdateFromNativeRect(false);
    resizeEdges = edges;
    ComputeDragFrame(px, py);
    // Capability bit 2: the window follows the mouse live, so no frame is drawn.
    if (YWindowSystem* system = GetWindowSystem(); system != nullptr && (system->GetCapabilities() & 2) == 0)
        system->DrawDragFrame(this, dragX, dragY, dragWidth, dragHeight, 1);
    dragging = 1;
    CaptureMouse();
}

// Takes over a size the native window already has. A width of 50 with a minimalWidth of 80 is
// stored as 80. A collapsed window keeps its stored size and is merely laid out again.
void YControl::OnNativeResize(int32_t newWidth, int32_t newHeight)
{
    auto guard = LockExclusive();
    if (newWidth == width && newHeight == height)
        return;
    if (!collapsed) {
        // A plain store: the native window has this size already.
        RestoreLiveUpdateFlag restore(this, liveUpdate != 0);
        liveUpdate = 0;
        width = std::max(newWidth, minimalWidth);
        height = std::max(newHeight, minimalHeight);
    }
    if (liveUpdate)
        UpdateLayout();
}

bool YControl::DispatchDroppedFiles(const YStringList& files)
{
    auto guard = LockShared();
    if (!IsNotBlockedByModal())
        return false;
    YControl* target = this;
    if (YWindowSystem* system = GetWindowSystem(); system != nullptr && topWindow->nativeWindowRegistered) {
        YVector2DT<int32_t> point;
        system->GetCursorPosInWindow(topWindow, point);
        target = DeepestChildAt(point.x, point.y);
    }
    // Climbs from the control under the mouse to the nearest one that accepts files. A null
    // target, from the lookup or from passing the root, ends the climb and answers false.
    while (target != nullptr && !target->acceptsDroppedFiles)
        target = target->parent;
    return target != nullptr && target->OnDropFiles(files);
}
