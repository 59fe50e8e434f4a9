#include "dsp/YPeakMeter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Meters = YPeakMeter<4, 1, 1, 1, 1, 32, 32>;

TEST(YPeakMeter, ItemDecaysHoldsAndKeepsTheMaximum)
{
    Meters::PeakMeter item;
    const double rate = 48000.0;
    item.SetSampleRate(&rate);
    const double d = std::exp(-1.0 / 14400.0);
    EXPECT_DOUBLE_EQ(d, item.decay);
    EXPECT_EQ(96000, item.holdLength);

    YPeakMeterValues& v = item.channels[0].first;
    item.TakeValue(0, 0.5, 512);
    EXPECT_DOUBLE_EQ(0.25 + 1e-15, v.level);
    EXPECT_EQ(0.5, v.peak);
    item.TakeValue(0, 0.1, 512);
    // The level decays over the block; the peak is held; the maximum stays.
    EXPECT_DOUBLE_EQ((0.25 + 1e-15) * std::pow(d, 512) + 1e-15, v.level);
    EXPECT_EQ(0.5, v.peak);
    EXPECT_EQ(0.5, v.maximum);
    // The hold runs out after two seconds of blocks: the block's own peak is taken.
    for (int32_t i = 0; i < 200; ++i)
        item.TakeValue(0, 0.1, 512);
    EXPECT_EQ(0.1, v.peak);
    EXPECT_EQ(0.5, v.maximum);
    EXPECT_EQ(0.0, v.shownPeak);
    item.UpdateDisplay();
    EXPECT_EQ(0.1, v.shownPeak);
    item.ResetMaximum();
    EXPECT_EQ(0.0, v.maximum);
    item.TakeValue(0, 0.3, 1);
    item.Reset();
    EXPECT_EQ(0.0, v.level);
    EXPECT_EQ(0.0, v.peak);
    // A slot outside the item is ignored; a zero rate means no decay.
    item.TakeValue(32, 1.0, 1);
    item.TakeValue(-1, 1.0, 1);
    const double zero = 0.0;
    item.SetSampleRate(&zero);
    EXPECT_EQ(0.0, item.decay);
}

TEST(YPeakMeter, GainRangeTakesAttenuationAndBoost)
{
    Meters::GainRangeMeter item;
    const double rate = 1000.0;
    item.SetSampleRate(&rate);
    item.TakeValue(0, -6.0, 10);
    item.TakeSecondValue(0, 3.0, 10);
    EXPECT_EQ(6.0, item.channels[0].first.peak);
    EXPECT_EQ(3.0, item.channels[0].second.peak);
    item.TakeValue(1, 4.0, 10);
    item.TakeSecondValue(1, -2.0, 10);
    EXPECT_EQ(0.0, item.channels[1].first.maximum);
    EXPECT_EQ(0.0, item.channels[1].second.maximum);
    // A plain item takes nothing.
    Meters::Item plain;
    plain.TakeValue(0, 1.0, 1);
    EXPECT_EQ(0.0, plain.channels[0].first.peak);
}

class Panel : public YPeakMeterPanel
{
public:
    bool IsAttached() const override { return attached; }
    void InvalidateAll() override { ++repaints; }
    void UpdateLayout() override { ++layouts; }
    bool attached = true;
    int32_t repaints = 0, layouts = 0;
};

TEST(YPeakMeter, GroupShowsOneChannelAndFeedsOnlyWhatIsShown)
{
    Meters group;
    Meters::PeakMeter peak;
    Meters::GainRangeMeter range;
    Panel panel;
    group.items[0] = &peak;
    group.items[3] = &range;
    group.control = &panel;
    group.SetChannelCount(2);
    EXPECT_EQ(1, group.shownChannels);
    EXPECT_EQ(&group, peak.owner);
    group.SetSampleRate(48000.0);
    EXPECT_EQ(96000, range.holdLength);
    group.Feed(0, 0, 0.5, 64);
    group.Feed(1, 0, 0.5, 64); // no item there
    EXPECT_EQ(0.5, peak.channels[0].first.peak);
    // The user picks channel 1: meter channel 0 is no longer shown.
    peak.chosenChannel = 1;
    group.OnItemChannelChosen(&peak);
    EXPECT_EQ(1, group.firstChannel);
    group.Feed(0, 0, 0.9, 64);
    EXPECT_EQ(0.5, peak.channels[0].first.peak);
    peak.chosenChannel = 5;
    group.OnItemChannelChosen(&peak);
    EXPECT_EQ(1, group.firstChannel);
    group.SetChannelCount(1);
    EXPECT_EQ(0, group.firstChannel);

    group.Update();
    EXPECT_EQ(0.5, peak.channels[0].first.shownPeak);
    group.InitGUI();
    EXPECT_EQ(1, panel.layouts);
    group.RefreshItems();
    EXPECT_EQ(0.0, peak.channels[0].first.maximum);
    panel.attached = false;
    group.Feed(0, 0, 0.7, 64);
    group.Update();
    group.InitGUI();
    EXPECT_EQ(0.5, peak.channels[0].first.shownPeak);
    EXPECT_EQ(1, panel.layouts);
}

} // namespace
