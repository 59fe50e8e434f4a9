// Window operations of a control on its top-level window: embedding, minimising, moving or
// resizing the window with the mouse, and releasing the layouts of a tree.
#include "gui/core/control/YControl.h"
#include "gui/core/layout/YLayout.h"
#include "gui/core/control/YRenderer.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YWindowSystem.h"

namespace {

// Bit 2 of the capabilities: the window follows the mouse live, no drag frame.
bool ResizesLive(YWindowSystem* system)
{
    // Without a window system the answer is false, so callers take the drag frame path, where
    // drawing does nothing without a system either.
    return system != nullptr && (system->GetCapabilities() & 2) != 0;
}

} // namespace

void YControl::SetHostWindow(HWND host, int32_t)
{
    if (YWindowSystem* system = GetWindowSystem(); system != nullptr && topWindow->nativeWindowRegistered)
        system->SetHostParent(topWindow, host);
    // Kept even while no native window is registered, because moving, minimising and resizing all
    // consult this flag. A null host ends the embedding.
    topWindow->embeddedInHost = host != nullptr ? 1 : 0;
}

bool YControl::IsWindowVisible()
{
    YWindowSystem* system = GetWindowSystem();
    return system != nullptr && topWindow->nativeWindowRegistered && system->IsVisible(topWindow);
}

bool YControl::IsMovable()
{
    auto guard = LockShared();
    return topWindow->movable && !topWindow->embeddedInHost;
}

// Walks the same chain of owners that MinimizeWindow takes down. For a modal prompt owned by a
// modal dialog owned by the main window, all three are checked, and one embedded window among them
// refuses. The walk stops at the first window that is not modal or has no owner, so w never
// becomes null.
bool YControl::CanMinimizeWindow()
{
    auto guard = LockExclusive();
    for (YControl* w = topWindow;; w = w->owner) {
        if (w->embeddedInHost)
            return false;
        if (!w->modal || w->owner == nullptr)
            return true;
    }
}

void YControl::MinimizeWindow()
{
    auto guard = LockExclusive();
    if (!CanMinimizeWindow())
        return;
    // A modal window takes its owners down with it.
    if (YWindowSystem* system = GetWindowSystem())
        for (YControl* w = topWindow;; w = w->owner) {
            system->SetCapture(w, false);
            system->Minimize(w);
            if (!w->modal || w->owner == nullptr)
                break;
        }
    // Ends a drag in progress; otherwise the next mouse move would carry it on in
    // DragMoveOrResize.
    topWindow->resizeEdges = 0;
    topWindow->moving = 0;
}

void YControl::ToggleMaximize()
{
    if (IsWindowMaximized())
        RestoreWindow();
    else
        MaximizeWindow();
}

// Uses the rectangle stored in the drag fields, so it must run before ComputeDragFrame replaces
// it, or the old frame would stay on the screen.
void YControl::EraseDragFrame()
{
    const YControl* w = topWindow;
    if (YWindowSystem* system = GetWindowSystem())
        system->DrawDragFrame(topWindow, w->dragX, w->dragY, w->dragWidth, w->dragHeight, 0);
}

void YControl::DrawDragFrame()
{
    const YControl* w = topWindow;
    if (YWindowSystem* system = GetWindowSystem())
        system->DrawDragFrame(topWindow, w->dragX, w->dragY, w->dragWidth, w->dragHeight, 1);
}

bool YControl::OnUnhandledEvent(YSystemEvent* e)
{
    if (!IsTopWindow() || e->type != YSystemEvent::LeftDown)
        return false;
    auto guard = LockShared();
    // The border is tested before moving, so a press on the edge of a movable window resizes it. A
    // collapsed window, or one with a background bitmap, skips this test and can only be moved.
    if (!collapsed && backgroundBitmap == nullptr && (resizableX || resizableY)) {
        uint8_t edges = 0;
        HitTestResizeBorder(edges, e->x, e->y);
        if (edges != 0) {
            UnlinkCaptureChain();
            BeginResize(e->x, e->y, edges);
            return true;
        }
    }
    if (!IsMovable())
        return false;
    if (movesOnlyFromDragArea && !IsInDragArea(e->x, e->y))
        return false;
    UnlinkCaptureChain();
    BeginMove(e->x, e->y);
    return true;
}

bool YControl::DragMoveOrResize(int32_t px, int32_t py)
{
    auto shared = LockShared();
    YControl* w = topWindow;
    if (w->moving) {
        auto guard = LockExclusive();
        // During a move dragX and dragY serve as the point of grip: with w->x 200, dragX 15 and px
        // 20 the new left edge is 205. During a resize the same fields hold the corner of the
        // frame.
        SetWindowPosition({px + w->x - w->dragX, py + w->y - w->dragY});
        return true;
    }
    if (w->resizeEdges == 0)
        return false;
    auto guard = LockExclusive();
    if (!ResizesLive(GetWindowSystem())) {
        EraseDragFrame();
        ComputeDragFrame(px, py);
        DrawDragFrame();
        return true;
    }
    ComputeDragFrame(px, py);
    // An embedded window takes over only the size. Otherwise the bounds have inclusive edges:
    // dragX 100 and dragWidth 400 give a right edge of 499.
    if (w->embeddedInHost)
        w->SetClientSize(w->dragWidth, w->dragHeight);
    else
        SetWindowBounds({w->dragX, w->dragY, w->dragX + w->dragWidth - 1, w->dragY + w->dragHeight - 1});
    return true;
}

// False means that neither a move nor a resize was running. A move needs no last step, as
// DragMoveOrResize has already set the position; a resize computes its frame once more for the
// point of release.
bool YControl::EndDrag(int32_t px, int32_t py)
{
    auto guard = LockExclusive();
    YControl* w = topWindow;
    if (w->moving) {
        w->moving = 0;
        w->dragging = 0;
        ReleaseMouse();
        return true;
    }
    if (w->resizeEdges == 0)
        return false;
    if (!ResizesLive(GetWindowSystem()))
        EraseDragFrame();
    ComputeDragFrame(px, py);
    if (w->embeddedInHost)
        w->SetClientSize(w->dragWidth, w->dragHeight);
    else
        SetWindowBounds({w->dragX, w->dragY, w->dragX + w->dragWidth - 1, w->dragY + w->dragHeight - 1});
    InvalidateControl();
    UpdateWindowNow();
    // The drag state is cleared before ReleaseMouse, so whatever that call sets off finds no drag
    // in progress.
    w->resizeEdges = 0;
    w->dragging = 0;
    ReleaseMouse();
    return true;
}

void YControl::ReleaseLayoutsRecursive(bool keepStyleLinks)
{
    auto guard = LockExclusive();
    // A child that is left out keeps the layouts of its whole subtree, as the recursion does not
    // enter it.
    for (YControl* child : children)
        if (!child->leftOutOfLayoutRelease)
            child->ReleaseLayoutsRecursive(keepStyleLinks);
    layouts.Clear();
    previous = nullptr;
    next = nullptr;
    // Clearing arranged makes a second call skip this block. The renderer is reached through the
    // style, so the bitmap is dropped before the control is detached from it.
    if (!keepStyleLinks && arranged) {
        arranged = 0;
        if (YStyle* current = GetStyle()) {
            if (YRenderer* renderer = current->GetRenderer(this))
                renderer->DropBitmap(this);
            current->DetachControl(this);
        }
    }
}
