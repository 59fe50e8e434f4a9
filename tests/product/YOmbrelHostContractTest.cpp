// What hosts rely on beyond the audio itself, through both entries of the built plug-in: the
// latency they are told always matches the delay they hear, the input memory they hand over
// is only read, and the pin labels fit their fields.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "YOmbrelHosts.h"

namespace {

using namespace YOmbrelHosts;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
// Blocks after a change before the delay is measured, and the samples it is measured over.
constexpr int kSettleBlocks = 40;
constexpr int kMeasured = 8192;
constexpr int kLongestLag = 2400;

// Look-ahead and Speed, normalised, and the latency they give at 48 kHz.
struct LatencyRow
{
    double lookAhead;
    double speed;
    int latency;
};
const LatencyRow kRows[] = {{0.5, 0.5, 600}, {0.5, 0.0, 960}, {0.0, 0.0, 0}, {0.5, 0.5, 600}};

// White noise from a fixed seed, the main input of every block.
class Noise
{
public:
    void Fill(float* left, float* right, int n)
    {
        for (int i = 0; i < n; ++i) {
            state_ = state_ * 1664525u + 1013904223u;
            left[i] = right[i] = 0.2f * (static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f);
        }
    }

private:
    uint32_t state_ = 1u;
};

// The lag at which the output best matches the input, over the last kMeasured samples.
int MeasuredDelay(const std::vector<float>& input, const std::vector<float>& output)
{
    const size_t end = output.size();
    int best = -1;
    double bestScore = 0.0;
    for (int lag = 0; lag <= kLongestLag; ++lag) {
        double sum = 0.0;
        for (size_t i = end - kMeasured; i < end; ++i)
            sum += static_cast<double>(output[i]) * input[i - static_cast<size_t>(lag)];
        if (std::fabs(sum) > bestScore) {
            bestScore = std::fabs(sum);
            best = lag;
        }
    }
    return best;
}

// Runs the settling blocks and answers the delay they show.
template <class Process>
int RunAndMeasure(Buffers& buffers, Noise& noise, Process process)
{
    std::vector<float> input;
    std::vector<float> output;
    for (int b = 0; b < kSettleBlocks; ++b) {
        noise.Fill(buffers.inputs[0], buffers.inputs[1], kBlock);
        input.insert(input.end(), buffers.inputs[0], buffers.inputs[0] + kBlock);
        process(kBlock);
        output.insert(output.end(), buffers.outputs[0], buffers.outputs[0] + kBlock);
    }
    return MeasuredDelay(input, output);
}

} // namespace

TEST(YOmbrelHostContract, Vst2InitialDelayFollowsSpeedAndLookAheadAtOnce)
{
    LoadedVst2 loaded;
    ASSERT_TRUE(loaded.Ready()) << ::dlerror();
    Vst2Instance& instance = loaded.instance;
    const int lookAhead = loaded.lookAhead;
    const int speed = loaded.speed;
    instance.Prepare(kRate, kBlock);
    Buffers buffers;
    Noise noise;
    for (const LatencyRow& row : kRows) {
        SCOPED_TRACE(testing::Message() << "look-ahead " << row.lookAhead << ", speed " << row.speed);
        const int before = instance.ioChanges;
        instance.effect->setParameter(instance.effect, lookAhead, static_cast<float>(row.lookAhead));
        instance.effect->setParameter(instance.effect, speed, static_cast<float>(row.speed));
        // No suspend or resume: the host reads the new delay before its next block.
        EXPECT_EQ(instance.effect->initialDelay, row.latency);
        EXPECT_GT(instance.ioChanges, before);
        const int measured = RunAndMeasure(buffers, noise, [&](int n) { instance.Process(buffers, n); });
        EXPECT_EQ(measured, row.latency);
        EXPECT_EQ(instance.effect->initialDelay, row.latency);
    }
}

TEST(YOmbrelHostContract, Vst3LatencyFollowsSpeedAndLookAheadWithARestartRequest)
{
    LoadedVst3 loaded;
    ASSERT_TRUE(loaded.Ready()) << ::dlerror();
    Vst3Instance& instance = loaded.instance;
    const Steinberg::Vst::ParamID lookAhead = loaded.lookAhead;
    const Steinberg::Vst::ParamID speed = loaded.speed;
    ASSERT_TRUE(instance.Prepare(kRate, kBlock));
    Buffers buffers;
    Noise noise;
    for (const LatencyRow& row : kRows) {
        SCOPED_TRACE(testing::Message() << "look-ahead " << row.lookAhead << ", speed " << row.speed);
        instance.handler.restartFlags = 0;
        instance.QueueChange(lookAhead, row.lookAhead, 0);
        instance.QueueChange(speed, row.speed, 0);
        // The host's parameter flush: a block without samples.
        EXPECT_EQ(instance.Process(buffers, 0), Steinberg::kResultOk);
        EXPECT_NE(instance.handler.restartFlags & Steinberg::Vst::kLatencyChanged, 0);
        EXPECT_EQ(instance.processor->getLatencySamples(), static_cast<Steinberg::uint32>(row.latency));
        const int measured = RunAndMeasure(buffers, noise, [&](int n) { instance.Process(buffers, n); });
        EXPECT_EQ(measured, row.latency);
        EXPECT_EQ(instance.processor->getLatencySamples(), static_cast<Steinberg::uint32>(row.latency));
    }
}

