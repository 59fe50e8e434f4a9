// The product editor with the shipped "Default" style: a full repaint of the whole editor at
// its default size (everything dirty, WM_PAINT through the presenter), and the spread of 300 of
// them; building the editor, with the GUI instance made, up to its first finished paint; one
// step of the morph window (every parameter set to its mix of A to D, then the pad painted
// again).
#include <benchmark/benchmark.h>

#include "YBenchPluginEditor.h"

#include "platform/win32/wintypes.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/ABCDEditor.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A shell with its editor and distinct settings in A to D, F current.
struct MorphedShell
{
    TexturedGui gui;
    std::unique_ptr<YCorvalenAudioEffectPlugin> shell{
        static_cast<YCorvalenAudioEffectPlugin*>(YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface))};

    MorphedShell()
    {
        shell->CreateEditor();
        for (int k = 0; k < 4; ++k) {
            shell->SelectSnapshot(k);
            for (int32_t i = 0; i < shell->GetParameterCount(); ++i)
                shell->SetParameter(i, std::fmod(0.13 + 0.21 * k + 0.07 * i, 1.0), true);
        }
        shell->SelectSnapshot(5);
    }
};

// The editor opened at its default size, to be repainted whole.
struct OpenedEditor
{
    TexturedGui gui;
    std::unique_ptr<YAudioPlugin> plugin{YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface)};
    HWND handle = nullptr;
    YControl* window = nullptr;

    // False, with the benchmark skipped, when there is no editor to paint.
    bool Open(benchmark::State& state)
    {
        if (!gui.loaded) {
            state.SkipWithError("the shipped styles have not been built");
            return false;
        }
        handle = YBenchOpenEditorAtDefaultSize(gui, *plugin);
        if (handle == nullptr) {
            state.SkipWithError("no editor");
            return false;
        }
        window = dynamic_cast<YControl*>(plugin->editor);
        return true;
    }

    // Everything dirty, WM_PAINT through the presenter.
    void Repaint()
    {
        window->InvalidateWindow();
        InvalidateRect(handle, nullptr, FALSE);
        UpdateWindow(handle);
    }
};

void BM_ProductEditorFullRepaint(benchmark::State& state)
{
    OpenedEditor editor;
    if (!editor.Open(state))
        return;
    for (auto _ : state)
        editor.Repaint();
    state.counters["width"] = editor.plugin->editor->GetSize().width;
    state.counters["height"] = editor.plugin->editor->GetSize().height;
}
BENCHMARK(BM_ProductEditorFullRepaint)->Unit(benchmark::kMillisecond);

// The same full repaint 300 times, each timed: the median and the longest show how far the
// machine alone stretches one message now and then (the longest idle turn can be no shorter).
void BM_ProductEditorFullRepaintSpread(benchmark::State& state)
{
    OpenedEditor editor;
    if (!editor.Open(state))
        return;
    std::vector<double> times;
    times.reserve(300);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        editor.Repaint();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["longest_ms"] = times.back();
}
BENCHMARK(BM_ProductEditorFullRepaintSpread)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_ProductEditorBuildToFirstPaint(benchmark::State& state)
{
    TexturedGui gui;
    if (!gui.loaded) {
        state.SkipWithError("the shipped styles have not been built");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<YAudioPlugin> plugin(YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface));
        state.ResumeTiming();
        if (YBenchOpenEditorAtDefaultSize(gui, *plugin) == nullptr) {
            state.SkipWithError("no editor");
            return;
        }
        state.PauseTiming();
        plugin.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProductEditorBuildToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ProductEditorMorphStep(benchmark::State& state)
{
    MorphedShell morphed;
    if (!morphed.gui.loaded) {
        state.SkipWithError("the shipped styles have not been built");
        return;
    }
    YCorvalenAudioEffectPlugin::ABCDEditor window(nullptr, morphed.shell.get());
    window.ShowModeless(nullptr);
    HWND handle = morphed.gui.windows->windowSystem->GetNativeHandle(&window);
    SetWindowPos(handle, nullptr, 0, 0, 400, 440, SWP_NOMOVE | SWP_NOZORDER);
    while (morphed.gui.windows->windowSystem->ProcessPendingMessages(0) > 0) {
    }
    int step = 0;
    for (auto _ : state) {
        // A drag across the pad: every parameter moves on each step.
        const double t = (step++ % 100) / 99.0;
        window.x = t;
        window.y = 1.0 - t;
        window.ApplyMorph();
        window.InvalidateControl();
        UpdateWindow(handle);
    }
    state.counters["parameters"] = morphed.shell->GetParameterCount();
}
BENCHMARK(BM_ProductEditorMorphStep)->Unit(benchmark::kMicrosecond);

} // namespace
