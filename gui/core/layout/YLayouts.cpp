/*
 * Arranges children in one row or column, either as a band along a side of the rectangle or across
 * all of it. Placing and measuring both start by summing the visible children into a ratio sum R,
 * a fixed part F, and the plastic lengths PR (with ratio) and P (without). Placing then stacks the
 * children from these sums, while measuring turns them into the length the children need. A side
 * layout returns the rectangle less its band, a client layout an empty one. Measuring is not free
 * of side effects: the sums store a new width or height in plastic children.
 */
#include "gui/core/layout/YLayouts.h"

#include "core/YObject.h"
#include "gui/core/control/YControl.h"

#include <algorithm>

namespace {

// Edges are inclusive, so a width is right - left + 1 and this rectangle has width and height 0.
const YRectangle EmptyRectangle{0, 0, -1, -1};

// Whether some visible child with a ratio along the axis can itself use more room there.
bool ChildStretches(const YArray<YControl*>& children, uint8_t bit)
{
    for (YControl* child : children) {
        if (!child->visible || (bit == YControl::StretchX ? child->layoutRatioX : child->layoutRatioY) <= 0)
            continue;
        uint8_t flags = 0;
        child->GetStretchFlags(flags);
        if ((flags & bit) != 0)
            return true;
    }
    return false;
}

// A share of the free length; the last ratio child takes the rest.
int32_t Share(int32_t ratio, int32_t& free, int32_t& ratioSum)
{
    // Dividing what is left by the ratios that are left loses no pixel to rounding. Ratios 1, 1, 1
    // over 100 give 33, then 67 / 2 = 33, then 34. A ratio sum of 0 gives length 0 instead of a
    // division by zero.
    const int32_t length = ratioSum != 0 ? ratio * free / ratioSum : 0;
    free -= length;
    ratioSum -= ratio;
    return length;
}

} // namespace

namespace {

// The largest length the computer gives a visible child along one axis; answers the number of
// visible children.
template <class Length>
int32_t LargestChild(const YArray<YControl*>& children, int32_t& t, Length length)
{
    // Starting at 0 means negative lengths never win. The returned count lets callers tell no
    // visible children from visible ones without size.
    t = 0;
    int32_t visibleCount = 0;
    for (YControl* child : children)
        if (child->visible) {
            t = std::max(t, length(child));
            ++visibleCount;
        }
    return visibleCount;
}

} // namespace

int32_t YLayoutSideBase::GetMaxChildWidth(int32_t& t, const SizeComputer& computer) const
{
    return LargestChild(children, t, [&](const YControl* c) { return computer.GetWidth(c); });
}

int32_t YLayoutSideBase::GetMaxChildHeight(int32_t& t, const SizeComputer& computer) const
{
    return LargestChild(children, t, [&](const YControl* c) { return computer.GetHeight(c); });
}

// Here t is the width of the column. A hidden child adds nothing, not even its spacing.
int32_t YLayoutSideBase::SumVertical(int32_t& R, int32_t& F, int32_t& PR, int32_t& P, int32_t t,
                                     const SizeComputer& computer)
{
    R = F = PR = P = 0;
    const int32_t s = GetSpacing();
    int32_t visibleCount = 0;
    for (YControl* child : children) {
        if (!child->visible)
            continue;
        ++visibleCount;
        if (child->plastic) {
            // The height of a plastic child follows from its width, so the borders come off first:
            // t = 100 with border 5 asks for the height at width 90.
            child->height = child->AdjustSize(0, t - 2 * child->layoutBorderX);
            (child->layoutRatioY != 0 ? PR : P) += child->height;
            R += child->layoutRatioY;
        } else if (child->layoutRatioY != 0 && !child->collapsed) {
            R += child->layoutRatioY;
        } else {
            // A collapsed child that is not plastic lands here even with a ratio, so it takes no
            // share of the free height.
            F += computer.GetHeight(child);
        }
        // Spacing is added after the last child as well; stacking and the needed lengths take that
        // one back.
        F += child->layoutSpace + s;
    }
    return visibleCount;
}

