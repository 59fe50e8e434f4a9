/*
 * Checks where a textured style takes its definition from: a file picked by name in a styles
 * folder, a file beside the module, or an archive carried in the module's resources. Marked builds
 * archives that differ in the button border, so MarkOf tells after loading which one was used. In
 * the folder tests ReadConfiguration picks and reads the archive and Load then builds the style
 * from it, in that order. In the module tests the YWindows constructor does the loading, so files
 * and resources must be in place before it runs.
 */
#include "gui/styles/YTexturedStyle.h"

#include "core/YPath.h"
#include "core/YXmlItem.h"
#include "gui/core/window/YWindows.h"
#include "system/YFile.h"
#include "system/YMemoryStream.h"
#include "system/YModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/YFailureMessage.h"
#include "support/YFreeTypeTestSuite.h"
#include "support/YGuiTestKit.h"
#include "support/YScratchFolder.h"
#include "support/YStyleTestKit.h"

namespace {

YString Y(const std::string& text)
{
    return YString::CopyFromAnsi(text.c_str());
}

// An archive whose button border tells which file it came from.
std::string Marked(int32_t mark)
{
    YTexturedTestDefinition definition;
    definition.rootAttributes =
        "maincolor0=\"FF0000\" maincolor1=\"00FF00\" maincolor2=\"0000FF\" maincolor3=\"FFFFFF\"";
    definition.elements["button"] =
        "<button><image borderx=\"" + std::to_string(mark) + "\"><normal/></image></button>";
    return definition.Archive();
}

int32_t MarkOf(YTexturedStyle& style)
{
    return style.button.image.borderx;
}

class YTexturedStyleFilesTest : public YFreeTypeTestSuite
{};

} // namespace

TEST_F(YTexturedStyleFilesTest, ConfigurationChoosesTheStyleFileAndWritesTheChoiceBack)
{
    struct Case
    {
        std::vector<std::string> files;
        const char* wanted; // null: no "Style" attribute
        const char* chosen;
    };
    // A missing, empty or unknown name falls back to "Default". Without a "Default" the first name
    // is taken regardless of case: "alpha" comes before "Zeta", though plain byte order would put
    // the capital first.
    const Case cases[] = {
        {{"Default", "Other"}, "Other", "Other"}, {{"Default", "Other"}, nullptr, "Default"},
        {{"Default", "Other"}, "", "Default"},    {{"Default"}, "Gone", "Default"},
        {{"Zeta", "alpha"}, "Gone", "alpha"},
    };
    for (const Case& c : cases) {
        YScratchFolder styles;
        // Marks are list positions plus one, so {"Default", "Other"} carry 1 and 2.
        for (size_t i = 0; i < c.files.size(); ++i)
            styles.Write(c.files[i] + ".yrf", Marked(static_cast<int32_t>(i) + 1));
        YTexturedStyle style;
        style.folder = Y(styles.Windows());
        YXmlItem item(YString("Style"));
        if (c.wanted != nullptr)
            item.SetAttribute(YString("Style"), Y(c.wanted));
        // Must outlast Load: the archive's own maincolor1 is 00FF00, yet 123456 is expected
        // afterwards.
        item.SetAttribute(YString("maincolor1"), YString("123456"));
        style.ReadConfiguration(&item);
        style.Load(nullptr);

        // The reference binds a temporary string made from the char pointer, which C++ keeps alive
        // until the end of this iteration.
        const std::string& expected = c.chosen;
        EXPECT_EQ(style.styleName.ToStdString(), expected);
        const auto at = std::find(c.files.begin(), c.files.end(), expected) - c.files.begin();
        EXPECT_EQ(MarkOf(style), at + 1) << expected;
        EXPECT_EQ(style.mainColors[1], YColor(0x56, 0x34, 0x12, 255));

        // A fresh item, so what is read back can come from WriteConfiguration alone and not from
        // the input.
        YXmlItem written(YString("Style"));
        style.WriteConfiguration(&written);
        EXPECT_EQ(written.GetAttribute(YString("Style")).ToStdString(), expected);
        EXPECT_EQ(written.GetAttribute(YString("maincolor1")).ToStdString(), "123456");
    }
}

