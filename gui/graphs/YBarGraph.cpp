/*
 * Draws an array of values as bars and edits them with the mouse. Paint and OnMouse derive the
 * same bar pitch from the graph rectangle, the horizontal view and Count, so a click lands on the
 * bar that is drawn there; a change to one calculation has to be made in the other. An edit goes
 * through SetStep, which writes straight into the owner's arrays, and is then announced through
 * itemEvent. Nothing is cached, so the owner may change values or count between calls.
 */
#include "gui/graphs/YBarGraph.h"

#include "core/YSharedRandom.h"
#include "graphics/YDrawer.h"
#include "gui/core/control/YContentDrawing.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/graphs/YGraphEditor.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

constexpr int32_t kStepTypeCount = 37;
// Bars narrower than this many pixels are neither drawn nor edited.
constexpr double kMinimalPitch = 2.0;
// Leaves room in int32_t to add or subtract a rectangle edge after the conversion.
constexpr double kFarPixel = 1.0e9;

bool IsEmpty(const YRectangle& r)
{
    return r.right < r.left || r.bottom < r.top;
}

// Truncation toward zero of a pixel offset that a value far out of range (or NaN) may give.
int32_t TruncPixel(double value)
{
    // Written as a negated comparison so that NaN takes this branch too.
    if (!(value > -kFarPixel))
        return static_cast<int32_t>(-kFarPixel);
    return static_cast<int32_t>(std::min(value, kFarPixel));
}

YColor WithAlpha(YColor colour, int32_t alpha)
{
    colour.alpha = static_cast<uint8_t>(alpha);
    return colour;
}

// Pixels per normalised unit along x, or 0 when the view gives none.
double PixelsPerUnitX(const YGraphEditor* editor)
{
    const YRectangle& g = editor->graphRect;
    const double span = editor->visibleRange[1] - editor->visibleRange[0];
    const double pxu = (g.right - g.left + 1) / span;
    // An empty view divides to infinity and a reversed one gives a negative scale; both become 0,
    // which the callers' pitch test then rejects.
    return std::isfinite(pxu) && pxu > 0.0 ? pxu : 0.0;
}

} // namespace

template <class Source>
int32_t YBarGraph<Source>::Count() const
{
    if (this->count == nullptr || this->values == nullptr)
        return 0;
    // A negative count passes through, so callers test for n below 1 before dividing by it.
    return std::min(*this->count, Source::MaxCount);
}

template <class Source>
void YBarGraph<Source>::Paint(YGraphEditor* editor, YDrawer* drawer)
{
    const int32_t n = Count();
    const YRectangle& g = editor->graphRect;
    if (n < 1 || IsEmpty(g))
        return;
    const double pxu = PixelsPerUnitX(editor);
    // 256 bars over 400 pixels have a pitch of about 1.6 and are left out; zoomed to half the
    // range they reach 3.1 and appear.
    if (pxu / n < kMinimalPitch)
        return;
    const double* v = editor->visibleRange;
    const double pyu = (g.bottom - g.top + 1) / (v[3] - v[2]);
    const double yscale = pyu / (maximum - minimum);
    // No division by an empty or non-finite range: nothing to draw.
    if (!std::isfinite(yscale) || yscale == 0.0)
        return;
    const double xoff = v[0] * pxu;
    const double yoff = v[2] * pyu;
    const double pitch = pxu / n;
    const int32_t baseline = g.bottom - TruncPixel(yscale * (base - minimum) - yoff);
    YDrawerClipGuard clip(drawer, g, true);
    const YColor c = this->GetColor(editor, drawer);
    // Adding 1 before the shift makes full opacity exact: alpha 255 gives 100 for even bars and 80
    // for odd ones, and lower alphas shrink in proportion.
    const YColor even = WithAlpha(c, ((c.alpha + 1) * 100) >> 8);
    const YColor odd = WithAlpha(c, ((c.alpha + 1) * 80) >> 8);
    const bool outline = this->GetFlag(YGraph::FlagEnabled);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x0 = g.left + TruncPixel(i * pitch - xoff);
        // The right edge is the next bar's left edge minus one, from the same expression, so a
        // fractional pitch leaves neither gap nor overlap: pitch 2.5 with no offset starts bars at
        // 0, 2 and 5.
        const int32_t x1 = g.left + TruncPixel((i + 1) * pitch - xoff) - 1;
        const int32_t y = g.bottom - TruncPixel((this->values[i] - minimum) * yscale - yoff);
        // The value may lie on either side of the baseline, hence the minimum and maximum. A bar
        // wholly above or below the view collapses to one row at the nearer edge.
        const int32_t top = std::clamp(std::min(baseline, y), g.top, g.bottom);
        const int32_t bottom = std::clamp(std::max(baseline, y), g.top, g.bottom);
        const YRectangle bar{x0, top, x1, bottom};
        drawer->FillRectangle(bar, i % 2 == 0 ? even : odd, YColorOp::Alphablend);
        if (outline)
            drawer->Rectangle(bar, c, YColorOp::Alphablend);
    }
}

