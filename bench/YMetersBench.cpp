// One display frame of the product's meters, shown in a window of their own with the shipped
// "Default" style: the rows take what was fed (the display step), then the meters container is
// repainted into the back buffer and copied to the window's surface.
#include "YBenchTexturedGui.h"
#include "support/YMeterTestKit.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_YMetersFrame(benchmark::State& state)
{
    TexturedGui gui;
    if (!gui.loaded) {
        state.SkipWithError("the shipped styles have not been built");
        return;
    }
    YTestMeters group;
    YPeakMeterControlPanel panel;
    auto* window = new YWindow(nullptr, YString("editor"), YString("Editor"), 0);
    window->width = 400;
    window->height = 200;
    window->sizedAutomatically = 0;
    auto* container = new YContainer(window, YString("meters"));
    (new YLayoutVertical(window))->AddControl(container);
    YTestMeterRows rows;
    rows.Build(group, container);
    group.SetChannelCount(1);
    group.SetSampleRate(48000.0);
    group.control = &panel;
    panel.Attach(container);
    window->ApplyStyleSizesRecursive();
    window->liveUpdate = 1;
    window->UpdateMinimalSizes();
    window->ArrangeTree();
    HWND handle = gui.windows->windowSystem->GetNativeHandle(window);
    SetWindowPos(handle, nullptr, 0, 0, window->width, window->height, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(handle, SW_SHOWNORMAL);
    while (gui.windows->windowSystem->ProcessPendingMessages(0) > 0) {
    }

    int64_t block = 0;
    for (auto _ : state) {
        // A moving level between frames, as the audio thread leaves it (a few operations).
        const double level = 0.5 + 0.4 * std::sin(0.01 * static_cast<double>(block++));
        group.Feed(0, 0, level, 1600);
        group.Feed(1, 0, 0.8 * level, 1600);
        group.Feed(2, 0, 0.5 * level, 1600);
        group.Feed(3, 0, -12.0 * level, 1600);
        group.FeedMaximum(3, 0, 6.0 * level, 1600);
        group.Update();
        container->InvalidateControl();
        UpdateWindow(handle);
    }
    state.counters["rows"] = 4;
    panel.Detach();
    for (YTestMeters::Item*& item : group.items)
        item = nullptr;
    group.control = nullptr;
}
BENCHMARK(BM_YMetersFrame)->Unit(benchmark::kMicrosecond);

} // namespace
