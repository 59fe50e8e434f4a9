// The product's editor inside the parameter panel: the automation row with Read and Write.
#include <gtest/gtest.h>

#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YStatics.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YPluginParameters.h"
#include "support/YGuiTestKit.h"

namespace {

class YOmbrelEditorTest : public ::testing::Test
{
protected:
    YOmbrelEditorTest()
    {
        plugin = YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface);
        adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(plugin);
    }
    ~YOmbrelEditorTest() override { delete plugin; }

    YOmbrelAudioEffectPlugin& Effect() { return *static_cast<YOmbrelAudioEffectPlugin*>(adapter->GetEffect()); }
    YPluginParameters& Panel() { return *dynamic_cast<YPluginParameters*>(adapter->parameterPanel); }
    YButton* Button(const char* name)
    {
        for (YControl* child : Panel().GetUserContainer()->children)
            if (child->GetName() == YString::FromAnsiOrEmpty(name))
                return dynamic_cast<YButton*>(child);
        return nullptr;
    }
    void Click(YButton* button) { button->Click(1, 1); }

    YGuiEnvironment gui;
    YAudioPlugin* plugin = nullptr;
    YAudioEffectPluginToAudioPluginAdapter* adapter = nullptr;
};

} // namespace

TEST_F(YOmbrelEditorTest, TheAutomationRowGoesIntoTheUserContainer)
{
    ASSERT_TRUE(plugin->CreateEditor());
    YControl* user = Panel().GetUserContainer();
    ASSERT_NE(user, nullptr);
    // The automation row, then the meters column.
    ASSERT_EQ(user->children.GetCount(), 4);
    EXPECT_EQ(user->children[0]->GetName(), YString("autolabel"));
    EXPECT_EQ(user->children[3]->GetName(), YString("meters"));
    // The meters column's width follows its needs, not what it was given last.
    EXPECT_TRUE(user->children[3]->widthIsMinimalWidth);
    YButton* read = Button("R");
    YButton* write = Button("W");
    ASSERT_NE(read, nullptr);
    ASSERT_NE(write, nullptr);
    EXPECT_TRUE(read->HasFlag(YButton::FlagSwitchable));
    EXPECT_NE(read->helpText.FindNoCase(YString("<name>Read button</name>")), -1);
    EXPECT_NE(write->helpText.FindNoCase(YString("<name>Write button</name>")), -1);
    // The shell's own "UserControls" stays empty.
    EXPECT_EQ(static_cast<YControl*>(adapter->userControls)->children.GetCount(), 0);
}

TEST_F(YOmbrelEditorTest, ReadFlipsTheEffectsByteAndSurvivesARebuild)
{
    ASSERT_TRUE(plugin->CreateEditor());
    Click(Button("R"));
    EXPECT_EQ(Effect().AutomationRead(), 1);
    EXPECT_EQ(Effect().AutomationWrite(), 0);
    EXPECT_TRUE(Button("R")->IsSwitched());
    Click(Button("W"));
    EXPECT_EQ(Effect().AutomationWrite(), 1);
    Click(Button("R"));
    EXPECT_EQ(Effect().AutomationRead(), 0);
    Click(Button("R"));

    // Stored with the settings and shown again by a rebuilt editor.
    YXmlItem saved;
    YStoreContext storing(true, &saved);
    Effect().Store(storing);
    Effect().AutomationRead() = 0;
    YStoreContext loading(false, &saved);
    Effect().Store(loading);
    EXPECT_EQ(Effect().AutomationRead(), 1);
    ASSERT_TRUE(plugin->RebuildEditor());
    ASSERT_NE(Button("R"), nullptr);
    EXPECT_TRUE(Button("R")->IsSwitched());
    EXPECT_TRUE(Button("W")->IsSwitched());
    Click(Button("R"));
    EXPECT_EQ(Effect().AutomationRead(), 0);
    EXPECT_FALSE(Button("R")->IsSwitched());
}

TEST_F(YOmbrelEditorTest, TheSideChainGroupCarriesItsSwitchInItsCaption)
{
    ASSERT_TRUE(plugin->CreateEditor());
    YControl* group = Panel().FindControl(YOmbrelAudioEffectPlugin::RecordSideChain);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->caption, YString("Side-chain"));
    YCaptionButton* enable = nullptr;
    for (YControlLink* link : group->linkedObjects)
        if (auto* button = dynamic_cast<YCaptionButton*>(link);
            button != nullptr && button->identifier == YString("enable"))
            enable = button;
    ASSERT_NE(enable, nullptr);
    EXPECT_EQ(enable->switchState.current, &Effect().SideChain());
    for (YControl* child : group->children)
        EXPECT_NE(child->GetName(), YString("enable"));
    // Off at first: the group's controls wait for the switch.
    EXPECT_EQ(group->passesEnabledToChildren, 0);

    enable->switchState.Put(1);
    enable->onClick.FireNow(YOnItemParams<YCaptionButton*>{nullptr, group, enable});
    EXPECT_EQ(Effect().SideChain(), 1);
    EXPECT_EQ(group->passesEnabledToChildren, 1);
}

namespace {

// A style whose panels are 120 pixels tall by default, as the shipped one's are.
class TallPanelStyle : public YFillStyle
{
public:
    void GetDefaultSize(YControl* control, int32_t& width, int32_t& height) override
    {
        YFillStyle::GetDefaultSize(control, width, height);
        if (dynamic_cast<YPanel*>(control) != nullptr)
            height = 120;
    }
};

// The bottom of a control in its top window's coordinates.
int32_t BottomInWindow(const YControl* control)
{
    int32_t bottom = control->y + control->height;
    for (const YControl* c = control->parent; c != nullptr && c->parent != nullptr; c = c->parent)
        bottom += c->y;
    return bottom;
}

} // namespace

TEST(YOmbrelEditorSizeTest, TheReportedSizeHoldsEveryGroupAndTheMeters)
{
    YGuiEnvironment gui(nullptr, new TallPanelStyle);
    YAudioPlugin* plugin = YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface);
    auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(plugin);
    YEditorSize size;
    ASSERT_TRUE(plugin->GetEditorRect(size));
    auto& panel = *dynamic_cast<YPluginParameters*>(adapter->parameterPanel);
    YControl* standard = panel.GetUserContainer()->parent->children[0];
    ASSERT_EQ(standard->GetName(), YString("standard"));
    ASSERT_EQ(standard->children.GetCount(), 3);
    const YControl* previous = nullptr;
    for (const YControl* group : standard->children) {
        // Each group as tall as its rows, below the one before, inside its container.
        EXPECT_EQ(group->height, group->minimalHeight) << group->GetName().ToStdString();
        if (previous != nullptr) {
            EXPECT_GE(group->y, previous->y + previous->height);
        }
        EXPECT_LE(group->y + group->height, standard->height);
        previous = group;
    }
    EXPECT_LE(BottomInWindow(standard->children[2]), size.height);
    EXPECT_LE(BottomInWindow(panel.GetUserContainer()->clientControl), size.height);
    delete plugin;
}
