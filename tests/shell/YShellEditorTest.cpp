// The shell's part of the product's editor: the caption, the caption buttons, the control bar
// and the channel-mode menu.
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YSwitcher.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/lists/YItemFlags.h"
#include "gui/lists/YMenu.h"
#include "platform/win32/testing.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "support/YGuiTestKit.h"
#include "support/YScratchFolder.h"
#include "support/YSyntheticFont.h"
#include "system/YLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class YShellEditorTest : public ::testing::Test
{
protected:
    YShellEditorTest()
    {
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
        YEnsureModule();
        shell.reset(
            dynamic_cast<YCorvalenAudioEffectPlugin*>(YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface)));
    }
    ~YShellEditorTest() override
    {
        shell.reset();
        Win32Testing::UseSteadyClock();
    }

    std::string ChannelModeText() const { return shell->channelModeButton->content.GetText().ToStdString(); }

    YScratchFolder folder;
    YScopedDataRoot dataRoot{folder.Posix()};
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    std::unique_ptr<YCorvalenAudioEffectPlugin> shell;
};

} // namespace

TEST_F(YShellEditorTest, TheChannelModeButtonShowsTheModeAndItsMenuChangesIt)
{
    shell->CreateEditor();
    ASSERT_NE(shell->channelModeButton, nullptr);
    EXPECT_EQ(ChannelModeText(), "L+R");

    shell->ShowChannelModeMenu(nullptr);
    ASSERT_NE(shell->channelModeMenu, nullptr);
    EXPECT_EQ(shell->channelModeMenu->GetItemCount(), 8);
    EXPECT_EQ(shell->channelModeMenu->GetItem(7)->GetFlags() & YItemFlags::Enabled, 0) << "surround is off";
    shell->channelModeMenu->chosenValue = 3; // "Mid"
    shell->OnChannelModeChosen();
    EXPECT_EQ(shell->channelModeRequested, 3);
    EXPECT_EQ(ChannelModeText(), "M");
}

TEST_F(YShellEditorTest, ABuiltEditorShowsModeSevenAtOnce)
{
    shell->channelModeRequested = 7;
    shell->CreateEditor();
    EXPECT_EQ(ChannelModeText(), "7.1");
}

TEST_F(YShellEditorTest, TheBarHoldsTheShellsControlsInOrder)
{
    shell->CreateEditor();
    auto* editor = dynamic_cast<YControl*>(shell->GetEditor());
    ASSERT_NE(editor, nullptr);
    YControl* bar = YFindControlNamed(editor, "container");
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> names;
    for (int32_t i = 0; i < bar->children.GetCount(); ++i)
        names.push_back(bar->children[i]->name.ToStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"upsampling", "upsamplingLabel", "Diff", "presets", "AH", "Morph",
                                               "copy", "paste"}));
    EXPECT_EQ(shell->presetsSelector, YFindControlNamed(editor, "presets"));
    EXPECT_EQ(shell->upsamplingSwitcher, YFindControlNamed(editor, "upsampling"));
    EXPECT_NE(dynamic_cast<YLayoutBottom*>(editor->layouts[0]), nullptr) << "the bar's band comes first";
    // The online exchange starts switched off.
    YXmlItem configuration;
    shell->LoadPluginConfiguration(configuration);
    EXPECT_EQ(configuration.GetAttribute(YString("OnlinePresetExchange")).ToStdString(), "0");
}
