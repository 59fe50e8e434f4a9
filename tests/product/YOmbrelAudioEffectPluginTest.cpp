/*
 * Drives a level-riding effect through its plug-in entry and checks its parameters, latency, gain,
 * automation, saved state, meters and sound. YEffectDriver plays the host: Init sets up the rate,
 * window and delays, Set changes a parameter as a host would, and Process runs a block. The unit
 * tests often use a subclass with a fixed level, so that the gain can be worked out by hand. The
 * end-to-end tests ride whole signals and compare the output with a double-precision model or with
 * another run of the effect.
 */
#include "YOmbrelEffectTestSupport.h"

#include "core/YBoundary.h"
#include "core/YXmlItem.h"
#include "dsp/YCPUFeaturesTesting.h"
#include "product/YWideKernelsTesting.h"
#include "support/YAllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using R = YOmbrelAudioEffectPlugin;

// The level rider with its detector replaced by a constant level curve; it also keeps each
// block's target gain before smoothing.
class InjectedLevelEffect : public YOmbrelAudioEffectPlugin
{
public:
    // Static because the driver creates the effect itself and the tests have no other handle on
    // the subclass. The values last from one test to the next and are shared by all instances, so
    // a test sets what it relies on before it processes.
    static inline float level = -20.0f;
    static inline int32_t measured = 0;
    static inline std::vector<float> target;

protected:
    // The count lets a test show that the detector was not run at all, which the output alone
    // could not prove.
    void MeasureLevel(float* const*, float* out, int32_t n) override
    {
        ++measured;
        std::fill(out, out + n, level);
    }
    // Replaces the earlier contents, so `target` holds the latest block of whichever instance was
    // processed last.
    void InspectTargetGain(const float* gain, int32_t n) override { target.assign(gain, gain + n); }
};

// An entry point for the subclass, handed to YEffectDriver so that the whole call path stays the
// same and just the overridden steps differ.
intptr_t InjectedInterface(void* object, int32_t code, YPluginNotifyParams* params)
{
    return YPluginInterface<InjectedLevelEffect>(object, code, params);
}

TEST(YOmbrelAudioEffectPlugin, DescribesItsThirteenParameters)
{
    YEffectDriver effect;
    YPluginInfo& info = effect.Info();
    ASSERT_EQ(R::RecordCount, info.recordCount);
    EXPECT_EQ(0, info.modulationCount);
    EXPECT_EQ(2, info.inputGroups);
    EXPECT_EQ(2, info.outputGroups);
    EXPECT_EQ((1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5), info.flags);
    // The place in this list is the record's index. The identifiers also name the saved settings:
    // the side-chain switch is loaded from "parameterSideChainEnable", so a renamed identifier
    // would no longer find its value in an existing state.
    const char* ids[] = {"",
                         "inputgain",
                         "outputgain",
                         "Sensitivity",
                         "LookAhead",
                         "",
                         "Range",
                         "Speed",
                         "NoiseFloor",
                         "SideChainEnable",
                         "SensitivityBackground",
                         "SideChainGain",
                         "AutomatedGain"};
    for (int32_t i = 0; i < R::RecordCount; ++i)
        EXPECT_EQ(YString::BorrowStatic(ids[i]), effect.Record(i).identifier) << i;
    EXPECT_EQ(YPluginParameterRecord::KindGroup, effect.Record(R::RecordAdvanced).kind);
    EXPECT_EQ(3, effect.Record(R::RecordAdvanced).columns[1]);
    // The group's switch points straight at the effect's own flag, so the record and SideChain()
    // cannot disagree.
    EXPECT_EQ(&effect.Get().SideChain(), effect.Record(R::RecordSideChain).groupValue.switchPlace);
    EXPECT_EQ(24.0, effect.Record(R::RecordRange).floatValue.defaultValue);
    EXPECT_EQ(-40.0, effect.Record(R::RecordNoiseFloor).floatValue.defaultValue);
    EXPECT_NE(0, effect.Record(R::RecordAutomatedGain).flags[0] & YPluginParameterRecord::Flag0Hidden);
    EXPECT_NE(0, effect.Record(R::RecordOutputGain).flags[2] & YPluginParameterRecord::Flag2MainGain);
    // Only Look-ahead, Speed and Automated gain run UpdateParameters on a host change.
    for (int32_t i : {1, 2, 3, 6, 8, 10, 11})
        EXPECT_FALSE(effect.Record(i).UpdatesOnChange()) << i;
    for (int32_t i : {4, 7, 12})
        EXPECT_TRUE(effect.Record(i).UpdatesOnChange()) << i;
    YString text;
    effect.Record(R::RecordSensitivity).textFunction(text, effect.Record(R::RecordSensitivity), YString());
    EXPECT_EQ(YString("50.0%"), text);
    EXPECT_EQ(1, effect.Call(YAudioEffectPlugin::CodeQuery102));
    EXPECT_EQ(0, effect.Call(YAudioEffectPlugin::CodeQuery105));
}

TEST(YOmbrelAudioEffectPlugin, SpeedAndLookAheadSetWindowLatencyAndRelease)
{
    YEffectDriver effect;
    // Before processing is set up nothing changes.
    effect.Set(R::RecordSpeed, 0.5);
    EXPECT_EQ(1, effect.Get().GetSmootherLength());
    EXPECT_EQ(0.0f, effect.Get().GetReleaseSlope());

    EXPECT_EQ(0, effect.Init(2, 48000.0));
    // The window lasts 0.04 - 0.03 * speed seconds. At speed 0.5 that is 0.025 s, or 1200 samples
    // at 48000.
    EXPECT_EQ(1200, effect.Get().GetSmootherLength());
    EXPECT_EQ(0, effect.Latency());
    EXPECT_FALSE(effect.Get().IsLookAheadOn());
    // The release is speed * 100 + 20 dB per second, here 70, divided by the rate to give a step
    // per sample.
    EXPECT_EQ(static_cast<float>(70.0 / 48000.0), effect.Get().GetReleaseSlope());

    effect.Set(R::RecordLookAhead, 0.5);
    // With look-ahead at 0.5 the delay is half the window, and both channels get the same length
    // as the reported latency.
    EXPECT_EQ(600, effect.Latency());
    EXPECT_TRUE(effect.Get().IsLookAheadOn());
    EXPECT_EQ(600, effect.Get().GetDelayLength(0));
    EXPECT_EQ(600, effect.Get().GetDelayLength(1));

    // A new rate: right after code 100 the latency and the delays follow it, so that the
    // framework can size its queues from it.
    effect.Init(2, 96000.0);
    EXPECT_EQ(1200, effect.Latency());
    EXPECT_EQ(1200, effect.Get().GetDelayLength(0));
    EXPECT_EQ(1200, effect.Get().GetDelayLength(1));
    effect.Init(2, 48000.0);

    // Speed changes the window to 0.01 s, or 480 samples, so the latency must move too although
    // look-ahead itself was not touched.
    effect.Set(R::RecordSpeed, 1.0);
    EXPECT_EQ(480, effect.Get().GetSmootherLength());
    EXPECT_EQ(240, effect.Latency());
    EXPECT_EQ(240, effect.Get().GetDelayLength(1));

    effect.Set(R::RecordLookAhead, 0.0);
    EXPECT_EQ(0, effect.Latency());
    EXPECT_FALSE(effect.Get().IsLookAheadOn());

    // A rate so low that the window would be empty keeps a window of one.
    effect.Init(2, 10.0);
    // Speed is still 1.0, so the window would be 0.01 * 10 = 0.1 samples, which cuts to 0. The
    // smoother divides by its length, hence the lower limit of one.
    EXPECT_EQ(1, effect.Get().GetSmootherLength());
}

