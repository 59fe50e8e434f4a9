// The window operations that embedding a window into a host's window needs: parenting it to
// the host, the pointer in its client area, and taking a tree's layouts down for a rebuild.
#include "gui/core/YControl.h"
#include "gui/core/YLayout.h"
#include "gui/core/YSystemEvent.h"
#include "gui/core/YWindowSystem.h"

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
