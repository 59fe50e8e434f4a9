/*
 * Lets the user step a YValue with two arrow buttons, the arrow keys or the wheel, or pick from a
 * list when the value is discrete. Buttons and keys go through StepOnce and the wheel through
 * StepFine. Both change the value under a lock, release it, and only then refresh the control and
 * notify listeners. Events not used here go on to YControlValue.
 */
#include "gui/controls/YSwitcher.h"

#include "core/YValue.h"
#include "gui/controls/YRepeaterButton.h"
#include "gui/core/control/YHelp.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/events/YSystemEvent.h"

namespace {

constexpr int32_t kIconLeft = 0;
constexpr int32_t kIconRight = 1;

YRepeaterButton* MakeArrow(YControl* switcher, const char* name, int32_t icon)
{
    auto* button = new YRepeaterButton(switcher, YString::BorrowStatic(name));
    button->controlType = YControl::TypeNoBackground;
    button->usesParentHelp = 1;
    button->SetCaptionContent(YContentRef::WithStdIcon(YString(), icon, YContentImagePosition::Left));
    (new YLayoutRight(switcher))->AddControl(button);
    return button;
}

} // namespace

YSwitcher::YSwitcher(YControl* parentControl, const YString& switcherName, YValue* value, bool ownsValue)
    : YControlValue(parentControl, switcherName, value, ownsValue, nullptr, false)
{
    controlType = TypeSwitcher;
    // Up steps by 1 and shows the right icon; Down steps by -1 and shows the left one.
    upButton = MakeArrow(this, "Up", kIconRight);
    downButton = MakeArrow(this, "Down", kIconLeft);
    upButton->onClick.Connect<&YSwitcher::OnUpClick>(this);
    downButton->onClick.Connect<&YSwitcher::OnDownClick>(this);
    layoutRatioY = 0;
    ApplyStyleSize();
}

// The inner block ends the lock before Actualise and NotifyChange, so change handlers do not run
// while this guard is held. If Step reports no change, nothing is refreshed or sent.
void YSwitcher::StepOnce(int32_t direction)
{
    bool changed;
    {
        auto guard = LockShared();
        YValue* value = GetValue();
        if (value == nullptr)
            return;
        changed = value->Step(direction, 0);
    }
    if (changed) {
        Actualise();
        NotifyChange();
    }
}

void YSwitcher::StepFine(int32_t steps)
{
    bool changed;
    {
        auto guard = LockExclusive();
        YValue* value = GetValue();
        // Zero steps or a missing value leave without a notification; the guard is released on
        // this return too.
        if (value == nullptr || steps == 0)
            return;
        changed = value->StepBy(steps);
    }
    if (changed) {
        Actualise();
        NotifyChange();
    }
}

void YSwitcher::OnUpClick(YOnClickParams*)
{
    StepOnce(1);
}

void YSwitcher::OnDownClick(YOnClickParams*)
{
    StepOnce(-1);
}

bool YSwitcher::OnEvent(YSystemEvent* event)
{
    switch (event->type) {
    case YSystemEvent::LeftUp: {
        const YVector2DT<int32_t> point = ToControl(event);
        const YRectangle& outer = contentRect;
        // All four edges count as inside: with left 10 and right 50, both x = 10 and x = 50 open
        // the list.
        const bool inside = point.x >= outer.left && point.x <= outer.right && point.y >= outer.top &&
                            point.y <= outer.bottom;
        // A release outside the content, or on a value that is not discrete, is left to the base
        // class.
        if (!inside || !IsDiscrete())
            break;
        ShowValueList();
        return true;
    }
    // The wheel event is consumed even when the value does not move.
    case YSystemEvent::Wheel:
        StepFine(GetWheelSteps(event));
        return true;
    case YSystemEvent::KeyDown:
    case YSystemEvent::KeyUp:
        if (event->keyCode == KeyEnter) {
            if (!IsDiscrete())
                break;
            // The list opens on the press; the release is consumed as well, so the base class sees
            // neither half of the keystroke.
            if (event->type == YSystemEvent::KeyDown)
                ShowValueList();
            return true;
        }
        // Here KeyUp and KeyDown are the codes of the arrow keys, while YSystemEvent::KeyUp and
        // KeyDown are the release and press events. Only a press steps the value.
        if (event->keyCode == KeyUp || event->keyCode == KeyDown) {
            if (event->type == YSystemEvent::KeyDown)
                StepOnce(event->keyCode == KeyUp ? 1 : -1);
            return true;
        }
        break;
    default:
        break;
    }
    return YControlValue::OnEvent(event);
}

// For a discrete value the position is ignored and the link cursor is used throughout.
int32_t YSwitcher::GetCursor(int32_t px, int32_t py, YCursor*& custom)
{
    if (IsDiscrete())
        return CursorLink;
    return YControlValue::GetCursor(px, py, custom);
}

void YSwitcher::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    // Calls the YControl version directly, passing over YControlValue, then adds the switcher's
    // own text.
    YControl::WriteHelp(item);
    YWriteHelpKind(
        item, "Switcher",
        "Switcher is an alternative to tracker or knob controls, but it has only a limited set of values.",
        {"<control>Left mouse button</control> shows a menu with list of all possible values. This function might be "
         "unavailable in certain cases when the number of possible values is too high.",
         "<control>Up</control> and <control>down</control> arrow keys, <control>buttons</control> in the control and "
         "<control>mouse-wheel</control> increase or decrease the value."});
}
