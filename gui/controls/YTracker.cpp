#include "gui/controls/YTracker.h"

#include "core/YValue.h"
#include "gui/core/YStyle.h"
#include "gui/core/YSystemEvent.h"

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
    const auto asksPrompt = [&] { return typing && (shift || HitsValueBox(point.x, point.y)); };
    switch (event->type) {
    case YSystemEvent::LeftDown:
    case YSystemEvent::LeftDoubleClick: {
        {
            auto guard = LockShared();
            YValue* target = onMaximum ? GetMaximumValue() : GetValue();
            drag.savedValue = target != nullptr ? target->Get01() : 0.0;
        }
        if (ctrl) {
            BeginDrag(drag, point);
        } else if (!asksPrompt()) {
            SetFlag(FlagMode, true);
            Jump(point.x, false);
        }
        return true;
    }
    case YSystemEvent::RightDown:
        if (ctrl) {
            BeginDrag(drag, point);
        } else if (!asksPrompt()) {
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
        StepValue(GetWheelSteps(event) * 4, onMaximum);
        return true;
    case YSystemEvent::KeyDown:
    case YSystemEvent::KeyUp:
        if (event->keyCode == KeyBackspace || event->keyCode == KeyEscape) {
            if (event->type == YSystemEvent::KeyDown && (HasFlag(FlagDragging) || IsJumping())) {
                RestoreSavedValue(drag, onMaximum);
                return true;
            }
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
    if (HasFlag(FlagTypingAllowed) && (IsShiftHeldNow() || HitsValueBox(px, py)))
        return CursorLink;
    if (HasFlag(FlagDragging))
        return CursorHollow;
    if (IsJumping())
        return CursorArrow;
    return YControlValue::GetCursor(px, py, custom);
}
