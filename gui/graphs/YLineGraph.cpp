/*
 * Draws a vertical marker at a bound number inside a graph editor and lets the mouse drag it
 * sideways. Painting and hit testing map the number through ValueToX and transformX to a pixel;
 * dragging goes the opposite way, through PixelToX and XToValue, and writes the number. A left
 * press within reach sets FlagDragging, moves act while it is set, and the release clears it; the
 * same flag decides the cursor and the status text.
 */
#include "gui/graphs/YLineGraph.h"

#include "graphics/YDrawer.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/graphs/YGraphEditor.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kCursorArrowLeftRight = 12;
constexpr int32_t kHitReach = 4;

} // namespace

void YLineGraphVertical::Paint(YGraphEditor* editor, YDrawer* drawer)
{
    if (value == nullptr)
        return;
    const double pixel = transformX.ToPixel(ValueToX(*value));
    if (!std::isfinite(pixel))
        return;
    YColor colour = GetColor(editor, drawer);
    // Scales alpha to about 47 percent in integers: 255 becomes (256 * 120) >> 8 = 120, and 0
    // stays 0.
    colour.alpha = static_cast<uint8_t>(((colour.alpha + 1) * 120) >> 8);
    const double x = std::floor(pixel + 0.5);
    const double top = editor->graphRect.top, bottom = editor->graphRect.bottom;
    auto line = [&](double at) {
        drawer->MoveToAntialiased({at, top});
        drawer->LineToAntialiased({at, bottom}, colour, YColorOp::Alphablend);
    };
    if (GetFlag(FlagWide)) {
        // The two side lines take half of the reduced alpha, so 120 becomes (121 * 128) >> 8 = 60.
        // The lambda reads colour by reference, so the centre line drawn afterwards has the halved
        // alpha too.
        colour.alpha = static_cast<uint8_t>(((colour.alpha + 1) * 128) >> 8);
        line(x - 1.0);
        line(x + 1.0);
    }
    line(x);
    if (GetFlag(FlagDragging)) {
        editor->statusText = editor->FormatX(*value);
        // Alpha 0: the editor draws the text in the inverse of its state colour.
        editor->statusColor = YColor(0, 0, 0, 0);
    }
}

double YLineGraphVertical::PixelToX(int32_t column) const
{
    const double x = transformX.ToValue(column);
    // Written as a negation so that NaN, for which each comparison is false, also ends at minX.
    if (!(x >= minX))
        return minX;
    return x > maxX ? maxX : x;
}

bool YLineGraphVertical::HitTest(int32_t column)
{
    if (value == nullptr)
        return false;
    const double pixel = transformX.ToPixel(ValueToX(*value));
    // Out of any reach (and not finite): never hit.
    if (!(std::fabs(pixel) < 1.0e9))
        return false;
    // The cast drops the fraction: a marker at 100.7 counts as column 100 and is hit from 97 to
    // 103.
    return std::abs(static_cast<int32_t>(pixel) - column) < kHitReach;
}

int32_t YLineGraphVertical::GetCursor(YGraphEditor*, int32_t px, int32_t, YCursor*&)
{
    if (value == nullptr)
        return -1;
    return GetFlag(FlagDragging) || HitTest(px) ? kCursorArrowLeftRight : -1;
}

int32_t YLineGraphVertical::OnMouse(YGraphEditor* editor, YSystemEvent* event)
{
    if (value == nullptr)
        return 0;
    const int32_t column = event->x - editor->windowX;
    switch (event->type) {
    case YSystemEvent::LeftDown:
        if (!HitTest(column))
            return 0;
        SetFlag(FlagDragging, true);
        return 1;
    case YSystemEvent::LeftUp:
        if (!GetFlag(FlagDragging))
            return 0;
        SetFlag(FlagDragging, false);
        return 1;
    case YSystemEvent::MouseMove:
        if (!GetFlag(FlagDragging))
            return 0;
        *value = XToValue(PixelToX(column));
        editor->InvalidateControl();
        changeEvent.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
        return 1;
    default:
        return 0;
    }
}