// The same sums along the row, with t as its height and the width of a plastic child derived from
// it.
int32_t YLayoutSideBase::SumHorizontal(int32_t& R, int32_t& F, int32_t& PR, int32_t& P, int32_t t,
                                       const SizeComputer& computer)
{
    R = F = PR = P = 0;
    const int32_t s = GetSpacing();
    int32_t visibleCount = 0;
    for (YControl* child : children) {
        if (!child->visible)
            continue;
        ++visibleCount;
        if (child->plastic) {
            child->width = child->AdjustSize(1, t - 2 * child->layoutBorderY);
            (child->layoutRatioX != 0 ? PR : P) += child->width;
            R += child->layoutRatioX;
        } else if (child->layoutRatioX != 0) {
            // Collapsing is vertical only: a row keeps a collapsed child's share.
            R += child->layoutRatioX;
        } else {
            F += computer.GetWidth(child);
        }
        F += child->layoutSpace + s;
    }
    return visibleCount;
}

// Expects fixedPart and ratioSum from SumVertical over the same children. With height 100, one
// fixed child of 20, one ratio child and spacing 4, the fixed part is 28, so free is 100 - 28 + 4
// = 76 and 20 + 4 + 76 fills the height exactly.
void YLayoutSideBase::StackVertical(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t fixedPart,
                                    int32_t ratioSum)
{
    const int32_t s = GetSpacing();
    // F counted a spacing after the last child too.
    int32_t free = std::max(0, (bottom - top + 1) - fixedPart + s);
    int32_t y = top;
    for (YControl* child : children) {
        if (!child->visible)
            continue;
        // Share lowers free and ratioSum at each call, so the children must be visited once and in
        // order.
        const int32_t h = child->layoutRatioY != 0 && !child->collapsed ? Share(child->layoutRatioY, free, ratioSum)
                                                                        : child->GetEffectiveHeight();
        // The bottom edge is inclusive, hence the - 1; a height of 0 gives a bottom just above the
        // top.
        child->PlaceInRect({left, y, right, y + h - 1});
        y += h + child->layoutSpace + s;
    }
}

void YLayoutSideBase::StackHorizontal(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t fixedPart,
                                      int32_t ratioSum)
{
    const int32_t s = GetSpacing();
    // Adds back the spacing counted after the last child. Too little room gives 0, so ratio
    // children shrink to nothing and fixed ones may run past the right edge.
    int32_t free = std::max(0, (right - left + 1) - fixedPart + s);
    int32_t x = left;
    for (YControl* child : children) {
        if (!child->visible)
            continue;
        const int32_t w =
            child->layoutRatioX != 0 ? Share(child->layoutRatioX, free, ratioSum) : child->GetEffectiveWidth();
        child->PlaceInRect({x, top, x + w - 1, bottom});
        x += w + child->layoutSpace + s;
    }
}

// Finds the total ratio length at which each counted child's share reaches its own height. Ratios
// 1 and 3 with heights 30 and 60 need max(30 * 4 / 1, 60 * 4 / 3) = 120, which splits into 30 and
// 90.
int32_t YLayoutSideBase::NeededHeight(int32_t fixedPart, int32_t ratioSum, const SizeComputer& computer) const
{
    int32_t D = 0;
    if (ratioSum > 0)
        for (YControl* child : children)
            if (child->visible && child->layoutRatioY != 0 && !child->plastic && !child->collapsed)
                D = std::max(D, computer.GetHeight(child) * ratioSum / child->layoutRatioY);
    return std::max(0, fixedPart + D - GetSpacing());
}

// Works as NeededHeight does, except that a collapsed child still counts, since it keeps its share
// in a row.
int32_t YLayoutSideBase::NeededWidth(int32_t fixedPart, int32_t ratioSum, const SizeComputer& computer) const
{
    int32_t D = 0;
    if (ratioSum > 0)
        for (YControl* child : children)
            if (child->visible && child->layoutRatioX != 0 && !child->plastic)
                D = std::max(D, computer.GetWidth(child) * ratioSum / child->layoutRatioX);
    return std::max(0, fixedPart + D - GetSpacing());
}

// Side layouts.

void YLayoutSide::CheckDirection() const
{
    if (direction < Left || direction > Bottom)
        throw YException(YString(), YString("Invalid side-layout direction."), 0);
}

