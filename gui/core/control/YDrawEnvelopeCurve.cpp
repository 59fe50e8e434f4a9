/*
 * Samples an envelope once per inner column of the drawer and joins the samples with anti-aliased
 * lines.
 */
#include "gui/core/control/YDrawEnvelopeCurve.h"

#include "dsp/YEnvelope.h"
#include "dsp/YEnvelopeComputer.h"
#include "graphics/YDrawer.h"

#include <cmath>
#include <vector>

namespace {

bool IsUsableRange(double lo, double hi)
{
    // The difference is tested too, because two finite ends can be too far apart: from -1e308 to
    // 1e308 it overflows to infinity.
    return std::isfinite(lo) && std::isfinite(hi) && hi > lo && std::isfinite(hi - lo);
}

} // namespace

void YDrawEnvelopeCurve(const YEnvelope& envelope, YDrawer& drawer, YColorOp op)
{
    const int32_t width = drawer.GetWidth();
    const int32_t height = drawer.GetHeight();
    if (width <= 2 || height <= 2)
        return;
    if (!IsUsableRange(envelope.MinX, envelope.MaxX) || !IsUsableRange(envelope.MinY, envelope.MaxY))
        return;
    const int32_t n = width - 2;
    const double span = height - 2;
    const double rangeY = envelope.MaxY - envelope.MinY;
    if (!std::isfinite(span / rangeY))
        return;
    const YColor colour = drawer.GetStateColor(1);

    std::vector<double> values(static_cast<size_t>(n));
    {
        YEnvelopeComputer computer(envelope);
        computer.RenderDouble(values.data(), envelope.MinX, (envelope.MaxX - envelope.MinX) / n, n);
    }
    // Turns the value upside down, as rows grow downwards: with height 52, span is 50, so MinY
    // lands on row 50 and MaxY on row 0.
    const auto rowOf = [&](double v) { return span - (v - envelope.MinY) * span / rangeY; };

    // The first line has zero length: it only puts the first vertex down.
    drawer.MoveToAntialiased(YVector2DT<double>{1.0, rowOf(values[0])});
    // Sample k belongs to column k + 1: a width of 102 gives 100 samples in columns 1 to 100.
    for (int32_t k = 0; k < n; ++k)
        drawer.LineToAntialiased(YVector2DT<double>{static_cast<double>(k + 1), rowOf(values[k])}, colour, op);
}
