// The window operations that embedding a window into a host's window needs: arranging,
// showing and hiding it, parenting it to the host, and the pointer in its client area.
#include "gui/core/YControl.h"
#include "gui/core/YLayout.h"
#include "gui/core/YSystemEvent.h"
#include "gui/core/YWindowSystem.h"

void YControl::ArrangeWindow()
{
    auto guard = LockExclusive();
    liveUpdate = 0;
    BuildTraversalOrder();
    if (autoDetectMinimalSize && !minimalSizesKnown) {
        UpdateMinimalSizes();
        minimalSizesKnown = 1;
    }
    liveUpdate = 1;
    ArrangeTree();
    if (moveToScreenCenter) {
        if (!embeddedInHost)
            CenterWindow();
        moveToScreenCenter = 0;
    }
    InvalidateControl();
}

void YControl::ShowWindow()
{
    auto guard = LockExclusive();
    open = 1;
    visible = 1;
    if (liveUpdate)
        UpdateLayout();
    else
        ArrangeWindow();
    if (YWindowSystem* system = GetWindowSystem(); system != nullptr && nativeWindowRegistered)
        system->Show(this);
    for (YControl* owned : ownedWindows)
        if (owned->open)
            owned->ShowWindow();
}

void YControl::HideWindow()
{
    auto guard = LockExclusive();
    modal = 0;
    for (YControl* owned : ownedWindows)
        owned->HideWindow();
    KillFocus();
    if (YWindowSystem* system = GetWindowSystem(); system != nullptr && nativeWindowRegistered)
        system->Hide(this);
    if (visible)
        ResetRenderingRecursive();
    visible = 0;
}

void YControl::SetHostWindow(HWND host, int32_t)
{
    if (YWindowSystem* system = GetWindowSystem(); system != nullptr && nativeWindowRegistered)
        system->SetHostParent(this, host);
    embeddedInHost = host != nullptr ? 1 : 0;
}

void YControl::GetCursorPositionInWindow(YVector2DT<int32_t>& point)
{
    auto guard = LockShared();
    point = {0, 0};
    if (YWindowSystem* system = GetWindowSystem(); system != nullptr && topWindow != nullptr)
        system->GetCursorPosInWindow(topWindow, point);
}

void YControl::ReleaseLayoutsRecursive(bool)
{
    auto guard = LockExclusive();
    layouts.Clear();
    placingLayout = nullptr;
    previous = nullptr;
    next = nullptr;
    for (YControl* child : children)
        child->ReleaseLayoutsRecursive(false);
}

void YControl::SetCaptionOptions(uint8_t options)
{
    auto guard = LockExclusive();
    captionOptions = options;
    UpdateLayout();
}