TEST(YOmbrelHostContract, Vst2ChangeOnTheAudioThreadIsReportedFromAnother)
{
    LoadedVst2 loaded;
    ASSERT_TRUE(loaded.Ready()) << ::dlerror();
    Vst2Instance& instance = loaded.instance;
    const int lookAhead = loaded.lookAhead;
    const int speed = loaded.speed;
    instance.Prepare(kRate, kBlock);
    instance.effect->setParameter(instance.effect, speed, 0.5f);
    instance.effect->setParameter(instance.effect, lookAhead, 0.0f);
    ASSERT_EQ(instance.effect->initialDelay, 0);
    Buffers buffers;
    const int before = instance.ioChanges;
    std::thread::id audio;
    std::thread([&] {
        audio = std::this_thread::get_id();
        instance.Process(buffers, kBlock);
        // Automation played back on the audio thread, between two blocks.
        instance.effect->setParameter(instance.effect, lookAhead, 0.25f);
        instance.Process(buffers, kBlock);
    }).join();
    // The plug-in's own thread tells the host; it wakes at once and runs at least every 100 ms.
    for (int i = 0; i < 500 && instance.ioChanges == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(instance.ioChanges, before);
    EXPECT_NE(instance.ioChangeThread.load(), audio);
    EXPECT_EQ(instance.effect->initialDelay, 300);
}

TEST(YOmbrelHostContract, Vst3ChangeOnTheAudioThreadIsReportedFromAnother)
{
    LoadedVst3 loaded;
    ASSERT_TRUE(loaded.Ready()) << ::dlerror();
    Vst3Instance& instance = loaded.instance;
    const Steinberg::Vst::ParamID lookAhead = loaded.lookAhead;
    const Steinberg::Vst::ParamID speed = loaded.speed;
    ASSERT_TRUE(instance.Prepare(kRate, kBlock));
    Buffers buffers;
    instance.QueueChange(speed, 0.5, 0);
    instance.QueueChange(lookAhead, 0.0, 0);
    ASSERT_EQ(instance.Process(buffers, kBlock), Steinberg::kResultOk);
    instance.handler.restartFlags = 0;
    std::thread([&] {
        instance.QueueChange(lookAhead, 0.25, 0);
        instance.Process(buffers, kBlock);
    }).join();
    // The plug-in's own thread tells the host; it wakes at once and runs at least every 100 ms.
    for (int i = 0; i < 500 && instance.handler.restartFlags == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(instance.handler.restartFlags & Steinberg::Vst::kLatencyChanged, 0);
    EXPECT_EQ(instance.processor->getLatencySamples(), 300u);
}

TEST(YOmbrelHostContract, TheHostsInputMemoryIsOnlyRead)
{
    // Zeros and tiny values: the denormal offset would change their bits.
    Buffers buffers;
    for (size_t c = 0; c < 4; ++c)
        for (int i = 0; i < kMaxBlock; ++i)
            buffers.data[c][static_cast<size_t>(i)] = i % 3 == 0 ? 0.0f : (c < 2 ? 0.1f : 1e-20f) * ((i % 7) - 3);
    std::vector<std::vector<float>> before(buffers.data.begin(), buffers.data.begin() + 4);
    const std::array<float*, 4> pointers = buffers.inputs;
    {
        SCOPED_TRACE("VST 2");
        LoadedVst2 loaded;
        ASSERT_TRUE(loaded.Ready()) << ::dlerror();
        Vst2Instance& instance = loaded.instance;
        instance.Prepare(kRate, kBlock);
        for (int b = 0; b < 3; ++b)
            instance.Process(buffers, kBlock);
    }
    {
        SCOPED_TRACE("VST 3");
        LoadedVst3 loaded;
        ASSERT_TRUE(loaded.Ready()) << ::dlerror();
        Vst3Instance& instance = loaded.instance;
        ASSERT_TRUE(instance.Prepare(kRate, kBlock));
        for (int b = 0; b < 3; ++b)
            instance.Process(buffers, kBlock);
    }
    for (size_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(c < 2 ? "main input" : "side chain");
        EXPECT_EQ(std::memcmp(buffers.data[c].data(), before[c].data(), before[c].size() * sizeof(float)), 0);
    }
    EXPECT_EQ(buffers.inputs, pointers);
}

TEST(YOmbrelHostContract, Vst2PinPropertiesHoldATerminatedShortLabel)
{
    LoadedVst2 loaded;
    ASSERT_TRUE(loaded.Ready()) << ::dlerror();
    Vst2Instance& instance = loaded.instance;
    for (VstInt32 opcode : {effGetInputProperties, effGetOutputProperties}) {
        const int count = opcode == effGetInputProperties ? instance.effect->numInputs : instance.effect->numOutputs;
        for (int index = 0; index < count; ++index) {
            SCOPED_TRACE(testing::Message() << (opcode == effGetInputProperties ? "input " : "output ") << index);
            VstPinProperties properties;
            std::memset(&properties, 0x7A, sizeof(properties));
            ASSERT_EQ(instance.Dispatch(opcode, index, 0, &properties), 1);
            const char* end = static_cast<const char*>(std::memchr(properties.shortLabel, 0, kVstMaxShortLabelLen));
            ASSERT_NE(end, nullptr);
            const std::string label(properties.label);
            const std::string shortLabel(properties.shortLabel);
            EXPECT_FALSE(shortLabel.empty());
            EXPECT_EQ(shortLabel, label.substr(0, kVstMaxShortLabelLen - 1));
            // Nothing past the field.
            EXPECT_EQ(properties.future[0], 0x7A);
        }
    }
}
