#include "plugin/YAudioPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <thread>
#include <vector>

#include "YAudioPluginTestSupport.h"
#include "support/YAllocationCounter.h"

namespace {

constexpr int32_t kRing = 4096;

// An effect that delays each processed channel of group 0 by its latency (so that it is
// transparent once compensated), optionally scaled, and records what it was given.
class PipelinePlugin : public TestPlugin
{
public:
    explicit PipelinePlugin(int32_t inputGroups = 1, bool surround = false) : TestPlugin(inputGroups, surround)
    {
        rings.assign(static_cast<size_t>(SlotsPerGroup) * kRing, 0.0f);
        seen.reserve(1 << 16);
        calls.reserve(64);
        marks.reserve(64);
    }

    int32_t GetOutputGroups() override { return outputGroups; }
    double GetClipLevel() override { return clipLevel; }

    void Process(float** inputs, float** outputs, int32_t count) override
    {
        if (record) {
            calls.push_back({count, value, songPosition});
            for (int32_t c = 0; c < processedOutputChannels; ++c)
                for (int32_t i = 0; i < count; ++i)
                    seen.push_back(inputs[c][i]);
        }
        for (int32_t c = 0; c < processedOutputChannels; ++c) {
            float* ring = rings.data() + static_cast<size_t>(c) * kRing;
            for (int32_t i = 0; i < count; ++i) {
                const float x = inputs[c][i];
                const int32_t place = (cursor + i) % kRing;
                const int32_t back = (place - latency + kRing) % kRing;
                ring[place] = x;
                outputs[c][i] = gain * (latency == 0 ? x : ring[back]);
            }
        }
        cursor = (cursor + count) % kRing;
    }

    // The interpolation's view of one parameter: the host sets hostValue; the effect hears value.
    double GetInterpolatedValue(const InterpolationEntry&) override { return hostValue; }
    void SetInterpolatedValue(const InterpolationEntry&, double v) override { value = v; }
    void SetInterpolationMark(const InterpolationEntry&, bool on) override { marks.push_back(on); }

    // Gives the plug-in one interpolated parameter.
    void AddInterpolatedParameter()
    {
        InterpolationEntry entry;
        entry.interpolated = 1;
        interpolationEntries.Add(entry);
        interpolatedEntries.Add(0);
    }
    // The host changes the value; the effect hears it at once unless interpolation ramps it.
    void HostSets(double v)
    {
        hostValue = v;
        value = v;
    }

    struct Call
    {
        int32_t count;
        double value;
        double position;
    };

    int32_t outputGroups = 1;
    double clipLevel = -1.0;
    float gain = 1.0f;
    bool record = true;
    double hostValue = 0.0;
    double value = 0.0;
    std::vector<Call> calls;
    std::vector<bool> marks;
    std::vector<float> seen;
    std::vector<float> rings;
    int32_t cursor = 0;
};

// Channel buffers and the two 128-slot tables a host adapter hands over.
struct HostBlock
{
    explicit HostBlock(int32_t channels, int32_t n, int32_t outputGroups = 1)
        : in(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(n))),
          out(static_cast<size_t>(channels * outputGroups), std::vector<float>(static_cast<size_t>(n), 7.0f))
    {
        for (int32_t c = 0; c < channels; ++c)
            inputs[c] = in[c].data();
        for (int32_t g = 0; g < outputGroups; ++g)
            for (int32_t c = 0; c < channels; ++c)
                outputs[g * 8 + c] = out[g * channels + c].data();
    }
    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    float* inputs[YAudioPlugin::SlotCount] = {};
    float* outputs[YAudioPlugin::SlotCount] = {};
};

float Signal(int32_t channel, int64_t i)
{
    return static_cast<float>(0.5 * std::sin(0.013 * (channel + 1) * static_cast<double>(i)) + 0.1 * channel);
}

