/*
 * Draws a value scale as a row of separate segments and lays coloured spans over it. Painting
 * starts in PaintContent, which draws a faint track, lets the visible ranges read their bound ends
 * and then has them paint themselves through DrawSpan, where scale values become pixels. The
 * optional value text is a child button whose click arrives in OnTextClicked and leaves as
 * onNotify. No method here calls for a repaint, so whoever changes a bound double or the scale has
 * to ask for one.
 */
#include "gui/controls/YBarMeter.h"

#include "graphics/YDrawer.h"
#include "gui/core/layout/YLayouts.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t kValueTextFlags = 24;

// The integer part, one up from a fraction of one half.
int32_t Nearest(double x)
{
    // Flooring keeps the rule for negative numbers too: 2.5 gives 3 and -2.5 gives -2.
    const double whole = std::floor(x);
    return static_cast<int32_t>(whole) + (x - whole >= 0.5 ? 1 : 0);
}

// The value text: at least as wide as the widest text it is meant to show.
class ValueText : public YButton
{
public:
    using YButton::YButton;

    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override
    {
        YButton::GetContentSize(contentWidth, contentHeight);
        // Without a widest text the size is that of the present content. Otherwise the larger
        // value wins in each direction, so a present text longer than the sample still fits.
        if (widest.IsEmpty())
            return;
        const YContentRef sample(widest, kValueTextFlags);
        int32_t w = 0, h = 0;
        YMeasuringDrawer drawer(this);
        sample->MeasureSize(drawer.Get(), w, h);
        contentWidth = std::max(contentWidth, w);
        contentHeight = std::max(contentHeight, h);
    }

    YString widest;
};

YColor RangeColour(YDrawer* drawer, const YColor& explicitColour, int32_t index)
{
    // Alpha 0 stands for "not set", so an explicit colour cannot make a range fully transparent.
    return explicitColour.alpha != 0 ? explicitColour : drawer->GetStateColor(index);
}

} // namespace

YBarMeter::YBarMeter(YControl* parentControl, const YString& barName, bool withText, bool horizontal,
                     int32_t textFont, int32_t textWidth, int32_t textHeight)
    : YControl(parentControl, barName)
{
    controlType = TypeNoBackground;
    tabStop = 0;
    if (!withText)
        return;
    valueText = new ValueText(this, YString::BorrowStatic("text"), YContentRef(YString(), kValueTextFlags));
    valueText->controlType = TypeNoBackground;
    valueText->SetStdFont(textFont);
    valueText->layoutRatioX = 0;
    valueText->layoutRatioY = 0;
    // Just one of the two sizes is used: the width for a text at the right, the height for one at
    // the bottom.
    if (horizontal) {
        valueText->minimalClientWidth = textWidth;
        (new YLayoutRight(this))->AddControl(valueText);
    } else {
        valueText->minimalClientHeight = textHeight;
        (new YLayoutBottom(this))->AddControl(valueText);
    }
    valueText->onClick.Connect<&YBarMeter::OnTextClicked>(this);
}

YBarMeter::~YBarMeter() = default;

void YBarMeter::SetWidestText(const YString& text)
{
    // A cast of null gives null, so a bar made without text ignores the call.
    if (auto* shown = dynamic_cast<ValueText*>(valueText))
        shown->widest = text;
}

void YBarMeter::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    contentWidth = 10;
    contentHeight = 10;
}

void YBarMeter::GetStretchFlags(uint8_t& flags)
{
    flags = StretchX | StretchY;
}

void YBarMeter::OnTextClicked(YOnClickParams* params)
{
    // A click that came through the queue is passed on through it, so that handlers run after
    // the click's own.
    if (params != nullptr && params->processor != nullptr)
        onNotify.Post(params->processor, YOnNotifyParams{nullptr, this});
    else
        onNotify.FireNow(YOnNotifyParams{nullptr, this});
}

void YBarMeter::SetText(const YContentRef& content)
{
    if (valueText != nullptr)
        valueText->ReplaceContent(content);
}

YColor YBarMeter::EdgeColour(YColor colour)
{
    const int32_t m = std::max(colour.red, std::max(colour.green, colour.blue));
    // The brightest channel moves by 64, up for dark colours and down for bright ones, and the
    // others keep their ratio to it. Red 200, green 100, blue 0 has m 200 and e 136 and gives 136,
    // 68, 0. As e is at most 191, the results fit a byte.
    const int32_t e = m < 128 ? m + 64 : m - 64;
    // Black has no channel to scale and would divide by zero, so its edge is the grey 64.
    if (m == 0)
        return YColor(static_cast<uint8_t>(e), static_cast<uint8_t>(e), static_cast<uint8_t>(e), colour.alpha);
    return YColor(static_cast<uint8_t>(colour.blue * e / m), static_cast<uint8_t>(colour.green * e / m),
                  static_cast<uint8_t>(colour.red * e / m), colour.alpha);
}

