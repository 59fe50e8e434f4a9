#pragma once
// A control that shows one axis renderer as a scale: horizontal when wider than high.
#include "gui/controls/YAxisRenderer.h"
#include "gui/core/control/YControl.h"

class YStaticAxis : public YControl
{
public:
    static constexpr int32_t TypeStatic = 5;

    // The renderer is not owned.
    YStaticAxis(YControl* parentControl, const YString& axisName, YAxisRendererList* axisRenderer);

    void PaintContent(YDrawer* drawer) override;

    YAxisRendererList* renderer;
    YAxisLayout layout;
};
