// One step of the plug-in's preset bar over a large presets file: 5,000 packed presets of the
// default settings in 50 folders (about 2.5 MB). Each step reads and parses the whole file,
// builds the flat order, unpacks one preset and loads it into the plug-in. Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "YBenchPresets.h"
#include "product/YOmbrelAudioEffectPlugin.h"

namespace {

void BM_PresetStepInALargeFile(benchmark::State& state)
{
    YBenchPresetRoot root(false);
    YCorvalenAudioEffectPlugin plugin;
    plugin.Initialize(YString("YOmbrel"), YString("Corvalen"), &YOmbrelAudioEffectPluginInterface,
                      YEditorSize{500, 300});
    YPluginPresetManager* manager = plugin.GetPresetManager();
    if (manager == nullptr) {
        state.SkipWithError("no preset manager");
        return;
    }
    const YString path = YWriteBenchPresetsFile(plugin, *manager);

    for (auto _ : state)
        benchmark::DoNotOptimize(manager->LoadPresetRelative(nullptr, 1));
    std::error_code ec;
    const std::string posix = path.ToStdString();
    state.counters["fileMB"] =
        static_cast<double>(std::filesystem::file_size(posix.rfind("Z:", 0) == 0 ? posix.substr(2) : posix, ec)) /
        (1024.0 * 1024.0);
}
BENCHMARK(BM_PresetStepInALargeFile)->Unit(benchmark::kMillisecond);

} // namespace
