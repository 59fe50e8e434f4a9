/*
 * Lets a small button edit a value by dragging, wheel, keys, a text prompt or a list. The
 * constructor chooses list mode from the value's count, and OnEvent then decides on the press
 * whether to drag and on the release whether to open the list or the prompt. FlagDragging is what
 * tells the release that a drag has ended and not a click.
 */
#include "gui/controls/YValueButton.h"

#include "core/YValue.h"
#include "gui/controls/YHelpTexts.h"
#include "gui/core/control/YHelp.h"
#include "gui/core/events/YSystemEvent.h"

namespace {

constexpr uint8_t kBarAlpha = 50;

} // namespace

YValueButton::YValueButton(YControl* parentControl, const YString& buttonName, YValue* value, bool ownsValue)
    : YControlValue(parentControl, buttonName, value, ownsValue, nullptr, false)
{
    controlType = TypeEdit;
    SetFlag(FlagDragging, false);
    // Read once at construction: a missing value counts as 0 and so, like a count above
    // MaximalListCount, leaves the flag off.
    const int count = value != nullptr ? value->GetCount() : 0;
    SetFlag(FlagMode, count >= 1 && count <= MaximalListCount);
    barAlpha = kBarAlpha;
    showsHover = 1;
    layoutRatioY = 0;
    ApplyStyleSize();
}

bool YValueButton::OnEvent(YSystemEvent* event)
{
    const YVector2DT<int32_t> point = ToControl(event);
    const bool typing = HasFlag(FlagTypingAllowed);
    const bool shift = (event->modifiers & YSystemEvent::Shift) != 0;
    switch (event->type) {
    case YSystemEvent::LeftDown:
        // A release after a drag does nothing but end it, so no drag is begun where the release is
        // to open the list or the prompt.
        if (!IsListMode() && !(typing && shift))
            BeginDrag(drag, point);
        return true;
    case YSystemEvent::MiddleDown:
        BeginDrag(drag, point);
        return true;
    case YSystemEvent::RightDown:
        ResetToDefault();
        return true;
    case YSystemEvent::LeftUp:
        if (!leftPressed)
            break;
        if (HasFlag(FlagDragging)) {
            SetFlag(FlagDragging, false);
        } else if (IsListMode()) {
            if (IsDiscrete())
                ShowValueList();
        } else if (typing && shift) {
            PromptValue(false);
        }
        return true;
    case YSystemEvent::MiddleUp:
        SetFlag(FlagDragging, false);
        return true;
    case YSystemEvent::LeftDoubleClick:
        if (!typing)
            break;
        PromptValue(false);
        return true;
    case YSystemEvent::MouseMove:
    case YSystemEvent::Wheel:
        if (HandleDragAndWheel(event, drag))
            return true;
        break;
    default:
        // Every remaining event type comes through here, not just keys, and goes on to the base
        // class when HandleStepKeys returns false.
        if (HandleStepKeys(event, false))
            return true;
        break;
    }
    return YControlValue::OnEvent(event);
}

int32_t YValueButton::GetCursor(int32_t, int32_t, YCursor*&)
{
    // The link cursor marks the cases where a left click does not start a drag.
    if (IsListMode() || (HasFlag(FlagTypingAllowed) && IsShiftHeldNow()))
        return CursorLink;
    return HasFlag(FlagDragging) ? CursorHollow : CursorArrowUpDown;
}

void YValueButton::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::WriteHelp(item);
    YWriteHelpKind(item, "Value button",
                   "Value button is an alternative to the tracker and its main advantage is that it is very small. In "
                   "some cases the button simply serves as a clickable item and a menu is shown when clicked. However "
                   "mouse wheel and other controls still do work.",
                   {YValueDragHelpLine, YValueDefaultHelpLine, YValueFineHelpLine, YValueHomeEndHelpLine,
                    "<control>Shift + left mouse button</control> or <control>double-click using left mouse "
                    "button</control> lets you edit the value as text."});
}
