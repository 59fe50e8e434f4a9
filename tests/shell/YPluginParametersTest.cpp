// The generic parameter panel over a host of hand-made records, in the in-memory window
// system, and the adapter's editor contents around the product's panel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/YValue.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YControlValue.h"
#include "gui/controls/YKnob.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YSwitcher.h"
#include "gui/controls/YTracker.h"
#include "gui/controls/YValueButton.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "plugin/YPlugin.h"
#include "plugin/YPluginInfo.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YPluginParameters.h"
#include "support/YGuiTestKit.h"

namespace {

using Record = YPluginParameterRecord;

// What the panel sent to the effect: (code, p0, p1).
struct Sent
{
    int32_t code;
    intptr_t first;
    intptr_t second;
    bool operator==(const Sent&) const = default;
};
std::vector<Sent> gSent;

intptr_t RecordingInterface(void* /*object*/, int32_t code, YPluginNotifyParams* params)
{
    if (code == YPlugin::CodeObject)
        return -1;
    gSent.push_back(
        Sent{code, params != nullptr ? params->GetValue(0) : 0, params != nullptr ? params->GetValue(1) : 0});
    return 0;
}

class RecordHost : public YPluginHost
{
public:
    int32_t Connect() override { return 0; }
};

// "Percent" text of a 0..1 number; counts its calls and the records it saw.
std::vector<const Record*> gTextRecords;
YString& PercentText(YString& out, Record& record, const YString& text)
{
    gTextRecords.push_back(&record);
    if (!text.IsEmpty()) {
        record.floatValue.value = text.ToDouble() / 100.0;
        out = YString();
        return out;
    }
    out = YString::FromInt(static_cast<int32_t>(record.floatValue.value * 100.0 + 0.5)) + YString("%");
    return out;
}

std::vector<int32_t> gPressed;
void Press(void* context, int32_t index)
{
    EXPECT_EQ(context, &gPressed);
    gPressed.push_back(index);
}

const char* const kChoices[] = {"One", "Two", "Three"};

class YPluginParametersTest : public ::testing::Test
{
protected:
    YPluginParametersTest()
    {
        gSent.clear();
        gTextRecords.clear();
        gPressed.clear();
        host.interfaceFunction = &RecordingInterface;
        host.info = &info;
        info.flags = 0;
        window = new YControl(nullptr, YString("w"));
        window->InitializeWindow(nullptr, YString("W"), 0, {0, 0}, {400, 300}, 0);
        panel = new YPluginParameters(window, YString("MainPluginParameters"), false, false);
    }
    ~YPluginParametersTest() override
    {
        delete window;
        delete[] records;
    }

    Record* Make(int32_t count)
    {
        records = new Record[count];
        info.records = records;
        info.recordCount = count;
        return records;
    }
    void Attach(int32_t mode = YPluginParameters::ModeSliders)
    {
        editorMode = mode;
        info.processState.editorMode = &editorMode;
        panel->SetPlugin(&host, false);
    }
    YLayoutGrid* FirstGrid(YControl* container)
    {
        for (YLayout* layout : container->layouts)
            if (auto* grid = dynamic_cast<YLayoutGrid*>(layout))
                return grid;
        return nullptr;
    }
    // The caption button of the control named so, or null.
    static YCaptionButton* CaptionButton(YControl* control, const char* name)
    {
        for (YControlLink* link : control->linkedObjects)
            if (auto* button = dynamic_cast<YCaptionButton*>(link))
                if (button->identifier == YString::FromAnsiOrEmpty(name))
                    return button;
        return nullptr;
    }
    static intptr_t Tag(YCaptionButton* button, uint32_t tag)
    {
        const YTaggedSlot* slot = button->tags.Find(tag);
        return slot != nullptr ? reinterpret_cast<intptr_t>(slot->pointer) : -1;
    }
    // What the caption bar does for a click: the byte is written, then the record fires.
    static void ClickCaption(YControl* owner, YCaptionButton* button, uint8_t state)
    {
        button->switchState.Put(state);
        button->onClick.FireNow(YOnItemParams<YCaptionButton*>{nullptr, owner, button});
    }
    template <class T>
    T* Find(const char* name)
    {
        return FindIn<T>(window, YString::FromAnsiOrEmpty(name));
    }
    template <class T>
    static T* FindIn(YControl* control, const YString& name)
    {
        for (YControl* child : control->children) {
            if (child->GetName() == name)
                if (auto* found = dynamic_cast<T*>(child))
                    return found;
            if (T* found = FindIn<T>(child, name))
                return found;
        }
        return nullptr;
    }