TEST(YAudioPluginBlock, NullFirstOutputLeavesTheOutputsAlone)
{
    PipelinePlugin plugin;
    plugin.SetChannelCounts(2, 2);
    HostBlock block(2, 64);
    float* first = block.outputs[0];
    block.outputs[0] = nullptr;
    plugin.ProcessBlock(block.inputs, block.outputs, 64, true);
    EXPECT_TRUE(plugin.calls.empty());
    EXPECT_EQ(block.out[1][0], 7.0f);

    block.outputs[0] = first;
    plugin.ProcessBlock(block.inputs, block.outputs, 64, true);
    EXPECT_EQ(plugin.calls.size(), 1u);
}

// Another thread holds the processing lock (and, as a set-up does, every lock after it) until
// the holder goes.
class LockHolder
{
public:
    LockHolder(YAudioPlugin& plugin, bool setUp)
        : thread_([this, &plugin, setUp] {
              YOrderedLock* locks[] = {&plugin.GetProcessingLock(), &plugin.GetProcessingDataLock(),
                                       &plugin.GetBypassLock()};
              const int count = setUp ? 3 : 1;
              for (int i = 0; i < count; ++i)
                  locks[i]->Lock(-1);
              held_.set_value();
              done_.get_future().wait();
              for (int i = count - 1; i >= 0; --i)
                  locks[i]->Unlock();
          })
    {
        held_.get_future().wait();
    }
    ~LockHolder()
    {
        done_.set_value();
        thread_.join();
    }

private:
    std::promise<void> held_, done_;
    std::thread thread_;
};

// A block that meets a busy processing lock is never left as the host gave it: the input
// delayed by the latency while the bypass delays can be had, silence while a set-up holds
// them too; the effect is not called and carries on after it as if nothing happened between.
TEST(YAudioPluginBlock, ABlockThatMeetsABusyLockCarriesTheInputDelayedByTheLatency)
{
    constexpr int32_t n = 64;
    constexpr int32_t latency = 100;
    PipelinePlugin plugin;
    plugin.latency = latency;
    plugin.gain = 0.5f;
    plugin.SetChannelCounts(2, 2);
    int64_t at = 0;
    // One block at the current position; every output sample is checked against its kind.
    enum class Kind
    {
        Effect,
        Delayed,
        Silent
    };
    auto run = [&](Kind kind) {
        HostBlock block(2, n);
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < n; ++i)
                block.in[c][i] = Signal(c, at + i);
        int64_t allocations = -1;
        {
            YAllocationCounter::ThreadScope scope;
            plugin.ProcessBlock(block.inputs, block.outputs, n, true);
            allocations = scope.Count();
        }
        // The first block grows the work buffers.
        if (at > 0) {
            EXPECT_EQ(allocations, 0);
        }
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < n; ++i) {
                const int64_t t = at + i - latency;
                const float dry = t < 0 ? 0.0f : Signal(c, t);
                const float expected = kind == Kind::Silent ? 0.0f : kind == Kind::Delayed ? dry : 0.5f * dry;
                ASSERT_NEAR(block.out[c][i], expected, 1e-6) << c << " " << at + i;
            }
        at += n;
    };
    for (int32_t b = 0; b < 4; ++b)
        run(Kind::Effect);
    const size_t calls = plugin.calls.size();
    {
        LockHolder holder(plugin, false);
        run(Kind::Delayed);
        run(Kind::Delayed);
    }
    {
        LockHolder holder(plugin, true);
        run(Kind::Silent);
    }
    EXPECT_EQ(plugin.calls.size(), calls);
    HostBlock block(2, n);
    plugin.ProcessBlock(block.inputs, block.outputs, n, true);
    EXPECT_EQ(plugin.calls.size(), calls + 1);
}

