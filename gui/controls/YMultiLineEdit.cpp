/*
 * Switches the MultiLine option on after the base constructor has run; lines are rebuilt only if
 * the option was off and the window is already live.
 */
#include "gui/controls/YMultiLineEdit.h"

YMultiLineEdit::YMultiLineEdit(YControl* parentControl, const YString& controlName, const YString& initialText,
                               bool withKeyButton)
    : YEdit(parentControl, controlName, initialText, withKeyButton)
{
    const bool wasMultiLine = HasOption(MultiLine);
    options |= MultiLine;
    if (!wasMultiLine && topWindow != nullptr && topWindow->liveUpdate) {
        RebuildLines();
        InvalidateControl();
    }
    UpdateScrollBars();
    layoutRatioY = 100;
}
