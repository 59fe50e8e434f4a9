// The level rider's dB levels of a block of powers: the short SSE2 logarithm against the
// library's full-precision one followed by the dB factor.
#include "platform/ipp/ipps.h"
#include "product/YGainKernels.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<float> Powers(int32_t n)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> d(1e-6f, 1.0f);
    std::vector<float> x(static_cast<size_t>(n));
    for (float& v : x)
        v = d(random) * d(random);
    return x;
}

void BM_PowerToDecibels(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    const std::vector<float> source = Powers(n);
    std::vector<float> x(source.size());
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), x.begin());
        if (state.range(1) != 0) {
            ippsLn_32f_I(x.data(), n);
            ippsMulC_32f_I(4.3429446f, x.data(), n);
        } else {
            YGainKernels::PowerToDecibels(x.data(), n);
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PowerToDecibels)->ArgNames({"block", "library"})->Args({32, 0})->Args({32, 1})->Args({512, 0})->Args({512, 1});

} // namespace