TEST(YAudioPluginBlock, BypassDelaysByTheLatencyAndSilencesExtraGroups)
{
    for (bool replacing : {true, false}) {
        SCOPED_TRACE(replacing ? "replacing" : "accumulating");
        PipelinePlugin plugin;
        plugin.outputGroups = 2;
        plugin.latency = 256;
        plugin.SetChannelCounts(2, 2);
        plugin.bypass = 1;
        for (int32_t b = 0; b < 8; ++b) {
            HostBlock block(2, 64, 2);
            for (int32_t c = 0; c < 2; ++c)
                for (int32_t i = 0; i < 64; ++i)
                    block.in[c][i] = Signal(c, b * 64 + i);
            plugin.ProcessBlock(block.inputs, block.outputs, 64, replacing);
            const float held = replacing ? 0.0f : 7.0f;
            for (int32_t c = 0; c < 2; ++c)
                for (int32_t i = 0; i < 64; ++i) {
                    const int64_t t = b * 64 + i - 256;
                    const float dry = t < 0 ? 0.0f : Signal(c, t);
                    ASSERT_NEAR(block.out[c][i], held + dry, 1e-6) << c << " " << b * 64 + i;
                    ASSERT_EQ(block.out[2 + c][i], replacing ? 0.0f : 7.0f);
                }
        }
        EXPECT_TRUE(plugin.calls.empty());
    }
}

TEST(YAudioPluginBlock, MonoHostFeedsBothEffectChannels)
{
    PipelinePlugin plugin;
    plugin.SetChannelCounts(1, 2);
    HostBlock block(2, 32);
    for (int32_t i = 0; i < 32; ++i)
        block.in[0][i] = Signal(0, i);
    block.inputs[1] = nullptr;
    plugin.ProcessBlock(block.inputs, block.outputs, 32, true);
    ASSERT_EQ(plugin.seen.size(), 64u);
    for (int32_t i = 0; i < 32; ++i) {
        EXPECT_NEAR(plugin.seen[i], Signal(0, i), 1e-6);
        EXPECT_NEAR(plugin.seen[32 + i], Signal(0, i), 1e-6);
    }
    EXPECT_NEAR(block.out[1][5], Signal(0, 5), 1e-6);
}

// Writes each output from both inputs, so a shared buffer read after it was written shows;
// optionally as an effect that writes into no input (whose inputs then get no copies).
class MixingPlugin : public PipelinePlugin
{
public:
    explicit MixingPlugin(bool writes = true) : writes_(writes) {}
    bool WritesInputGroup(int32_t /*group*/) override { return writes_; }
    void Process(float** inputs, float** outputs, int32_t count) override
    {
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < count; ++i)
                outputs[c][i] = inputs[0][i] + 10.0f * inputs[1][i] + static_cast<float>(c);
    }

private:
    bool writes_;
};

// Buffers A, B, C; the input table is always {A, B}, the outputs share one of them or not.
void ExpectSharedBuffersReadAsTheyCame(bool writes)
{
    const int32_t cases[][2] = {{0, 1}, {1, 0}, {2, 0}, {1, 2}};
    for (const auto& layout : cases) {
        SCOPED_TRACE(testing::Message() << layout[0] << layout[1]);
        MixingPlugin plugin(writes);
        plugin.SetChannelCounts(2, 2);
        std::vector<float> buffers[3];
        for (int32_t b = 0; b < 3; ++b)
            buffers[b].assign(16, static_cast<float>(b + 1));
        float* inputs[YAudioPlugin::SlotCount] = {buffers[0].data(), buffers[1].data()};
        float* outputs[YAudioPlugin::SlotCount] = {buffers[layout[0]].data(), buffers[layout[1]].data()};
        plugin.ProcessBlock(inputs, outputs, 16, true);
        for (int32_t c = 0; c < 2; ++c)
            EXPECT_NEAR(outputs[c][15], 1.0f + 10.0f * 2.0f + static_cast<float>(c), 1e-5) << c;
    }
}

TEST(YAudioPluginBlock, SharedBuffersAreCopiedWhicheverPairShares)
{
    ExpectSharedBuffersReadAsTheyCame(true);
}

