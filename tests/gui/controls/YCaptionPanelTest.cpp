// The textured style's caption panel: which standard buttons a captioned control shows, where
// the buttons and the gaps of caption-button records stand, what stays the same across
// arrangements, and what the buttons' clicks do.
#include "gui/controls/YCaptionPanel.h"

#include "gui/controls/YCaptionButton.h"
#include "YControlServicesStandIn.h"
#include "gui/controls/YControlServices.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "support/YGuiTestKit.h"
#include "support/YScopedServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t IconWidth = 12;
constexpr int32_t RecordWidth = 16;

// A textured style without a definition whose standard icons are 12 x 10 and whose caption
// records keep the panel 2 pixels in from the left and 3 from the right.
class CaptionStyle : public YTexturedStyle
{
public:
    CaptionStyle() : icon(IconWidth, 10, false)
    {
        renderer = new YRenderer_YBitmap(false, true);
        // PrepareControl needs an image for the control's type together with caption type 2, so
        // both types used below get one. A window 200 wide gets a panel of 200 - 2 - 3 = 195, a
        // control 120 wide one of 115, and the height is 18 - 1 - 1 = 16.
        for (int32_t type : {YControl::TypeWindow, 3}) {
            CaptionImage* q = GetCaptionImage(type, 2);
            q->captionimageheight = 18;
            q->contentleftborder = 2;
            q->contentrightborder = 3;
            q->contenttopborder = 1;
            q->contentbottomborder = 1;
        }
    }
    // The same bitmap answers any icon number, so the standard buttons come out 12 wide and the
    // expected positions are plain multiples of IconWidth.
    YBitmap* GetStdIcon(int32_t, YControl*, uint8_t) override { return &icon; }

    YBitmap icon;
};

// Records the help the control was asked for.
class Captioned : public YControl
{
public:
    using YControl::YControl;
    // Overridden to note the request instead of showing help. Both lists grow together, so entry n
    // of each belongs to the same call.
    void ShowHelp(int32_t kind, YControl* control) override
    {
        helped.push_back(control);
        kinds.push_back(kind);
    }

    std::vector<YControl*> helped;
    std::vector<int32_t> kinds;
};

class RecordLog : public YEventTarget
{
public:
    // The event carries the record itself, not the button on the panel that was pressed.
    void OnClick(YOnItemParams<YCaptionButton*>* params) { records.push_back(params->item); }

    std::vector<YCaptionButton*> records;
};

// Clicks are posted to the global processor, so a test calls this before it looks at their
// effects.
void Deliver()
{
    YGlobalEventProcessor().ProcessEvents();
}

// Holds one top window with the textured style. Tests set the window's fields directly and then
// call PrepareControl, which brings the caption panel in line with them.
class YCaptionPanelTest : public ::testing::Test
{
protected:
    YCaptionPanelTest()
    {
        YStyleServices::Install(&YControlsStyleServices::Get());
        window = new Captioned(nullptr, YString("window"));
        window->InitializeWindow(nullptr, YString("Window"), 1, {0, 0}, {200, 100}, 0);
        window->SetStyle(&style);
        // Type and caption type must match an image registered by CaptionStyle; the width of 200
        // is what the 195 in the expected positions comes from.
        window->controlType = YControl::TypeWindow;
        window->captionType = 2;
        window->width = 200;
        window->height = 100;
    }
    // The destructor body runs before the members are destroyed, so the window goes while its
    // style and the environment still exist.
    ~YCaptionPanelTest() override { delete window; }

    // Gives null for a control without a caption instance, as after DetachControl. Shown
    // dereferences the result, so it needs a control that has been prepared with a caption.
    YTexturedCaptionInstance* Instance(YControl* control)
    {
        return static_cast<YTexturedCaptionInstance*>(YTexturedStyle::FindCaptionInstance(control));
    }

    // The names of the visible buttons of the control's panel from right to left.
    std::vector<std::string> Shown(YControl* control)
    {
        // The key is the negated x, so an ascending sort puts the rightmost button first: x 183
        // and 171 become -183 and -171, and 183 is listed first.
        std::vector<std::pair<int32_t, std::string>> found;
        for (YControl* child : Instance(control)->panel->children)
            if (child->visible)
                found.emplace_back(-child->x, child->GetName().ToStdString());
        std::sort(found.begin(), found.end());
        std::vector<std::string> names;
        for (const auto& [x, name] : found)
            names.push_back(name);
        return names;
    }

    // Declared first and so destroyed last: the earlier style services come back after the
    // environment and the style are gone.
    YRestoredServices<YStyleServices> restoredStyleServices;
    YGuiEnvironment gui;
    CaptionStyle style;
    Captioned* window = nullptr;
};

} // namespace

