/*
 * Turns mouse, wheel and key events into changes of a value or, in a range tracker, of a second
 * upper value. A left press goes one of three ways: with Ctrl it starts a vertical drag, in the
 * value box or with Shift it waits for the release to open a text prompt where typing is allowed,
 * and otherwise Jump moves the value to the pointer. FlagMode marks jumping and FlagDragging a
 * drag, and the move, release, key and cursor code branches on these two flags.
 */
#include "gui/controls/YTracker.h"

#include "core/YValue.h"
#include "gui/controls/YHelpTexts.h"
#include "gui/core/control/YHelp.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"

YTracker::YTracker(YControl* parentControl, const YString& trackerName, YValue* value, bool ownsValue,
                   YValue* maximum, bool ownsMaximum)
    : YControlValue(parentControl, trackerName, value, ownsValue, maximum, ownsMaximum)
{
    controlType = TypeTracker;
    SetFlag(FlagDragging | FlagMode, false);
    SetFlag(FlagValueBox, true);
    showsHover = 1;
    layoutRatioY = 0;
    ApplyStyleSize();
}

bool YTracker::HitsValueBox(int32_t px, int32_t py)
{
    YStyle* current = GetStyle();
    if (current == nullptr)
        return false;
    // Starts out empty, so if the style leaves it untouched no point is inside.
    YRectangle box{0, 0, -1, -1};
    current->GetTrackerButtonRect(box, this);
    return px >= box.left && px <= box.right && py >= box.top && py <= box.bottom;
}

void YTracker::Jump(int32_t px, bool onMaximum)
{
    YStyle* current = GetStyle();
    if (current == nullptr)
        return;
    // A track without length gives every pixel the same position: the value stays.
    const double position = current->GetTrackerPosition(this, px);
    if (position == current->GetTrackerPosition(this, px + 1))
        return;
    SetNormalizedValue(position, onMaximum);
}

bool YTracker::OnEvent(YSystemEvent* event)
{
    const YVector2DT<int32_t> point = ToControl(event);
    const bool hasMaximum = GetMaximumValue() != nullptr;
    const bool onMaximum = hasMaximum && (event->modifiers & YSystemEvent::Alt) != 0;
    const bool typing = HasFlag(FlagTypingAllowed);
    const bool ctrl = (event->modifiers & YSystemEvent::Control) != 0;
    const bool shift = (event->modifiers & YSystemEvent::Shift) != 0;
    // Evaluated on the press and again on the release, with the pointer and Shift as that event
    // reports them.
    const auto asksPrompt = [&] { return typing && (shift || HitsValueBox(point.x, point.y)); };
    switch (event->type) {
    case YSystemEvent::LeftDown:
    case YSystemEvent::LeftDoubleClick: {
        {
            auto guard = LockShared();
            YValue* target = onMaximum ? GetMaximumValue() : GetValue();
            // Kept before anything below changes the value, so that Escape can restore it. Alt
            // picks which of the two values is kept.
            drag.savedValue = target != nullptr ? target->Get01() : 0.0;
        }
        if (ctrl) {
            BeginDrag(drag, point);
        } else if (!asksPrompt()) {
            // The flag makes later moves jump as well, until the release clears it.
            SetFlag(FlagMode, true);
            Jump(point.x, false);
        }
        return true;
    }
    case YSystemEvent::RightDown:
        if (ctrl) {
            BeginDrag(drag, point);
        } else if (!asksPrompt()) {
            // With a single value the right button has no upper limit to move, so it resets to the
            // default.
            if (!hasMaximum) {
                ResetToDefault();
            } else {
                SetFlag(FlagMode, true);
                Jump(point.x, true);
            }
        }
        return true;
    case YSystemEvent::MiddleDown:
        BeginDrag(drag, point);
        return true;
    case YSystemEvent::LeftUp:
        if (!leftPressed)
            break;
        if (IsJumping()) {
            SetFlag(FlagMode | FlagDragging, false);
        } else {
            // A drag that ends over the value box must not open the prompt, so the flag is tested
            // before it is cleared.
            if (!HasFlag(FlagDragging) && asksPrompt())
                PromptValue(false);
            SetFlag(FlagDragging, false);
        }
        return true;
    case YSystemEvent::MiddleUp:
        SetFlag(FlagDragging, false);
        return true;
    case YSystemEvent::RightUp:
        if (!rightPressed)
            break;
        SetFlag(FlagDragging, false);
        if (!hasMaximum)
            break;
        if (IsJumping())
            SetFlag(FlagMode, false);
        else if (asksPrompt())
            PromptValue(true);
        return true;
    case YSystemEvent::MouseMove:
        // Dragging is tested first: it goes by vertical movement, while jumping follows the
        // pointer's x.
        if (HasFlag(FlagDragging)) {
            DragVertically(drag, point, 1, onMaximum);
            return true;
        }
        if (!IsJumping())
            break;
        if (leftPressed)
            Jump(point.x, false);
        else if (rightPressed && hasMaximum)
            Jump(point.x, true);
        return true;
    case YSystemEvent::Wheel:
        // One wheel step counts as four value steps, so 2 turn into 8.
        StepValue(GetWheelSteps(event) * 4, onMaximum);
        return true;
    case YSystemEvent::KeyDown:
    case YSystemEvent::KeyUp:
        if (event->keyCode == KeyBackspace || event->keyCode == KeyEscape) {
            // The saved value is restored just while a drag or jump is running; at other times
            // these keys go on to the base class.
            if (event->type == YSystemEvent::KeyDown && (HasFlag(FlagDragging) || IsJumping())) {
                RestoreSavedValue(drag, onMaximum);
                return true;
            }
            // The key up is swallowed during a drag so that the base class does not see half of
            // the pair.
            if (event->type == YSystemEvent::KeyUp && HasFlag(FlagDragging))
                return true;
            break;
        }
        if (HandleStepKeys(event, onMaximum))
            return true;
        break;
    default:
        break;
    }
    return YControlValue::OnEvent(event);
}

