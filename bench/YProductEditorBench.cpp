// The product editor with the shipped "Default" style: a full repaint of the whole editor at
// its default size (everything dirty, WM_PAINT through the presenter); building the editor,
// with the GUI instance made, up to its first finished paint; one step of the morph window
// (every parameter set to its mix of A to D, then the pad painted again).
#include <benchmark/benchmark.h>

#include "YBenchPluginEditor.h"

#include "platform/win32/wintypes.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/ABCDEditor.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

#include <cmath>
#include <memory>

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

void BM_ProductEditorFullRepaint(benchmark::State& state)
{
    TexturedGui gui;
    if (!gui.loaded) {
        state.SkipWithError("the shipped styles have not been built");
        return;
    }
    std::unique_ptr<YAudioPlugin> plugin(YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface));
    HWND handle = YBenchOpenEditorAtDefaultSize(gui, *plugin);
    if (handle == nullptr) {
        state.SkipWithError("no editor");
        return;
    }
    auto* window = dynamic_cast<YControl*>(plugin->editor);
    for (auto _ : state) {
        window->InvalidateWindow();
        InvalidateRect(handle, nullptr, FALSE);
        UpdateWindow(handle);
    }
    state.counters["width"] = plugin->editor->GetSize().width;
    state.counters["height"] = plugin->editor->GetSize().height;
}
BENCHMARK(BM_ProductEditorFullRepaint)->Unit(benchmark::kMillisecond);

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