TEST_F(YCaptionPanelTest, ACaptionedPanelShowsOnlyHelpAndCollapseForItNeedsATopWindowForTheOthers)
{
    auto* panel = new Captioned(window, YString("panel"));
    panel->controlType = 3;
    panel->captionType = 2;
    // The four option bits are set, so the missing window buttons are due to the control being no
    // top window and not to its options.
    panel->captionOptions = 0x0F;
    panel->collapsible = 1;
    panel->width = 120;
    style.PrepareControl(panel);
    EXPECT_EQ(Shown(panel), (std::vector<std::string>{"Collapse", "Help"}));

    YTexturedCaptionInstance* instance = Instance(panel);
    EXPECT_EQ(instance->panel->GetName().ToStdString(), "CaptionPanel");
    EXPECT_EQ(instance->panel->x, 2);
    EXPECT_EQ(instance->panel->y, 1);
    EXPECT_EQ(instance->panel->width, 115);
    EXPECT_EQ(instance->panel->height, 16);
    EXPECT_TRUE(instance->panel->overlay);
    EXPECT_FALSE(instance->panel->enableSaveState);
    // A button that does not apply is not created here, rather than created and hidden, so users
    // of the instance must expect null.
    EXPECT_EQ(instance->closeButton, nullptr);
    EXPECT_EQ(instance->buttonCount, 2);
    EXPECT_EQ(instance->collapseButton->controlType, 7);
    EXPECT_FALSE(instance->collapseButton->tabStop);
}

TEST_F(YCaptionPanelTest, ATopWindowShowsItsButtonsFromTheRightInTheirOrder)
{
    window->captionOptions = 0x0F;
    window->collapsible = 1;
    style.PrepareControl(window);
    EXPECT_EQ(Shown(window), (std::vector<std::string>{"Close", "Maximize", "Minimize", "Collapse", "Help"}));
    YTexturedCaptionInstance* instance = Instance(window);
    // The panel is 195 wide: the close button ends at its right edge.
    EXPECT_EQ(instance->closeButton->x, 195 - IconWidth);
    // Standard buttons touch without a gap: the close button starts at 195 - 12 = 183 and this one
    // at 171.
    EXPECT_EQ(instance->maximizeButton->x, 195 - 2 * IconWidth);
    EXPECT_EQ(instance->closeButton->GetContent()->imageValue, 16);
    EXPECT_EQ(instance->helpButton->GetContent()->imageValue, 20);

    // Collapsed windows cannot be maximised; without the help bit there is no help button.
    window->collapsed = 1;
    window->captionOptions = 0x07;
    style.PrepareControl(window);
    EXPECT_EQ(Shown(window), (std::vector<std::string>{"Close", "Minimize", "Collapse"}));
    // Minimize moves up into the place Maximize had, 171, so a button that is not shown leaves no
    // hole in the row.
    EXPECT_EQ(instance->minimizeButton->x, 195 - 2 * IconWidth);
}

