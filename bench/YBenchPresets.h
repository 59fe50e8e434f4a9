#pragma once
// The preset benchmarks' large presets file: 5,000 packed presets of the plug-in's default
// settings in 50 folders, in a data folder of the run's own, away from the user's presets.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/YXmlItem.h"
#include "graphics/YFont.h"
#include "plugin/YPluginPresetManager.h"
#include "presets/YPresetsFile.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

inline constexpr int kBenchPresetFolders = 50;
inline constexpr int kBenchPresetsPerFolder = 100;

// YOMBREL_ROOT points at a scratch folder while it lives; with fonts, the system's DejaVu
// fonts lie where the font scan looks.
class YBenchPresetRoot
{
public:
    explicit YBenchPresetRoot(bool withFonts)
    {
        char pattern[] = "/tmp/ypresetsbench-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            path_ = made;
        if (const char* old = std::getenv("YOMBREL_ROOT"))
            old_ = old;
        std::error_code ec;
        if (withFonts) {
            std::filesystem::create_directories(path_ + "/usr/share", ec);
            std::filesystem::create_directory_symlink("/usr/share/fonts/truetype/dejavu", path_ + "/usr/share/fonts",
                                                      ec);
        }
        ::setenv("YOMBREL_ROOT", path_.c_str(), 1);
        if (withFonts)
            YFont::ReleaseSystemFonts();
        fonts_ = withFonts;
    }
    ~YBenchPresetRoot()
    {
        if (old_.empty())
            ::unsetenv("YOMBREL_ROOT");
        else
            ::setenv("YOMBREL_ROOT", old_.c_str(), 1);
        if (fonts_)
            YFont::ReleaseSystemFonts();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    YBenchPresetRoot(const YBenchPresetRoot&) = delete;
    YBenchPresetRoot& operator=(const YBenchPresetRoot&) = delete;

private:
    std::string path_;
    std::string old_;
    bool fonts_ = false;
};

// Writes the large presets file of the plug-in's manager; answers its path.
inline YString YWriteBenchPresetsFile(YCorvalenAudioEffectPlugin& plugin, YPluginPresetManager& manager)
{
    YXmlItem presets(manager.NamePrefix + YString("presets"));
    for (int f = 0; f < kBenchPresetFolders; ++f) {
        YXmlItem* folder = presets.AddSubItem(YString("Directory"));
        folder->SetAttribute(YString("Name"), YString::FromInteger(f));
        for (int p = 0; p < kBenchPresetsPerFolder; ++p) {
            YXmlItem* preset = folder->AddSubItem(YString("preset"));
            plugin.StorePreset(*preset, 0, nullptr, true); // replacing: no name is asked
            preset->SetAttribute(YString("name"), YString::FromInteger(f * kBenchPresetsPerFolder + p));
        }
    }
    PackPresets(presets);
    const YString path = manager.GetPresetsFilePath();
    YPresets::WritePresetsFile(path, presets);
    return path;
}
