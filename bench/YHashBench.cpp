#include <benchmark/benchmark.h>

#include <vector>

#include "system/YHashStream.h"

static void BM_MD5Throughput(benchmark::State& state)
{
    std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state) {
        YMD5Stream md5;
        md5.Write(data.data(), static_cast<int32_t>(data.size()));
        md5.Finish();
        benchmark::DoNotOptimize(md5);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MD5Throughput)->Arg(64)->Arg(4096)->Arg(1 << 20);

static void BM_RIPEMD160Throughput(benchmark::State& state)
{
    std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state) {
        YRIPEMDStream rmd;
        rmd.Write(data.data(), static_cast<int32_t>(data.size()));
        rmd.Finish();
        benchmark::DoNotOptimize(rmd);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RIPEMD160Throughput)->Arg(4096)->Arg(1 << 20);
