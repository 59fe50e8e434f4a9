#include "gui/controls/YAxisRenderer.h"

#include "core/YFormatter.h"
#include "core/YTranslate.h"
#include "graphics/YDrawer.h"

#include <cmath>
#include <limits>

namespace {

constexpr uint8_t kLabelTextFlags = 24;
constexpr uint8_t kAlignRight = 2;

// A fraction of one half goes up.
int64_t NearestInteger(double x)
{
    return static_cast<int64_t>(std::floor(x + 0.5));
}

struct Span
{
    int32_t start;
    int32_t end;
};

} // namespace

void YAxisRendererList::ClearLabels()
{
    for (Label* label : labels)
        delete label;
    labels.Clear();
}

void YAxisRendererList::AddLabel(double value, const YContentRef& content)
{
    labels.Reserve(labels.GetCount() + 1);
    auto* label = new Label;
    label->value = value;
    label->content = content;
    labels.Add(label);
}

void YAxisRendererList::AddNumberLabel(double value, int64_t number, const char* pattern)
{
    AddLabel(value, YContentRef(YFormatter(YString::BorrowStatic(pattern)).Arg(number).ToString(), kLabelTextFlags));
}

void YAxisRendererList::Render(YDrawer* drawer, const YRectangle& strip, int32_t orientation,
                               YAxisRenderOutput& output, const YAxisLayout& layout, double vmin, double vmax)
{
    output.labels.SetCount(0);
    output.minorTicks.SetCount(0);
    output.supplied = minorFromDropped;
    const int32_t n = labels.GetCount();
    if (n == 0)
        return;
    const bool zoomed = !(std::fabs(vmin) < 1e-50 && std::fabs(vmax - 1.0) < 1e-50);
    if (zoomed && !(vmax - vmin != 0.0))
        return;
    const double offset = zoomed ? -vmin : 0.0;
    const double scale = zoomed ? 1.0 / (vmax - vmin) : 1.0;
    const bool horizontal = orientation == Horizontal;
    const int32_t gap = layout.gap;

    for (Label* label : labels) {
        int32_t w = 0, h = 0;
        label->content->MeasureSize(drawer, w, h);
        label->extent = horizontal ? w : h;
        label->position = (label->value + offset) * scale;
    }
    const double d = horizontal ? strip.left : 0;
    const double e = horizontal ? strip.right : strip.bottom - strip.top;
    auto pixelAt = [&](double p) { return static_cast<int32_t>(p * (e - d) + d); };

    // Spans along the axis, kept in the rectangles until the orientation turns them.
    auto accept = [&](Label* label, int32_t pixel, Span span) {
        label->pixel = pixel;
        label->rectangle = {span.start, 0, span.end, 0};
        output.labels.Add(label);
    };
    int32_t firstFree = std::numeric_limits<int32_t>::min();
    int32_t lastUsable = std::numeric_limits<int32_t>::max();
    int32_t low = 0, high = n - 1;
    Label* last = labels[n - 1];
    if (std::fabs(last->value - 1.0) < 1e-50) {
        const int32_t p = pixelAt((1.0 + offset) * scale);
        accept(last, p, {p - last->extent + 1, p});
        lastUsable = p - last->extent - gap;
        --high;
    }
    Label* pinnedFirst = nullptr;
    int32_t pinnedPixel = 0;
    if (n >= 2 && std::fabs(labels[0]->value) < 1e-50) {
        pinnedFirst = labels[0];
        pinnedPixel = pixelAt(offset * scale);
        firstFree = pinnedPixel + pinnedFirst->extent + gap;
        low = 1;
    }
    YArray<double> dropped;
    for (int32_t i = high; i >= low; --i) {
        Label* label = labels[i];
        const int32_t p = pixelAt(label->position);
        const int32_t start = p - label->extent / 2;
        const int32_t end = start + label->extent - 1;
        if (start >= firstFree && end <= lastUsable) {
            accept(label, p, {start, end});
            lastUsable = start - gap - 1;
        } else if (minorFromDropped && (!zoomed || (label->position >= 0.0 && label->position < 1.0))) {
            dropped.Add(label->value);
        }
    }
    if (pinnedFirst != nullptr)
        accept(pinnedFirst, pinnedPixel, {pinnedPixel, pinnedPixel + pinnedFirst->extent - 1});
    output.labels.Reverse();

    auto tickAt = [&](double value) {
        const double p = d + (e - d) * scale * (value + offset);
        output.minorTicks.Add({horizontal ? p : strip.bottom - p, value});
    };
    if (minorFromDropped) {
        if (dropped.GetCount() > 0) {
            for (double value : dropped)
                tickAt(value);
        } else {
            for (Label* label : output.labels)
                for (double value : label->subTicks)
                    tickAt(value);
        }
    }
    for (Label* label : output.labels) {
        const int32_t start = label->rectangle.left, end = label->rectangle.right;
        if (horizontal) {
            label->rectangle = {start, strip.top, end, strip.bottom};
        } else {
            label->rectangle = {strip.left, strip.bottom - end, strip.right, strip.bottom - start};
            label->pixel = strip.bottom - label->pixel;
        }
    }
}