void YBarMeter::DrawSpan(YDrawer* drawer, double a, double b, YColor colour)
{
    // What is no number draws nothing rather than reaching the pixel arithmetic.
    if (!std::isfinite(a) || !std::isfinite(b) || b < a)
        return;
    const double scale = maximum - minimum;
    // An empty scale would divide by zero below; written this way round, the test also stops a
    // difference that is NaN.
    if (!(std::fabs(scale) > 0.0))
        return;
    double m = (a - minimum) / scale;
    // A span that starts above the top must leave before the clamp, which would pull it down to 1
    // and light the last segment.
    if (m - 1e-20 > 1.0)
        return;
    double t = (b - minimum) / scale;
    // The loops below draw at least one segment, even when both ends round to the same place. A
    // span that ends at the minimum therefore has to leave here, or an empty value would still
    // light one.
    if (t <= 1e-50)
        return;
    m = std::clamp(m, 0.0, 1.0);
    t = std::clamp(t, 0.0, 1.0);
    const int32_t s = segmentPitch > 0 ? segmentPitch : 2;
    const YColor edge = s != 2 ? EdgeColour(colour) : colour;
    const int32_t left = contentRect.left, top = contentRect.top, right = contentRect.right,
                  bottom = contentRect.bottom;
    if (bottom - top < right - left) {
        // With left 10, right 110 and pitch 4 there are 25 steps. A span from 0 to 0.5 ends at
        // step 12.5, rounded to 13, so segments start at 10, 14 and so on up to 62, each three
        // pixels wide with one pixel left free.
        const int32_t n = (right - left) / s;
        const int32_t x0 = left + s * Nearest(n * m);
        const int32_t x1 = left + s * Nearest(n * t);
        for (int32_t px = x0; px <= x1; px += s) {
            if (s == 2)
                drawer->FillRectangle({px, top, px, bottom}, colour, YColorOp::Alphablend);
            else
                drawer->FillRectangleGradient({px, top, px + s - 2, bottom}, colour, edge, 1, YColorOp::Alphablend);
        }
        return;
    }
    const int32_t n = (bottom - top) / s;
    // The scale grows upwards while y grows downwards, so the higher value gives the smaller y and
    // the loop starts from it.
    const int32_t y0 = bottom - s * Nearest(n * m);
    const int32_t y1 = bottom - s * Nearest(n * t);
    for (int32_t py = y1; py <= y0; py += s) {
        if (s == 2) {
            drawer->FillRectangle({left, py, right, py}, colour, YColorOp::Alphablend);
        } else if (s == 4) {
            drawer->FillRectangle({left, py - 2, right, py - 2}, edge, YColorOp::Alphablend);
            drawer->FillRectangle({left, py - 1, right, py - 1}, colour, YColorOp::Alphablend);
            drawer->FillRectangle({left, py, right, py}, edge, YColorOp::Alphablend);
        } else {
            drawer->FillRectangleGradient({left, py - s + 2, right, py}, colour, edge, 2, YColorOp::Alphablend);
        }
    }
}

void YBarMeter::PaintContent(YDrawer* drawer)
{
    YColor track = drawer->GetStateColor(1);
    // A full alpha of 255 becomes 32, which keeps the track faint behind the ranges.
    track.alpha = static_cast<uint8_t>((track.alpha + 1) / 8);
    DrawSpan(drawer, minimum, maximum, track);
    // The visible ranges all take their ends before the first one paints; a hidden range keeps its
    // old ends.
    for (RangeBase* range : ranges)
        if (range->visible)
            range->Update();
    for (RangeBase* range : ranges)
        if (range->visible)
            range->Paint(this, drawer);
}

void YBarMeter::Range2Colors::Paint(YBarMeter* bar, YDrawer* drawer)
{
    const YColor first = RangeColour(drawer, explicitColour1, colourIndex1);
    const YColor second = RangeColour(drawer, explicitColour2, colourIndex2);
    // With split 0.5, a range from 0 to 0.8 gives 0 to 0.5 and 0.5 to 0.8. A range from 0.6 to 0.8
    // makes this first call run backwards, from 0.6 to 0.5, which DrawSpan drops.
    bar->DrawSpan(drawer, from, std::min(to, split), first);
    if (split < to)
        bar->DrawSpan(drawer, std::max(split, from), to, second);
}
