// Least forms of operations whose full bodies live with the window state: the tree
// operations call them already.
#include "gui/core/YControl.h"

bool YControl::SaveStateToFile()
{
    return false;
}

bool YControl::LoadStateFromFile()
{
    return false;
}