void YAxisRendererList::Paint(YDrawer* drawer, const YRectangle& rectangle, int32_t orientation,
                              const YAxisLayout& layout)
{
    YAxisRenderOutput output;
    Render(drawer, rectangle, orientation, output, layout, 0.0, 1.0);
    YColor tick = drawer->GetStateColor(1);
    tick.alpha = static_cast<uint8_t>((tick.alpha + 1) / 2);
    const bool horizontal = orientation == Horizontal;
    const int32_t length = layout.tickLength;
    for (Label* label : output.labels) {
        const int32_t p = static_cast<int32_t>(label->pixel);
        if (layout.drawTicks) {
            YRectangle mark;
            if (horizontal)
                mark = layout.otherSide ? YRectangle{p, rectangle.top, p, rectangle.top + length - 1}
                                        : YRectangle{p, rectangle.bottom - length + 1, p, rectangle.bottom};
            else
                mark = layout.otherSide ? YRectangle{rectangle.left, p, rectangle.left + length - 1, p}
                                        : YRectangle{rectangle.right - length + 1, p, rectangle.right, p};
            drawer->FillRectangle(mark, tick, YColorOp::Alphablend);
        }
        // Texts stand against ticks on the right.
        if (!horizontal && !layout.otherSide && label->content->alignment != kAlignRight)
            label->content.MakePrivate()->alignment = kAlignRight;
        label->content->Draw(drawer, label->rectangle);
    }
    output.Clear();
}

YAxisRendererVolumedB::YAxisRendererVolumedB(int32_t top)
{
    minorFromDropped = 1;
    AddLabel(0.0, YContentRef(YTranslate(YString::BorrowStatic("silence")), kLabelTextFlags));
    const double reference = std::pow(10.0, 0.05 * top);
    for (int32_t db = -120; db <= top; db += 6)
        AddNumberLabel(std::sqrt(std::pow(10.0, 0.05 * db) / reference), db, "{0} dB");
}

YAxisRendererVolumedBValues::YAxisRendererVolumedBValues(double minimum, double maximum, int32_t step,
                                                         uint8_t withUnit)
{
    // An empty range or step has no scale to label.
    if (!(maximum - minimum != 0.0) || step <= 0 || !std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    const double k = 1.0 / (maximum - minimum);
    int64_t h = NearestInteger(minimum);
    const int64_t m = NearestInteger(maximum);
    if (h < 0 && m >= 0)
        h = step * (h / step);
    for (int64_t v = h; v <= m; v += step)
        AddNumberLabel(v == m ? 1.0 : (static_cast<double>(v) - minimum) * k, v, withUnit ? "{0} dB" : "{0}");
}

YAxisRendererPercents::YAxisRendererPercents(int32_t from, int32_t to, int32_t step)
{
    if (to == from || step <= 0)
        return;
    for (int64_t v = from; v <= to; v += step)
        AddNumberLabel(static_cast<double>(v - from) / (to - from), v, "{0}%");
}

YAxisRendererIntegers::YAxisRendererIntegers(int32_t from, int32_t to, int32_t step)
{
    if (to == from || step <= 0)
        return;
    for (int64_t v = from; v <= to; v += step)
        AddNumberLabel(static_cast<double>(v - from) / (to - from), v, "{0}");
}
