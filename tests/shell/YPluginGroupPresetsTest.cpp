// A parameter group whose record carries a preset manager: the panel gives its group the
// Random button and the compact preset bar, whose clicks reach that manager with the group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controls/YCaptionButton.h"
#include "plugin/YPlugin.h"
#include "plugin/YPluginInfo.h"
#include "presets/YPresetInstances.h"
#include "shell/YPluginParameters.h"
#include "support/YGuiTestKit.h"

namespace {

using Record = YPluginParameterRecord;

// Answers -1 to CodeObject and 0 to every other code, ignoring its other arguments; the test fills
// in the plugin info and the records by hand.
intptr_t QuietInterface(void*, int32_t code, YPluginNotifyParams*)
{
    return code == YPlugin::CodeObject ? -1 : 0;
}

class GroupHost : public YPluginHost
{
public:
    int32_t Connect() override { return 0; }
};

// A group's manager that records the windows and randomiser runs it is asked for.
class RecordingGroupManager : public YPresetManagerT<YPresetManagerPluginGroupBase>
{
public:
    // Target points at the manager's own member, so the two share one lifetime.
    RecordingGroupManager() { Target = &group; }
    // Keeps the owner pointer of each call in order, so the test can check which control a click
    // passed on.
    void ShowPresetWindow(YControl* owner) override { windows.push_back(owner); }
    int32_t Randomize() override
    {
        ++randomized;
        return 0;
    }

    YPresetManagerPluginGroupBase group{nullptr, 0};
    std::vector<YControl*> windows;
    int randomized = 0;
};

// Lists the identifiers of the caption buttons linked to a control, in link order, skipping linked
// objects of other types.
std::vector<std::string> CaptionOf(YControl* control)
{
    std::vector<std::string> ids;
    for (int32_t i = 0; i < control->linkedObjects.GetCount(); ++i)
        if (auto* button = dynamic_cast<YCaptionButton*>(control->linkedObjects[i]))
            ids.push_back(button->identifier.ToStdString());
    return ids;
}

// Builds a panel from four hand-made records, two groups with one float each, of which only the
// first group has a manager. It compares the captions of both groups, then fires the two buttons'
// click events directly and reads the results from the recording manager.
TEST(YPluginGroupPresets, AGroupWithAPresetManagerGetsRandomThenTheCompactBar)
{
    YGuiEnvironment gui;
    GroupHost host;
    YPluginInfo info;
    info.flags = 0;
    host.interfaceFunction = &QuietInterface;
    host.info = &info;
    auto* records = new Record[4];
    info.records = records;
    info.recordCount = 4;
    records[0].InitGroup(YString("With"), YString(), 0, YString(), nullptr);
    auto* manager = new RecordingGroupManager;
    // The test never deletes the manager itself, and reads its counters before the records are
    // deleted.
    records[0].Attach(manager, true);
    records[1].InitFloat(YString("A"), YString("a"), YString(), 0, 1, 0, YString());
    records[2].InitGroup(YString("Without"), YString(), 0, YString(), nullptr);
    records[3].InitFloat(YString("B"), YString("b"), YString(), 0, 1, 0, YString());
    // The info holds a pointer to this local, which therefore has to outlive the panel.
    int32_t editorMode = YPluginParameters::ModeSliders;
    info.processState.editorMode = &editorMode;

    auto* window = new YControl(nullptr, YString("w"));
    window->InitializeWindow(nullptr, YString("W"), 0, {0, 0}, {400, 300}, 0);
    auto* panel = new YPluginParameters(window, YString("MainPluginParameters"), false, false);
    panel->SetPlugin(&host, false);

    // The arguments are record indices: 0 is the group "With" and 2 the group "Without", each
    // followed by its float.
    YControl* with = panel->FindControl(0);
    YControl* without = panel->FindControl(2);
    ASSERT_NE(with, nullptr);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(CaptionOf(with), (std::vector<std::string>{"Random", "presetbutton"}));
    EXPECT_TRUE(CaptionOf(without).empty());
    // Index 1 is the "presetbutton" and index 0 "Random", in the order checked above.
    auto* presets = static_cast<YCaptionButton*>(with->linkedObjects[1]);
    EXPECT_TRUE(presets->content.GetText().IsEmpty());
    EXPECT_EQ(presets->content->imageValue, 38);

    // The caption fires its records' clicks with the group panel as the sender.
    presets->onClick.FireNow(YOnItemParams<YCaptionButton*>{nullptr, with, presets});
    auto* random = static_cast<YCaptionButton*>(with->linkedObjects[0]);
    random->onClick.FireNow(YOnItemParams<YCaptionButton*>{nullptr, with, random});
    EXPECT_EQ(manager->windows, (std::vector<YControl*>{with}));
    EXPECT_EQ(manager->randomized, 1);

    // The panel was created with this window as its parent and is not deleted separately; the
    // records it was built from go afterwards.
    delete window;
    delete[] records;
}

} // namespace
