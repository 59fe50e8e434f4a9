// Opening the plug-in's preset window over a large presets file: 5,000 packed presets of the
// default settings in 50 folders. Each open reads and parses the whole file, builds the folder
// tree, selects the current preset's folder and fills its 100 rows, arranges the window and
// paints it once, with the shipped "Default" style. Goal: at most 150 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "YBenchTexturedGui.h"
#include "core/YXmlItem.h"
#include "graphics/YFont.h"
#include "plugin/YPluginPresetManager.h"
#include "presets/YPresetManagerT.h"
#include "presets/YPresetsFile.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

namespace {

constexpr int kFolders = 50;
constexpr int kPresetsPerFolder = 100;

// The data folder of the run, away from the user's own presets, with the system's DejaVu
// fonts where the font scan looks.
class WindowBenchRoot
{
public:
    WindowBenchRoot()
    {
        char pattern[] = "/tmp/ypresetwindowbench-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            path_ = made;
        if (const char* old = std::getenv("YOMBREL_ROOT"))
            old_ = old;
        std::error_code ec;
        std::filesystem::create_directories(path_ + "/usr/share", ec);
        std::filesystem::create_directory_symlink("/usr/share/fonts/truetype/dejavu", path_ + "/usr/share/fonts", ec);
        ::setenv("YOMBREL_ROOT", path_.c_str(), 1);
        YFont::ReleaseSystemFonts();
    }
    ~WindowBenchRoot()
    {
        if (old_.empty())
            ::unsetenv("YOMBREL_ROOT");
        else
            ::setenv("YOMBREL_ROOT", old_.c_str(), 1);
        YFont::ReleaseSystemFonts();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    WindowBenchRoot(const WindowBenchRoot&) = delete;
    WindowBenchRoot& operator=(const WindowBenchRoot&) = delete;

private:
    std::string path_;
    std::string old_;
};

void BM_OpenPresetWindowOnALargeFile(benchmark::State& state)
{
    WindowBenchRoot root;
    YCorvalenAudioEffectPlugin plugin;
    plugin.Initialize(YString("YOmbrel"), YString("Corvalen"), &YOmbrelAudioEffectPluginInterface,
                      YEditorSize{500, 300});
    using Manager = YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter>;
    auto* manager = dynamic_cast<Manager*>(plugin.GetPresetManager());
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
    YPresets::WritePresetsFile(manager->GetPresetsFilePath(), presets);
    // A preset in the middle of the file: its folder of 100 rows is filled.
    manager->CurrentPreset = kFolders * kPresetsPerFolder / 2;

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
