// The level rider's Process alone on 48 kHz stereo blocks at default settings. Items are
// frames, so items per second divided by 48000 is the multiple of real time on one core.
#include "product/YOmbrelAudioEffectPlugin.h"

#include <benchmark/benchmark.h>

#include "YBenchSignals.h"

#include <cmath>
#include <vector>

namespace {

void BM_LevelRiderProcess(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    const double rate = 48000.0;
    YPluginNotifyParams empty;
    void* object = reinterpret_cast<void*>(YOmbrelAudioEffectPluginInterface(nullptr, YPlugin::CodeObject, &empty));
    YPluginNotifyParams init(2, reinterpret_cast<intptr_t>(&rate));
    YOmbrelAudioEffectPluginInterface(object, YAudioEffectPlugin::CodeInitProcessing, &init);
    auto* effect = static_cast<YAudioEffectPlugin*>(static_cast<YPlugin*>(object));

    // A second of programme-like noise, read block after block.
    const int32_t length = 48000;
    std::vector<float> source[2];
    YMakeProgrammeNoise(source, length + n);
    std::vector<float> out[2] = {std::vector<float>(n), std::vector<float>(n)};
    float* inputs[16] = {};
    float* outputs[8] = {out[0].data(), out[1].data()};
    int32_t at = 0;
    for (auto _ : state) {
        inputs[0] = source[0].data() + at;
        inputs[1] = source[1].data() + at;
        effect->Process(nullptr, inputs, outputs, n);
        benchmark::ClobberMemory();
        at = at + n < length ? at + n : 0;
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n / rate, benchmark::Counter::kIsRate);
    YOmbrelAudioEffectPluginInterface(object, YPlugin::CodeDestroy, &empty);
}
BENCHMARK(BM_LevelRiderProcess)->ArgName("block")->Arg(32)->Arg(128)->Arg(512)->Arg(2048);

} // namespace