// Records the side-chain pointers it was given; writes into no input when told so.
class SideChainPlugin : public PipelinePlugin
{
public:
    SideChainPlugin() : PipelinePlugin(2) {}
    bool WritesInputGroup(int32_t /*group*/) override { return writes; }
    void Process(float** inputs, float** outputs, int32_t count) override
    {
        side[0] = inputs[SlotsPerGroup];
        side[1] = inputs[SlotsPerGroup + 1];
        PipelinePlugin::Process(inputs, outputs, count);
    }
    bool writes = true;
    float* side[2] = {};
};

// Input groups no one writes into stay the host's; those the effect or a channel mode writes
// into are the plug-in's own copies with the denormal offset.
TEST(YAudioPluginBlock, OnlyInputGroupsThatAreWrittenIntoAreCopied)
{
    struct Case
    {
        bool writes;
        int32_t mode;
        bool copied;
    };
    for (const Case& c : {Case{false, 0, false}, Case{true, 0, true}, Case{false, 3, true}}) {
        SCOPED_TRACE(testing::Message() << c.writes << " " << c.mode);
        SideChainPlugin plugin;
        plugin.writes = c.writes;
        plugin.channelModeRequested = c.mode;
        plugin.SetChannelCounts(2, 2);
        std::vector<float> side[2] = {std::vector<float>(32, 0.0f), std::vector<float>(32, 0.25f)};
        HostBlock block(2, 32);
        block.inputs[8] = side[0].data();
        block.inputs[9] = side[1].data();
        plugin.ProcessBlock(block.inputs, block.outputs, 32, true);
        for (int32_t ch = 0; ch < 2; ++ch) {
            EXPECT_EQ(!c.copied, plugin.side[ch] == side[ch].data()) << ch;
            EXPECT_EQ(ch == 0 ? 0.0f : 0.25f, side[ch][5]) << "the host's side chain is left as it came";
        }
        if (c.copied && c.mode == 0) {
            EXPECT_EQ(1e-15f, plugin.side[0][5]);
        }
    }
}

// Without copies of their own, inputs that share a buffer with an output are still read as
// they came, whichever pair shares.
TEST(YAudioPluginBlock, UncopiedInputsSharingAnOutputAreReadAsTheyCame)
{
    ExpectSharedBuffersReadAsTheyCame(false);
}

// Writes the first output before it reads the side chain's second channel for the second.
class SideMixingPlugin : public PipelinePlugin
{
public:
    explicit SideMixingPlugin(bool writes) : PipelinePlugin(2), writes_(writes) {}
    bool WritesInputGroup(int32_t /*group*/) override { return writes_; }
    void Process(float** inputs, float** outputs, int32_t count) override
    {
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < count; ++i)
                outputs[c][i] = inputs[0][i] + 10.0f * inputs[SlotsPerGroup + 1][i] + static_cast<float>(c);
    }

private:
    bool writes_;
};

// A side-chain channel that is also the first output is read as it came, copied or not.
TEST(YAudioPluginBlock, ASideChainSharingAnOutputIsReadAsItCame)
{
    for (bool writes : {false, true}) {
        SCOPED_TRACE(writes);
        SideMixingPlugin plugin(writes);
        plugin.SetChannelCounts(2, 2);
        std::vector<float> buffers[5];
        for (int32_t b = 0; b < 5; ++b)
            buffers[b].assign(16, static_cast<float>(b + 1));
        float* inputs[YAudioPlugin::SlotCount] = {buffers[0].data(), buffers[1].data()};
        inputs[8] = buffers[3].data();
        inputs[9] = buffers[2].data();
        float* outputs[YAudioPlugin::SlotCount] = {buffers[2].data(), buffers[4].data()};
        plugin.ProcessBlock(inputs, outputs, 16, true);
        EXPECT_NEAR(outputs[0][15], 31.0f, 1e-4);
        EXPECT_NEAR(outputs[1][15], 32.0f, 1e-4);
    }
}

TEST(YAudioPluginBlock, AccumulatingAddsToTheOutputs)
{
    PipelinePlugin plugin;
    plugin.gain = 2.0f;
    plugin.SetChannelCounts(2, 2);
    HostBlock block(2, 64);
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t i = 0; i < 64; ++i)
            block.in[c][i] = Signal(c, i);
    plugin.ProcessBlock(block.inputs, block.outputs, 64, false);
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t i = 0; i < 64; ++i)
            ASSERT_NEAR(block.out[c][i], 7.0f + 2.0f * Signal(c, i), 1e-5);
}

