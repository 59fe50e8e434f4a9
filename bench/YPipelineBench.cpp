// The whole block pipeline (locks, denormal offset, channel preparation, oversampling when
// F = 2, sub-blocks) around the level rider at default settings, 48 kHz stereo, replacing.
// The effect is reached through its interface function by a small bridge of this file.
// "xRealTime" is the multiple of real time on one core.
#include "plugin/YAudioPlugin.h"
#include "plugin/YPluginChannelNames.h"
#include "product/YOmbrelAudioEffectPlugin.h"

#include <benchmark/benchmark.h>

#include "YBenchSignals.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kRate = 48000.0;

class LevelRiderPipeline : public YAudioPlugin
{
public:
    LevelRiderPipeline()
    {
        channelsPerGroup = YBuildPluginChannelNames(1, false, inputChannelNames, outputChannelNames);
        YPluginNotifyParams empty;
        object = reinterpret_cast<void*>(YOmbrelAudioEffectPluginInterface(nullptr, YPlugin::CodeObject, &empty));
        effect = static_cast<YAudioEffectPlugin*>(static_cast<YPlugin*>(object));
    }
    ~LevelRiderPipeline() override
    {
        YPluginNotifyParams empty;
        YOmbrelAudioEffectPluginInterface(object, YPlugin::CodeDestroy, &empty);
    }
    LevelRiderPipeline(const LevelRiderPipeline&) = delete;
    LevelRiderPipeline& operator=(const LevelRiderPipeline&) = delete;

    void InitProcessing() override
    {
        double rate = baseSampleRate * upsamplingFactor;
        YPluginNotifyParams init(2, reinterpret_cast<intptr_t>(&rate));
        YOmbrelAudioEffectPluginInterface(object, YAudioEffectPlugin::CodeInitProcessing, &init);
        YAudioPlugin::InitProcessing();
    }
    int32_t GetLatency() override
    {
        YPluginNotifyParams empty;
        return static_cast<int32_t>(YOmbrelAudioEffectPluginInterface(object, YAudioEffectPlugin::CodeLatency, &empty));
    }
    void Process(float** inputs, float** outputs, int32_t count) override
    {
        effect->Process(nullptr, inputs, outputs, count);
    }

private:
    void* object = nullptr;
    YAudioEffectPlugin* effect = nullptr;
};

void BM_PipelineLevelRider(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    const int32_t factor = static_cast<int32_t>(state.range(1));
    LevelRiderPipeline plugin;
    plugin.SetSampleRate(kRate);
    plugin.SetChannelCounts(2, 2);
    plugin.SetUpsamplingFactor(factor);

    // A second of programme-like noise, read block after block.
    const int32_t length = 48000;
    std::vector<float> source[2];
    YMakeProgrammeNoise(source, length + n);
    std::vector<float> in[2] = {std::vector<float>(n), std::vector<float>(n)};
    std::vector<float> out[2] = {std::vector<float>(n), std::vector<float>(n)};
    float* inputs[YAudioPlugin::SlotCount] = {};
    float* outputs[YAudioPlugin::SlotCount] = {};
    int32_t at = 0;
    for (auto _ : state) {
        // The host's input buffers are fresh every block (the pipeline adds to them in place).
        for (int32_t c = 0; c < 2; ++c) {
            std::copy(source[c].begin() + at, source[c].begin() + at + n, in[c].begin());
            inputs[c] = in[c].data();
            outputs[c] = out[c].data();
        }
        plugin.ProcessBlock(inputs, outputs, n, true);
        benchmark::ClobberMemory();
        at = at + n < length ? at + n : 0;
    }
    state.SetLabel(factor > 1 ? "F=2" : "F=1");
    state.counters["xRealTime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PipelineLevelRider)->ArgNames({"block", "F"})->ArgsProduct({{32, 128, 512, 2048}, {1, 2}});

} // namespace
