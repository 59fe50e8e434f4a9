// Least forms of operations whose full bodies live with focus handling, window drags and the
// window state: the tree operations call them already.
#include "gui/core/YControl.h"

void YControl::FocusNext() {}

void YControl::FocusPrevious() {}

void YControl::UpdateCursorUnderMouse() {}

bool YControl::DragMoveOrResize(int32_t, int32_t)
{
    return false;
}

bool YControl::EndDrag(int32_t, int32_t)
{
    return false;
}

bool YControl::SaveStateToFile()
{
    return false;
}

bool YControl::LoadStateFromFile()
{
    return false;
}