TEST_F(YCaptionPanelTest, AGapStandsBeforeARecordOnlyAfterAnotherButtonAndLayoutsDoNotPileUp)
{
    window->captionOptions = 0;
    auto* first = new YCaptionButton(YString("first"), YContentRef::WithStdIcon(YString(), 3, 1), false);
    auto* second = new YCaptionButton(YString("second"), YContentRef::WithStdIcon(YString(), 4, 1), false);
    for (YCaptionButton* record : {first, second}) {
        // Both records ask for a gap, so its absence before "second" comes from the placing rule
        // and not from the flags.
        record->SetFlag(YCaptionButton::FlagGapBefore, true);
        record->panelData[0] = RecordWidth;
        record->panelData[1] = 10;
    }
    // Placed from the last record to the first: "second" comes first and gets no gap.
    window->AddLinkedParameter(first);
    window->AddLinkedParameter(second);

    YTexturedCaptionInstance* instance = nullptr;
    int32_t layouts = 0;
    // Arranges the same window again and again. Positions are compared in the first and the last
    // round; one layout leaked per round would show as 100 extra at the end.
    for (int32_t round = 1; round <= 101; ++round) {
        style.PrepareControl(window);
        instance = Instance(window);
        if (round == 1)
            layouts = instance->panel->layouts.GetCount();
        if (round == 1 || round == 101) {
            SCOPED_TRACE(round);
            YControl* secondButton = style.GetCaptionInstance(window, second);
            YControl* firstButton = style.GetCaptionInstance(window, first);
            ASSERT_NE(secondButton, nullptr);
            ASSERT_NE(firstButton, nullptr);
            EXPECT_EQ(secondButton->GetName().ToStdString(), "Button1");
            EXPECT_EQ(secondButton->x, 195 - RecordWidth);
            // The second record takes 195 - 16 = 179. This one lies a gap of 8 and its own 16
            // further left, at 155.
            EXPECT_EQ(firstButton->x, 195 - 2 * RecordWidth - 8);
            EXPECT_EQ(instance->buttonCount, 2);
        }
    }
    // Two buttons with a side layout each and two gap borders, one of them closed.
    EXPECT_EQ(layouts, 4);
    EXPECT_EQ(instance->panel->layouts.GetCount(), layouts);

    // A help button placed first gives the first placed record a gap too.
    window->captionOptions = 0x08;
    style.PrepareControl(window);
    // From the right edge come 12 for the help button, 8 for the gap and 16 for the record: 195 -
    // 36 = 159.
    EXPECT_EQ(style.GetCaptionInstance(window, second)->x, 195 - IconWidth - 8 - RecordWidth);
    // The one extra layout is the help button's own side layout. The gap border of "second"
    // existed already and has merely opened.
    EXPECT_EQ(instance->panel->layouts.GetCount(), layouts + 1);

    // A record without the visible bit is still placed and counted, and hidden.
    second->SetFlag(YCaptionButton::FlagVisible, false);
    style.PrepareControl(window);
    EXPECT_FALSE(style.GetCaptionInstance(window, second)->visible);
    // The count covers help and both records, the hidden one included, so it is not the number of
    // visible buttons.
    EXPECT_EQ(instance->buttonCount, 3);

    // A record that goes takes its button and layouts with it.
    window->linkedObjects.RemoveAt(1);
    style.PrepareControl(window);
    // Of five layouts, the side layout and the gap border of "second" are gone. Three remain: one
    // for help and two for "first", which moves into the freed place at 159.
    EXPECT_EQ(instance->panel->layouts.GetCount(), layouts - 1);
    EXPECT_EQ(style.GetCaptionInstance(window, first)->x, 195 - IconWidth - 8 - RecordWidth);
}

TEST_F(YCaptionPanelTest, CaptionTypeZeroHidesThePanelUntilACaptionComesBack)
{
    window->captionOptions = 0x01;
    style.PrepareControl(window);
    YTexturedCaptionInstance* instance = Instance(window);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->panel->visible);
    window->captionType = 0;
    style.PrepareControl(window);
    // The panel is hidden and not destroyed: the instance pointer taken earlier stays valid, and
    // the same instance is found again once the caption type returns to 2.
    EXPECT_FALSE(instance->panel->visible);
    window->captionType = 2;
    style.PrepareControl(window);
    EXPECT_EQ(Instance(window), instance);
    EXPECT_TRUE(instance->panel->visible);
    EXPECT_EQ(Shown(window), (std::vector<std::string>{"Close"}));

    // Unlike caption type 0, detaching drops the instance and also removes its panel from the
    // window's children.
    style.DetachControl(window);
    EXPECT_EQ(Instance(window), nullptr);
    for (YControl* child : window->children)
        EXPECT_NE(child->GetName().ToStdString(), "CaptionPanel");
}

TEST_F(YCaptionPanelTest, ARecordButtonWritesItsSwitchStateAndFiresTheRecord)
{
    window->captionOptions = 0;
    uint8_t outside = 0;
    auto* record = new YCaptionButton(YString("Bypass"), YContentRef::WithStdIcon(YString(), 3, 1), true,
                                      YValueBinding<uint8_t>(&outside));
    // A new record has this flag set. Clearing it before PrepareControl is what gives the button a
    // cleared flag, so that a click may switch it.
    record->SetFlag(YCaptionButton::FlagUnswitchable, false);
    RecordLog log;
    record->onClick.Connect<&RecordLog::OnClick>(&log);
    window->AddLinkedParameter(record);
    style.PrepareControl(window);
    auto* button = dynamic_cast<YButton*>(style.GetCaptionInstance(window, record));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->HasFlag(YButton::FlagSwitchable));
    EXPECT_FALSE(button->HasFlag(YButton::FlagUnswitchable));

    button->Click(1, 1);
    Deliver();
    // The click goes through the record's binding into the caller's byte, and the record's own
    // event fires once with the record as its item.
    EXPECT_EQ(outside, 1);
    EXPECT_TRUE(record->switchState.set);
    EXPECT_EQ(log.records, (std::vector<YCaptionButton*>{record}));

    // The program's byte is the button's look.
    outside = 0;
    // No event and no arrangement lies between the write and this check, so the button has to read
    // the bound byte itself and not a stored copy.
    EXPECT_FALSE(button->IsSwitched());

    // A new icon of the record reaches its button at the next arrangement.
    record->content = YContentRef::WithStdIcon(YString(), 5, 1);
    style.PrepareControl(window);
    // Read through the pointer taken before the change: the arrangement updates the existing
    // button and does not replace it.
    EXPECT_EQ(button->GetContent()->imageValue, 5);
}