// The side chain's channels start at buffer 8 in these tests, so a ninth main channel would run
// into them.
TEST(YOmbrelAudioEffectPlugin, MoreThanEightChannelsAreHeldToEight)
{
    YEffectDriver effect;
    EXPECT_EQ(0, effect.Init(12, 48000.0));
    EXPECT_EQ(R::MaxChannels, effect.Get().GetChannelCount());
}

// One row of the gain rule: sensitivity as a factor, range as a limit in dB on both sides, the
// measured level in dB, and the target gain in dB that should come out before smoothing.
struct TargetCase
{
    double sensitivity;
    double range;
    float level;
    float expected;
};

class TargetGain : public ::testing::TestWithParam<TargetCase>
{};

// The target is (-20 - level) * sensitivity, limited to plus or minus the range. At -30 dB and
// sensitivity 0.5 that is 10 * 0.5 = 5; at sensitivity 1 and range 6 the 10 is cut to 6. The
// levels stay above the noise floor of -40, so the hold plays no part.
TEST_P(TargetGain, IsTheDistanceToTheTargetScaledAndLimited)
{
    const TargetCase t = GetParam();
    YEffectDriver effect(&InjectedInterface);
    effect.Init(2, 48000.0);
    // Written straight into the record, which is enough for settings that are read while
    // processing. Speed and Look-ahead go through Set elsewhere, because their change has to run
    // UpdateParameters.
    effect.Record(R::RecordSensitivity).floatValue.value = t.sensitivity;
    effect.Record(R::RecordRange).floatValue.value = t.range;
    InjectedLevelEffect::level = t.level;
    YEffectBuffers b(2, 64);
    effect.Process(b.inputs, b.outputs, 64);
    ASSERT_EQ(64u, InjectedLevelEffect::target.size());
    for (float g : InjectedLevelEffect::target)
        EXPECT_FLOAT_EQ(t.expected, g);
}

INSTANTIATE_TEST_SUITE_P(YOmbrelAudioEffectPlugin, TargetGain,
                         ::testing::Values(TargetCase{1.0, 24.0, -20.0f, 0.0f}, TargetCase{1.0, 24.0, -30.0f, 10.0f},
                                           TargetCase{1.0, 6.0, -30.0f, 6.0f}, TargetCase{0.5, 24.0, -30.0f, 5.0f},
                                           TargetCase{1.0, 0.0, -30.0f, 0.0f}, TargetCase{0.0, 24.0, -5.0f, 0.0f}));

TEST(YOmbrelAudioEffectPlugin, BelowTheNoiseFloorTheGainIsHeldAndReleased)
{
    YEffectDriver effect(&InjectedInterface);
    effect.Init(2, 48000.0);
    effect.Record(R::RecordSensitivity).floatValue.value = 1.0;
    const int32_t n = 256;
    YEffectBuffers b(2, n);
    InjectedLevelEffect::level = -30.0f;
    effect.Process(b.inputs, b.outputs, n);
    // The distance from -30 to the target of -20 is what gets held, ready for the level to drop
    // below the floor.
    EXPECT_FLOAT_EQ(10.0f, effect.Get().GetHeldGain());
    InjectedLevelEffect::level = -90.0f;
    const float k = effect.Get().GetReleaseSlope();
    for (int32_t block = 0; block < 2; ++block) {
        float h = effect.Get().GetHeldGain();
        effect.Process(b.inputs, b.outputs, n);
        for (int32_t i = 0; i < n; ++i) {
            // The first sample below the floor still gets the full held gain; the slope is taken
            // off after use. Taking it off first would shift the whole release by one sample.
            ASSERT_FLOAT_EQ(h, InjectedLevelEffect::target[i]) << block << " " << i;
            h -= k;
        }
        // The hold goes on from where the block left it: released past the last sample.
        EXPECT_FLOAT_EQ(h, effect.Get().GetHeldGain());
    }
    // From a held gain of 0 the gain falls below 0 and stops at the range.
    YEffectDriver fresh(&InjectedInterface);
    fresh.Init(2, 48000.0);
    fresh.Record(R::RecordRange).floatValue.value = 0.001;
    effect.Process(b.inputs, b.outputs, n);
    // Both instances write the same static `target`, so `fresh` has to be processed last for the
    // check below to read its values.
    fresh.Process(b.inputs, b.outputs, n);
    // By the last of 256 samples the release has gone far past the tiny range of 0.001 dB, so the
    // limit shows on the negative side too.
    EXPECT_FLOAT_EQ(-0.001f, InjectedLevelEffect::target[n - 1]);
}

// The gain in dB that a block applied at sample i (input 1.0 everywhere).
double AppliedDB(const YEffectBuffers& b, int32_t i)
{
    return 20.0 * std::log10(static_cast<double>(b.out[0][i]));
}

TEST(YOmbrelAudioEffectPlugin, AutomationWriteStoresTheSmoothedGainAndTellsTheHost)
{
    YEffectDriver effect(&InjectedInterface);
    effect.Init(2, 48000.0);
    // The accessor returns a reference to the flag, so this switches writing on without going
    // through the host.
    effect.Get().AutomationWrite() = 1;
    effect.Record(R::RecordSensitivity).floatValue.value = 1.0;
    InjectedLevelEffect::level = -26.0f;
    const int32_t n = 500;
    YEffectBuffers b(2, n);
    for (int32_t block = 1; block <= 3; ++block) {
        for (int32_t c = 0; c < 2; ++c)
            std::fill(b.in[c].begin(), b.in[c].end(), 1.0f);
        effect.Process(b.inputs, b.outputs, n);
        // One notification a block, not one a sample: the count equals the number of blocks
        // processed.
        EXPECT_EQ(block, effect.host.parameterNotes);
        EXPECT_EQ(R::RecordAutomatedGain, effect.host.lastIndex);
        // The stored value is the smoothed gain at the block's end, the same one that the last
        // output sample received.
        EXPECT_NEAR(effect.Record(R::RecordAutomatedGain).floatValue.value, AppliedDB(b, n - 1), 1e-4);
    }
    // 1500 of the 1200-sample window's pushes of +6 dB: the smoothed gain has arrived.
    EXPECT_NEAR(6.0, effect.Record(R::RecordAutomatedGain).floatValue.value, 1e-5);
}