int32_t YTracker::GetCursor(int32_t px, int32_t py, YCursor*& custom)
{
    // No event is passed in here, so Shift is asked for as it is now. This test comes before the
    // two flags, so the link cursor wins even during a drag or jump.
    if (HasFlag(FlagTypingAllowed) && (IsShiftHeldNow() || HitsValueBox(px, py)))
        return CursorLink;
    if (HasFlag(FlagDragging))
        return CursorHollow;
    if (IsJumping())
        return CursorArrow;
    return YControlValue::GetCursor(px, py, custom);
}

void YTracker::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::WriteHelp(item);
    const char* const description =
        "Tracker (also known an slider) is an alternative to common knob control. However the tracker is typically "
        "quite small, easy to use and capable of quite high precision and in most cases provides immediate text or "
        "similar representation of value you are editing.";
    if (GetMaximumValue() == nullptr) {
        YWriteHelpKind(item, "Tracker", description,
                       {YValueDragHelpLine, YValueDefaultHelpLine, YValueFineHelpLine, YValueHomeEndHelpLine,
                        YValueEscapeHelpLine, YValueTextHelpLine});
        return;
    }
    YWriteHelpKind(
        item, "Interval tracker", description,
        {"<control>Click/drag using left mouse button</control> to change the bottom limit.",
         "<control>Shift + left mouse button</control> lets you edit the bottom value as text.",
         "<control>Click/drag using right mouse button</control> to change the top limit.",
         "<control>Shift + right mouse button</control> lets you edit the top value as text.",
         "<control>Mouse wheel</control>, <control>arrow keys</control> and vertical drag using <control>middle mouse "
         "button</control> or using <control>left mouse button while holding Ctrl</control> modifies the bottom limit "
         "more accurately.",
         YValueEscapeHelpLine,
         "<control>Home key</control> configures minimal possible value, conversely <control>End key</control> setups "
         "maximal one to the bottom limit. Hold <control>Alt key</control> to apply remarked tasks to the top limit."});
}