TEST_F(YCaptionPanelTest, HelpShowsTheControlsHelpAndARightClickDoesNothingWithoutTheKeys)
{
    window->captionOptions = 0x08;
    // Both handlers append to one list, so the two entries expected at the end stand for one left
    // and one right click. The test makes no separate call to install the object.
    struct Commands final : YControlServicesStandIn
    {
        void OnCaptionHelpClick(YControl* control) override { commands.push_back(control); }
        void OnCaptionHelpRightClick(YControl* control) override { commands.push_back(control); }
        std::vector<YControl*> commands;
    } recorder;
    std::vector<YControl*>& commands = recorder.commands;
    style.PrepareControl(window);
    YButton* help = Instance(window)->helpButton;
    ASSERT_NE(help, nullptr);

    help->Click(1, 1);
    Deliver();
    // The help request names the captioned window, not the button that was clicked.
    EXPECT_EQ(window->helped, (std::vector<YControl*>{window}));
    // The explicit request, which apologises when there is no help.
    EXPECT_EQ(window->kinds, (std::vector<int32_t>{1}));
    help->onRightClick.PostClick(&YGlobalEventProcessor(), help, 1, 1);
    Deliver();
    EXPECT_TRUE(commands.empty());

    // Ctrl, Alt and Shift held: the commands instead of the help.
    gui.TestSystem()->inputState = YModifierCtrl | YModifierAlt | YModifierShift;
    help->Click(1, 1);
    help->onRightClick.PostClick(&YGlobalEventProcessor(), help, 1, 1);
    Deliver();
    // Still the single request from the first click: neither the plain right click nor the clicks
    // with the keys held asked for help.
    EXPECT_EQ(window->helped.size(), 1u);
    EXPECT_EQ(commands, (std::vector<YControl*>{window, window}));
}

TEST_F(YCaptionPanelTest, AMaximizedWindowShowsItsSwitchedLookAndADoubleClickRestoresIt)
{
    window->captionOptions = 0x0F;
    window->MaximizeWindow();
    // Without this the later check that the window is no longer maximised could pass without the
    // double click doing anything.
    ASSERT_TRUE(window->IsWindowMaximized());
    style.PrepareControl(window);
    YTexturedCaptionInstance* instance = Instance(window);
    ASSERT_NE(instance->maximizeButton, nullptr);
    EXPECT_TRUE(instance->maximizeButton->IsSwitched());

    // Posted on the caption panel, since it is the panel that receives double clicks on the
    // caption and acts for the window.
    instance->panel->onLeftDoubleClick.PostClick(&YGlobalEventProcessor(), instance->panel, 1, 1);
    Deliver();
    EXPECT_FALSE(window->IsWindowMaximized());
    style.PrepareControl(window);
    EXPECT_FALSE(instance->maximizeButton->IsSwitched());

    // A collapsible control collapses instead.
    window->collapsible = 1;
    // The window is no longer maximised here; with collapsible set, the same double click goes to
    // the collapsed state.
    instance->panel->onLeftDoubleClick.PostClick(&YGlobalEventProcessor(), instance->panel, 1, 1);
    Deliver();
    EXPECT_TRUE(window->collapsed);
}

TEST_F(YCaptionPanelTest, TheCaptionStaysUsableWhileThePanelDisablesItsChildren)
{
    auto* panel = new Captioned(window, YString("panel"));
    panel->controlType = 3;
    panel->captionType = 2;
    panel->width = 120;
    uint8_t on = 0;
    auto* record = new YCaptionButton(YString("enable"), YContentRef::WithStdIcon(YString(), 31, 1), true,
                                      YValueBinding<uint8_t>(&on));
    panel->AddLinkedParameter(record);
    // An ordinary child for comparison: clearing passesEnabledToChildren disables it, while the
    // caption's button beside it stays usable.
    auto* inside = new YControl(panel, YString("inside"));
    panel->passesEnabledToChildren = 0;
    style.PrepareControl(panel);
    auto* button = dynamic_cast<YButton*>(style.GetCaptionInstance(panel, record));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(inside->IsEnabledInTree());
    // The switch that turns the children on again can still be pressed.
    EXPECT_TRUE(button->IsEnabledInTree());
    // The exception covers the children switch alone. Disabling the panel itself does reach the
    // caption's buttons.
    panel->SetEnabled(false);
    EXPECT_FALSE(button->IsEnabledInTree());
}