TEST(YOmbrelAudioEffectPlugin, AutomationReadRampsTheAutomatedGainAndIgnoresTheInput)
{
    YEffectDriver effect(&InjectedInterface);
    effect.Init(2, 48000.0);
    effect.Get().AutomationRead() = 1;
    InjectedLevelEffect::measured = 0;
    const int32_t n = 400;
    YEffectBuffers b(2, n);
    auto run = [&](float input) {
        for (int32_t c = 0; c < 2; ++c)
            std::fill(b.in[c].begin(), b.in[c].end(), input);
        effect.Process(b.inputs, b.outputs, n);
    };
    run(1.0f);
    EXPECT_NEAR(0.0, AppliedDB(b, n - 1), 1e-5);
    effect.Set(R::RecordAutomatedGain, 12.0);
    // The ramp runs from the old value to the new one across this block and is linear in dB:
    // sample i gets 12 * i / 400, so sample 57 gets 1.71 dB. The full 12 dB is reached at the
    // first sample of the next block.
    run(1.0f);
    for (int32_t i = 0; i < n; i += 57)
        EXPECT_NEAR(12.0 * i / n, AppliedDB(b, i), 1e-4) << i;
    run(1.0f);
    EXPECT_NEAR(12.0, AppliedDB(b, 0), 1e-4);
    EXPECT_NEAR(12.0, AppliedDB(b, n - 1), 1e-4);
    // With automation read, the detector is skipped altogether, and the host is not told of a
    // change that it made itself.
    EXPECT_EQ(0, InjectedLevelEffect::measured);
    EXPECT_EQ(0, effect.host.parameterNotes);
}

TEST(YOmbrelAudioEffectPlugin, InputLevelHasNoInfluenceWhenReadingAutomation)
{
    // The real detector, two very different inputs: the same applied gain.
    std::vector<double> applied[2];
    for (int32_t run = 0; run < 2; ++run) {
        YEffectDriver effect;
        effect.Init(2, 48000.0);
        effect.Get().AutomationRead() = 1;
        effect.Set(R::RecordAutomatedGain, -6.0);
        YEffectBuffers b(2, 256);
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < 256; ++i)
                b.in[c][i] = (run == 0 ? 0.9f : 0.001f) * static_cast<float>(std::sin(0.05 * i + 0.5 + c));
        effect.Process(b.inputs, b.outputs, 256);
        for (int32_t i = 0; i < 256; ++i)
            applied[run].push_back(b.out[0][i] / b.in[0][i]);
    }
    for (size_t i = 0; i < applied[0].size(); ++i)
        ASSERT_NEAR(applied[0][i], applied[1][i], 1e-5) << i;
}

TEST(YOmbrelAudioEffectPlugin, StoresTheAutomationFlags)
{
    YEffectDriver effect;
    effect.Get().AutomationRead() = 1;
    YXmlItem saved(YString("settings"));
    YPluginNotifyParams save(reinterpret_cast<intptr_t>(&saved));
    effect.Call(YPlugin::CodeSaveSettings, save);
    EXPECT_EQ(YString("1"), saved.GetAttribute(YString("AutomationRead"), YString()));
    EXPECT_EQ(YString("0"), saved.GetAttribute(YString("AutomationWrite"), YString()));

    YEffectDriver other;
    // Switched on beforehand, so that the stored "0" has to clear it. A load that handled just the
    // flags that are on would fail here.
    other.Get().AutomationWrite() = 1;
    YPluginNotifyParams load(reinterpret_cast<intptr_t>(&saved));
    other.Call(YPlugin::CodeLoadSettings, load);
    EXPECT_EQ(1, other.Get().AutomationRead());
    EXPECT_EQ(0, other.Get().AutomationWrite());

    // A missing attribute keeps the flag; a present one is on for any number but 0.
    YXmlItem partial(YString("settings"));
    partial.SetAttribute(YString("AutomationWrite"), YString("257"));
    YPluginNotifyParams loadPartial(reinterpret_cast<intptr_t>(&partial));
    other.Call(YPlugin::CodeLoadSettings, loadPartial);
    EXPECT_EQ(1, other.Get().AutomationRead());
    EXPECT_EQ(1, other.Get().AutomationWrite());
}

TEST(YOmbrelAudioEffectPlugin, LoadedSwitchesReadZeroOrOne)
{
    // "256" and "512" have a low byte of 0, so narrowing the number to the 8-bit flag before
    // testing it would read them as off. "-1" would turn into 255 instead of 1.
    const std::pair<const char*, uint8_t> cases[] = {{"-1", 1}, {"256", 1}, {"512", 1}, {"1", 1}, {"0", 0}};
    for (const auto& [text, on] : cases) {
        YEffectDriver effect;
        YXmlItem state(YString("settings"));
        for (const char* name : {"AutomationRead", "AutomationWrite", "parameterSideChainEnable"})
            state.SetAttribute(YString::BorrowStatic(name), YString::BorrowStatic(text));
        YPluginNotifyParams load(reinterpret_cast<intptr_t>(&state));
        effect.Call(YPlugin::CodeLoadSettings, load);
        EXPECT_EQ(on, effect.Get().AutomationRead()) << text;
        EXPECT_EQ(on, effect.Get().AutomationWrite()) << text;
        EXPECT_EQ(on, effect.Get().SideChain()) << text;
        // What comes back is what was loaded.
        YXmlItem saved(YString("settings"));
        YPluginNotifyParams save(reinterpret_cast<intptr_t>(&saved));
        effect.Call(YPlugin::CodeSaveSettings, save);
        // The state is written back as 0 or 1 whatever number was loaded, so "-1" returns as "1".
        for (const char* name : {"AutomationRead", "AutomationWrite", "parameterSideChainEnable"})
            EXPECT_EQ(YString::FromInt(on), saved.GetAttribute(YString::BorrowStatic(name))) << name << "=" << text;
    }
}

TEST(YOmbrelAudioEffectPlugin, RandomSettingsNeverMoveTheInputAndOutputGains)
{
    YEffectDriver effect;
    effect.Init(2, 48000.0);
    effect.Record(R::RecordInputGain).floatValue.value = 3.5;
    effect.Record(R::RecordOutputGain).floatValue.value = -2.25;
    const double speed = effect.Record(R::RecordSpeed).floatValue.value;
    // Proof that the call changes something: without it the test would also pass if the
    // randomizing did nothing at all.
    bool speedMoved = false;
    for (int32_t i = 0; i < 20; ++i) {
        double amount = 1.0;
        YPluginNotifyParams p(reinterpret_cast<intptr_t>(&amount));
        effect.Call(YPlugin::CodeRandomize, p);
        EXPECT_EQ(3.5, effect.Record(R::RecordInputGain).floatValue.value);
        EXPECT_EQ(-2.25, effect.Record(R::RecordOutputGain).floatValue.value);
        speedMoved = speedMoved || effect.Record(R::RecordSpeed).floatValue.value != speed;
    }
    EXPECT_TRUE(speedMoved);
}

TEST(YOmbrelAudioEffectPlugin, LookAheadDelaysTheAudioAndNotTheGain)
{
    YEffectDriver effect;
    effect.Init(2, 48000.0);
    // A range of 0 limits the gain to 0 dB, so the output is the delayed input itself and can be
    // compared exactly.
    effect.Record(R::RecordRange).floatValue.value = 0.0;
    effect.Set(R::RecordLookAhead, 0.5);
    const int32_t n = 1000;
    YEffectBuffers b(2, n);
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t i = 0; i < n; ++i)
            b.in[c][i] = static_cast<float>(i + 1 + c);
    effect.Process(b.inputs, b.outputs, n);
    for (int32_t c = 0; c < 2; ++c) {
        for (int32_t i = 0; i < n; ++i)
            ASSERT_EQ(i < 600 ? 0.0f : static_cast<float>(i - 600 + 1 + c), b.out[c][i]) << c << " " << i;
    }
}

