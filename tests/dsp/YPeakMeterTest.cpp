#include "dsp/YPeakMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Meters = YPeakMeter<4, 1, 1, 1, 1, 32, 32>;

TEST(YPeakMeter, BeforeARateTheBallisticsDecayIn256SamplesAndHold256)
{
    Meters::PeakMeter peak;
    Meters::GainRangeMeter range(-48.0, 48.0);
    for (const YPeakMeterBallistics* s : {&peak.state[0], &range.low[0], &range.high[0]}) {
        EXPECT_DOUBLE_EQ(std::exp(-1.0 / 256.0), s->decay);
        EXPECT_EQ(256, s->holdTime);
    }
    // The hold runs out after 256 samples of lower levels.
    peak.Feed(0, 0.5, 1);
    peak.Feed(0, 0.25, 255);
    EXPECT_EQ(0.5, peak.state[0].held.Get());
    peak.Feed(0, 0.25, 1);
    EXPECT_EQ(0.25, peak.state[0].held.Get());
}

TEST(YPeakMeter, PeakMeterRisesAtOnceDecaysAndHolds)
{
    Meters::PeakMeter item;
    const double rate = 48000.0;
    item.SetSampleRate(&rate);
    const double d = std::exp(-1.0 / 14400.0);
    EXPECT_DOUBLE_EQ(d, item.state[0].decay);
    EXPECT_EQ(96000, item.state[0].holdTime);

    item.Feed(0, 0.5, 512);
    EXPECT_DOUBLE_EQ(0.25 + 1e-15, item.state[0].energy.Get());
    EXPECT_NEAR(std::sqrt(0.5), item.BandEnd(0), 1e-12);
    EXPECT_DOUBLE_EQ(std::sqrt(0.5), item.PeakPosition(0));
    item.Feed(0, 0.1, 512);
    EXPECT_DOUBLE_EQ((0.25 + 1e-15) * std::pow(d, 512) + 1e-15, item.state[0].energy.Get());
    EXPECT_EQ(0.5, item.state[0].held.Get());
    EXPECT_EQ(0.5, item.GetValue(0));
    // A level equal to the held peak does not restart the hold: 2 s after the first feed the
    // mark takes the level of the block.
    item.Feed(0, 0.5, 512);
    for (int32_t i = 0; i < 185; ++i)
        item.Feed(0, 0.1, 512);
    EXPECT_EQ(0.5, item.state[0].held.Get());
    item.Feed(0, 0.1, 512); // 96256 samples since the first feed
    EXPECT_EQ(0.1, item.state[0].held.Get());
    EXPECT_EQ(0.5, item.GetValue(0));

    item.ResetValue();
    EXPECT_EQ(0.0, item.GetValue(0));
    EXPECT_EQ(0.1, item.state[0].held.Get());
    item.Feed(0, 0.3, 1);
    item.ResetLevels();
    EXPECT_EQ(0.0, item.state[0].energy.Get());
    EXPECT_EQ(0.0, item.state[0].held.Get());
    EXPECT_EQ(0.0, item.GetValue(0));
    // Silence keeps the energy above 0.
    item.Feed(0, 0.0, 64);
    EXPECT_DOUBLE_EQ(1e-15, item.state[0].energy.Get());
}

TEST(YPeakMeter, ARateOfZeroShowsOnlyTheLastBlock)
{
    Meters::PeakMeter item;
    const double zero = 0.0;
    item.SetSampleRate(&zero);
    EXPECT_EQ(0.0, item.state[0].decay);
    EXPECT_EQ(0, item.state[0].holdTime);
    item.Feed(0, 0.8, 16);
    item.Feed(0, 0.2, 16);
    EXPECT_DOUBLE_EQ(0.04 + 1e-15, item.state[0].energy.Get());
    EXPECT_EQ(0.2, item.state[0].held.Get());
}

TEST(YPeakMeter, ChannelsOutsideTheRowAndLevelsThatAreNoNumberAreIgnored)
{
    Meters::PeakMeter item;
    Meters::GainRangeMeter range(-48.0, 48.0);
    item.Feed(0, 0.5, 16);
    range.Feed(0, -6.0, 16);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        item.Feed(0, bad, 16);
        range.Feed(0, bad, 16);
        range.FeedMaximum(0, bad, 16);
    }
    item.Feed(1, 1.0, 1);
    item.Feed(-1, 1.0, 1);
    EXPECT_TRUE(std::isfinite(item.BandEnd(0)));
    EXPECT_EQ(0.5, item.GetValue(0));
    EXPECT_TRUE(std::isfinite(range.BandStart(0)));
    EXPECT_EQ(6.0, range.GetValue(0));
}

TEST(YPeakMeter, BufferFormsFeedTheLargestAbsoluteSample)
{
    Meters::GainRangeMeter range(-48.0, 48.0);
    const float samples[4] = {1.0f, -7.5f, 3.0f, -2.0f};
    range.FeedBuffer(0, samples, 4);
    range.FeedMaximumBuffer(0, samples, 4);
    // Both see 7.5: no cut on the low state, a boost of 7.5 dB on the high one.
    EXPECT_EQ(0.0, range.low[0].held.Get());
    EXPECT_EQ(7.5, range.high[0].held.Get());
    Meters::PeakMeter peak;
    peak.FeedBuffer(0, samples, 4);
    EXPECT_EQ(7.5, peak.GetValue(0));
}

