// Collapsing a control with its collapse ring.
#include "gui/core/YControl.h"

void YControl::SetCollapsed(bool value)
{
    auto guard = LockExclusive();
    if ((collapsed != 0) == value)
        return;
    collapsed = value ? 1 : 0;
    OnCollapseChanged();
    for (YControl* other = collapseRing; other != nullptr && other != this; other = other->collapseRing)
        other->collapsed = collapsed;
    if (topWindow->liveUpdate)
        (parent != nullptr ? parent : this)->UpdateLayout();
}