TEST(YOmbrelAudioEffectPlugin, InputAndOutputGainsRampAcrossTheBlock)
{
    YEffectDriver effect;
    effect.Init(1, 48000.0);
    effect.Record(R::RecordRange).floatValue.value = 0.0;
    const int32_t n = 100;
    YEffectBuffers b(1, n);
    std::fill(b.in[0].begin(), b.in[0].end(), 1.0f);
    effect.Record(R::RecordOutputGain).floatValue.value = 6.0;
    effect.Process(b.inputs, b.outputs, n);
    const float end = static_cast<float>(std::pow(10.0, 0.3));
    EXPECT_FLOAT_EQ(1.0f, b.out[0][0]);
    // These gains ramp linearly as factors, not in dB as the automated gain does. 6 dB is a factor
    // of about 1.9953, so halfway through the block the factor is about 1.4976.
    EXPECT_NEAR(1.0 + (end - 1.0) * 50 / n, b.out[0][50], 1e-5);
    effect.Process(b.inputs, b.outputs, n);
    EXPECT_FLOAT_EQ(end, b.out[0][0]);
    EXPECT_FLOAT_EQ(end, b.out[0][n - 1]);
}

// Process allocates nothing after InitProcessing, from the first block on and whatever the
// settings do between blocks (the side chain switched on late included).
TEST(YOmbrelAudioEffectPlugin, ProcessingAllocatesNothingAfterInitProcessing)
{
    YEffectDriver effect;
    effect.Init(2, 48000.0);
    effect.Get().AutomationWrite() = 1;
    effect.Set(R::RecordLookAhead, 0.5);
    const int32_t n = 4096;
    YEffectBuffers b(2, n);
    // Buffers 8 and 9 are the side chain, filled in advance because the switch goes on later,
    // inside the counted part.
    for (int32_t c = 0; c < 10; ++c)
        for (int32_t i = 0; i < n; ++i)
            b.in[c][i] = 0.3f * static_cast<float>(std::sin(0.01 * i * (c + 1)));
    // Counting starts before the first Process call, so there is no warm-up: all the work memory
    // has to come from Init.
    YAllocationCounter::Scope scope;
    effect.Process(b.inputs, b.outputs, n);
    effect.Get().SideChain() = 1;
    for (int32_t round = 0; round < 4; ++round) {
        effect.Set(R::RecordSpeed, round * 0.33);
        // Off in one round: the delays go on taking the audio.
        effect.Set(R::RecordLookAhead, round == 2 ? 0.0 : 1.0 - round * 0.3);
        effect.Record(R::RecordBackgroundGain).floatValue.value = round * 2.0;
        effect.Get().AutomationRead() = static_cast<uint8_t>(round & 1);
        effect.Process(b.inputs, b.outputs, n);
        effect.Process(b.inputs, b.outputs, n / 3);
    }
    EXPECT_EQ(0, scope.Count());
}

// Meter items that count what they are fed.
class CountingItem : public R::Meters::PeakMeter
{
public:
    void Feed(int32_t channel, double level, int32_t n) override
    {
        ++fed;
        R::Meters::PeakMeter::Feed(channel, level, n);
    }
    int32_t fed = 0;
};

// Reports itself as attached without any window behind it, and counts repaint requests instead of
// drawing.
class OpenPanel : public YPeakMeterPanel
{
public:
    bool IsAttached() const override { return true; }
    void InvalidateAll() override { ++repaints; }
    void UpdateLayout() override {}
    int32_t repaints = 0;
};

// Shows the four meter items as if an editor were open.
template <class Item>
void AttachMeters(R::Meters& meters, Item (&items)[4], OpenPanel& panel)
{
    for (int32_t i = 0; i < 4; ++i)
        meters.items[i] = &items[i];
    meters.control = &panel;
}

TEST(YOmbrelAudioEffectPlugin, FeedsTheMetersOnlyWhileTheEditorIsOpen)
{
    YEffectDriver effect;
    effect.Init(2, 48000.0);
    CountingItem items[4];
    OpenPanel panel;
    R::Meters& meters = effect.Get().GetMeters();
    AttachMeters(meters, items, panel);
    const int32_t n = 128;
    YEffectBuffers b(2, n);
    b.in[0][5] = -0.5f;
    b.in[1][9] = 0.25f;
    effect.Process(b.inputs, b.outputs, n);
    // One feed per item for the whole block: the count does not grow with the number of channels
    // or samples.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(1, items[i].fed) << i;
    // The meter shows the largest absolute value over both channels, so -0.5 on the left wins over
    // 0.25 on the right.
    EXPECT_DOUBLE_EQ(0.5, items[R::MeterInput].GetValue(0));
    EXPECT_DOUBLE_EQ(0.0, items[R::MeterSideChain].GetValue(0));
    // Process feeds the meters but leaves the repaint to CodeProcessUpdate, which keeps display
    // work out of the audio call.
    EXPECT_EQ(0, panel.repaints);
    effect.Call(YAudioEffectPlugin::CodeProcessUpdate);
    EXPECT_EQ(1, panel.repaints);

    // Closing clears the meters' control pointer, and from then on Process leaves the items
    // untouched: the counts stay at 1 and the last value stays.
    effect.Call(YPlugin::CodeEditorClosed);
    std::vector<float> before(b.out[0]);
    effect.Process(b.inputs, b.outputs, n);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(1, items[i].fed) << i;
    EXPECT_DOUBLE_EQ(0.5, items[R::MeterInput].GetValue(0));
    EXPECT_EQ(nullptr, meters.control);
}

// The gain-range item receives the block's lowest and highest target gain.
class RecordingItem : public R::Meters::PeakMeter
{
public:
    void Feed(int32_t, double level, int32_t) override { first.push_back(level); }
    void FeedMaximum(int32_t, double level, int32_t) override { second.push_back(level); }
    std::vector<double> first, second;
};

TEST(YOmbrelAudioEffectPlugin, TheGainRangeMeterTakesTheBlocksExtremes)
{
    YEffectDriver effect(&InjectedInterface);
    effect.Init(2, 48000.0);
    RecordingItem items[4];
    OpenPanel panel;
    AttachMeters(effect.Get().GetMeters(), items, panel);
    const int32_t n = 128;
    YEffectBuffers b(2, n);
    // A boost held and released below the noise floor, then a cut: the targets vary within
    // the second block and have one sign in each.
    for (float level : {-30.0f, -90.0f, -10.0f}) {
        InjectedLevelEffect::level = level;
        effect.Process(b.inputs, b.outputs, n);
        const std::vector<float>& t = InjectedLevelEffect::target;
        ASSERT_FALSE(items[R::MeterGainRange].first.empty());
        EXPECT_EQ(*std::min_element(t.begin(), t.end()), items[R::MeterGainRange].first.back()) << level;
        EXPECT_EQ(*std::max_element(t.begin(), t.end()), items[R::MeterGainRange].second.back()) << level;
    }
    EXPECT_LT(InjectedLevelEffect::target[n - 1], 0.0f);
    // One maximum for each of the three blocks.
    EXPECT_EQ(3u, items[R::MeterGainRange].second.size());
}

