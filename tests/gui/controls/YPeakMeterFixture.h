#pragma once
// The product's meters in a window of their own, fed block by block as the effect feeds them,
// with the panel attached as while the editor is open.
#include "support/YMeterTestKit.h"

#include "dsp/YVectorOperations.h"
#include "support/YGuiTestKit.h"

#include <cmath>
#include <vector>

class YPeakMeterFixture
{
public:
    static constexpr double Rate = 48000.0;
    static constexpr int32_t Block = 480;

    YPeakMeterFixture()
    {
        window = new YControl(nullptr, YString("editor"));
        window->InitializeWindow(nullptr, YString("Editor"), 0, {0, 0}, {300, 160}, 0);
        container = new YContainer(window, YString("meters"));
        rows.Build(group, container);
        for (int32_t slot = 0; slot < 3; ++slot)
            peaks[slot] = rows.peaks[slot];
        gain = rows.gain;
        // Start of processing, then the editor opens.
        group.SetChannelCount(1);
        group.SetSampleRate(Rate);
        group.control = &panel;
        panel.Attach(container);
        input.resize(Block);
    }
    ~YPeakMeterFixture()
    {
        // The editor-closed step: the panel and the slots go before the controls.
        panel.Detach();
        for (YTestMeters::Item*& item : group.items)
            item = nullptr;
        group.control = nullptr;
    }
    YPeakMeterFixture(const YPeakMeterFixture&) = delete;
    YPeakMeterFixture& operator=(const YPeakMeterFixture&) = delete;

    // One block of a 1 kHz sine (48 samples a period, so its peak is met exactly), as the
    // effect feeds it: the block's peak into the input row while the panel answers attached.
    void FeedSine(double amplitude, int32_t blocks)
    {
        for (int32_t b = 0; b < blocks; ++b) {
            for (int32_t i = 0; i < Block; ++i)
                input[i] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * (phase + i) / 48.0));
            phase = (phase + Block) % 48;
            if (!group.IsAttached())
                continue;
            group.Feed(0, 0, static_cast<double>(YVectorMaxAbs(input.data(), Block)), Block);
            group.Feed(1, 0, 0.25, Block);
            group.Feed(3, 0, -6.0, Block);
            group.FeedMaximum(3, 0, 3.0, Block);
        }
    }

    YGuiEnvironment environment;
    YControl* window = nullptr;
    YContainer* container = nullptr;
    YTestMeters group;
    YPeakMeterControlPanel panel;
    YTestMeterRows rows;
    YTestMeterControls::PeakMeter* peaks[3] = {};
    YTestMeterControls::GainRangeMeter* gain = nullptr;
    std::vector<float> input;
    int32_t phase = 0;
};