// Counts hidden children too: a plastic child beside a hidden one is not single.
YControl* YLayoutSide::SinglePlasticChild() const
{
    if (children.GetCount() != 1)
        return nullptr;
    YControl* child = children[0];
    return child->plastic && child->visible ? child : nullptr;
}

YRectangle YLayoutSide::Place(YControl*, const YRectangle& rectangle)
{
    if (children.GetCount() == 0)
        return rectangle;
    CheckDirection();
    const bool vertical = direction == Left || direction == Right;
    const int32_t l = rectangle.left, t0 = rectangle.top, r = rectangle.right, b = rectangle.bottom;
    // Must come before the thickness is taken, because CurrentSizeComputer reads the minimal size
    // of a plastic child. The length of the side decides the thickness.
    if (YControl* child = SinglePlasticChild()) {
        if (vertical)
            child->minimalWidth = child->AdjustSize(1, b - t0 + 1);
        else
            child->minimalHeight = child->AdjustSize(0, r - l + 1);
    }
    const CurrentSizeComputer computer;
    int32_t t = 0;
    const int32_t visibleCount = vertical ? GetMaxChildWidth(t, computer) : GetMaxChildHeight(t, computer);
    // With nothing to show, the rectangle passes on whole, without even the spacing taken off.
    if (visibleCount == 0 || t <= 0)
        return rectangle;
    int32_t R, F, PR, P;
    if (vertical) {
        SumVertical(R, F, PR, P, t, computer);
        if (direction == Left)
            StackVertical(l, t0, l + t - 1, b, F, R);
        else
            StackVertical(r - t + 1, t0, r, b, F, R);
    } else {
        SumHorizontal(R, F, PR, P, t, computer);
        if (direction == Top)
            StackHorizontal(l, t0, r, t0 + t - 1, F, R);
        else
            StackHorizontal(l, b - t + 1, r, b, F, R);
    }
    const int32_t s = GetSpacing();
    // With a rectangle from 0 to 199, thickness 50 and spacing 4, a left band covers 0 to 49 and
    // the rest starts at 54; a right band covers 150 to 199 and the rest ends at 145.
    YRectangle rest = rectangle;
    switch (direction) {
    case Left:
        rest.left += t + s;
        break;
    case Top:
        rest.top += t + s;
        break;
    case Right:
        rest.right -= t + s;
        break;
    default:
        rest.bottom -= t + s;
        break;
    }
    return rest;
}

// Adds the thickness of the band to one axis and raises the other to the length its children need.
// The result depends on what earlier layouts left in the accumulators.
void YLayoutSide::Measure(YControl*, Accumulators& a, const SizeComputer& computer)
{
    if (children.GetCount() == 0)
        return;
    CheckDirection();
    const bool vertical = direction == Left || direction == Right;
    int32_t t = 0;
    if ((vertical ? GetMaxChildWidth(t, computer) : GetMaxChildHeight(t, computer)) == 0)
        return;
    int32_t R, F, PR, P;
    if (vertical)
        SumVertical(R, F, PR, P, t, computer);
    else
        SumHorizontal(R, F, PR, P, t, computer);
    if (t <= 0)
        return;
    const int32_t s = GetSpacing();
    if (vertical) {
        const int32_t L = NeededHeight(F + P, R, computer);
        a.consumedWidth += t + s;
        // May go below zero on purpose: the shortfall, at most s, becomes the gap on this side.
        // From 52 with t = 50 and s = 4 it drops to -2, so the gap is 2; from 100 it stays at 46
        // and the gap is 0.
        a.remainingWidth -= t + s;
        a.gapTop = 0;
        a.gapBottom = 0;
        (direction == Left ? a.gapLeft : a.gapRight) = std::max(0, std::min(-a.remainingWidth, s));
        // Clamped only after the gap has been read from the negative value.
        a.remainingWidth = std::max(0, a.remainingWidth);
        a.remainingHeight = std::max(a.remainingHeight, L);
    } else {
        const int32_t L = NeededWidth(F + P, R, computer);
        a.consumedHeight += t + s;
        a.remainingHeight -= t + s;
        a.gapLeft = 0;
        a.gapRight = 0;
        (direction == Top ? a.gapTop : a.gapBottom) = std::max(0, std::min(-a.remainingHeight, s));
        a.remainingHeight = std::max(0, a.remainingHeight);
        a.remainingWidth = std::max(a.remainingWidth, L);
    }
}

