// Value labels drawn beside the mouse: the read-outs of graphs and their hint texts.
#include "graphics/YDrawer.h"
#include "gui/core/control/YContentDrawing.h"
#include "gui/core/control/YControl.h"

#include <algorithm>

namespace {

YColor Inverted(YColor colour)
{
    // The channels go in blue, green, red order; alpha is kept, so an inverted colour is as opaque
    // as its source.
    return YColor(static_cast<uint8_t>(255 - colour.blue), static_cast<uint8_t>(255 - colour.green),
                  static_cast<uint8_t>(255 - colour.red), colour.alpha);
}

// Without an explicit colour the label stands out against the drawer's text colour.
YColor LabelTextColour(YDrawer* drawer, YColor colour)
{
    // Alpha 0 means that no colour was given.
    return colour.alpha != 0 ? colour : Inverted(drawer->GetStateColor(1));
}

} // namespace

void YControl::GetValueLabelRect(YRectangle& rectangle, const YRectangle& area, int32_t px, int32_t py,
                                 int32_t labelWidth, int32_t labelHeight)
{
    // Centres the label on py, then keeps it inside the area's edges. With the area {0, 0, 200,
    // 100}, the point (50, 40) and a 60 by 20 label, the result is {70, 30, 129, 49}.
    int32_t top = py - labelHeight / 2;
    if (top <= area.top)
        top = area.top + 1;
    int32_t bottom = top + labelHeight - 1;
    if (bottom >= area.bottom) {
        bottom = area.bottom - 1;
        top = area.bottom - labelHeight - 2;
        // A label too tall for the area is cut to its height, since top and bottom are both pinned
        // one pixel inside.
        if (top <= area.top)
            top = area.top + 1;
    }
    const int32_t g = std::max(px, area.left);
    int32_t left = g + 20;
    int32_t right = g + labelWidth + 19;
    if (right >= area.right) {
        // No room on the right, so the label moves to the left of the point: in the same area, px
        // 180 gives left 99 and right 160.
        const int32_t a = std::min(px, area.right);
        right = a - 20;
        left = a - labelWidth - 21;
    }
    rectangle = {left, top, right, bottom};
}

void YControl::DrawValueLabel(YDrawer* drawer, YFont* labelFont, const YString& text, YColor textColour,
                              YColor boxColour, int32_t options, const YRectangle& rectangle)
{
    textColour = LabelTextColour(drawer, textColour);
    drawer->Rectangle(rectangle, boxColour, YColorOp::Alphablend);
    YColor inside = boxColour;
    // The inside is fainter than the frame: a box alpha of 255 becomes 100, and 128 becomes 50.
    inside.alpha = static_cast<uint8_t>(((boxColour.alpha + 1) * 100) / 256);
    drawer->FillRectangle({rectangle.left + 1, rectangle.top + 1, rectangle.right - 1, rectangle.bottom - 1}, inside,
                          YColorOp::Alphablend);
    drawer->AlignedTextOut(labelFont,
                           {rectangle.left + 2, rectangle.top + 2, rectangle.right - 2, rectangle.bottom - 2}, text,
                           options, textColour, YColorOp::Alphablend);
}

void YControl::DrawTextAtCursor(YDrawer* drawer, const YString& text, YColor colour, const YRectangle* area)
{
    YFont* labelFont = GetFont();
    if (labelFont == nullptr || text.IsEmpty())
        return;
    YVector2DT<int32_t> mouse;
    GetCursorPositionInControl(mouse);
    int32_t w = 0;
    int32_t h = 0;
    YContentText::MeasureText(labelFont, text, w, h);
    YRectangle bounds = contentRect;
    if (area != nullptr)
        bounds = *area;
    YRectangle label;
    // The 4 extra pixels are the 2-pixel inset that DrawValueLabel leaves on each side of the
    // text.
    GetValueLabelRect(label, bounds, mouse.x, mouse.y, w + 4, h + 4);
    const YColor textColour = LabelTextColour(drawer, colour);
    const YColor inverse = Inverted(textColour);
    // The box is a grey as bright as the inverted text colour. The weights add up to 65535, so
    // black text gives 254 and white text 0.
    const auto level = static_cast<uint8_t>((19595 * inverse.red + 38469 * inverse.green + 7471 * inverse.blue) >> 16);
    DrawValueLabel(drawer, labelFont, text, textColour, YColor(level, level, level, textColour.alpha), 0, label);
}
