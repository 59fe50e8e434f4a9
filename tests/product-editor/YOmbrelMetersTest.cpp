// The product editor's meters, end to end through the adapter: the editor builds them into the
// user container, the effect feeds them while the editor is open, a closed editor stops the
// feed, and only a rebuild of the panel makes fresh rows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/controls/YPeakMeterControls.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YPluginParameters.h"
#include "support/YAllocationCounter.h"
#include "support/YGuiTestKit.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Meters = YOmbrelAudioEffectPlugin::Meters;
using Controls = YPeakMeterControls<Meters>;

constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 480;

class YOmbrelMetersTest : public ::testing::Test
{
protected:
    YOmbrelMetersTest()
    {
        plugin = YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface);
        adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(plugin);
        for (auto& buffer : buffers)
            buffer.assign(kBlock, 0.0f);
    }
    ~YOmbrelMetersTest() override { delete plugin; }

    YOmbrelAudioEffectPlugin& Effect() { return *static_cast<YOmbrelAudioEffectPlugin*>(adapter->GetEffect()); }
    Meters& Group() { return Effect().GetMeters(); }
    YPluginParameters& Panel() { return *dynamic_cast<YPluginParameters*>(adapter->parameterPanel); }
    // The rows are of these kinds or the editor is broken: stop rather than read through null.
    Controls::PeakMeter* Peak(int32_t slot) { return Known(dynamic_cast<Controls::PeakMeter*>(Group().items[slot])); }
    Controls::GainRangeMeter* Gain() { return Known(dynamic_cast<Controls::GainRangeMeter*>(Group().items[3])); }
    template <class Row>
    static Row* Known(Row* row)
    {
        if (row == nullptr)
            std::abort();
        return row;
    }
    YString ValueText(int32_t slot)
    {
        auto* row = dynamic_cast<YPeakMeterRow*>(Group().items[slot]);
        return row->bars[0]->valueText->GetContent().GetText();
    }

    // The editor built and open, processing set up at 48 kHz in stereo.
    void OpenAndStart()
    {
        ASSERT_TRUE(plugin->CreateEditor());
        plugin->OnEditorCreated();
        plugin->SetEditorOpen(true);
        plugin->SetSampleRate(kRate);
        plugin->SetChannelCounts(2, 2);
        plugin->InitProcessing();
    }

    // Blocks of a 1 kHz sine (48 samples a period, so that its peak is met) on both channels,
    // each through the adapter's block entry as a host sends it.
    void Play(double amplitude, int32_t blocks)
    {
        for (int32_t b = 0; b < blocks; ++b) {
            for (int32_t i = 0; i < kBlock; ++i) {
                const auto v = static_cast<float>(amplitude * std::sin(2.0 * M_PI * ((phase + i) % 48) / 48.0));
                buffers[0][i] = buffers[1][i] = v;
            }
            phase = (phase + kBlock) % 48;
            float* inputs[YAudioPlugin::SlotCount] = {};
            float* outputs[YAudioPlugin::SlotCount] = {};
            inputs[0] = buffers[0].data();
            inputs[1] = buffers[1].data();
            outputs[0] = buffers[2].data();
            outputs[1] = buffers[3].data();
            plugin->ProcessBlock(inputs, outputs, kBlock, true);
        }
    }

    YGuiEnvironment gui;
    YAudioPlugin* plugin = nullptr;
    YAudioEffectPluginToAudioPluginAdapter* adapter = nullptr;
    std::vector<float> buffers[4];
    int32_t phase = 0;
};

// The last column a colour reaches in the bar painted over 0..width - 1.
int32_t LastColumn(YBarMeter* bar, int32_t width, uint32_t colour)
{
    bar->contentRect = {0, 0, width - 1, 9};
    YRecordingDrawer drawer;
    bar->PaintContent(&drawer);
    char hex[16];
    std::snprintf(hex, sizeof hex, " %08x ", colour);
    int32_t last = -1;
    for (const std::string& call : drawer.calls)
        if (call.find(hex) != std::string::npos)
            last = std::stoi(call.substr(5));
    return last;
}

} // namespace

TEST_F(YOmbrelMetersTest, TheEditorStacksTheScalesAndTheFourRowsInTheMetersContainer)
{
    OpenAndStart();
    YControl* user = Panel().GetUserContainer();
    ASSERT_NE(user, nullptr);
    YControl* meters = user->clientControl;
    ASSERT_NE(meters, nullptr);
    EXPECT_EQ(meters->GetName(), YString("meters"));
    const char* names[4] = {"In", "Out", "Side", "Gain"};
    for (int32_t slot = 0; slot < 4; ++slot) {
        auto* row = dynamic_cast<YPeakMeterRow*>(Group().items[slot]);
        ASSERT_NE(row, nullptr) << slot;
        EXPECT_EQ(row->parent, meters);
        EXPECT_EQ(row->GetName(), YString::FromAnsiOrEmpty(names[slot]));
        EXPECT_EQ(Group().items[slot]->group, &Group());
    }
    ASSERT_NE(Gain(), nullptr);
    EXPECT_EQ(Gain()->minimum, -48.0);
    EXPECT_EQ(Gain()->maximum, 48.0);
    // Processing started after the build: the rows took the rate.
    EXPECT_EQ(Peak(0)->state[0].holdTime, 96000);
    EXPECT_TRUE(Group().IsAttached());
}

