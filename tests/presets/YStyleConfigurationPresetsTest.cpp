// The style configuration's presets: the four-swatch picture, its scaling, and the manager the
// window's creation hook makes, storing through the window into the presets file.
#include "presets/YStyleConfigurationPresets.h"

#include "core/YXmlItem.h"
#include "graphics/YBitmap.h"
#include "gui/controls/YStyleConfiguration.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "presets/YPresetsFile.h"
#include "support/YGuiTestKit.h"
#include "support/YScratchFolder.h"
#include "support/YStyleTestKit.h"
#include "system/YLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Eight digits in the order red, green, blue, alpha, so opaque red reads FF0000FF.
std::string Hex(YColor colour)
{
    return colour.ToHexString().ToStdString();
}

// A base style whose definition holds only the main colours, and a parentless control
// showing it.
class YStyleConfigurationPresetsTest : public ::testing::Test
{
protected:
    // The colours in the archive only make the definition complete for loading. The loop then
    // replaces them with 000000FF, 010000FF, 020000FF and 030000FF, which differ from each other,
    // so a mixed-up order would show.
    YStyleConfigurationPresetsTest()
    {
        YEnsureModule();
        YLoadStyleArchive(style, YBuildStyleArchive("<ystyle maincolor0=\"11223344\" maincolor1=\"55667788\" "
                                                    "maincolor2=\"99AABBCC\" maincolor3=\"DDEEFF00\"><resources/>"
                                                    "</ystyle>",
                                                    {}));
        for (int32_t i = 0; i < 4; ++i)
            style.mainColors[i] = YColor(static_cast<uint8_t>(i), 0, 0, 255);
    }

    // The order of these members matters: the data root takes its path from the folder, and the
    // style is built last and destroyed first, while the GUI environment still exists.
    YScratchFolder folder;
    YScopedDataRoot dataRoot{folder.Posix()};
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YTestBaseStyle style;
};

} // namespace

TEST_F(YStyleConfigurationPresetsTest, MissingColoursShowOpaqueBlackAndTheGivenOneKeepsItsAlpha)
{
    YXmlItem preset;
    preset.SetAttribute(YString("value2"), YString("10203040"));
    // The caller owns the returned bitmap. With null as the second argument it has its unscaled
    // size, four swatches of 24 by 24 side by side.
    std::unique_ptr<YBitmap> picture(YDrawStylePresetPicture(preset, nullptr));
    ASSERT_EQ(picture->GetWidth(), 96);
    ASSERT_EQ(picture->GetHeight(), 24);
    const char* expected[4] = {"000000FF", "000000FF", "10203040", "000000FF"};
    // Checks the four corners of each swatch. For i = 2 the columns are 48 and 71, so the swatches
    // must meet without a gap or border.
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t x : {24 * i, 24 * i + 23})
            for (int32_t y : {0, 23})
                EXPECT_EQ(Hex(picture->PixelAt(x, y)), expected[i]) << x << "," << y;
}

TEST_F(YStyleConfigurationPresetsTest, TheWindowStylesZoomScalesThePictureAndTheContentOwnsIt)
{
    // The two factors differ so that swapped axes would show: 96 * 2.0 gives 192 and 24 * 1.5
    // gives 36.
    style.resizeX = 2.0;
    style.resizeY = 1.5;
    YBaseStyleConfiguration window(nullptr, &style, false);
    window.SetStyle(&style);
    YStyleConfigurationPresetTarget target(&window);
    YXmlItem preset;
    // Six digits carry no alpha, and the colour is then opaque: the pixel below reads FF0000FF.
    preset.SetAttribute(YString("value0"), YString("FF0000"));
    YContentRef content(YString(), 8);
    EXPECT_TRUE(target.DescribePreset(preset, content, nullptr));
    YBitmap* picture = content->ResolveImage(nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 192);
    EXPECT_EQ(picture->GetHeight(), 36);
    // A scaled swatch is 48 wide, so column 47 is the last of the first swatch and column 48
    // starts the second, which is black because value1 is missing.
    EXPECT_EQ(Hex(picture->PixelAt(47, 35)), "FF0000FF");
    EXPECT_EQ(Hex(picture->PixelAt(48, 0)), "000000FF");
    // A copy of the content has a picture of its own.
    YContentRef copy(content);
    copy.MakePrivate();
    EXPECT_NE(copy->ResolveImage(nullptr), picture);
    window.SetStyle(nullptr);
}

TEST_F(YStyleConfigurationPresetsTest, TheHooksManagerStoresTheFourMainColoursWithoutAName)
{
    YBaseStyleConfiguration window(nullptr, &style, false);
    // Only the fact that the hook accepts this name and window is checked here. The storing below
    // goes through a manager made directly, whose members the test can reach.
    std::unique_ptr<YPresetManagerAccess> access(
        YCreateStyleConfigurationPresetManager(YString("ybasestyleconfiguration"), &window));
    ASSERT_NE(access, nullptr);
    YStyleConfigurationPresetManager manager(&window);
    // Must be set before the preset is added: the root element's name is this prefix followed by
    // "presets".
    manager.NamePrefix = YString("ybasestyleconfiguration");
    // No prompt is answered here, as this manager stores a preset without asking for a name.
    manager.AddPresetFromMenu();
    YXmlItem root;
    ASSERT_TRUE(YPresets::ReadPresetsFile(manager.GetPresetsFilePath(), manager.NamePrefix, root));
    EXPECT_EQ(root.GetName().ToStdString(), "ybasestyleconfigurationpresets");
    YXmlItem* stored = root.GetSubItem(YString("preset"));
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->HasAttribute(YString("name")));
    // Exactly value0 to value3, so neither a name nor an exchange index is written along with the
    // colours.
    EXPECT_EQ(stored->GetAttributeCount(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(stored->GetAttribute(YString("value") + YString::FromInt(i)).ToStdString(),
                  Hex(style.mainColors[i]));
}
