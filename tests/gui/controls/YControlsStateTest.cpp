// What buttons, check boxes and scroll bars keep in a window's state and how they take it
// back, and the cursors they show.
#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YScrollBar.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The word "absent" keeps a missing attribute apart from one that is stored with an empty text.
std::string Attribute(YXmlItem& item, const char* name)
{
    const YString key = YString::CopyFromAnsi(name);
    return item.HasAttribute(key) ? item.GetAttribute(key).ToStdString() : "absent";
}

// Scroll-bar cursors from the arrow size the style hands over, recorded.
class CursorStyle : public YFillStyle
{
public:
    // The sum depends on each number passed in: position 3, 4 gives 107 only if extra arrives as
    // 0.
    int32_t GetScrollBarCursor(YControl* control, int32_t x, int32_t y, int32_t extra) override
    {
        asked = control;
        return x + y + extra + 100;
    }

    YControl* asked = nullptr;
};

} // namespace

TEST(YControlsStateTest, OnlySwitchableOrGroupedButtonsKeepTheirSwitchedState)
{
    YControl parent(nullptr, YString("p"));
    YButton plain(&parent, YString("plain"), YContentRef::MakeNew());
    YXmlItem nothing("b");
    // A button that is neither switchable nor in a group answers false and writes nothing. The
    // attribute is then added by hand to show that loading ignores it too.
    EXPECT_FALSE(plain.SaveState(&nothing));
    EXPECT_EQ(Attribute(nothing, "switched"), "absent");
    nothing.SetAttribute(YString("switched"), 1);
    plain.LoadState(&nothing);
    EXPECT_FALSE(plain.IsSwitched());

    YButton toggle(&parent, YString("toggle"), YContentRef::MakeNew());
    toggle.SetFlag(YButton::FlagSwitchable, true);
    toggle.SetSwitched(true);
    YXmlItem saved("b");
    EXPECT_TRUE(toggle.SaveState(&saved));
    EXPECT_EQ(Attribute(saved, "switched"), "1");
    // Switched off again so that only LoadState can bring the state back.
    toggle.SetSwitched(false);
    toggle.LoadState(&saved);
    EXPECT_TRUE(toggle.IsSwitched());
    // Without the key the state stays.
    YXmlItem empty("b");
    toggle.LoadState(&empty);
    EXPECT_TRUE(toggle.IsSwitched());
}

TEST(YControlsStateTest, AGroupButtonStoredAsSwitchedBecomesTheSelection)
{
    YControl parent(nullptr, YString("p"));
    int32_t group = 0;
    YButton first(&parent, YString("first"), YContentRef::MakeNew());
    YButton second(&parent, YString("second"), YContentRef::MakeNew());
    first.SetGroupValue(&group);
    second.SetGroupValue(&group);
    // The buttons share one integer, and a button counts as switched while that integer equals its
    // switched value. The group starts at 0, so this button, with 1, is first saved as "0";
    // loading a stored 1 writes its value into the group.
    second.SetSwitchedValue(1);
    second.SetFlag(YButton::FlagUnswitchable, true);

    YXmlItem off("b");
    EXPECT_TRUE(second.SaveState(&off));
    EXPECT_EQ(Attribute(off, "switched"), "0");

    YXmlItem on("b");
    on.SetAttribute(YString("switched"), 1);
    second.LoadState(&on);
    EXPECT_EQ(group, 1);
    // Already selected, and unswitchable: it stays selected.
    second.LoadState(&on);
    EXPECT_EQ(group, 1);
    // A stored 0 leaves the group as it is.
    first.LoadState(&off);
    EXPECT_EQ(group, 1);
}

TEST(YControlsStateTest, ACheckBoxKeepsItsStateAndFallsBackToItsDefault)
{
    YControl parent(nullptr, YString("p"));
    YRadioGroup radio;
    YCheckBox box(&parent, YString("c"));
    YCheckBox other(&parent, YString("o"));
    radio.Add(&box);
    radio.Add(&other);
    // Both boxes belong to one radio group and the other one is checked. If loading went through
    // the group, checking the first box would clear it.
    other.SetStateBinding(YValueBinding<int8_t>(1));
    // Differs from the saved 0 and the loaded 1, so a 2 after loading the empty item can come only
    // from this default.
    box.defaultState = 2;

    YXmlItem item("c");
    EXPECT_TRUE(box.SaveState(&item));
    EXPECT_EQ(Attribute(item, "check"), "0");

    // Written straight into the byte: the group is left alone.
    item.SetAttribute(YString("check"), 1);
    box.LoadState(&item);
    EXPECT_EQ(box.GetCheckState(), 1);
    EXPECT_EQ(other.GetCheckState(), 1);
    YXmlItem empty("c");
    box.LoadState(&empty);
    EXPECT_EQ(box.GetCheckState(), 2);
}

TEST(YControlsStateTest, AScrollBarKeepsItsRangeAndPositionAndAsksTheStyleForItsCursor)
{
    YGuiEnvironment gui;
    auto* style = new CursorStyle;
    auto* window = new YWindow(nullptr, YString("w"), YString("W"), 0);
    window->SetStyle(style);
    auto* bar = new YScrollBar(window, YString("s"), 1, 0, 99, 20, 10, 1);
    YXmlItem item("s");
    EXPECT_TRUE(bar->SaveState(&item));
    EXPECT_EQ(Attribute(item, "mmin"), "0");
    EXPECT_EQ(Attribute(item, "mmax"), "99");
    EXPECT_EQ(Attribute(item, "pos"), "20");
    EXPECT_EQ(Attribute(item, "pagesize"), "10");

    // Moves the bar to another range, position and page first, so that the checks below see what
    // LoadState brought back.
    bar->SetValues(0, 10, 0, 5, false);
    bar->LoadState(&item);
    EXPECT_EQ(bar->maximum, 99);
    EXPECT_EQ(bar->position, 20);
    EXPECT_EQ(bar->pageSize, 10);
    // Stored values outside the range are limited as when set.
    YXmlItem bad("s");
    // The text is too large for a 32-bit number. The item holds no range or page, so 0..99 and 10
    // remain, and the position ends at the last full page: 99 - 10 + 1 is 90.
    bad.SetAttribute(YString("pos"), YString("99999999999"));
    bar->LoadState(&bad);
    EXPECT_EQ(bar->position, 90);

    YCursor* custom = nullptr;
    EXPECT_EQ(bar->GetCursor(3, 4, custom), 107);
    EXPECT_EQ(style->asked, bar);
    // The window goes first because it still refers to the style. SetStyle left the ownership with
    // the test, so the style is deleted here.
    delete window;
    delete style;
}

TEST(YControlsStateTest, ButtonsAndCheckBoxesShowTheLinkCursor)
{
    YControl parent(nullptr, YString("p"));
    YButton button(&parent, YString("b"), YContentRef::MakeNew());
    YCheckBox box(&parent, YString("c"));
    YCursor* custom = nullptr;
    EXPECT_EQ(button.GetCursor(0, 0, custom), 4);
    EXPECT_EQ(box.GetCursor(0, 0, custom), 4);
}