TEST(YPeakMeter, GainRangeDrawsAroundTheZeroLine)
{
    Meters::GainRangeMeter range(-48.0, 48.0);
    EXPECT_EQ(0.5, range.zero);
    // Gains of 0 dB: a band of practically no width at the zero line, the mark on it.
    range.Feed(0, 0.0, 64);
    range.FeedMaximum(0, 0.0, 64);
    EXPECT_NEAR(0.5, range.BandStart(0), 1e-9);
    EXPECT_NEAR(0.5, range.BandEnd(0), 1e-9);
    EXPECT_EQ(0.5, range.HeldPosition(0));
    // A cut of 12 dB and a boost of 6: the band spans both, the mark is at the larger cut.
    range.Feed(0, -12.0, 64);
    range.FeedMaximum(0, 6.0, 64);
    EXPECT_DOUBLE_EQ(0.375, range.BandStart(0));
    EXPECT_DOUBLE_EQ(0.5625, range.BandEnd(0));
    EXPECT_DOUBLE_EQ(0.375, range.HeldPosition(0));
    EXPECT_EQ(12.0, range.GetValue(0));
    // Beyond the range: the ends of the bar.
    range.Feed(0, -100.0, 1);
    range.FeedMaximum(0, 100.0, 1);
    EXPECT_EQ(0.0, range.BandStart(0));
    EXPECT_EQ(1.0, range.BandEnd(0));
    // An empty range never divides by its span.
    Meters::GainRangeMeter empty(3.0, 3.0);
    empty.Feed(0, -6.0, 1);
    EXPECT_EQ(0.0, empty.BandStart(0));
}

TEST(YPeakMeter, ValueTexts)
{
    Meters::PeakMeter peak;
    Meters::GainRangeMeter range(-48.0, 48.0);
    YString text;
    const struct
    {
        Meters::Item* item;
        double value;
        const char* expected;
    } cases[] = {
        {&peak, 0.0, "silence"}, {&peak, 0.5, "-6.02"}, {&peak, 0.01, "-40.0"},
        {&peak, 1.0, "0.00"},    {&range, 6.0, "6.00"}, {&range, -3.5, "-3.50"},
    };
    for (const auto& c : cases) {
        c.item->FormatValue(text, &c.value);
        EXPECT_EQ(YString::CopyFromAnsi(c.expected), text) << c.value;
    }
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

class CountingRow : public Meters::PeakMeter
{
public:
    void Refresh() override { ++refreshes; }
    void UpdateBars() override { ++bars; }
    int32_t refreshes = 0, bars = 0;
};

TEST(YPeakMeter, GroupShowsOneChannelAndFeedsOnlyWhatIsShown)
{
    Meters group;
    CountingRow peak;
    Meters::GainRangeMeter range(-48.0, 48.0);
    Panel panel;
    group.items[0] = &peak;
    group.items[3] = &range;
    group.control = &panel;
    group.SetChannelCount(2);
    EXPECT_EQ(1, group.shownChannels);
    EXPECT_EQ(&group, peak.group);
    group.SetSampleRate(48000.0);
    EXPECT_EQ(96000, range.low[0].holdTime);
    group.Feed(0, 0, 0.5, 64);
    group.Feed(1, 0, 0.5, 64); // an empty slot
    group.FeedMaximum(3, 0, 6.0, 64);
    EXPECT_EQ(0.5, peak.GetValue(0));
    EXPECT_EQ(6.0, range.GetValue(0));
    // Channel 1 chosen as the first shown: the owner's channel 0 is no longer shown.
    group.ChooseFirstChannel(1);
    EXPECT_EQ(1, group.firstChannel);
    group.Feed(0, 0, 0.9, 64);
    group.Feed(0, 1, 0.7, 64);
    EXPECT_EQ(0.7, peak.GetValue(0));
    group.ChooseFirstChannel(5);
    EXPECT_EQ(1, group.firstChannel);
    group.SetChannelCount(1);
    EXPECT_EQ(0, group.firstChannel);

    group.Update();
    EXPECT_EQ(1, peak.refreshes);
    group.InitGUI();
    EXPECT_EQ(1, peak.bars);
    EXPECT_EQ(1, panel.layouts);
    group.RefreshItems();
    EXPECT_EQ(0.0, peak.GetValue(0));
    EXPECT_EQ(0.0, range.GetValue(0));
    // A restart of processing clears the levels.
    group.SetSampleRate(48000.0);
    EXPECT_EQ(0.0, peak.state[0].held.Get());

    // A detached panel: no display step.
    panel.attached = false;
    EXPECT_FALSE(group.IsAttached());
    group.Update();
    group.InitGUI();
    EXPECT_EQ(1, peak.refreshes);
    EXPECT_EQ(1, panel.layouts);
}

} // namespace
