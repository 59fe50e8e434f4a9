// GenerateHarmonics in spectra per second, from the settings alone and with the analysis of a
// one-second sample. Parameter randomisation runs it under the effect's lock, so its cost is
// time that a processing block may wait.
#include "dsp/YSignalGenerator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

void Generate(benchmark::State& state, bool withSample)
{
    auto g = std::make_unique<YSignalGenerator>();
    g->harmonics.noise = 0.1;
    g->harmonics.harmonize = 0.5;
    if (withSample) {
        YAudioSample& s = g->harmonics.sample;
        s.Setup(1, 44100.0, 44100, true);
        for (int32_t i = 0; i < s.length; ++i)
            s.channelData[0][i] = static_cast<float>(0.7 * std::sin(2.0 * std::numbers::pi * 220.0 * i / 44100.0));
        g->harmonics.sampleRatio = 0.5;
    }
    for (auto _ : state) {
        g->GenerateHarmonics();
        benchmark::DoNotOptimize(g->harmonics.magnitudes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("spectra");
}

BENCHMARK_CAPTURE(Generate, Settings, false)->Name("GenerateHarmonics/Settings");
BENCHMARK_CAPTURE(Generate, Sample, true)->Name("GenerateHarmonics/Sample1s");

} // namespace