    YGuiEnvironment gui;
    RecordHost host;
    YPluginInfo info;
    Record* records = nullptr;
    int32_t editorMode = 0;
    YControl* window = nullptr;
    YPluginParameters* panel = nullptr;
};

} // namespace

TEST_F(YPluginParametersTest, AFirstRecordWithoutColumnsGivesAGridOfOnePair)
{
    for (const int32_t columns : {0, -3, 2}) {
        delete[] records;
        Record* r = Make(2);
        r[0].InitFloat(YString("A"), YString("a"), YString(), 0, 1, 0, YString());
        r[0].columns[0] = columns;
        r[1].InitFloat(YString("B"), YString("b"), YString(), 0, 1, 0, YString());
        panel->SetPlugin(nullptr, false);
        Attach();
        YLayoutGrid* grid = FirstGrid(panel->GetGroupsParent());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->columns, columns > 0 ? 2 * columns : 2) << columns;
    }
}

TEST_F(YPluginParametersTest, ANumberHasALabelExceptInModeKnobs)
{
    struct Case
    {
        int32_t mode;
        bool knob, tracker, button, label;
    } cases[] = {
        {YPluginParameters::ModeSliders, false, true, false, true},
        {YPluginParameters::ModeKnobs, true, false, false, false},
        {YPluginParameters::ModeButtons, false, false, true, true},
    };
    Record* r = Make(1);
    r[0].InitFloat(YString("Gain"), YString("gain"), YString(), -24, 24, 0, YString("{0}"));
    for (const Case& c : cases) {
        panel->SetPlugin(nullptr, false);
        Attach(c.mode);
        EXPECT_EQ(Find<YKnob>("gain") != nullptr, c.knob) << c.mode;
        EXPECT_EQ(Find<YTracker>("gain") != nullptr, c.tracker) << c.mode;
        EXPECT_EQ(Find<YValueButton>("gain") != nullptr, c.button) << c.mode;
        YStatic* label = Find<YStatic>("gainLabel");
        EXPECT_EQ(label != nullptr, c.label) << c.mode;
        YControl* control = panel->FindControl(0);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control, r[0].pointers[0]);
        if (label != nullptr)
            EXPECT_EQ(control->linkedControl, label);
        else
            EXPECT_EQ(YLayoutGrid::GetColumnSpan(control), 2);
    }
}

TEST_F(YPluginParametersTest, KindsBecomeTheirControls)
{
    Record* r = Make(5);
    r[0].kind = Record::KindInteger;
    r[0].identifier = YString("steps");
    r[0].integerValue = {0, 8, 2, 3, 0, 1};
    r[1].kind = Record::KindEnum;
    r[1].identifier = YString("mode");
    r[1].enumValue.names = kChoices;
    r[1].enumValue.count = 3;
    r[1].enumValue.asSelector = 1;
    r[2].kind = Record::KindEnum;
    r[2].identifier = YString("shape");
    r[2].enumValue.names = kChoices;
    r[2].enumValue.count = 3;
    r[3].kind = Record::KindSwitch;
    r[3].identifier = YString("on");
    r[4].kind = Record::KindSwitch;
    r[4].identifier = YString("solo");
    r[4].switchValue.asToggleButton = 1;
    Attach();
    EXPECT_NE(Find<YSwitcher>("steps"), nullptr);
    YSelector* selector = Find<YSelector>("mode");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetItemCount(), 3);
    EXPECT_TRUE(selector->HasFlag(YSelector::FlagGradient));
    EXPECT_NE(Find<YSwitcher>("shape"), nullptr);
    EXPECT_NE(Find<YCheckBox>("on"), nullptr);
    YButton* toggle = Find<YButton>("solo");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->HasFlag(YButton::FlagSwitchable));
    // Switches carry their name themselves.
    EXPECT_EQ(Find<YStatic>("onLabel"), nullptr);
    EXPECT_NE(Find<YStatic>("modeLabel"), nullptr);
}

