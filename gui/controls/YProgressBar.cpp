/*
 * Turns a value within a range into a fraction, a rounded percentage and the smallest repaint that
 * a change needs. The fraction from Normalise feeds both the text and the fill. SetPosition calls
 * these readers while it holds the lock exclusively, so the lock must let its holder take it
 * shared as well.
 */
#include "gui/controls/YProgressBar.h"

#include "graphics/YDrawer.h"
#include "gui/core/control/YHelp.h"
#include "gui/core/xml/YXmlAttributeReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Single line, centred.
constexpr int32_t kPercentTextFlags = 25;

} // namespace

YProgressBar::YProgressBar(YControl* parentControl, const YString& barName, double first, double last)
    : YControl(parentControl, barName), minimum(first), maximum(last), value(first)
{
    controlType = TypeProgressBar;
    passive = 1;
    layoutRatioY = 0;
    ApplyStyleSize();
}

// An empty range would divide by zero, so it counts as complete. A reversed range works, because
// both differences change sign: 25 in 100..0 gives -75 / -100 = 0.75.
double YProgressBar::Normalise(double point) const
{
    auto guard = LockShared();
    if (minimum == maximum)
        return 1.0;
    return (point - minimum) / (maximum - minimum);
}

YString YProgressBar::GetPercentText() const
{
    const double scaled = GetFraction() * 100.0;
    // 28.5 of 0..100 arrives as 28.4999...: a half within the fraction's rounding error still rounds up.
    const double tolerance = 64.0 * std::numeric_limits<double>::epsilon() * std::fmax(1.0, std::fabs(scaled));
    const double percent = std::floor(scaled + 0.5 + tolerance);
    char text[32];
    // Out of range (NaN, huge values) shows nothing rather than a wrapped number.
    if (!(std::fabs(percent) < 1e15))
        return YString();
    // The limit above keeps the number to 15 digits, so with sign, "%" and terminator it fits the
    // buffer.
    std::snprintf(text, sizeof text, "%.0f%%", percent);
    return YString::CopyFromAnsi(text);
}

void YProgressBar::SetPosition(double position)
{
    YRectangle strip;
    bool whole;
    {
        auto guard = LockExclusive();
        if (position == value)
            return;
        const YString before = GetPercentText();
        const double oldFraction = GetFraction();
        value = position;
        // The text is drawn over the bar, so a changed percentage needs the whole control
        // repainted.
        whole = GetPercentText() != before;
        const int32_t left = contentRect.left, span = contentRect.right - contentRect.left + 1;
        const auto fillEnd = [left, span](double fraction) {
            return left + static_cast<int32_t>(std::fmax(0.0, std::fmin(1.0, fraction)) * span);
        };
        // With a content area 200 pixels wide from 0, going from 0.501 to 0.504 keeps "50%" and
        // both ends at 100, so the strip is 99 to 100. Clamping keeps positions outside the range
        // at the edges of the bar.
        const int32_t a = fillEnd(oldFraction), b = fillEnd(GetFraction());
        strip = {std::min(a, b) - 1, contentRect.top, std::max(a, b), contentRect.bottom};
    }
    if (whole)
        InvalidateControl();
    else
        InvalidateRect(strip);
}

void YProgressBar::PaintContent(YDrawer* drawer)
{
    YRectangle outer = contentRect;
    drawer->AlignedTextOut(drawer->GetStdFont(-1), outer, GetPercentText(), kPercentTextFlags, drawer->GetStateColor(0),
                           YColorOp::Alphablend);
}

void YProgressBar::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    auto guard = LockExclusive();
    const YXmlAttributeReader read(item);
    read.Double("mmin", minimum);
    read.Double("mmax", maximum);
    read.Double("value", value);
}

void YProgressBar::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::WriteHelp(item);
    YWriteHelpKind(item, "Progress-bar",
                   "Progressbar shows state during a time consuming operation. The operation shall finish when the "
                   "percentage reaches 100%.");
}