TEST(YOmbrelAudioEffectPlugin, TheMetersTakeANonFiniteSampleAsSilence)
{
    YEffectDriver effect;
    effect.Init(2, 48000.0);
    effect.Get().SideChain() = 1;
    RecordingItem items[4];
    OpenPanel panel;
    AttachMeters(effect.Get().GetMeters(), items, panel);
    const int32_t n = 64;
    YEffectBuffers b(2, n);
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        for (int32_t c : {0, 1, 8, 9})
            std::fill(b.in[c].begin(), b.in[c].end(), 0.25f);
        // The same position is spoiled in both main channels and both side-chain channels, so none
        // of the four meters gets an untouched input.
        b.in[0][5] = b.in[1][5] = b.in[8][5] = b.in[9][5] = bad;
        effect.Process(b.inputs, b.outputs, n);
        for (int32_t item : {R::MeterInput, R::MeterOutput, R::MeterSideChain, R::MeterGainRange}) {
            ASSERT_FALSE(items[item].first.empty());
            EXPECT_TRUE(std::isfinite(items[item].first.back())) << item << " " << bad;
        }
        // With the bad sample counted as 0, the other 63 still peak at 0.25, so the reading does
        // not drop to silence either.
        EXPECT_NEAR(0.25, items[R::MeterSideChain].first.back(), 1e-6) << bad;
    }
}

class ThrowingItem : public R::Meters::PeakMeter
{
public:
    void Refresh() override { throw std::runtime_error("display"); }
};

// A global, because the report hook is a plain function pointer and cannot carry a test's own
// state.
std::vector<std::string> gReports;
void RecordReport(const YString& text)
{
    gReports.push_back(text.ToStdString());
}

TEST(YOmbrelAudioEffectPlugin, TheMeterRefreshIsABoundary)
{
    YEffectDriver effect;
    effect.Init(2, 48000.0);
    ThrowingItem item;
    OpenPanel panel;
    effect.Get().GetMeters().items[0] = &item;
    effect.Get().GetMeters().control = &panel;
    gReports.clear();
    YTesting::SetDebugReportHook(&RecordReport);
    // The call still answers 0 although an item throws: the exception stops inside the effect and
    // turns into one report.
    EXPECT_EQ(0, effect.Call(YAudioEffectPlugin::CodeProcessUpdate));
    // Removed before the ASSERT, which returns from the test when it fails and would leave the
    // hook in place for later tests.
    YTesting::SetDebugReportHook(nullptr);
    ASSERT_EQ(1u, gReports.size());
    EXPECT_EQ("SYSTEM EXCEPTION! YOmbrelAudioEffectPlugin::ProcessUpdate", gReports[0]);
    // Detaches the panel, which is declared after the effect and so destroyed before it.
    effect.Call(YPlugin::CodeEditorClosed);
}

// ---- End to end, against a double-precision model of the processing steps ----

constexpr double kRate = 48000.0;

// The steps of the level rider in double precision: weighting filter, mean power in dB,
// target with hold below the noise floor, sensitivity, range, running mean.
class ReferenceRider
{
public:
    ReferenceRider(double sensitivity, double range, double speed, int32_t channels)
        : sensitivity_(sensitivity), range_(range), channels_(channels)
    {
        YLoudnessFilter filter;
        filter.Design(kRate);
        for (int32_t c = 0; c < channels; ++c)
            for (int32_t s = 0; s < 2; ++s)
                stages_[c][s].Set(filter.designs[s]);
        slope_ = (speed * 100.0 + 20.0) / kRate;
        window_.assign(static_cast<size_t>((0.04 - 0.03 * speed) * kRate), 0.0);
    }

    // The smoothed gain in dB for one frame.
    double Step(const float* frame)
    {
        double power = 0.0;
        for (int32_t c = 0; c < channels_; ++c) {
            const double y = stages_[c][1].Step(stages_[c][0].Step(frame[c]));
            power += y * y;
        }
        // The power is averaged over the channels, so a signal that is equal on both sides
        // measures the same as one channel alone. Digital silence gives minus infinity, which
        // counts as below the floor.
        const double level = 10.0 * std::log10(power / channels_);
        double gain;
        if (level < -40.0) {
            // What is held is the distance to the target before sensitivity and range, so a change
            // of either acts on a held gain at once. It has no lower limit of its own; the clamp
            // below bounds what is applied.
            gain = held_;
            held_ -= slope_;
        } else {
            gain = -20.0 - level;
            held_ = gain;
        }
        gain = std::clamp(gain * sensitivity_, -range_, range_);
        // `position_` points at the oldest entry, which has to leave the sum before it is
        // overwritten. The sum is divided by the full window from the start, so the gain grows
        // from 0 as the zeros are replaced.
        sum_ += gain - window_[position_];
        window_[position_] = gain;
        position_ = (position_ + 1) % window_.size();
        return sum_ / static_cast<double>(window_.size());
    }

private:
    struct Stage
    {
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        void Set(const YBiquadDesign& d)
        {
            b0 = d.b0;
            b1 = d.b1;
            b2 = d.b2;
            // The design stores its feedback coefficients negated, while Step subtracts them, so
            // the sign is turned back here.
            a1 = -d.negA1;
            a2 = -d.negA2;
        }
        double Step(double x)
        {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    double sensitivity_, range_;
    int32_t channels_;
    Stage stages_[2][2];
    double slope_ = 0.0;
    double held_ = 0.0;
    std::vector<double> window_;
    size_t position_ = 0;
    double sum_ = 0.0;
};

// A stereo 1 kHz tone whose amplitude follows the steps, each `stepLength` samples long.
std::vector<std::vector<float>> SteppedTone(const std::vector<float>& amplitudes, int32_t stepLength)
{
    const size_t total = amplitudes.size() * static_cast<size_t>(stepLength);
    std::vector<std::vector<float>> x(2, std::vector<float>(total));
    for (size_t i = 0; i < total; ++i) {
        const float a = amplitudes[i / static_cast<size_t>(stepLength)];
        for (int32_t c = 0; c < 2; ++c)
            x[c][i] = a * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * static_cast<double>(i) / kRate + 0.3 * c));
    }
    return x;
}

// Runs the effect over the whole signal in blocks; answers the output.
std::vector<std::vector<float>> Ride(YEffectDriver& effect, const std::vector<std::vector<float>>& x, int32_t block)
{
    const int32_t total = static_cast<int32_t>(x[0].size());
    std::vector<std::vector<float>> y(2, std::vector<float>(x[0].size()));
    YEffectBuffers b(2, block);
    for (int32_t start = 0; start < total; start += block) {
        const int32_t n = std::min(block, total - start);
        for (int32_t c = 0; c < 2; ++c)
            std::copy(x[c].begin() + start, x[c].begin() + start + n, b.in[c].begin());
        effect.Process(b.inputs, b.outputs, n);
        for (int32_t c = 0; c < 2; ++c)
            std::copy(b.out[c].begin(), b.out[c].begin() + n, y[c].begin() + start);
    }
    return y;
}

