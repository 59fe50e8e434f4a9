// One step of the plug-in's preset bar over a large presets file: 5,000 packed presets of the
// default settings in 50 folders (about 2.5 MB). Each step reads and parses the whole file,
// builds the flat order, unpacks one preset and loads it into the plug-in. Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/YXmlItem.h"
#include "plugin/YPluginPresetManager.h"
#include "presets/YPresetsFile.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

namespace {

constexpr int kFolders = 50;
constexpr int kPresetsPerFolder = 100;

// The data folder of the run, away from the user's own presets.
class ScratchRoot
{
public:
    ScratchRoot()
    {
        char pattern[] = "/tmp/ypresetsbench-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            path_ = made;
        if (const char* old = std::getenv("YOMBREL_ROOT"))
            old_ = old;
        ::setenv("YOMBREL_ROOT", path_.c_str(), 1);
    }
    ~ScratchRoot()
    {
        if (old_.empty())
            ::unsetenv("YOMBREL_ROOT");
        else
            ::setenv("YOMBREL_ROOT", old_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;

private:
    std::string path_;
    std::string old_;
};

void BM_PresetStepInALargeFile(benchmark::State& state)
{
    ScratchRoot root;
    YCorvalenAudioEffectPlugin plugin;
    plugin.Initialize(YString("YOmbrel"), YString("Corvalen"), &YOmbrelAudioEffectPluginInterface,
                      YEditorSize{500, 300});
    YPluginPresetManager* manager = plugin.GetPresetManager();
    if (manager == nullptr) {
        state.SkipWithError("no preset manager");
        return;
    }
    YXmlItem presets(manager->NamePrefix + YString("presets"));
    for (int f = 0; f < kFolders; ++f) {
        YXmlItem* folder = presets.AddSubItem(YString("Directory"));
        folder->SetAttribute(YString("Name"), YString::FromInteger(f));
        for (int p = 0; p < kPresetsPerFolder; ++p) {
            YXmlItem* preset = folder->AddSubItem(YString("preset"));
            plugin.StorePreset(*preset, 0, nullptr, true); // replacing: no name is asked
            preset->SetAttribute(YString("name"), YString::FromInteger(f * kPresetsPerFolder + p));
        }
    }
    PackPresets(presets);
    const YString path = manager->GetPresetsFilePath();
    YPresets::WritePresetsFile(path, presets);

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
