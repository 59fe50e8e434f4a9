// The cost of going through the handle table: one release and one wait on a semaphore per
// iteration (two look-ups), on one thread and with several threads using their own handles.
#include "platform/win32/handle.h"
#include "platform/win32/synch.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SemaphoreReleaseAndWait(benchmark::State& state)
{
    HANDLE semaphore = CreateSemaphoreW(nullptr, 0, 0x7fffffff, nullptr);
    for (auto _ : state) {
        ReleaseSemaphore(semaphore, 1, nullptr);
        benchmark::DoNotOptimize(WaitForSingleObject(semaphore, 0));
    }
    CloseHandle(semaphore);
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SemaphoreReleaseAndWait)->Threads(1)->Threads(4);

} // namespace
