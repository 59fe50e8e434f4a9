// The install script run on the built plug-in with a scratch home: the bundle, the VST 2
// library with its style definition and the named styles land where hosts and the plug-in
// look for them.
#include "support/YScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string kBuild = std::filesystem::path(YOMBREL_PLUGIN_PATH).parent_path().string();

int Install(const YScratchFolder& home, const std::string& build)
{
    const std::string command =
        "YOMBREL_ROOT='" + home.Posix() + "' bash '" + YOMBREL_INSTALL_SCRIPT + "' '" + build + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(InstallPlugin, PlacesTheBundleTheLibraryAndTheStylesUnderTheHome)
{
    YScratchFolder home;
    ASSERT_EQ(Install(home, kBuild), 0);
    for (const char* file :
         {".vst3/YOmbrel.vst3/Contents/x86_64-linux/YOmbrel.so", ".vst3/YOmbrel.vst3/Contents/x86_64-linux/ystyle.yrf",
          ".vst3/YOmbrel.vst3/Contents/x86_64-linux/DejaVu-Fonts-License.txt", ".vst/YOmbrel.so", ".vst/ystyle.yrf",
          ".vst/DejaVu-Fonts-License.txt", ".config/Corvalen/YTexturedStyles/Default.yrf",
          ".config/Corvalen/YTexturedStyles/Default (light).yrf",
          ".config/Corvalen/YTexturedStyles/DejaVu-Fonts-License.txt"})
        EXPECT_TRUE(home.Exists(file)) << file;
    EXPECT_EQ(home.Read(".vst/ystyle.yrf"), home.Read(".config/Corvalen/YTexturedStyles/Default.yrf"));

    // Again over the first install: the same layout, nothing left over.
    ASSERT_EQ(Install(home, kBuild), 0);
    EXPECT_FALSE(home.Exists(".vst3/YOmbrel.vst3.installing"));
    EXPECT_FALSE(home.Exists(".vst3/YOmbrel.vst3/YOmbrel.vst3"));
}

TEST(InstallPlugin, RefusesABuildFolderWithoutThePlugin)
{
    YScratchFolder home;
    YScratchFolder empty;
    EXPECT_EQ(Install(home, empty.Posix()), 1);
    EXPECT_FALSE(home.Exists(".vst3"));
}
