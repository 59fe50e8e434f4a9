/*
 * Draws its axis renderer as a scale in the content rectangle and picks the orientation anew at
 * each paint, so resizing can turn it; without a renderer it stays empty.
 */
#include "gui/controls/YStaticAxis.h"

namespace {

constexpr int32_t kSmallFont = 3;

} // namespace

YStaticAxis::YStaticAxis(YControl* parentControl, const YString& axisName, YAxisRendererList* axisRenderer)
    : YControl(parentControl, axisName), renderer(axisRenderer)
{
    controlType = TypeStatic;
    minimalClientWidth = 12;
    minimalClientHeight = 12;
    SetStdFont(kSmallFont);
    ApplyStyleSize();
}

void YStaticAxis::PaintContent(YDrawer* drawer)
{
    if (renderer == nullptr)
        return;
    const YRectangle& r = contentRect;
    // A square counts as vertical, since the comparison is strict.
    const int32_t orientation =
        r.right - r.left > r.bottom - r.top ? YAxisRenderer::Horizontal : YAxisRenderer::Vertical;
    renderer->Paint(drawer, r, orientation, layout);
}