// Covers `from` up to but not including `to`; the range must not be empty, since its length is the
// divisor.
double RmsDB(const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return 10.0 * std::log10(sum / static_cast<double>(to - from));
}

TEST(YOmbrelAudioEffectPluginEndToEnd, GainFollowsTheModelAcrossLevelSteps)
{
    const std::vector<float> amplitudes = {0.1f, 0.4f, 0.1f, 0.025f, 0.1f};
    const int32_t step = 24000;
    const auto x = SteppedTone(amplitudes, step);
    for (double sensitivity : {0.5, 1.0}) {
        YEffectDriver effect;
        effect.Init(2, kRate);
        effect.Record(R::RecordSensitivity).floatValue.value = sensitivity;
        const auto y = Ride(effect, x, 512);
        // Range 24 and speed 0.5 are the effect's own defaults, which the test leaves as they are.
        // The model has to change along with them.
        ReferenceRider model(sensitivity, 24.0, 0.5, 2);
        double worst = 0.0;
        for (size_t i = 0; i < x[0].size(); ++i) {
            const float frame[2] = {x[0][i], x[1][i]};
            // Stepped before small samples are skipped, because the model's filters and window
            // need each frame even where nothing is compared.
            const double expected = model.Step(frame);
            if (std::fabs(x[0][i]) < 0.01f)
                continue; // the applied gain reads poorly from tiny samples
            const double applied = 20.0 * std::log10(static_cast<double>(y[0][i]) / x[0][i]);
            worst = std::max(worst, std::fabs(applied - expected));
        }
        EXPECT_LT(worst, 0.1) << sensitivity;
    }
}

TEST(YOmbrelAudioEffectPluginEndToEnd, FullSensitivityHalvesTheLevelSpread)
{
    const std::vector<float> amplitudes = {0.1f, 0.4f, 0.1f, 0.025f, 0.1f};
    const int32_t step = 24000;
    const auto x = SteppedTone(amplitudes, step);
    YEffectDriver effect;
    effect.Init(2, kRate);
    effect.Record(R::RecordSensitivity).floatValue.value = 1.0;
    const auto y = Ride(effect, x, 512);
    double inLow = 1e9, inHigh = -1e9, outLow = 1e9, outHigh = -1e9;
    for (size_t s = 0; s < amplitudes.size(); ++s) {
        // The settled second half of each step.
        const size_t from = s * step + step / 2, to = (s + 1) * step;
        const double in = RmsDB(x[0], from, to), out = RmsDB(y[0], from, to);
        inLow = std::min(inLow, in);
        inHigh = std::max(inHigh, in);
        outLow = std::min(outLow, out);
        outHigh = std::max(outHigh, out);
    }
    // The loudest and softest steps are 0.4 and 0.025, a ratio of 16, or 24.08 dB. The softest has
    // an RMS level near -35 dB, above the floor of -40, so it is ridden and not held.
    EXPECT_NEAR(24.08, inHigh - inLow, 0.05);
    EXPECT_LE(outHigh - outLow, (inHigh - inLow) / 2.0);
}

TEST(YOmbrelAudioEffectPluginEndToEnd, SilenceBelowTheNoiseFloorIsNotPumpedUp)
{
    const int32_t tone = 24000, quiet = 48000;
    auto x = SteppedTone({0.025f}, tone);
    std::mt19937 random(5);
    // Noise this small has an RMS level near -85 dB, far below the floor, so the hold takes over
    // as soon as the tone has left the filter.
    std::uniform_real_distribution<float> noise(-1e-4f, 1e-4f);
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t i = 0; i < quiet; ++i)
            x[c].push_back(noise(random));
    YEffectDriver effect;
    effect.Init(2, kRate);
    const auto y = Ride(effect, x, 512);
    auto gainAt = [&](size_t i) { return 20.0 * std::log10(std::fabs(y[0][i] / x[0][i])); };
    // The gain the quiet quiet tone got at its end: a boost.
    double toneGain = -1e9;
    // Just the tone's last tenth of a second, when the gain has settled, and away from its zero
    // crossings.
    for (size_t i = tone - 4800; i < static_cast<size_t>(tone); ++i)
        if (std::fabs(x[0][i]) > 0.01f)
            toneGain = std::max(toneGain, gainAt(i));
    EXPECT_GT(toneGain, 3.0);
    // Once the window holds only quiet samples, the held gain only falls, by the release
    // slope, and it never rises to the range.
    double previous = 1e9, quietMax = -1e9;
    for (size_t i = tone; i < x[0].size(); i += 50) {
        if (std::fabs(x[0][i]) < 1e-5f)
            continue;
        const double g = gainAt(i);
        quietMax = std::max(quietMax, g);
        // The smoothing window is 1200 samples at the default speed; before that it still averages
        // in gains from the tone.
        if (i >= static_cast<size_t>(tone + 1200)) {
            ASSERT_LE(g, previous + 1e-3) << i;
            previous = g;
        }
    }
    // The range allows 24 dB, so staying under 20 shows that the quiet part was not pushed to the
    // limit.
    EXPECT_LT(quietMax, 20.0);
    // Half a second into the noise the gain has been released below unity.
    EXPECT_LT(RmsDB(y[0], tone + 24000, x[0].size()), RmsDB(x[0], tone + 24000, x[0].size()));
}

// The largest distance in dB between two outputs, over the samples from `from` on where the
// reference is not near a zero crossing.
double WorstDifferenceDB(const std::vector<float>& y, const std::vector<float>& reference, size_t from)
{
    double worst = 0.0;
    for (size_t i = from; i < y.size(); ++i) {
        if (std::fabs(reference[i]) < 1e-3f)
            continue;
        worst = std::max(worst, std::fabs(20.0 * std::log10(std::fabs(static_cast<double>(y[i]) / reference[i]))));
    }
    return worst;
}

// Checked before WorstDifferenceDB where bad or huge input is fed: std::max there keeps its
// earlier value when it meets a NaN, so a NaN would not raise the result.
bool AllFinite(const std::vector<std::vector<float>>& y)
{
    for (const auto& channel : y)
        for (float v : channel)
            if (!std::isfinite(v))
                return false;
    return true;
}