TEST_F(YPluginParametersTest, AValueNameFunctionNeverSeesTheLiveRecordWhileBuilding)
{
    Record* r = Make(1);
    r[0].InitFloat(YString("Sensitivity"), YString("s"), YString("Help."), 0.0, 1.0, 0.5, YString(), &PercentText);
    r[0].floatValue.value = 0.25;
    Attach();
    EXPECT_EQ(r[0].floatValue.value, 0.25);
    ASSERT_GE(gTextRecords.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(gTextRecords[i], &r[0]);
    YControl* control = panel->FindControl(0);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->helpText, YString("Help.<p><range>Range: 0% to 100%, default 50%</range>"));
    // Shown and typed through the record's own function.
    auto* value = dynamic_cast<YControlValue*>(control)->GetValue();
    EXPECT_EQ(value->GetDisplayText(), YString("25%"));
    value->ParseDisplayText(YString("75"));
    EXPECT_DOUBLE_EQ(r[0].floatValue.value, 0.75);
}

TEST_F(YPluginParametersTest, RangeHelpTakesTheFormatOrPlainNumbers)
{
    Record* r = Make(2);
    r[0].InitFloat(YString("Gain"), YString("g"), YString("G."), -24.0, 24.0, 0.0, YString("{+0.1} dB"));
    r[1].kind = Record::KindInteger;
    r[1].help = YString("N.");
    r[1].integerValue = {1, 16, 4, 4, 0, 0};
    EXPECT_EQ(YPluginParameters::MakeRangeHelp(r[0]),
              YString("G.<p><range>Range: -24.0 dB to +24.0 dB, default 0.0 dB</range>"));
    EXPECT_EQ(YPluginParameters::MakeRangeHelp(r[1]), YString("N.<p><range>Range: 1 to 16, default 4</range>"));
    r[1].help = YString();
    EXPECT_EQ(YPluginParameters::MakeRangeHelp(r[1]), YString());
}

TEST_F(YPluginParametersTest, AControlChangeReachesTheEffectAndTheSubclass)
{
    class Counting : public YPluginParameters
    {
    public:
        using YPluginParameters::YPluginParameters;
        void OnParameterChanged(int32_t index) override { changed.push_back(index); }
        std::vector<int32_t> changed;
    };
    delete panel;
    auto* counting = new Counting(window, YString("p"), false, false);
    panel = counting;
    Record* r = Make(2);
    r[0].InitGroup(YString("G"), YString(), 0, YString(), nullptr);
    r[1].InitFloat(YString("A"), YString("a"), YString(), 0, 1, 0, YString());
    Attach();
    gSent.clear();
    YControl* control = panel->FindControl(1);
    ASSERT_NE(control, nullptr);
    YOnNotifyParams params{nullptr, control};
    panel->OnControlChange(&params);
    EXPECT_EQ(gSent, (std::vector<Sent>{{YPlugin::CodeParameterChanged, 1, 0}}));
    EXPECT_EQ(counting->changed, (std::vector<int32_t>{1}));
}

TEST_F(YPluginParametersTest, AttachingSendsTheEditorAreaAndDetachingClosesIt)
{
    Record* r = Make(1);
    r[0].InitFloat(YString("A"), YString("a"), YString(), 0, 1, 0, YString());
    info.flags = YPluginParameters::GroupedWithUserArea | YPluginParameters::FixedRightColumn |
                 YPluginParameters::NoScroller | YPluginParameters::SplitLeftRight;
    Attach();
    YControl* user = panel->GetUserContainer();
    YControl* right = panel->GetRightContainer();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(user->GetName(), YString("user"));
    EXPECT_EQ(right->GetName(), YString("right"));
    EXPECT_EQ(right->layoutRatioX, 0);
    EXPECT_EQ(panel->GetGroupsParent()->GetName(), YString("standard"));
    EXPECT_EQ(gSent, (std::vector<Sent>{{YPlugin::CodeOpenEditor, reinterpret_cast<intptr_t>(user),
                                         reinterpret_cast<intptr_t>(right)}}));
    ASSERT_NE(host.tags.Find(YPluginParameters::TagPanel), nullptr);
    EXPECT_NE(host.editorHooks[1].load(), nullptr);

    // The same host again changes nothing.
    gSent.clear();
    panel->SetPlugin(&host, false);
    EXPECT_TRUE(gSent.empty());

    panel->SetPlugin(nullptr, false);
    EXPECT_EQ(gSent, (std::vector<Sent>{{YPlugin::CodeEditorClosed, reinterpret_cast<intptr_t>(user),
                                         reinterpret_cast<intptr_t>(right)}}));
    EXPECT_EQ(host.tags.Find(YPluginParameters::TagPanel), nullptr);
    EXPECT_EQ(host.editorHooks[0].load(), nullptr);
    EXPECT_EQ(host.editorHooks[1].load(), nullptr);
    EXPECT_EQ(panel->fillContainer->children.GetCount(), 0);
    EXPECT_EQ(panel->FindControl(0), nullptr);
}