template <class Source>
int32_t YBarGraph<Source>::OnMouse(YGraphEditor* editor, YSystemEvent* event)
{
    const int32_t n = Count();
    if (n <= 0)
        return 0;
    bool set;
    switch (event->type) {
    case YSystemEvent::LeftDown:
        set = true;
        break;
    case YSystemEvent::RightDown:
        set = false;
        break;
    case YSystemEvent::MouseMove:
        // With both buttons held, the left one wins.
        if (editor->leftPressed)
            set = true;
        else if (editor->rightPressed)
            set = false;
        else
            return 0;
        break;
    default:
        return 0;
    }
    const YRectangle& g = editor->graphRect;
    const double pxu = PixelsPerUnitX(editor);
    if (IsEmpty(g) || pxu / n < kMinimalPitch)
        return 0;
    const int32_t mx = event->x - editor->windowX;
    // The floor, so that a click left of the first bar is not taken for bar 0.
    const double index = std::floor((mx + editor->visibleRange[0] * pxu - g.left) / (pxu / n));
    double value = base;
    if (set) {
        const int32_t my = event->y - editor->windowY - g.top;
        const double h = g.bottom - g.top + 1;
        // The bounds are sorted because std::clamp needs them in order and minimum may exceed
        // maximum. A drag above or below the rectangle stays at the limit.
        value =
            std::clamp(maximum - my * (maximum - minimum) / h, std::min(minimum, maximum), std::max(minimum, maximum));
    }
    // Tested as a double before the cast, which also stops NaN. The event still counts as handled,
    // but no bar is touched; SetStep itself does not check its index.
    if (!(index >= 0.0 && index < n))
        return 1;
    const int32_t bar = static_cast<int32_t>(index);
    SetStep(bar, value);
    // Posted after the value is stored, so a handler reads the new one. For steps, the type event
    // from SetStep has been posted before it.
    itemEvent.Post(&YGlobalEventProcessor(), YOnItemParams<int>{nullptr, this, bar});
    editor->InvalidateControl();
    return 1;
}

template <class Source>
void YBarGraph<Source>::SetStep(int32_t index, double value)
{
    // The type members exist only in the step base, so this branch must be discarded at compile
    // time for the other source.
    if constexpr (std::is_same_v<Source, YStepSequencerGraphBase>) {
        // A right-click reset comes through here as well, so it also writes the pen type.
        if (this->stepTypes != nullptr && this->penType >= 0) {
            this->stepTypes[index] = static_cast<int8_t>(this->penType);
            if (this->typeOwner != nullptr)
                this->typeOwner->Post(&YGlobalEventProcessor(), YOnItemParams<int>{nullptr, this, index});
        }
    }
    this->values[index] = static_cast<float>(value);
}

template <class Source>
bool YBarGraph<Source>::RandomizeStepTypes()
{
    if constexpr (std::is_same_v<Source, YStepSequencerGraphBase>) {
        if (this->stepTypes == nullptr)
            return false;
        // Uses the same limit as drawing. Neither an event nor a repaint follows, so the caller
        // has to see to both.
        const int32_t n = Count();
        for (int32_t i = 0; i < n; ++i)
            this->stepTypes[i] = static_cast<int8_t>(YSharedRandom::NextHigh() % kStepTypeCount);
        return true;
    } else {
        return false;
    }
}

// The header declares these instantiations extern and the bodies live here, so a new source type
// needs a line in both places.
template class YBarGraph<YBarGraphArrayWithCountBase<float, 256>>;
template class YBarGraph<YStepSequencerGraphBase>;
