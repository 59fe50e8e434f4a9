// F1 over the empty space of the product's editor lists the help of the automation buttons:
// the plain containers of the editor pass their children's help through.
#include <gtest/gtest.h>

#include "gui/core/window/YWindows.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YPluginParameters.h"
#include "support/YGuiTestKit.h"

TEST(YOmbrelEditorHelpTest, TheEditorWindowListsItsGroupsAndTheAutomationButtons)
{
    YGuiEnvironment gui;
    YAudioPlugin* plugin = YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface);
    auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(plugin);
    ASSERT_NE(adapter, nullptr);
    ASSERT_TRUE(plugin->CreateEditor());
    auto* panel = dynamic_cast<YPluginParameters*>(adapter->parameterPanel);
    ASSERT_NE(panel, nullptr);

    YString text;
    YControl* helped = nullptr;
    EXPECT_TRUE(gui.windows->ComposeHelp(panel->topWindow, text, helped));
    EXPECT_EQ(helped, panel->topWindow);
    EXPECT_NE(text.FindNoCase(YString("<name>Read button</name>")), -1);
    EXPECT_NE(text.FindNoCase(YString("<name>Write button</name>")), -1);
    EXPECT_NE(text.FindNoCase(YString("press F1 to get detailed info")), -1);
    delete plugin;
}