TEST_F(YPluginParametersTest, HostHooksOnlyMarkAndTheTimerRefreshes)
{
    Record* r = Make(3);
    r[0].InitGroup(YString("G"), YString(), 0, YString("on"), nullptr);
    static uint8_t groupSwitch = 1;
    r[0].groupValue.switchPlace = &groupSwitch;
    r[1].InitFloat(YString("A"), YString("a"), YString(), 0, 1, 0, YString());
    r[2].InitFloat(YString("B"), YString("b"), YString(), 0, 1, 0, YString());
    Attach();
    auto* a = dynamic_cast<YControlValue*>(panel->FindControl(1));
    ASSERT_NE(a, nullptr);
    YControl* group = panel->FindControl(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->passesEnabledToChildren, 1);

    // The effect's notifications: nothing changes until the timer's pass.
    r[1].floatValue.value = 0.5;
    r[2].flags[1] = static_cast<uint8_t>(r[2].flags[1] & ~Record::Flag1Enabled);
    groupSwitch = 0;
    YPluginNotifyParams index(1);
    host.Dispatch(YPluginHost::CodeParameterChanged, &index);
    YPluginNotifyParams none;
    host.Dispatch(YPluginHost::CodeGroupLoaded, &none);
    EXPECT_TRUE(panel->FindControl(2)->enabled);
    EXPECT_EQ(group->passesEnabledToChildren, 1);

    panel->OnEditorTimer();
    EXPECT_FALSE(panel->FindControl(2)->enabled);
    EXPECT_EQ(group->passesEnabledToChildren, 0);
    EXPECT_DOUBLE_EQ(a->GetValue()->Get01(), 0.5);
    // The marks were taken: a second pass finds none.
    r[2].flags[1] = static_cast<uint8_t>(r[2].flags[1] | Record::Flag1Enabled);
    panel->OnEditorTimer();
    EXPECT_FALSE(panel->FindControl(2)->enabled);
    groupSwitch = 1;
}

TEST_F(YPluginParametersTest, ASwitchForTheCaptionBarGoesIntoTheLastFramedGroupsCaption)
{
    Record* r = Make(6);
    const auto captionSwitch = [](Record& record, const char* id, const char* help) {
        record.kind = Record::KindSwitch;
        record.identifier = YString::FromAnsiOrEmpty(id);
        record.name = YString::FromAnsiOrEmpty(id) + YString("!");
        record.help = YString::FromAnsiOrEmpty(help);
        record.switchValue.inCaptionBar = 1;
    };
    captionSwitch(r[0], "early", "");
    r[1].InitGroup(YString("Plain"), YString(), 0, YString(), nullptr);
    r[1].flags[1] = static_cast<uint8_t>(r[1].flags[1] & ~Record::Flag1FramedGroup);
    captionSwitch(r[2], "unframed", "");
    r[3].InitGroup(YString("Framed"), YString(), 0, YString(), nullptr);
    r[4].InitFloat(YString("A"), YString("a"), YString(), 0, 1, 0, YString());
    captionSwitch(r[5], "solo", "<name>Solo</name> plays alone.");
    Attach();
    // Before any framed group: check boxes in the grid.
    EXPECT_NE(Find<YCheckBox>("early"), nullptr);
    EXPECT_NE(Find<YCheckBox>("unframed"), nullptr);
    EXPECT_EQ(panel->FindCaptionButton(0), nullptr);

    EXPECT_EQ(Find<YCheckBox>("solo"), nullptr);
    EXPECT_EQ(panel->FindControl(5), nullptr);
    YControl* group = panel->FindControl(3);
    ASSERT_NE(group, nullptr);
    YCaptionButton* button = CaptionButton(group, "solo");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(panel->FindCaptionButton(5), button);
    EXPECT_EQ(button->content.GetText(), YString("solo!"));
    EXPECT_EQ(button->helpText, YString("<name>Solo</name> plays alone."));
    EXPECT_TRUE(button->GetFlag(YCaptionButton::FlagSwitchable));
    EXPECT_EQ(button->switchState.current, &r[5].switchValue.value);
    EXPECT_EQ(Tag(button, YPluginParameters::TagIndex), 5);

    gSent.clear();
    ClickCaption(group, button, 1);
    EXPECT_EQ(r[5].switchValue.value, 1);
    EXPECT_EQ(gSent, (std::vector<Sent>{{YPlugin::CodeParameterChanged, 5, 0}}));

    // The effect's own change: the button is in the map, so the panel repaints.
    panel->UpdateControl(5);
    r[5].flags[1] = static_cast<uint8_t>(r[5].flags[1] & ~Record::Flag1Enabled);
    panel->OnRefreshEnabledStates();
    EXPECT_FALSE(button->GetFlag(YCaptionButton::FlagEnabled));

    panel->SetPlugin(nullptr, false);
    EXPECT_EQ(panel->FindCaptionButton(5), nullptr);
}

