// Opening the plug-in's preset window over a large presets file: 5,000 packed presets of the
// default settings in 50 folders. Each open reads and parses the whole file, builds the folder
// tree, selects the current preset's folder and fills its 100 rows, arranges the window and
// paints it once, with the shipped "Default" style. Goal: at most 150 ms.
#include <benchmark/benchmark.h>

#include "YBenchPresets.h"
#include "YBenchTexturedGui.h"
#include "presets/YPresetManagerT.h"
#include "product/YOmbrelAudioEffectPlugin.h"

namespace {

void BM_OpenPresetWindowOnALargeFile(benchmark::State& state)
{
    YBenchPresetRoot root(true);
    YCorvalenAudioEffectPlugin plugin;
    plugin.Initialize(YString("YOmbrel"), YString("Corvalen"), &YOmbrelAudioEffectPluginInterface,
                      YEditorSize{500, 300});
    using Manager = YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter>;
    auto* manager = dynamic_cast<Manager*>(plugin.GetPresetManager());
    if (manager == nullptr) {
        state.SkipWithError("no preset manager");
        return;
    }
    YWriteBenchPresetsFile(plugin, *manager);
    // A preset in the middle of the file: its folder of 100 rows is filled.
    manager->CurrentPreset = kBenchPresetFolders * kBenchPresetsPerFolder / 2;

    TexturedGui gui;
    if (!gui.loaded) {
        state.SkipWithError("the shipped style is not built");
        return;
    }
    int32_t rows = 0;
    for (auto _ : state) {
        manager->ShowPresetWindow(nullptr);
        manager->Window->UpdateWindowNow();
        state.PauseTiming();
        rows = manager->Window->list->GetItemCount();
        delete manager->Window;
        manager->Window = nullptr;
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenPresetWindowOnALargeFile)->Unit(benchmark::kMillisecond);

} // namespace