TEST_F(YOmbrelMetersTest, ASteadySineOfHalfAmplitudeFillsTheInBarToTheRootOfHalf)
{
    OpenAndStart();
    Play(0.5, 100);
    plugin->ProcessUpdate();
    Controls::PeakMeter* in = Peak(0);
    const double root = std::sqrt(0.5);
    EXPECT_NEAR(in->band[0].ownTo, root, 1e-4);
    EXPECT_NEAR(in->mark[0].ownTo, root, 1e-6);
    EXPECT_EQ(ValueText(0), YString("-6.02"));
    // Painted over 200 pixels (segments of 2), band and mark end within one segment of 0.707.
    in->band[0].explicitColour1 = YColor::FromValue(0xFF00FF00u);
    in->mark[0].explicitColour1 = YColor::FromValue(0xFF0000FFu);
    constexpr int32_t width = 200;
    EXPECT_NEAR(LastColumn(in->bars[0], width, 0xFF00FF00u), root * (width - 1), 2.0);
    EXPECT_NEAR(LastColumn(in->bars[0], width, 0xFF0000FFu), root * (width - 1), 2.0);

    // One more second of silence: the level falls with a time constant of 0.3 s; the peak holds.
    Play(0.0, 100);
    plugin->ProcessUpdate();
    EXPECT_NEAR(in->band[0].ownTo, 0.307, 0.001);
    EXPECT_NEAR(in->mark[0].ownTo, root, 1e-6);
}

TEST_F(YOmbrelMetersTest, AClosedEditorStopsTheFeedAndReopeningResumesTheSameRows)
{
    OpenAndStart();
    Play(0.5, 10);
    Meters::Item* before[4];
    double values[4], energies[4];
    for (int32_t slot = 0; slot < 4; ++slot) {
        before[slot] = Group().items[slot];
        values[slot] = before[slot]->GetValue(0);
    }
    for (int32_t slot = 0; slot < 3; ++slot)
        energies[slot] = Peak(slot)->state[0].energy.Get();
    energies[3] = Gain()->low[0].energy.Get() + Gain()->high[0].energy.Get();
    EXPECT_GT(values[0], 0.0);

    plugin->SetEditorOpen(false);
    EXPECT_FALSE(Group().IsAttached());
    Play(0.9, 10);
    for (int32_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(Group().items[slot]->GetValue(0), values[slot]) << slot;
    for (int32_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(Peak(slot)->state[0].energy.Get(), energies[slot]) << slot;
    EXPECT_EQ(Gain()->low[0].energy.Get() + Gain()->high[0].energy.Get(), energies[3]);

    plugin->SetEditorOpen(true);
    for (int32_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(Group().items[slot], before[slot]);
    Play(0.9, 10);
    plugin->ProcessUpdate();
    EXPECT_NEAR(Peak(0)->GetValue(0), 0.9, 1e-6);
    EXPECT_NE(ValueText(0), YString("-6.02"));
}

TEST_F(YOmbrelMetersTest, OnlyARebuildOfThePanelMakesFreshRows)
{
    OpenAndStart();
    Play(0.5, 10);
    Meters::Item* before = Group().items[0];
    ASSERT_TRUE(plugin->RebuildEditor());
    Meters::Item* after = Group().items[0];
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->GetValue(0), 0.0);
    Play(0.5, 10);
    plugin->ProcessUpdate();
    EXPECT_EQ(ValueText(0), YString("-6.02"));

    // Destroying the editor clears the slots and the panel before the rows go.
    plugin->DestroyEditor();
    for (Meters::Item* item : Group().items)
        EXPECT_EQ(item, nullptr);
    EXPECT_EQ(Group().control, nullptr);
    Play(0.5, 2);
}

TEST_F(YOmbrelMetersTest, ProcessingWithTheMetersFedAllocatesNothing)
{
    OpenAndStart();
    Effect().SideChain() = 1;
    Play(0.5, 20);
    plugin->ProcessUpdate();
    ASSERT_TRUE(Group().IsAttached());
    YAllocationCounter::ThreadScope scope;
    Play(0.5, 100);
    EXPECT_EQ(scope.Count(), 0);
}

TEST_F(YOmbrelMetersTest, InBypassTheMetersShowWhatPassesAndFallWithSilence)
{
    OpenAndStart();
    Play(0.5, 100);
    plugin->ProcessUpdate();
    YStoreRelaxed(plugin->bypass, uint8_t{1});
    // What passes: the same sine, in and out.
    Play(0.25, 300);
    plugin->ProcessUpdate();
    for (const int32_t slot : {0, 1}) {
        EXPECT_NEAR(Peak(slot)->band[0].ownTo, std::sqrt(0.25), 1e-3) << slot;
        EXPECT_NEAR(Peak(slot)->mark[0].ownTo, std::sqrt(0.25), 1e-6) << slot << ": the peak held 2 s, then this one";
    }
    // Silence through the bypass: the bars fall as for silence, the gain to the zero line.
    Play(0.0, 300);
    plugin->ProcessUpdate();
    for (const int32_t slot : {0, 1})
        EXPECT_LT(Peak(slot)->band[0].ownTo, 0.05) << slot;
    EXPECT_NEAR(Gain()->band[0].ownFrom, Gain()->zero, 0.01);
    EXPECT_NEAR(Gain()->band[0].ownTo, Gain()->zero, 0.01);
}
