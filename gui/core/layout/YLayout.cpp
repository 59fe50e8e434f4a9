/*
 * Keeps the link between a layout and the children it places, and supplies two ways to size a
 * child: as it stands now, or at its least. Attaching and detaching change the child list together
 * with the child's own layoutPlaced and placingLayout, so both sides agree. The base
 * MeasureMinimal and MeasureCurrent differ just in the size computer they hand to the virtual
 * Measure. The base Place and Measure use up no room, which leaves the real work to overrides.
 */
#include "gui/core/layout/YLayout.h"

#include "core/YXmlItem.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YStyle.h"

#include <algorithm>

int32_t YLayout::CurrentSizeComputer::GetWidth(const YControl* child) const
{
    // A plastic child counts with its minimal size, which YLayoutSide::Place may refresh just
    // before asking, not with its present width.
    const int32_t w = child->plastic ? child->minimalWidth : child->GetEffectiveWidth();
    return w + 2 * child->layoutBorderX;
}

int32_t YLayout::CurrentSizeComputer::GetHeight(const YControl* child) const
{
    const int32_t h = child->plastic ? child->minimalHeight : child->GetEffectiveHeight();
    return h + 2 * child->layoutBorderY;
}

int32_t YLayout::MinimalSizeComputer::GetWidth(const YControl* child) const
{
    // A ratio child takes its width from the free room, so its minimum is enough here. With
    // minimum 40, effective width 100 and border 3 it counts 46; with neither ratio nor plastic it
    // counts 106.
    const int32_t w = child->layoutRatioX != 0 || child->plastic
                          ? child->minimalWidth
                          : std::max(child->minimalWidth, child->GetEffectiveWidth());
    return w + 2 * child->layoutBorderX;
}

int32_t YLayout::MinimalSizeComputer::GetHeight(const YControl* child) const
{
    // Collapsing is vertical: a collapsed child needs no height at all.
    if (child->collapsed)
        return 0;
    const int32_t h = child->layoutRatioY != 0 || child->plastic ? child->minimalHeight
                                                                 : std::max(child->minimalHeight, child->height);
    return h + 2 * child->layoutBorderY;
}

YLayout::YLayout(YControl* control)
{
    if (control != nullptr)
        control->layouts.Add(this);
}

YLayout::~YLayout()
{
    // A virtual call from a base destructor stays in this class, so an override's extra cleanup
    // does not run here. Each call shortens the list, which ends the loop.
    while (children.GetCount() > 0)
        DetachControl(children[0]);
    children.Free();
}

void YLayout::LoadFromXml(YXmlItem* item)
{
    if (item == nullptr)
        return;
    // A missing or empty attribute leaves the field at its present value.
    auto read = [item](const char* attribute, int32_t& field) {
        const YString text = item->GetAttribute(YString::BorrowStatic(attribute));
        if (!text.IsEmpty())
            field = static_cast<int32_t>(text.ToInt64());
    };
    read("layoutspace", extraSpacing);
    read("deflayoutborderx", defaultBorderX);
    read("deflayoutbordery", defaultBorderY);
}

void YLayout::LoadControlFromXml(YControl*, YXmlItem*) {}

void YLayout::AttachControl(YControl* child)
{
    child->layoutPlaced = 1;
    if (defaultBorderX >= 0)
        child->layoutBorderX = defaultBorderX;
    if (defaultBorderY >= 0)
        child->layoutBorderY = defaultBorderY;
    child->placingLayout = this;
    children.Add(child);
}

void YLayout::DetachControl(YControl* child)
{
    int32_t index = 0;
    while (index < children.GetCount() && children[index] != child)
        ++index;
    // An absent child makes the array throw before anything changed.
    children.RemoveAt(index);
    child->layoutPlaced = 0;
    child->placingLayout = nullptr;
}

void YLayout::AddControl(YControl* child)
{
    AttachControl(child);
    child->layoutSpace = 0;
}

void YLayout::RemoveControl(YControl* child)
{
    DetachControl(child);
}

YRectangle YLayout::Place(YControl*, const YRectangle& rectangle)
{
    return rectangle;
}

void YLayout::Measure(YControl*, Accumulators&, const SizeComputer&) {}

void YLayout::MeasureMinimal(YControl* control, Accumulators& accumulators)
{
    Measure(control, accumulators, MinimalSizeComputer());
}

void YLayout::MeasureCurrent(YControl* control, Accumulators& accumulators)
{
    Measure(control, accumulators, CurrentSizeComputer());
}

uint8_t YLayout::GetStretchFlags()
{
    return 0;
}

int32_t YLayout::GetSpacing() const
{
    if (children.GetCount() == 0)
        return 0;
    // The first child's style decides for the whole layout, even when that child is hidden.
    YStyle* style = children[0]->GetStyle();
    return (style != nullptr ? style->GetMetric(0) : 0) + extraSpacing;
}
