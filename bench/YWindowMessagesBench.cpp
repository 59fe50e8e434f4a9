// Messages through the library's window procedure: a batch posted to a window and dispatched by
// the pump (counter check and event drain included), and a worker's post to a GUI thread that
// waits for it.
#include "gui/core/control/YControl.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "support/YGuiTestKit.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <semaphore>
#include <thread>

namespace {

struct LibraryWindow
{
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YWindow* window = new YWindow(nullptr, YString("w"), YString("W"), 0);
    HWND handle = gui.windowSystem->GetNativeHandle(window);
};

void BM_YWindowMessagesPostAndPump(benchmark::State& state)
{
    LibraryWindow library;
    constexpr int Batch = YWindowSystemMSWindows::PumpLimit;
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i)
            PostMessageW(library.handle, WM_NULL, 0, 0);
        benchmark::DoNotOptimize(library.gui.windowSystem->ProcessPendingMessages(0));
    }
    state.SetItemsProcessed(state.iterations() * Batch);
}
BENCHMARK(BM_YWindowMessagesPostAndPump);

void BM_YWindowMessagesWorkerPostToWaitingGuiThread(benchmark::State& state)
{
    LibraryWindow library;
    std::binary_semaphore go(0);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (;;) {
            go.acquire();
            if (done.load())
                return;
            PostMessageW(library.handle, YWindowSystemMSWindows::WakeMessage, 0, 0);
        }
    });
    MSG message{};
    for (auto _ : state) {
        go.release();
        GetMessageW(&message, nullptr, 0, 0);
        DispatchMessageW(&message);
    }
    done.store(true);
    go.release();
    worker.join();
}
BENCHMARK(BM_YWindowMessagesWorkerPostToWaitingGuiThread)->UseRealTime();

} // namespace
