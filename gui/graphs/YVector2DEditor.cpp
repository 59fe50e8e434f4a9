/*
 * Lets the user set a 2D direction by pointing inside a circle. Mouse input goes through
 * SetValueFromPoint, while attributes and saved state go through SetValueBinding; both scale a
 * changed vector to length 1 and write it where value.current points, which can be the caller's
 * own variable. PaintContent reads the same place and draws the vector from the centre.
 */
#include "gui/graphs/YVector2DEditor.h"

#include "gui/core/control/YHelp.h"

#include <cmath>

#include "core/YFormatter.h"
#include "core/YXmlItem.h"
#include "graphics/YDrawer.h"
#include "gui/controls/YColorButton.h"
#include "gui/core/events/YSystemEvent.h"

namespace {

bool ParseWith(const char* pattern, const YString& text, YVector2DT<double>& result)
{
    YFormatParser parser = YFormatParser::Create(YString::BorrowStatic(pattern), text);
    YVector2DT<double> read;
    parser.Get(read.x).Get(read.y);
    // Both components must match before result is written, so a failed attempt leaves it untouched
    // and ParseVector2D can try the next pattern.
    if (parser.GetMatchedCount() != 2)
        return false;
    result = read;
    return true;
}

} // namespace

// Keeps the direction and sets the length to 1: (3, 4) becomes (0.6, 0.8). A zero vector has no
// direction and is returned as it is, which also avoids dividing by zero.
YVector2DT<double> NormalizeVector2D(YVector2DT<double> vector)
{
    const double length = std::sqrt(vector.x * vector.x + vector.y * vector.y);
    if (length == 0)
        return vector;
    return {vector.x / length, vector.y / length};
}

// Takes "1,0" as well as "1;0". Text that fits neither form gives a default-constructed vector,
// with no sign of failure to the caller.
YVector2DT<double> ParseVector2D(const YString& text)
{
    YVector2DT<double> result;
    if (!ParseWith("{0},{1}", text, result))
        ParseWith("{0};{1}", text, result);
    return result;
}

YVector2DEditor::YVector2DEditor(YControl* parentControl, const YString& editorName, YVector2DBinding binding)
    : YControl(parentControl, editorName), value(binding)
{
    tabStop = 1;
    controlType = TypeControl;
    layoutRatioX = 0;
    layoutRatioY = 0;
    layoutPlacement = 0;
    SetYAxisUp(false);
}

// Changes only how the vector maps to the screen. The stored value stays, so the drawn line flips
// vertically on the repaint.
void YVector2DEditor::SetYAxisUp(bool on)
{
    const uint32_t options = on ? (vectorOptions | YAxisUp) : (vectorOptions & ~YAxisUp);
    if (options == vectorOptions)
        return;
    vectorOptions = options;
    InvalidateControl();
}

// Handles three kinds of binding: one with a target makes the control use that variable, one
// holding a set value copies it into the storage in use, and an unset one returns the control to
// its own storage. Only a change leads to scaling and a repaint, so binding the same target again
// does nothing more. No change notice is sent.
void YVector2DEditor::SetValueBinding(const YVector2DBinding& binding)
{
    auto guard = LockExclusive();
    bool changed = false;
    if (!binding.IsOwn()) {
        value.set = true;
        changed = value.current != binding.target;
        value.current = binding.target;
    } else if (binding.set) {
        value.set = true;
        YVector2DT<double>& current = *value.current;
        if (std::fabs(binding.fallback.x - current.x) >= 1e-50 || std::fabs(binding.fallback.y - current.y) >= 1e-50) {
            current = binding.fallback;
            changed = true;
        }
    } else if (value.current != &value.own) {
        value.current = &value.own;
        changed = true;
    }
    if (!changed)
        return;
    *value.current = NormalizeVector2D(*value.current);
    InvalidateControl();
}

