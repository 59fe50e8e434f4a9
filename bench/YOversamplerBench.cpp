// Up- and downsampling of a 48 kHz stereo signal in host blocks of 512 samples, one resampler
// per channel, the effect in between passing the upsampled block unchanged. "xRealTime" is
// the multiple of real time.
#include "plugin/YOversampler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 512;
constexpr int kChannels = 2;

void BM_OversampleStereo48k(benchmark::State& state)
{
    const int32_t factor = static_cast<int32_t>(state.range(0));
    const bool fir = state.range(1) != 0;
    std::unique_ptr<YOversampler> channels[kChannels];
    std::vector<float> input(kBlock), output(kBlock);
    for (int32_t i = 0; i < kBlock; ++i)
        input[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * i / kRate));
    for (auto& o : channels) {
        o = std::make_unique<YOversampler>();
        o->factor = factor;
        o->baseSampleRate = kRate;
        o->firMode = fir;
        o->SetMaximumBlockSize(kBlock);
        o->Reset();
    }
    for (auto _ : state) {
        for (auto& o : channels) {
            o->Upsample(input.data(), kBlock);
            std::copy(o->upsampledInput.items, o->upsampledInput.items + factor * kBlock, o->upsampledOutput.items);
            o->Downsample(output.data(), kBlock, false);
        }
        benchmark::DoNotOptimize(output.data());
    }
    state.SetLabel(fir ? "FIR" : "IIR");
    state.counters["xRealTime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_OversampleStereo48k)->ArgsProduct({{2, 4}, {1, 0}});