TEST_F(YTexturedStyleFilesTest, ABrokenOrMissingStyleFileKeepsThePreviousDefinition)
{
    YScratchFolder styles;
    styles.Write("Default.yrf", Marked(4));
    YTexturedStyle style;
    style.folder = Y(styles.Windows());
    YXmlItem item(YString("Style"));
    // Reads the archive with mark 4. Load is held back until both failures below have happened.
    style.ReadConfiguration(&item);

    styles.Write("Default.yrf", "not an archive");
    EXPECT_THROW(style.ReadConfiguration(&item), YException);
    std::filesystem::remove(styles.Posix("Default.yrf"));
    EXPECT_EQ(YFailureMessage([&] { style.ReadConfiguration(&item); }),
              "No styles are available. Please reinstall the software.");

    // Builds from the archive read first, although its file is gone by now.
    style.Load(nullptr);
    EXPECT_EQ(MarkOf(style), 4);
    EXPECT_EQ(style.styleName.ToStdString(), "Default");
}

TEST(YTexturedStyleFolderTest, StylesLieInTheUserDataFolderWhenItExists)
{
    // A plain TEST is enough, since no definition and hence no font is loaded here.
    YTexturedStyle style;
    style.folder = YString("Z:/somewhere");
    YString folder;
    style.GetStylesFolder(folder);
    EXPECT_EQ(folder.ToStdString(), "Z:/somewhere");

    // With no folder set, the user data folder is preferred if it exists, otherwise the common
    // one. The expectation asks the same question, so the test holds on either kind of machine.
    style.folder = YString();
    const YString user = YPath::CombineRelative(YFile::GetSystemPath(YFile::UserData), YString("YTexturedStyles"));
    const YString common = YPath::CombineRelative(YFile::GetSystemPath(YFile::Data), YString("YTexturedStyles"));
    style.GetStylesFolder(folder);
    EXPECT_EQ(folder.ToStdString(), (YFile::Exists(user) ? user : common).ToStdString());
}

// A GUI instance given no style makes a textured one and loads it from the definition beside
// the module.
class YTexturedDefaultStyleTest : public ::testing::Test
{
protected:
    YTexturedDefaultStyleTest() { module.FilePath = Y(folder.Windows("YOmbrel.so")); }

    // Declared before module, so the directory is made first and removed last.
    YScratchFolder folder;
    // Makes FreeType for the style's fonts, and drops it again.
    YModule module;
};

TEST_F(YTexturedDefaultStyleTest, AGuiInstanceWithoutAStyleShowsTheDefinitionBesideTheModule)
{
    folder.Write("ystyle.yrf", Marked(6));
    YWindows windows(&module, nullptr, new YTestWindowSystem);
    auto* style = dynamic_cast<YTexturedStyle*>(windows.defaultStyle);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->windows, &windows);
    EXPECT_EQ(MarkOf(*style), 6);
}

TEST_F(YTexturedDefaultStyleTest, AGuiInstanceWhoseStyleCannotLoadIsNotCreated)
{
    folder.Write("ystyle.yrf", "not an archive");
    // A throwing constructor leaves no YWindows object, so reaching ADD_FAILURE means the broken
    // definition was accepted.
    try {
        YWindows windows(&module, nullptr, new YTestWindowSystem);
        ADD_FAILURE() << "the instance was made";
    } catch (const YException&) {
    }
}

TEST_F(YTexturedDefaultStyleTest, TheDefinitionCarriedInTheProgramComesFirst)
{
    folder.Write("ystyle.yrf", Marked(6));
    // An archive within an archive: the entry "ystyle" holds a complete style archive with mark 7,
    // against 6 in the file on disk.
    const std::string carried = YBuildStyleArchive("<solution/>", {{"ystyle", Marked(7), true, {}}});
    YMemoryStream stream;
    stream.Write(carried.data(), static_cast<int32_t>(carried.size()));
    // Writing left the position at the end, and loading has to start at the first byte.
    stream.Seek(0, YStreamOrigin::Begin);
    module.ResourceArchive.LoadFromStream(stream);

    YWindows windows(&module, nullptr, new YTestWindowSystem);
    auto* style = dynamic_cast<YTexturedStyle*>(windows.defaultStyle);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(MarkOf(*style), 7);
}
