// GenerateTable in tables per second: each built-in shape on its own, 256 harmonics by
// inverse FFT, and a shape smoothed by the direct sum (radius 30) and by FFT (radius 256).
#include "dsp/YSignalGenerator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void Generate(benchmark::State& state, YSignalGenerator& g)
{
    g.GenerateTable();
    for (auto _ : state) {
        g.GenerateTable();
        benchmark::DoNotOptimize(g.table);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("tables");
}

void Shape(benchmark::State& state, int32_t index)
{
    auto g = std::make_unique<YSignalGenerator>();
    g->shapePosition = index;
    Generate(state, *g);
}

void Harmonics(benchmark::State& state)
{
    auto g = std::make_unique<YSignalGenerator>();
    g->mode = YSignalGenerator::Harmonics;
    g->harmonics.count = YSignalGenerator::MaxHarmonics;
    for (int32_t k = 0; k < YSignalGenerator::MaxHarmonics; ++k) {
        g->harmonics.magnitudes[k] = 1.0f / (k + 1);
        g->harmonics.phases[k] = static_cast<float>(k % 7) / 7.0f;
    }
    Generate(state, *g);
}

void Smoothed(benchmark::State& state, double smoothness)
{
    auto g = std::make_unique<YSignalGenerator>();
    g->shapePosition = 11.0;
    g->smoothness = smoothness;
    Generate(state, *g);
}

void Register()
{
    for (int32_t i = 0; i < YSignalGenerator::ShapeCount; ++i) {
        const std::string name =
            std::string("GenerateTable/Shape/") + std::to_string(i) + "/" + YSignalGenerator::ShapeNames[i];
        benchmark::RegisterBenchmark(name.c_str(), [i](benchmark::State& s) { Shape(s, i); });
    }
    benchmark::RegisterBenchmark("GenerateTable/Harmonics/256", Harmonics);
    benchmark::RegisterBenchmark("GenerateTable/Smoothed/Direct30",
                                 [](benchmark::State& s) { Smoothed(s, 30.0 / 256); });
    benchmark::RegisterBenchmark("GenerateTable/Smoothed/FFT256", [](benchmark::State& s) { Smoothed(s, 1.0); });
}

const int registered = (Register(), 0);

} // namespace
