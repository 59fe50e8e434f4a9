#include "gui/controls/YRotator.h"

#include "gui/controls/YHelpTexts.h"
#include "gui/core/control/YHelp.h"

YRotator::YRotator(YControl* parentControl, const YString& rotatorName, YValue* value, bool ownsValue)
    : YControlValue(parentControl, rotatorName, value, ownsValue, nullptr, false)
{
    controlType = TypeRotator;
    SetFlag(FlagDragging, false);
    layoutRatioX = 0;
    layoutRatioY = 0;
    ApplyStyleSize();
}

bool YRotator::OnEvent(YSystemEvent* event)
{
    return HandleDialEvent(event, drag, false);
}

int32_t YRotator::GetCursor(int32_t, int32_t, YCursor*&)
{
    if (HasFlag(FlagTypingAllowed) && IsShiftHeldNow())
        return CursorLink;
    return HasFlag(FlagDragging) ? CursorHollow : CursorArrowUpDown;
}

void YRotator::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::WriteHelp(item);
    YWriteHelpKind(item, YKnobHelpTitle, YKnobHelpDescription,
                   {YValueDragHelpLine, YValueDefaultHelpLine, YValueFineHelpLine, YValueHomeEndHelpLine,
                    YValueEscapeHelpLine, YValueTextHelpLine});
}