TEST_F(YPluginParametersTest, AGroupSwitchIsTheEnableButtonOfTheGroupsCaption)
{
    Record* r = Make(2);
    uint8_t groupSwitch = 0;
    r[0].InitGroup(YString("Side-chain"), YString("<name>Side</name>."), 0, YString("side"), &groupSwitch);
    r[1].InitFloat(YString("A"), YString("a"), YString(), 0, 1, 0, YString());
    Attach();
    EXPECT_EQ(Find<YCheckBox>("enable"), nullptr);
    YControl* group = panel->FindControl(0);
    ASSERT_NE(group, nullptr);
    YCaptionButton* enable = CaptionButton(group, "enable");
    ASSERT_NE(enable, nullptr);
    ASSERT_TRUE(enable->content);
    EXPECT_EQ(enable->content->imageKind, YContentImageKind::StdIcon);
    EXPECT_EQ(enable->content->imageValue, 31); // "enable"
    EXPECT_EQ(enable->switchState.current, &groupSwitch);
    EXPECT_EQ(Tag(enable, YPluginParameters::TagIndex), 0);
    EXPECT_EQ(Tag(enable, YPluginParameters::TagGroup), reinterpret_cast<intptr_t>(group));
    EXPECT_EQ(group->passesEnabledToChildren, 0);

    gSent.clear();
    ClickCaption(group, enable, 1);
    EXPECT_EQ(group->passesEnabledToChildren, 1);
    EXPECT_EQ(gSent, (std::vector<Sent>{{YPlugin::CodeParameterChanged, 0, 0}}));
    ClickCaption(group, enable, 0);
    EXPECT_EQ(group->passesEnabledToChildren, 0);
}

TEST_F(YPluginParametersTest, AGroupShowsItsStandardIconAtItsRight)
{
    Record* r = Make(3);
    r[0].InitGroup(YString("G"), YString(), 0, YString(), nullptr);
    r[0].groupValue.stdIcon = 5;
    r[1].InitFloat(YString("A"), YString("a"), YString(), 0, 1, 0, YString());
    r[2].InitGroup(YString("H"), YString(), 0, YString(), nullptr);
    Attach();
    YStatic* icon = FindIn<YStatic>(panel->FindControl(0), YString("icon"));
    ASSERT_NE(icon, nullptr);
    const YContentRef content = icon->GetContent();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->imageKind, YContentImageKind::StdIcon);
    EXPECT_EQ(content->imageValue, 5);
    EXPECT_NE(dynamic_cast<YLayoutRight*>(icon->placingLayout), nullptr);
    // No icon, no static.
    EXPECT_EQ(FindIn<YStatic>(panel->FindControl(2), YString("icon")), nullptr);
}

TEST_F(YPluginParametersTest, TheFirstGroupDecidesTheMainContainerWhateverComesBeforeIt)
{
    Record* r = Make(3);
    r[0].InitFloat(YString("A"), YString("a"), YString(), 0, 1, 0, YString());
    r[1].InitGroup(YString("G"), YString(), 1, YString(), nullptr); // beside in every mode
    r[2].InitFloat(YString("B"), YString("b"), YString(), 0, 1, 0, YString());
    Attach();
    auto* main = Find<YContainer>("MainContainer");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->parent, panel->GetGroupsParent());
    EXPECT_EQ(panel->FindControl(0)->parent, main);
    EXPECT_EQ(panel->FindControl(1)->collapseRing, main);
}