struct NonFiniteCase
{
    float value;
    bool sideChain; // the sample goes into the side chain, which is on
    double lookAhead;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of NonFiniteCase. It
// puts the case in words in place of raw bytes.
void PrintTo(const NonFiniteCase& c, std::ostream* os)
{
    *os << c.value << (c.sideChain ? " in the side chain" : "") << " look-ahead " << c.lookAhead;
}

class OneNonFiniteSample : public ::testing::TestWithParam<NonFiniteCase>
{};

// Runs 31 s of a 0.5-peak tone whose level steps every half second, main and side chain alike,
// with `bad` at 30 s in the left channel (of the side chain when it is on).
std::vector<std::vector<float>> RideWithSample(const NonFiniteCase& c, bool bad)
{
    std::vector<float> amplitudes;
    // The level keeps switching between 0.5 and 0.12, so the gain is in motion and a disturbed
    // detector would show afterwards.
    for (int32_t i = 0; i < 62; ++i)
        amplitudes.push_back(i % 2 == 0 ? 0.5f : 0.12f);
    auto x = SteppedTone(amplitudes, 24000);
    YEffectDriver effect;
    effect.Init(2, kRate);
    effect.Set(R::RecordLookAhead, c.lookAhead);
    effect.Get().SideChain() = c.sideChain ? 1 : 0;
    const int32_t total = static_cast<int32_t>(x[0].size()), block = 512;
    // Sample 1440100, just 100 samples after a level step, while the window still averages old and
    // new gains.
    const int32_t at = 30 * 48000 + 100;
    std::vector<std::vector<float>> y(2, std::vector<float>(x[0].size()));
    YEffectBuffers b(2, block);
    for (int32_t start = 0; start < total; start += block) {
        const int32_t n = std::min(block, total - start);
        for (int32_t ch = 0; ch < 2; ++ch) {
            std::copy(x[ch].begin() + start, x[ch].begin() + start + n, b.in[ch].begin());
            std::copy(x[ch].begin() + start, x[ch].begin() + start + n, b.in[8 + ch].begin());
        }
        // The block that holds the sample starts at 1439744, so the value goes to index 356.
        // Buffer 8 is the left channel of the side chain.
        if (bad && at >= start && at < start + n)
            b.in[c.sideChain ? 8 : 0][at - start] = c.value;
        effect.Process(b.inputs, b.outputs, n);
        for (int32_t ch = 0; ch < 2; ++ch)
            std::copy(b.out[ch].begin(), b.out[ch].begin() + n, y[ch].begin() + start);
    }
    EXPECT_TRUE(std::isfinite(effect.Get().GetHeldGain()));
    return y;
}

TEST_P(OneNonFiniteSample, IsTakenAsSilenceAndLeavesTheGainAsItWas)
{
    const NonFiniteCase c = GetParam();
    const auto reference = RideWithSample(c, false);
    const auto y = RideWithSample(c, true);
    ASSERT_TRUE(AllFinite(y));
    const size_t at = 30 * 48000 + 100;
    if (!c.sideChain) {
        // Look-ahead at 0.5 delays the audio by 600 samples at the default speed, so the replaced
        // sample comes out that much later.
        const size_t delay = static_cast<size_t>(600 * (c.lookAhead > 0.0 ? 1 : 0));
        EXPECT_EQ(0.0f, y[0][at + delay]);
    }
    // 4800 samples are longer than the delay of 600 and the window of 1200 together, so by then
    // the lost sample has left the smoothing, and what remains would be lasting damage.
    for (int32_t ch = 0; ch < 2; ++ch)
        EXPECT_LT(WorstDifferenceDB(y[ch], reference[ch], at + 4800), 0.1) << ch;
}

INSTANTIATE_TEST_SUITE_P(YOmbrelAudioEffectPluginEndToEnd, OneNonFiniteSample,
                         ::testing::Values(NonFiniteCase{NAN, false, 0.0}, NonFiniteCase{INFINITY, false, 0.0},
                                           NonFiniteCase{-INFINITY, false, 0.5}, NonFiniteCase{NAN, false, 0.5},
                                           NonFiniteCase{NAN, true, 0.0}, NonFiniteCase{INFINITY, true, 0.0}));

TEST(YOmbrelAudioEffectPluginEndToEnd, HugeInputKeepsTheOutputFiniteAndTheGainRecovers)
{
    // Equal values of `a` and `b` make a constant signal, which the high-pass removes until the
    // level falls below the floor. Opposite values alternate at half the sample rate, which gets
    // through the filter.
    struct Case
    {
        const char* name;
        float a, b; // the input alternates between them, sample by sample
        double inputGain, outputGain, range;
    };
    const Case cases[] = {
        {"full-scale DC", 1.0f, 1.0f, 0.0, 0.0, 24.0},
        {"+3e38", 3e38f, 3e38f, 0.0, 0.0, 24.0},
        {"-3e38", -3e38f, -3e38f, 0.0, 0.0, 24.0},
        {"+-3e38", 3e38f, -3e38f, 0.0, 0.0, 24.0},
        {"+-3e38 at the largest gains", 3e38f, -3e38f, 24.0, 24.0, 48.0},
        {"largest finite", 3.4028235e38f, -3.4028235e38f, 0.0, 0.0, 24.0},
    };
    const auto tone = SteppedTone({0.1f, 0.1f, 0.1f, 0.1f}, 24000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YEffectDriver effect, clean;
        for (YEffectDriver* e : {&effect, &clean}) {
            e->Init(2, kRate);
            e->Record(R::RecordInputGain).floatValue.value = c.inputGain;
            e->Record(R::RecordOutputGain).floatValue.value = c.outputGain;
            e->Record(R::RecordRange).floatValue.value = c.range;
            // The gains were written straight into the records and would otherwise ramp across the
            // first block.
            e->Get().ResetValueRamps();
        }
        std::vector<std::vector<float>> huge(2, std::vector<float>(48000));
        for (auto& channel : huge)
            for (size_t i = 0; i < channel.size(); ++i)
                channel[i] = i % 2 == 0 ? c.a : c.b;
        ASSERT_TRUE(AllFinite(Ride(effect, huge, 512)));
        EXPECT_TRUE(std::isfinite(effect.Get().GetHeldGain()));
        // Afterwards a tone gets the gain that an instance which never met the huge input gives.
        const auto y = Ride(effect, tone, 512);
        ASSERT_TRUE(AllFinite(y));
        const auto reference = Ride(clean, tone, 512);
        // Compared from one second into the tone, long after the window has refilled. A sum or
        // filter history spoiled by the huge input would still show there.
        EXPECT_LT(WorstDifferenceDB(y[0], reference[0], 48000), 0.1);
    }
}

TEST(YOmbrelAudioEffectPluginEndToEnd, TheGainDoesNotDependOnTheBlockSize)
{
    // Loud, soft and below-the-floor steps, so that the hold and its release take part.
    const auto x = SteppedTone({0.1f, 0.4f, 0.0005f, 0.1f, 0.025f, 0.00002f, 0.2f}, 24000);
    struct Setting
    {
        double lookAhead, speed;
        bool sideChain;
    };
    for (const Setting& setting : {Setting{0.0, 0.5, false}, Setting{0.5, 1.0, false}, Setting{0.0, 0.0, true}}) {
        std::vector<std::vector<std::vector<float>>> outputs;
        // The largest block comes first and serves as the reference for the rest. At block 1 each
        // sample is a call of its own, so anything worked out once per block is tested hardest.
        for (int32_t block : {4096, 512, 32, 1}) {
            YEffectDriver effect;
            effect.Init(2, kRate);
            effect.Set(R::RecordLookAhead, setting.lookAhead);
            effect.Set(R::RecordSpeed, setting.speed);
            effect.Get().SideChain() = setting.sideChain ? 1 : 0;
            outputs.push_back(Ride(effect, x, block));
        }
        for (size_t k = 1; k < outputs.size(); ++k)
            EXPECT_LT(WorstDifferenceDB(outputs[k][0], outputs[0][0], 0), 0.1)
                << setting.lookAhead << " " << setting.sideChain << " " << k;
    }
}

// The output's peak from the second second on.
double PeakAfterOneSecond(const std::vector<float>& y)
{
    double peak = 0.0;
    for (size_t i = 48000; i < y.size(); ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(y[i])));
    return peak;
}

