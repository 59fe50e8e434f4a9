#pragma once
// The product's meters built into a container as its editor builds them: a dB scale, peak
// meters "In", "Out" and "Side", a spacer, the gain scale and the gain-range meter "Gain",
// stacked 1 pixel apart.
#include "gui/controls/YPeakMeterControls.h"
#include "gui/core/layout/YLayouts.h"

using YTestMeters = YPeakMeter<4, 1, 1, 1, 1, 32, 32>;
using YTestMeterControls = YPeakMeterControls<YTestMeters>;

struct YTestMeterRows
{
    YTestMeterControls::PeakMeter* peaks[3] = {};
    YTestMeterControls::GainRangeMeter* gain = nullptr;

    void Build(YTestMeters& group, YControl* container)
    {
        auto* stack = new YLayoutVertical(container);
        stack->extraSpacing = 1;
        stack->AddControl(new YTestMeterControls::AxisdB(container, 0, 1));
        const char* names[3] = {"In", "Out", "Side"};
        for (int32_t slot = 0; slot < 3; ++slot) {
            peaks[slot] = YTestMeterControls::CreatePeakMeter(group, container, slot, YString::CopyFromAnsi(names[slot]));
            stack->AddControl(peaks[slot]);
        }
        stack->AddControl(new YSpacer(container, YString("Spacer"), 8, 8));
        stack->AddControl(new YTestMeterControls::AxisdBLogarithmic(container, 0, 1, -48, 48, 12, 1));
        gain = YTestMeterControls::CreateGainRangeMeter(group, container, 3, YString("Gain"), -48, 48);
        stack->AddControl(gain);
    }
};