void YVector2DEditor::SetValueFromPoint(int32_t px, int32_t py)
{
    {
        auto guard = LockExclusive();
        const int32_t cx = (contentRect.left + contentRect.right) / 2;
        const int32_t cy = (contentRect.top + contentRect.bottom) / 2;
        // Event positions are made relative to the control and then to its centre. A point 30
        // right of and 40 below the centre gives (0.6, 0.8), or (0.6, -0.8) with the Y axis up.
        // The exact centre gives a zero vector.
        const double dx = px - windowX - cx;
        const double dy = IsYAxisUp() ? cy + windowY - py : py - windowY - cy;
        *value.current = NormalizeVector2D({dx, dy});
        value.set = true;
        InvalidateControl();
    }
    NotifyChange();
}

void YVector2DEditor::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    static const YString key("value");
    if (item->HasAttribute(key))
        SetValueBinding(BindVector2DValue(ParseVector2D(item->GetAttribute(key))));
}

bool YVector2DEditor::OnEvent(YSystemEvent* event)
{
    if (event->type != YSystemEvent::LeftDown && event->type != YSystemEvent::MouseMove)
        return YControl::OnEvent(event);
    // SetValueFromPoint takes the same exclusive lock again while this guard is held, so the lock
    // has to allow nesting on one thread.
    auto guard = LockExclusive();
    InvalidateControl();
    if (leftPressed)
        SetValueFromPoint(event->x, event->y);
    // Left presses and mouse moves count as handled even when no button is down, and they do not
    // reach the base class.
    return true;
}

bool YVector2DEditor::SaveState(YXmlItem* item)
{
    const bool saved = YControl::SaveState(item);
    item->SetAttribute(YString("x"), value.current->x);
    item->SetAttribute(YString("y"), value.current->y);
    return saved;
}

void YVector2DEditor::LoadState(YXmlItem* item)
{
    auto guard = LockExclusive();
    YControl::LoadState(item);
    // A component missing from the item falls back to the present one. With (0.6, 0.8) current and
    // only x stored as 0, the pair (0, 0.8) is passed on and scaled to (0, 1).
    const YVector2DT<double> current = *value.current;
    const double newY = item->GetAttribute(YString("y"), YString::FromDouble(current.y, 6)).ToDouble();
    const double newX = item->GetAttribute(YString("x"), YString::FromDouble(current.x, 6)).ToDouble();
    SetValueBinding(BindVector2DValue({newX, newY}));
}

void YVector2DEditor::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    GetStyleScaledSize(this, 64, 64, contentWidth, contentHeight);
}

void YVector2DEditor::PaintContent(YDrawer* drawer)
{
    const YColor line = drawer->GetStateColor(1);
    YColor faint = line;
    // An alpha of 255 becomes 256 * 120 / 256 = 120, so the circle and centre dot stay behind the
    // vector line.
    faint.alpha = static_cast<uint8_t>(((line.alpha + 1) * 120) >> 8);
    const int32_t cx = (contentRect.left + contentRect.right) / 2;
    const int32_t cy = (contentRect.top + contentRect.bottom) / 2;
    // The rectangle includes its last pixel, hence the + 1: edges 0 and 63 give a width of 64 and
    // a radius of 32. The shorter side decides, so the circle fits a control that is not square.
    const int32_t r = std::min(contentRect.right - contentRect.left + 1, contentRect.bottom - contentRect.top + 1) / 2;
    drawer->FillCircle(cx, cy, 3, faint, YColorOp::Alphablend);
    drawer->Circle(cx, cy, r, faint, YColorOp::Alphablend);
    const YVector2DT<double> v = *value.current;
    // The sign of y has to follow the same option as in SetValueFromPoint, or the line would point
    // away from the mouse. A vector of length 1 ends on the circle.
    const double endY = IsYAxisUp() ? cy - r * v.y : cy + r * v.y;
    drawer->MoveTo({cx, cy});
    drawer->LineTo({static_cast<int32_t>(cx + r * v.x), static_cast<int32_t>(endY)}, line, YColorOp::Alphablend);
}

void YVector2DEditor::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::WriteHelp(item);
    YWriteHelpKind(item, "Vector editor", "Vector editor is a simple control used to specify a 2D vector.",
                   {"<control>Click/drag using left mouse button</control> to set the vector direction."});
}
