// The level rider's detector: the weighting filter on each channel of a 48 kHz stereo signal,
// the channels' weighted power summed, and the running mean over it. Items are samples of
// one channel, so items per second divided by 96000 is the real-time factor of the detector.
#include "platform/ipp/ippcore.h"
#include "platform/ipp/ippsIIR.h"
#include "product/YLoudnessFilter.h"
#include "product/YMovingAverage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int32_t kChannels = 2;
constexpr double kRate = 48000.0;

std::vector<float> Noise(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> d(-0.5f, 0.5f);
    std::vector<float> x(n);
    for (float& v : x)
        v = d(random);
    return x;
}

void BM_DetectorStereo48k(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    ippSetCpuFeatures(state.range(1) != 0 ? 0 : ippCPUID_SSE | ippCPUID_SSE2);
    YLoudnessFilter filter;
    filter.Design(kRate);
    YIIRFilterPair pairs[kChannels];
    YMovingAverage average;
    average.Reset(0.025 * kRate);
    const std::vector<float> input[kChannels] = {Noise(n, 1), Noise(n, 2)};
    std::vector<float> detector(n), level(n);
    for (auto _ : state) {
        for (float& v : level)
            v = 0.0f;
        for (int32_t c = 0; c < kChannels; ++c) {
            filter.Process(pairs[c], input[c].data(), detector.data(), n);
            for (int32_t i = 0; i < n; ++i)
                level[i] += detector[i] * detector[i];
        }
        for (int32_t i = 0; i < n; ++i)
            level[i] = static_cast<float>(average.Push(level[i]));
        benchmark::DoNotOptimize(level.data());
        benchmark::ClobberMemory();
    }
    ippInit();
    state.SetItemsProcessed(state.iterations() * n * kChannels);
}
BENCHMARK(BM_DetectorStereo48k)->ArgNames({"block", "plain"})->Args({512, 0})->Args({512, 1})->Args({32, 0});

// The weighted power of a stereo pair as the effect sums it, the filter states kept in lanes
// from block to block.
void BM_DetectorPowerLanes(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    YLoudnessFilter filter;
    filter.Design(kRate);
    YLoudnessFilterLanes lanes;
    const std::vector<float> input[kChannels] = {Noise(n, 1), Noise(n, 2)};
    std::vector<float> power(n);
    for (auto _ : state) {
        filter.ProcessTwoPower(lanes, input[0].data(), input[1].data(), power.data(), n, false, 0.5f);
        benchmark::DoNotOptimize(power.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n * kChannels);
}
BENCHMARK(BM_DetectorPowerLanes)->ArgName("block")->Arg(32)->Arg(64)->Arg(512);

void BM_BiquadSection(benchmark::State& state)
{
    const int n = 4096;
    ippSetCpuFeatures(state.range(0) != 0 ? 0 : ippCPUID_SSE | ippCPUID_SSE2);
    const Ipp64f taps[6] = {0.2, 0.4, 0.2, 1.0, -0.6, 0.2};
    int size = 0;
    ippsIIRGetStateSize64f_BiQuad_32f(1, &size);
    Ipp8u* memory = ippsMalloc_8u(size);
    IppsIIRState64f_32f* filter = nullptr;
    ippsIIRInit64f_BiQuad_32f(&filter, taps, 1, nullptr, memory);
    std::vector<float> x = Noise(n, 3);
    for (auto _ : state) {
        ippsIIR64f_32f_I(x.data(), n, filter);
        benchmark::ClobberMemory();
    }
    ippsFree(memory);
    ippInit();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BiquadSection)->ArgName("plain")->Arg(0)->Arg(1);

} // namespace
