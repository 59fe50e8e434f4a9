#include <benchmark/benchmark.h>

#include <vector>

#include "system/YHashStream.h"

template <class Hash>
static void BM_HashThroughput(benchmark::State& state)
{
    std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state) {
        Hash hash;
        hash.Write(data.data(), static_cast<int32_t>(data.size()));
        hash.Finish();
        benchmark::DoNotOptimize(hash);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK_TEMPLATE(BM_HashThroughput, YMD5Stream)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK_TEMPLATE(BM_HashThroughput, YRIPEMDStream)->Arg(4096)->Arg(1 << 20);