TEST(YAudioPluginInterpolation, RampsInSubBlocksFromThePreviousValue)
{
    PipelinePlugin plugin;
    plugin.SetChannelCounts(2, 2);
    plugin.sampleRate = 48000.0;
    plugin.tempo = 120.0;
    plugin.AddInterpolatedParameter();
    HostBlock block(2, 1000);
    const auto run = [&](int32_t n) {
        plugin.calls.clear();
        plugin.songPosition = 0.0;
        plugin.ProcessBlock(block.inputs, block.outputs, n, true);
    };

    plugin.HostSets(0.2);
    run(1000); // the first block after construction does not ramp
    ASSERT_EQ(plugin.calls.size(), 1u);

    plugin.HostSets(0.6);
    run(1000);
    const double step = 0.4 / 1000.0;
    ASSERT_EQ(plugin.calls.size(), 4u);
    const int32_t counts[] = {256, 256, 256, 232};
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(plugin.calls[k].count, counts[k]);
        EXPECT_NEAR(plugin.calls[k].value, 0.2 + 256 * k * step, 1e-12) << k;
    }
    EXPECT_NEAR(plugin.calls[1].position, 256 * 120.0 / (48000.0 * 60.0), 1e-12);
    EXPECT_DOUBLE_EQ(plugin.value, 0.6);
    EXPECT_EQ(plugin.marks, (std::vector<bool>{true, false}));

    plugin.HostSets(0.6 + 5e-6); // below the threshold: heard at once
    run(1000);
    ASSERT_EQ(plugin.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(plugin.calls[0].value, 0.6 + 5e-6);

    plugin.HostSets(0.9);
    run(256); // as long as a sub-block: one call, nothing to ramp over
    ASSERT_EQ(plugin.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(plugin.calls[0].value, 0.9);
    run(1000); // the short block took 0.9 as the value to ramp from
    EXPECT_EQ(plugin.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(plugin.value, 0.9);
}

TEST(YAudioPluginInterpolation, SubBlockPositionsAdvanceWithTheTempoOnlyWhileAllowed)
{
    for (const uint8_t advance : {uint8_t(1), uint8_t(0)}) {
        PipelinePlugin plugin;
        plugin.SetChannelCounts(2, 2);
        plugin.sampleRate = 48000.0;
        plugin.tempo = 120.0;
        plugin.transportWanted = 1;
        plugin.subBlockPositionsAdvance = advance;
        plugin.maxBlockLength = 256;
        HostBlock block(2, 1000);
        plugin.songPosition = 3.0;
        plugin.ProcessBlock(block.inputs, block.outputs, 1000, true);
        ASSERT_EQ(plugin.calls.size(), 4u);
        const double step = advance != 0 ? 120.0 / (48000.0 * 60.0) : 0.0;
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_NEAR(plugin.calls[k].position, 3.0 + 256 * k * step, 1e-12) << int(advance) << " " << k;
    }
}

TEST(YAudioPluginInterpolation, ASubBlockSizeBelowOneRampsInTheDefaultSize)
{
    // A loaded state brings the size back as it was stored; the pipeline checks it.
    for (int32_t size : {0, -5, INT32_MIN}) {
        PipelinePlugin plugin;
        plugin.SetChannelCounts(2, 2);
        plugin.sampleRate = 48000.0;
        plugin.AddInterpolatedParameter();
        plugin.interpolationBlockLength = size;
        HostBlock block(2, 1000);
        plugin.HostSets(0.2);
        plugin.ProcessBlock(block.inputs, block.outputs, 1000, true);
        plugin.HostSets(0.6);
        plugin.calls.clear();
        plugin.ProcessBlock(block.inputs, block.outputs, 1000, true);
        ASSERT_EQ(plugin.calls.size(), 4u) << size;
        EXPECT_EQ(plugin.calls[0].count, 256) << size;
    }
}

TEST(YAudioPluginChannelModes, MidOnlyPassesTheSideDelayed)
{
    PipelinePlugin plugin;
    plugin.latency = 64;
    plugin.channelModeRequested = 3;
    plugin.SetChannelCounts(2, 2);
    for (int32_t b = 0; b < 4; ++b) {
        HostBlock block(2, 128);
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < 128; ++i)
                block.in[c][i] = Signal(c, b * 128 + i);
        plugin.seen.clear();
        plugin.ProcessBlock(block.inputs, block.outputs, 128, true);
        ASSERT_EQ(plugin.seen.size(), 128u);
        for (int32_t i = 0; i < 128; ++i) {
            const int64_t t = b * 128 + i;
            ASSERT_NEAR(plugin.seen[i], 0.5f * (Signal(0, t) + Signal(1, t)), 1e-6);
            for (int32_t c = 0; c < 2; ++c)
                ASSERT_NEAR(block.out[c][i], t < 64 ? 0.0f : Signal(c, t - 64), 1e-5) << c << " " << t;
        }
    }
}

TEST(YAudioPluginChannelModes, MidSideModesNeedTwoInputs)
{
    for (int32_t mode : {3, 5}) {
        PipelinePlugin plugin;
        plugin.channelModeRequested = mode;
        plugin.SetChannelCounts(1, 1);
        ASSERT_EQ(plugin.inputChannels, 1);
        HostBlock block(2, 32);
        for (int32_t i = 0; i < 32; ++i)
            block.in[0][i] = Signal(0, i);
        plugin.ProcessBlock(block.inputs, block.outputs, 32, true);
        ASSERT_FALSE(plugin.seen.empty());
        EXPECT_NEAR(plugin.seen[10], Signal(0, 10), 1e-6) << mode;
        EXPECT_NEAR(block.out[0][10], Signal(0, 10), 1e-6) << mode;
    }
}

TEST(YAudioPluginChannelModes, SurroundProcessesOnlyTheEnabledChannels)
{
    PipelinePlugin plugin(1, true);
    plugin.latency = 32;
    plugin.channelModeRequested = 7;
    const uint8_t enables[8] = {1, 1, 0, 0, 1, 1, 0, 0};
    std::copy(enables, enables + 8, plugin.surroundEnablesRequested);
    plugin.SetChannelCounts(8, 8);
    ASSERT_EQ(plugin.processedOutputChannels, 4);
    for (int32_t b = 0; b < 2; ++b) {
        HostBlock block(8, 64);
        for (int32_t c = 0; c < 8; ++c)
            block.in[c].assign(64, static_cast<float>(c + 1));
        plugin.seen.clear();
        plugin.ProcessBlock(block.inputs, block.outputs, 64, true);
        ASSERT_EQ(plugin.seen.size(), 4u * 64u);
        const float expected[] = {1, 2, 5, 6};
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_NEAR(plugin.seen[k * 64], expected[k], 1e-6) << k;
        for (int32_t c = 0; c < 8; ++c) {
            // Every channel is 32 samples late: the processed by the effect, the rest by the delay.
            EXPECT_NEAR(block.out[c][0], b == 0 ? 0.0f : static_cast<float>(c + 1), 1e-6) << c;
            EXPECT_NEAR(block.out[c][40], static_cast<float>(c + 1), 1e-6) << c;
        }
    }
}

TEST(YAudioPluginChannelModes, AuditionDifferenceIsSilentForATransparentEffect)
{
    for (int32_t mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        PipelinePlugin plugin;
        plugin.latency = 48;
        plugin.channelModeRequested = mode;
        plugin.auditionDifference = 1;
        plugin.SetChannelCounts(2, 2);
        float worst = 0.0f;
        for (int32_t b = 0; b < 4; ++b) {
            HostBlock block(2, 100);
            for (int32_t c = 0; c < 2; ++c)
                for (int32_t i = 0; i < 100; ++i)
                    block.in[c][i] = Signal(c, b * 100 + i);
            plugin.ProcessBlock(block.inputs, block.outputs, 100, true);
            for (int32_t c = 0; c < 2; ++c)
                for (float x : block.out[c])
                    worst = std::max(worst, std::fabs(x));
        }
        EXPECT_LT(worst, 1e-5f);
    }
}

TEST(YAudioPluginOversampling, ClipsOnlyForANonNegativeLevel)
{
    for (double level : {1.0, -1.0}) {
        PipelinePlugin plugin;
        plugin.gain = 4.0f;
        plugin.clipLevel = level;
        plugin.record = false;
        plugin.SetSampleRate(48000.0);
        plugin.SetChannelCounts(2, 2);
        plugin.SetUpsamplingFactor(2);
        float peak = 0.0f;
        for (int32_t b = 0; b < 20; ++b) {
            HostBlock block(2, 256);
            for (int32_t c = 0; c < 2; ++c)
                for (int32_t i = 0; i < 256; ++i)
                    block.in[c][i] = 0.9f * std::sin(0.05f * static_cast<float>(b * 256 + i));
            plugin.ProcessBlock(block.inputs, block.outputs, 256, true);
            for (int32_t c = 0; c < 2; ++c)
                for (float x : block.out[c])
                    peak = std::max(peak, std::fabs(x));
        }
        if (level >= 0.0)
            EXPECT_LE(peak, 1.0f);
        else
            EXPECT_GT(peak, 3.0f);
    }
}

TEST(YAudioPluginOversampling, EveryOutputGroupIsWritten)
{
    // The effect writes group 0 only; a second output group must not keep what the host
    // left in it.
    PipelinePlugin plugin;
    plugin.outputGroups = 2;
    plugin.SetSampleRate(48000.0);
    plugin.SetChannelCounts(2, 2);
    plugin.SetUpsamplingFactor(2);
    HostBlock block(2, 128, 2);
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t i = 0; i < 128; ++i)
            block.in[c][i] = Signal(c, i);
    plugin.ProcessBlock(block.inputs, block.outputs, 128, true);
    for (int32_t c = 2; c < 4; ++c)
        for (float x : block.out[c])
            ASSERT_LT(std::fabs(x), 1e-6f) << c;
}