TEST_F(YPluginParametersTest, F1OverAGroupWithoutHelpListsItsControls)
{
    Record* r = Make(3);
    r[0].InitGroup(YString("G"), YString(), 0, YString(), nullptr);
    r[1].InitFloat(YString("A"), YString("a"), YString("<name>A</name> moves."), 0, 1, 0, YString());
    r[2].kind = Record::KindSwitch;
    r[2].identifier = YString("b");
    r[2].help = YString("<name>B</name> switches.");
    Attach();
    YControl* group = panel->FindControl(0);
    ASSERT_NE(group, nullptr);
    YString text;
    YControl* helped = nullptr;
    EXPECT_TRUE(gui.windows->ComposeHelp(group, text, helped));
    EXPECT_EQ(helped, window);
    EXPECT_NE(text.FindNoCase(YString("<name>A</name> moves.")), -1);
    EXPECT_NE(text.FindNoCase(YString("<name>B</name> switches.")), -1);
}

TEST_F(YPluginParametersTest, AnActionButtonPressesOnlyWhileAttached)
{
    Record* r = Make(2);
    r[0].InitFloat(YString("A"), YString("a"), YString(), 0, 1, 0, YString());
    r[1].kind = Record::KindAction;
    r[1].name = YString("Reset");
    r[1].actionValue.press = &Press;
    r[1].actionValue.context = &gPressed;
    Attach();
    auto* button = Find<YButton>("Button1");
    ASSERT_NE(button, nullptr);
    YOnClickParams click{nullptr, button, 0, 0};
    panel->OnActionButtonClick(&click);
    EXPECT_EQ(gPressed, (std::vector<int32_t>{1}));
    // Detached: the click of a button that outlived the build calls nothing.
    YPluginHost* kept = panel->host;
    panel->host = nullptr;
    panel->OnActionButtonClick(&click);
    panel->host = kept;
    EXPECT_EQ(gPressed, (std::vector<int32_t>{1}));
}

TEST_F(YPluginParametersTest, MovesAreClampedAndHiddenRecordsLeftOut)
{
    Record* r = Make(4);
    const char* ids[] = {"a", "b", "c", "d"};
    for (int32_t i = 0; i < 4; ++i)
        r[i].InitFloat(YString::FromAnsiOrEmpty(ids[i]), YString::FromAnsiOrEmpty(ids[i]), YString(), 0, 1, 0,
                       YString());
    r[0].display[0] = 10;  // to the end
    r[3].display[0] = -10; // to the start
    r[2].flags[0] |= Record::Flag0Hidden;
    Attach();
    std::vector<std::string> order;
    for (YControl* child : panel->GetGroupsParent()->children)
        if (dynamic_cast<YTracker*>(child) != nullptr)
            order.push_back(child->GetName().ToStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"d", "b", "a"}));
    EXPECT_EQ(panel->FindControl(2), nullptr);
}

TEST(YShellEditorContents, TheProductsEditorHoldsTheParameterPanel)
{
    YGuiEnvironment gui;
    YAudioPlugin* plugin = YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface);
    ASSERT_NE(plugin, nullptr);
    auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(plugin);
    ASSERT_NE(adapter, nullptr);
    ASSERT_TRUE(plugin->CreateEditor());
    auto* editor = dynamic_cast<YControl*>(plugin->GetEditor());
    ASSERT_NE(editor, nullptr);
    auto* panel = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter::PluginParametersExt*>(adapter->parameterPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), YString("MainPluginParameters"));
    EXPECT_EQ(panel->parent->GetName(), YString("PluginParametersContainer"));
    ASSERT_NE(adapter->userControls, nullptr);
    EXPECT_EQ(static_cast<YControl*>(adapter->userControls)->children.GetCount(), 0);
    EXPECT_EQ(panel->GetHost(), adapter->GetHost());
    EXPECT_EQ(panel->effect, adapter->GetEffect());
    // The product's groups sit in "standard", its own editor goes into "user".
    EXPECT_EQ(panel->GetGroupsParent()->GetName(), YString("standard"));
    YPluginInfo* info = adapter->GetHost()->GetInfo();
    for (int32_t i = 0; i < info->recordCount; ++i) {
        const bool hidden = (info->records[i].flags[0] & Record::Flag0Hidden) != 0;
        EXPECT_EQ(panel->FindControl(i) != nullptr, !hidden) << i;
    }
    plugin->DestroyEditor();
    EXPECT_EQ(adapter->parameterPanel, nullptr);
    EXPECT_EQ(adapter->userControls, nullptr);
    delete plugin;
}
