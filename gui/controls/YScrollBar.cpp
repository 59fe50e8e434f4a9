#include "gui/controls/YScrollBar.h"

#include "core/YXmlItem.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/xml/YXmlAttributeReader.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int32_t kCursorArrow = 0;
constexpr int32_t kCursorLink = 4;
constexpr int32_t kCursorMove = 9;

// Floor, plus 1 from a half up.
int32_t RoundHalfUp(double value)
{
    return static_cast<int32_t>(std::floor(value + 0.5));
}

} // namespace

YScrollBar::YScrollBar(YControl* parentControl, const YString& barName, int32_t orientation, int32_t first,
                       int32_t last, int32_t start, int32_t page, int32_t step)
    : YControl(parentControl, barName), pageSize(page), minimum(first), maximum(last), increase(step)
{
    tabStop = 0;
    showsHover = 1;
    usesParentHelp = 1;
    layoutPlacement = 0;
    SetOrientation(orientation);
    SetPosition(start, false);
}

void YScrollBar::SetOrientation(int32_t orientation)
{
    const bool horizontal = orientation == 1;
    controlType = horizontal ? TypeHorizontal : TypeVertical;
    layoutRatioX = horizontal ? 100 : 0;
    layoutRatioY = horizontal ? 0 : 100;
    ApplyStyleSize();
}

void YScrollBar::Notify(bool notify)
{
    InvalidateControl();
    if (notify)
        onChange.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
}

void YScrollBar::SetPosition(int32_t value, bool notify)
{
    auto guard = LockExclusive();
    const int64_t last = int64_t{maximum} - pageSize + 1;
    const int32_t clamped = value < minimum ? minimum : static_cast<int32_t>(std::min<int64_t>(value, last));
    if (clamped == position)
        return;
    position = clamped;
    Notify(notify);
}

void YScrollBar::SetValues(int32_t newMinimum, int32_t newMaximum, int32_t newPosition, int32_t newPageSize,
                           bool notify)
{
    auto guard = LockExclusive();
    minimum = newMinimum;
    maximum = newMaximum;
    const int64_t range = int64_t{maximum} - minimum + 1;
    pageSize = static_cast<int32_t>(std::clamp<int64_t>(newPageSize, 0, std::max<int64_t>(range, 0)));
    const int64_t last = std::max<int64_t>(int64_t{maximum} - pageSize + 1, minimum);
    position = static_cast<int32_t>(std::clamp<int64_t>(newPosition, minimum, last));
    SetEnabled(int64_t{maximum} >= int64_t{minimum} + pageSize);
    Notify(notify);
}

void YScrollBar::Reset(bool notify)
{
    auto guard = LockExclusive();
    SetValues(0, 100, 0, 100, notify);
    SetEnabled(false);
}

int32_t YScrollBar::GetLength() const
{
    return IsHorizontal() ? (collapsed && collapsedWidth != 0 ? collapsedWidth : width)
                          : (collapsed && collapsedHeight != 0 ? collapsedHeight : height);
}

void YScrollBar::ComputeThumb(int32_t arrowSize, int32_t minimalLength, int32_t& first, int32_t& last)
{
    const double range = static_cast<double>(maximum) - minimum + 1;
    double e = 0.0, f = 1.0;
    if (range > 0) {
        e = std::clamp((static_cast<double>(position) - minimum) / range, 0.0, 1.0);
        f = std::clamp((static_cast<double>(position) + pageSize - minimum) / range, 0.0, 1.0);
    }
    const double length = static_cast<double>(GetLength()) - 2.0 * arrowSize;
    double start = e * length, end = f * length;
    const double thumb = end - start + 1;
    if (minimalLength > thumb) {
        const double u = (minimalLength - thumb) / 2;
        start -= u;
        end += u;
        if (start < 0) {
            end -= start;
            start = 0;
        }
        if (end > length) {
            start -= end - length;
            end = length;
        }
        if (start < 0)
            start = 0;
    }
    thumbStart = arrowSize + RoundHalfUp(start);
    thumbEnd = arrowSize + RoundHalfUp(end);
    first = thumbStart;
    last = thumbEnd;
}

