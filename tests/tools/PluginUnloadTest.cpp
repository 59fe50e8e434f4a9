// The built plug-in loaded, its editor opened and closed, and unloaded again, as a host that
// scans or re-opens plug-ins does: each unload takes the library out of the process.
#include "host/Plugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Whether the file is mapped into this process.
bool Mapped(const std::string& path)
{
    const std::string file = std::filesystem::canonical(path).string();
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0)
            return true;
    return false;
}

} // namespace

TEST(PluginUnload, EveryUnloadAfterAnOpenedEditorUnmapsTheLibrary)
{
    const std::string vst2 = YOMBREL_PLUGIN_PATH;
    const std::string vst3 = std::string(YOMBREL_VST3_BUNDLE_PATH) + "/Contents/x86_64-linux/YOmbrel.so";
    ASSERT_FALSE(Mapped(vst2));
    for (int cycle = 0; cycle < 100; ++cycle) {
        {
            std::unique_ptr<host::Plugin> plugin = host::LoadPlugin(vst2);
            const host::EditorSize size = plugin->ShowEditor();
            ASSERT_GT(size.width, 0) << "cycle " << cycle;
            ASSERT_TRUE(Mapped(vst2));
        }
        ASSERT_FALSE(Mapped(vst2)) << "still mapped after unload " << cycle;
    }
    // The bundle's binary the same way, through its own format's calls.
    for (int cycle = 0; cycle < 5; ++cycle) {
        {
            std::unique_ptr<host::Plugin> plugin = host::LoadPlugin(YOMBREL_VST3_BUNDLE_PATH);
            ASSERT_GT(plugin->ShowEditor().width, 0) << "cycle " << cycle;
            ASSERT_TRUE(Mapped(vst3));
        }
        ASSERT_FALSE(Mapped(vst3)) << "still mapped after unload " << cycle;
    }
}