// There is no rectangle yet, so the thickness of a single plastic child is derived from the
// control's scaled minimal client size. This has to precede Measure, whose computer reads that
// minimum.
void YLayoutSide::MeasureMinimal(YControl* control, Accumulators& accumulators)
{
    if (YControl* child = SinglePlasticChild(); child != nullptr && control != nullptr) {
        if (direction == Left || direction == Right)
            child->minimalWidth = child->AdjustSize(1, control->ScaleY(control->minimalClientHeight));
        else if (direction == Top || direction == Bottom)
            child->minimalHeight = child->AdjustSize(0, control->ScaleX(control->minimalClientWidth));
    }
    Measure(control, accumulators, MinimalSizeComputer());
}

// A band can use more room only along its length; its thickness comes from the largest child. An
// invalid direction answers 0 here instead of throwing.
uint8_t YLayoutSide::GetStretchFlags()
{
    switch (direction) {
    case Left:
    case Right:
        return ChildStretches(children, YControl::StretchY) ? YControl::StretchY : 0;
    case Top:
    case Bottom:
        return ChildStretches(children, YControl::StretchX) ? YControl::StretchX : 0;
    default:
        return 0;
    }
}

// Client layouts.

YRectangle YLayoutClient::Place(YControl*, const YRectangle& rectangle)
{
    // Even without children the whole rectangle counts as used, so nothing is left for a layout
    // placed after this one.
    if (children.GetCount() == 0)
        return EmptyRectangle;
    const CurrentSizeComputer computer;
    int32_t R, F, PR, P;
    const int32_t l = rectangle.left, t = rectangle.top, r = rectangle.right, b = rectangle.bottom;
    if (orientation == Column) {
        // The full width of the rectangle is the thickness, not the largest child. PR stays out of
        // the fixed part because plastic children with a ratio are given shares of the free
        // height.
        if (SumVertical(R, F, PR, P, r - l + 1, computer) > 0)
            StackVertical(l, t, r, b, F + P, R);
    } else if (SumHorizontal(R, F, PR, P, b - t + 1, computer) > 0) {
        StackHorizontal(l, t, r, b, F + P, R);
    }
    return EmptyRectangle;
}

void YLayoutClient::Measure(YControl*, Accumulators& a, const SizeComputer& computer)
{
    if (children.GetCount() == 0)
        return;
    const int32_t s = GetSpacing();
    int32_t t = 0, R, F, PR, P;
    if (orientation == Column) {
        if (GetMaxChildWidth(t, computer) > 0) {
            SumVertical(R, F, PR, P, t, computer);
            // Unlike in Place, PR is included: NeededHeight skips plastic children, so their
            // lengths have to come in through the fixed part.
            const int32_t L = NeededHeight(F + PR + P, R, computer);
            a.consumedWidth += t + s;
            a.remainingWidth = std::max(0, a.remainingWidth - t - s);
            a.remainingHeight = std::max(a.remainingHeight, L);
        }
    } else if (GetMaxChildHeight(t, computer) > 0) {
        SumHorizontal(R, F, PR, P, t, computer);
        const int32_t L = NeededWidth(F + PR + P, R, computer);
        a.consumedHeight += t + s;
        a.remainingHeight = std::max(0, a.remainingHeight - t - s);
        a.remainingWidth = std::max(a.remainingWidth, L);
    }
    // Reached even when all children are hidden, and clears gaps that side layouts set earlier;
    // without children the early return keeps them.
    a.gapLeft = a.gapTop = a.gapRight = a.gapBottom = 0;
}

// Both axes are asked whatever the orientation, since the content fills the rectangle in both
// directions.
uint8_t YLayoutClient::GetStretchFlags()
{
    uint8_t flags = 0;
    if (ChildStretches(children, YControl::StretchX))
        flags |= YControl::StretchX;
    if (ChildStretches(children, YControl::StretchY))
        flags |= YControl::StretchY;
    return flags;
}