TEST(YAudioPluginBlock, NoAllocationAfterAWarmUpBlock)
{
    struct Setup
    {
        const char* name;
        int32_t mode;
        int32_t factor;
        bool replacing;
        bool inPlace;
        bool bypass;
    };
    const Setup setups[] = {
        {"direct", 0, 1, true, false, false},        {"in place", 0, 1, true, true, false},
        {"accumulating", 3, 1, false, false, false}, {"mid audition", 3, 1, true, false, false},
        {"oversampled", 0, 2, true, false, false},   {"bypass accumulating", 0, 1, false, false, true},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.name);
        PipelinePlugin plugin;
        plugin.record = false;
        plugin.latency = 100;
        plugin.channelModeRequested = setup.mode;
        plugin.auditionDifference = setup.mode == 3 ? 1 : 0;
        plugin.AddInterpolatedParameter();
        plugin.SetSampleRate(48000.0);
        plugin.SetChannelCounts(2, 2);
        plugin.SetUpsamplingFactor(setup.factor);
        plugin.bypass = setup.bypass ? 1 : 0;
        HostBlock block(2, 1024);
        if (setup.inPlace)
            for (int32_t c = 0; c < 2; ++c)
                block.outputs[c] = block.inputs[c];
        plugin.ProcessBlock(block.inputs, block.outputs, 1024, setup.replacing);
        plugin.HostSets(0.7);
        YAllocationCounter::Scope scope;
        for (int32_t n : {1024, 300, 1024})
            plugin.ProcessBlock(block.inputs, block.outputs, n, setup.replacing);
        EXPECT_EQ(scope.Count(), 0);
    }
}

} // namespace