TEST(YOmbrelAudioEffectPluginEndToEnd, SwitchingLookAheadWhilePlayingMakesNoOvershoot)
{
    // Loud, silent and middle steps of a low tone, 0.1 s each.
    std::vector<float> amplitudes;
    for (int32_t i = 0; i < 40; ++i)
        amplitudes.push_back(i % 3 == 0 ? 0.9f : (i % 3 == 1 ? 0.05f : 0.3f));
    auto x = SteppedTone(amplitudes, 4800);
    const std::vector<double> settings = {0.0, 0.5, 0.25, 0.5, 0.0, 0.25};
    // The limit is the highest peak that any fixed setting reaches by itself, so switching may not
    // add to what the signal gives anyway.
    double settled = 0.0;
    for (double lookAhead : settings) {
        YEffectDriver effect;
        effect.Init(2, kRate);
        effect.Set(R::RecordLookAhead, lookAhead);
        settled = std::max(settled, PeakAfterOneSecond(Ride(effect, x, 512)[0]));
    }
    // Changes every block, every few blocks and slower than the smoothing window.
    for (int32_t every : {1, 3, 10, 37}) {
        YEffectDriver effect;
        effect.Init(2, kRate);
        const int32_t block = 512, total = static_cast<int32_t>(x[0].size());
        std::vector<float> y;
        YEffectBuffers b(2, block);
        size_t next = 0;
        // The 192000 samples make 375 whole blocks, so no shorter last block is handled here.
        for (int32_t start = 0, count = 0; start < total; start += block, ++count) {
            if (count % every == 0)
                effect.Set(R::RecordLookAhead, settings[next++ % settings.size()]);
            for (int32_t ch = 0; ch < 2; ++ch)
                std::copy(x[ch].begin() + start, x[ch].begin() + start + block, b.in[ch].begin());
            effect.Process(b.inputs, b.outputs, block);
            y.insert(y.end(), b.out[0].begin(), b.out[0].end());
        }
        EXPECT_LE(PeakAfterOneSecond(y), settled * 1.001) << every;
    }
}

// The short logarithm against the library's full-precision one (the plain path of a processor
// without SSE): four seconds of programme-like noise, with and without the
// side chain, in small and large blocks.
TEST(YOmbrelAudioEffectPluginEndToEnd, TheShortLogarithmKeepsTheGainWithinAHundredthOfADecibel)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> d(-0.3f, 0.3f);
    std::vector<std::vector<float>> x(2, std::vector<float>(4 * 48000));
    for (size_t i = 0; i < x[0].size(); ++i) {
        const float envelope = 0.2f + 0.8f * static_cast<float>(std::fabs(std::sin(static_cast<double>(i) * 2e-4)));
        x[0][i] = envelope * d(random);
        x[1][i] = envelope * d(random);
    }
    for (const bool sideChain : {false, true})
        for (int32_t block : {32, 512}) {
            std::vector<std::vector<float>> y[2];
            for (int32_t exact = 0; exact < 2; ++exact) {
                // Cleared before the effect is created and restored right after its run, so the
                // two runs differ in nothing else and later tests see the real processor.
                if (exact != 0)
                    YTesting::ClearSSEFeatures();
                YEffectDriver effect;
                effect.Init(2, kRate);
                effect.Get().SideChain() = sideChain ? 1 : 0;
                y[exact] = Ride(effect, x, block);
                YTesting::RestoreCPUFeatures();
            }
            for (int32_t ch = 0; ch < 2; ++ch)
                EXPECT_LT(WorstDifferenceDB(y[0][ch], y[1][ch], 0), 0.01) << sideChain << " " << block << " " << ch;
        }
}

// The AVX forms of the per-sample chain (limit, target, smoothing, exponential gain) against
// the SSE forms, bit for bit: loud, soft and below-the-floor steps with non-finite and huge
// samples among them, with and without the side chain and the look-ahead, steady and moving
// gains, in blocks around the vector widths.
TEST(YOmbrelAudioEffectPluginEndToEnd, TheWideKernelsGiveTheNarrowKernelsBits)
{
    auto x = SteppedTone({0.1f, 0.4f, 0.0005f, 0.1f, 0.00002f, 0.2f}, 4800);
    // Sample 5000 lies 200 samples into the loud step, when the gain has just begun to move, so
    // the replacement is compared on a changing gain.
    x[0][5000] = NAN;
    x[1][9001] = std::numeric_limits<float>::infinity();
    x[0][15000] = 3e38f;
    struct Setting
    {
        bool sideChain;
        double lookAhead;
        bool movingGains;
    };
    for (const Setting& setting : {Setting{false, 0.0, false}, Setting{true, 0.0, false}, Setting{false, 0.5, true},
                                   Setting{true, 0.25, true}})
        for (int32_t block : {1, 7, 32, 100, 512}) {
            std::vector<float> y[2];
            for (int32_t wide = 0; wide < 2; ++wide) {
                YTesting::AllowWideKernels(wide != 0);
                YEffectDriver effect;
                effect.Init(2, kRate);
                effect.Get().SideChain() = setting.sideChain ? 1 : 0;
                effect.Set(R::RecordLookAhead, setting.lookAhead);
                YEffectBuffers b(2, block);
                const int32_t total = static_cast<int32_t>(x[0].size());
                for (int32_t start = 0, count = 0; start < total; start += block, ++count) {
                    const int32_t n = std::min(block, total - start);
                    // A change every fifth block puts ramping and steady blocks in the same run.
                    // Input moves between 0 and 3.5 dB, and output is 0 in one round of three and
                    // -2 dB in the others.
                    if (setting.movingGains && count % 5 == 0) {
                        effect.Set(R::RecordInputGain, (count / 5) % 2 != 0 ? 3.5 : 0.0);
                        effect.Set(R::RecordOutputGain, (count / 5) % 3 != 0 ? -2.0 : 0.0);
                    }
                    for (int32_t c = 0; c < 2; ++c) {
                        std::copy(x[c].begin() + start, x[c].begin() + start + n, b.in[c].begin());
                        // The side chain gets the two channels swapped, so a kernel that mixed up
                        // its main and side-chain inputs would give other bits.
                        std::copy(x[1 - c].begin() + start, x[1 - c].begin() + start + n, b.in[8 + c].begin());
                    }
                    effect.Process(b.inputs, b.outputs, n);
                    for (int32_t c = 0; c < 2; ++c)
                        y[wide].insert(y[wide].end(), b.out[c].begin(), b.out[c].begin() + n);
                }
            }
            // Restored ahead of the ASSERT, which returns from the test on failure.
            YTesting::AllowWideKernels(true);
            ASSERT_EQ(y[0].size(), y[1].size());
            // Compares bytes, because float equality would let 0.0 pass for -0.0. The size check
            // before it keeps the comparison inside both vectors.
            EXPECT_EQ(0, std::memcmp(y[0].data(), y[1].data(), y[0].size() * sizeof(float)))
                << setting.sideChain << " " << setting.lookAhead << " " << block;
        }
}

} // namespace