void YScrollBar::HandleMouse(YSystemEvent* e, int32_t arrowSize)
{
    auto guard = LockExclusive();
    const int32_t length = GetLength();
    const int32_t along = IsHorizontal() ? e->x - windowX : e->y - windowY;
    const int32_t p = std::clamp(along, 0, std::max(length - 1, 0));
    if (!isDragging) {
        // Zones act on the press and on moves while held, never on the release.
        const bool acts = e->type != YSystemEvent::LeftUp;
        if (p < arrowSize || p > length - arrowSize) {
            if (acts)
                (p < arrowSize) ? StepBackward(true) : StepForward(true);
            return;
        }
        if (p < thumbStart || p > thumbEnd) {
            dragOffset = -1;
            if (acts)
                (p < thumbStart) ? PageBackward(true) : PageForward(true);
            return;
        }
    }
    switch (e->type) {
    case YSystemEvent::LeftDown:
        dragOffset = p - thumbStart;
        isDragging = true;
        break;
    case YSystemEvent::LeftUp:
        dragOffset = -1;
        isDragging = false;
        break;
    case YSystemEvent::MouseMove: {
        if (dragOffset < 0) {
            (p < thumbStart) ? PageBackward(true) : PageForward(true);
            break;
        }
        // A track without length gives no position.
        const int32_t track = length - 2 * arrowSize;
        if (track <= 0)
            break;
        const double range = static_cast<double>(maximum) - minimum + 1;
        const double offset = range * (p - dragOffset - arrowSize) / track;
        SetPosition(static_cast<int32_t>(std::clamp(minimum + std::trunc(offset), -2147483648.0, 2147483647.0)), true);
        break;
    }
    default:
        break;
    }
}

int32_t YScrollBar::GetCursorAt(int32_t px, int32_t py, int32_t, int32_t arrowSize)
{
    if (isDragging)
        return kCursorMove;
    const int32_t p = IsHorizontal() ? px : py;
    if (p < arrowSize || p > GetLength() - arrowSize)
        return kCursorLink;
    if (p >= thumbStart && p <= thumbEnd)
        return kCursorMove;
    return kCursorArrow;
}

bool YScrollBar::OnEvent(YSystemEvent* e)
{
    switch (e->type) {
    case YSystemEvent::LeftDown:
    case YSystemEvent::LeftUp:
        pressedOnBar_ = e->type == YSystemEvent::LeftDown;
        if (YStyle* current = GetStyle())
            current->OnScrollBarMouse(this, e);
        return true;
    case YSystemEvent::MouseMove:
        if (!pressedOnBar_)
            return YControl::OnEvent(e);
        if (YStyle* current = GetStyle())
            current->OnScrollBarMouse(this, e);
        return true;
    case YSystemEvent::Wheel: {
        const int32_t d = e->wheelDelta;
        const double c = std::abs(d) >= 120 ? d / 120.0 : (d > 0) - (d < 0);
        const int32_t step = RoundHalfUp(c * increase);
        SetPosition(IsHorizontal() ? position + step : position - step, true);
        return true;
    }
    case YSystemEvent::KeyDown:
        switch (e->keyCode) {
        case 33:
            PageBackward(true);
            return true;
        case 34:
            PageForward(true);
            return true;
        case 35:
            MoveToEnd(true);
            return true;
        case 36:
            MoveToStart(true);
            return true;
        case 37: // Left
        case 38: // Up
            StepBackward(true);
            return true;
        case 39: // Right
        case 40: // Down
            StepForward(true);
            return true;
        default:
            return YControl::OnEvent(e);
        }
    case YSystemEvent::KeyUp:
        if (e->keyCode >= 33 && e->keyCode <= 40)
            return true;
        return YControl::OnEvent(e);
    default:
        return YControl::OnEvent(e);
    }
}

void YScrollBar::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    auto guard = LockExclusive();
    const YXmlAttributeReader read(item);
    int32_t vertical = 1;
    read.Int("vertical", vertical);
    SetOrientation(vertical != 0 ? 0 : 1);
    read.Int("mmin", minimum);
    read.Int("mmax", maximum);
    read.Int("pagesize", pageSize);
    read.Int("increase", increase);
    read.Int("position", position);
}

int32_t YScrollBar::GetCursor(int32_t px, int32_t py, YCursor*&)
{
    YStyle* current = GetStyle();
    return current != nullptr ? current->GetScrollBarCursor(this, px, py, 0) : 0;
}

bool YScrollBar::SaveState(YXmlItem* item)
{
    auto guard = LockExclusive();
    YControl::SaveState(item);
    item->SetAttribute(YString("mmin"), minimum);
    item->SetAttribute(YString("mmax"), maximum);
    item->SetAttribute(YString("pos"), position);
    item->SetAttribute(YString("pagesize"), pageSize);
    return true;
}

void YScrollBar::LoadState(YXmlItem* item)
{
    auto guard = LockExclusive();
    YControl::LoadState(item);
    const auto read = [item](const char* key, int32_t current) {
        const YString text = item->GetAttribute(YString::BorrowStatic(key));
        return text.IsEmpty() ? current
                              : static_cast<int32_t>(std::clamp<int64_t>(text.ToInt64(10), INT32_MIN, INT32_MAX));
    };
    const int32_t newPageSize = read("pagesize", pageSize);
    const int32_t newPosition = read("pos", position);
    const int32_t newMaximum = read("mmax", maximum);
    const int32_t newMinimum = read("mmin", minimum);
    SetValues(newMinimum, newMaximum, newPosition, newPageSize, false);
}
