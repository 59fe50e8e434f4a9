#include "system/YArrayQueue.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// One audio block through a latency-compensation line: write the block, read it back
// delayed by the queued samples.
void BM_YArrayQueueWriteRead(benchmark::State& state)
{
    const int32_t block = static_cast<int32_t>(state.range(0));
    const int32_t delay = static_cast<int32_t>(state.range(1));
    YArrayQueue<float> queue;
    queue.PushFill(0.0f, delay);
    std::vector<float> in(static_cast<size_t>(block), 0.5f);
    std::vector<float> out(static_cast<size_t>(block));
    for (auto _ : state) {
        queue.Write(in.data(), block);
        queue.Read(out.data(), block);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * block);
}

} // namespace

BENCHMARK(BM_YArrayQueueWriteRead)->Args({64, 256})->Args({512, 2048})->Args({2048, 2048})->Args({256, 16384});

namespace {

// 64-sample blocks through a one-second look-ahead delay at 48 kHz.
void BM_YArrayQueueLongDelay(benchmark::State& state)
{
    YArrayQueue<float> queue;
    queue.PushFill(0.0f, 48000);
    std::vector<float> in(64, 0.5f);
    std::vector<float> out(64);
    for (auto _ : state) {
        queue.Write(in.data(), 64);
        queue.Read(out.data(), 64);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 64);
}

} // namespace

BENCHMARK(BM_YArrayQueueLongDelay);
