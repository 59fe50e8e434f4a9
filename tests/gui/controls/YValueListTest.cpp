// Picking a discrete value from its list (plain menu or grouped window) and typing a value
// into the prompt, through the test window system's modal loops.
#include "gui/controls/YValueList.h"

#include "core/YValueList.h"
#include "core/YValueNumber.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YEditTextDialog.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YValueButton.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/lists/YMenu.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YSyntheticFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using NameList = YValueList<const char*, const char* const*, int>;
using Number = YValueNumber<double, double, 0, 0>;

// A list value that asks for a number of menu columns.
class Names : public NameList
{
public:
    using NameList::NameList;
    // The menu takes its column count from this override. It stays 0 unless a test sets the field.
    int GetListColumnCount() const override { return columns; }
    int columns = 0;
};

class ChangeLog : public YEventTarget
{
public:
    void OnChange(YOnNotifyParams*) { ++changes; }
    int changes = 0;
};

std::vector<YString> Keys(const std::vector<std::string>& texts)
{
    // Turns texts into the keys that grouping works on. The grouping functions see these keys and
    // never the texts.
    std::vector<YString> keys;
    for (const std::string& text : texts)
        keys.push_back(GetValueListGroupKey(YString::FromAnsiOrEmpty(text.c_str())));
    return keys;
}

// count texts: "Low 1".."Low 5" when grouped, else "Entry 0", "Entry 1"... alternating with
// single words, so that no five neighbours share a key.
std::vector<std::string> Texts(int count, bool grouped)
{
    // Texts(20, true) gives "Low 1" to "Low 5", then "Single5", "Entry 6" and so on: exactly one
    // run of five with a common first word.
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        if (grouped && i < 5)
            texts.push_back("Low " + std::to_string(i + 1));
        else
            texts.push_back((i % 2 == 0 ? "Entry " : "Single") + std::to_string(i));
    }
    return texts;
}

// Looks at direct children only and returns the first with the name, or null, which callers have
// to check.
YControl* Child(YControl* parent, const char* name)
{
    for (int32_t i = 0; i < parent->children.GetCount(); ++i)
        if (parent->children[i]->GetName() == YString::FromAnsiOrEmpty(name))
            return parent->children[i];
    return nullptr;
}

class YValueListTest : public ::testing::Test
{
protected:
    YValueListTest()
    {
        // Time stands still at 1000 during a test. The destructor puts the steady clock back so
        // that later tests do not inherit the frozen one.
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
        window = new YControl(nullptr, YString("w"));
        window->InitializeWindow(nullptr, YString("W"), 0, {100, 50}, {200, 100}, 0);
    }
    ~YValueListTest() override { Win32Testing::UseSteadyClock(); }

    // A value button over a list value of these texts (index 0).
    YValueButton* Button(const std::vector<std::string>& texts)
    {
        // The value keeps pointers into these strings, so they are copied first and pointed to
        // afterwards. Another call replaces the strings and leaves the pointers of an earlier
        // button's value dangling, so that value must be gone or unused by then.
        storage_ = texts;
        pointers_.clear();
        for (const std::string& text : storage_)
            pointers_.push_back(text.c_str());
        index = 0;
        // The value is bound to index itself, so a choice shows there without asking the button.
        auto* value = new Names(YValueBinding<int>(&index), pointers_.data(), static_cast<int>(pointers_.size()));
        auto* button = new YValueButton(window, YString("knob"), value, true);
        button->onChange.Connect<&ChangeLog::OnChange>(&log);
        return button;
    }
    int Changes()
    {
        // The count adds up over the whole test. An expected 1 after a second action therefore
        // means that this action reported nothing.
        YGlobalEventProcessor().ProcessEvents();
        return log.changes;
    }

    // Declared before gui so that it is destroyed after it: the environment's style points to this
    // font.
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YControl* window = nullptr;
    // The log, the index and the texts are destroyed before gui, so a test deletes its buttons
    // itself while these are still there.
    ChangeLog log;
    int index = 0;

private:
    std::vector<std::string> storage_;
    std::vector<const char*> pointers_;
};

} // namespace

TEST(YValueListKeys, AKeyIsTheFirstWordOfATextThatStartsWithALetter)
{
    // The key keeps its case, so "Low" and "low" are different groups. A leading digit, sign,
    // space or non-ASCII byte gives an empty key, as does an empty text.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Low 1", "Low"}, {"low cut", "low"}, {"Hall", "Hall"}, {"Z 9", "Z"},           {"1 kHz", ""},
        {"-3 dB", ""},    {" Low", ""},       {"", ""},         {"\xc3\x84rger x", ""},
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(GetValueListGroupKey(YString::FromAnsiOrEmpty(text)), YString::FromAnsiOrEmpty(key)) << text;
}

TEST(YValueListKeys, TwentyEntriesWithFiveNeighboursOfOneWordAreGrouped)
{
    // These 19 texts contain the same run of five as the 20 below, so the count alone makes the
    // difference.
    EXPECT_FALSE(UsesGroupedValueList(Keys(Texts(19, true)))) << "19 entries always get the menu";
    EXPECT_TRUE(UsesGroupedValueList(Keys(Texts(20, true))));
    EXPECT_FALSE(UsesGroupedValueList(Keys(Texts(40, false))));
    // Four of a word, broken by another, then four again: no run of five.
    std::vector<std::string> broken = Texts(20, false);
    // Index 4 keeps "Entry 4" and splits the eight into two runs of four. Eight equal keys in all
    // are not enough.
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8})
        broken[static_cast<size_t>(i)] = "Low " + std::to_string(i);
    EXPECT_FALSE(UsesGroupedValueList(Keys(broken)));
    // Texts that begin with a digit never group, however alike.
    std::vector<std::string> digits(25, "1 kHz");
    // All 25 keys are equal but empty, and an empty key does not form a run.
    EXPECT_FALSE(UsesGroupedValueList(Keys(digits)));
}

TEST(YValueListKeys, GroupsFillColumnsOfTheirOwnAndSinglesBetweenThemShareOne)
{
    const std::vector<std::string> texts = {"Low 1", "Low 2", "Low 3", "High 1", "High 2", "Off",
                                            "1 x",   "2 x",   "Mid 1", "Mid 2",  "Bypass"};
    // Two neighbours with the same key are enough for a column: Low takes 0, High 1 and Mid 3.
    // "Off" stands alone and the two digit texts have no key, so these three share column 2.
    // "Bypass" comes after Mid and starts column 4.
    EXPECT_EQ(GetValueListColumns(Keys(texts)), (std::vector<int32_t>{0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 4}));
    EXPECT_EQ(GetValueListColumns({}), std::vector<int32_t>{});
}

TEST_F(YValueListTest, NineteenEntriesOpenTheMenuWhoseChoiceSetsTheIndexAndNotifies)
{
    YValueButton* button = Button(Texts(19, true));
    // The cast holds because Button always makes a Names value.
    static_cast<Names*>(button->GetValue())->columns = 2;
    button->ShowValueList();
    YMenu* menu = button->listMenu;
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->visible);
    ASSERT_EQ(menu->GetItemCount(), 19);
    EXPECT_EQ(menu->GetItem(4)->content->GetText(), YString("Low 5"));
    // An item's value is the index of its entry, which the choice later writes into the value.
    EXPECT_EQ(menu->GetItem(4)->value, 4);
    EXPECT_EQ(menu->columnCount, 2);

    // Closed without a choice: nothing changes.
    menu->Cancel();
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Changes(), 0);

    // A second list replaces the first menu; choosing entry 3 applies it.
    button->ShowValueList();
    ASSERT_NE(button->listMenu, nullptr);
    button->listMenu->selectedIndex = 3;
    button->listMenu->ChooseSelected();
    // The index is already set before the queue is processed. Only the notification waits for it.
    EXPECT_EQ(index, 3);
    EXPECT_EQ(Changes(), 1);
    delete button;
}

TEST_F(YValueListTest, AChoiceArrivingAfterTheValueWentChangesNothing)
{
    YValueButton* button = Button(Texts(5, false));
    button->ShowValueList();
    ASSERT_NE(button->listMenu, nullptr);
    // The menu stays open while its value is taken away, so the choice below finds nothing to
    // write to and must not report a change.
    button->SetValue(nullptr, false);
    button->listMenu->selectedIndex = 2;
    button->listMenu->ChooseSelected();
    EXPECT_EQ(Changes(), 0);

    // Nor does a control without the list, or with a continuous value.
    button->SetValue(new Number(YValueBinding<double>(1.0), 0, 10), true);
    // Deleting the menu also clears listMenu. The check below relies on it, since the list request
    // opens nothing new for a continuous value.
    delete button->listMenu;
    button->ShowValueList();
    EXPECT_EQ(button->listMenu, nullptr);
    YValueButton* barred = Button(Texts(5, false));
    barred->SetFlag(YControlValue::FlagListAllowed, false);
    barred->ShowValueList();
    EXPECT_EQ(barred->listMenu, nullptr);
    delete barred;
    delete button;
}

TEST_F(YValueListTest, TwentyGroupedEntriesRunAWindowOfButtonColumnsWhoseButtonPicksTheEntry)
{
    YValueButton* button = Button(Texts(20, true));
    std::string name;
    int32_t lowLeft = -1, lowFourthLeft = -1, otherLeft = -1, fourthValue = 0;
    // ShowValueList does not return until its window closes, so this step is set up beforehand and
    // runs inside the modal loop. A failed assertion leaves only the lambda, which is why the
    // findings go into outer variables and are checked afterwards.
    YModalAnswer answer({[&](YControl* foreground) {
        ASSERT_NE(foreground, nullptr);
        name = foreground->GetName().ToStdString();
        YControl* low = Child(foreground, "0");
        YControl* lowFourth = Child(foreground, "3");
        YControl* other = Child(foreground, "5");
        ASSERT_TRUE(low != nullptr && lowFourth != nullptr && other != nullptr);
        lowLeft = low->windowX;
        lowFourthLeft = lowFourth->windowX;
        otherLeft = other->windowX;
        auto* fourth = dynamic_cast<YButton*>(lowFourth);
        ASSERT_NE(fourth, nullptr);
        // The button ends the modal loop with its modal value, which is the entry's index plus
        // 100: entry 3 gives 103. The offset keeps entries apart from plain results such as the 2
        // used below to close without a choice.
        fourthValue = fourth->modalValue;
        fourth->Click(0, 0);
    }});
    button->ShowValueList();
    EXPECT_EQ(answer.StepsTaken(), 1u);
    // The window's name is the control's name, "knob", with "Menu" added.
    EXPECT_EQ(name, "knobMenu");
    EXPECT_EQ(button->listMenu, nullptr) << "no menu for a grouped list";
    EXPECT_EQ(fourthValue, 103);
    EXPECT_EQ(lowLeft, lowFourthLeft) << "a group stacks in one column";
    EXPECT_LT(lowLeft, otherLeft) << "the next entries start a column further right";
    EXPECT_EQ(index, 3);
    EXPECT_EQ(Changes(), 1);

    // Closed otherwise, the window changes nothing.
    YModalAnswer closing({[](YControl* foreground) { foreground->Close(2); }});
    button->ShowValueList();
    EXPECT_EQ(index, 3);
    // Still 1, because the log keeps the change from the first window.
    EXPECT_EQ(Changes(), 1);
    delete button;
}

TEST_F(YValueListTest, ThePromptParsesTheConfirmedTextIntoTheValueOrTheMaximum)
{
    double low = 2.0, high = 8.0;
    auto* button = new YValueButton(window, YString("range"));
    button->SetValue(new Number(YValueBinding<double>(&low), 0, 10), true);
    button->onChange.Connect<&ChangeLog::OnChange>(&log);

    // Without a maximum, the maximum's prompt opens nothing.
    button->PromptValue(true);
    // The button was made without a maximum, so there is nothing the prompt could change.
    EXPECT_EQ(button->promptDialog, nullptr);

    button->PromptValue(false);
    YEditTextDialog* first = button->promptDialog;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->visible);
    EXPECT_EQ(first->promptStatic->GetContent().GetText(), YString("Enter new value"));
    // The edit starts with the text the value shows at that moment.
    EXPECT_EQ(first->edit->GetText(), button->GetValue()->GetDisplayText());
    // Prompting again keeps only the newer dialog.
    button->PromptValue(false);
    YEditTextDialog* dialog = button->promptDialog;
    ASSERT_NE(dialog, nullptr);
    dialog->edit->SetText(YString("4.5"));
    // Closing with 2 cancels and closing with 1 confirms. The same text is entered both times, so
    // only the result decides whether it reaches the value.
    dialog->Close(2);
    EXPECT_EQ(low, 2.0) << "a cancelled prompt leaves the value";
    // Cancelling does not destroy the dialog. It can be shown again, and its text is set anew
    // before it is confirmed.
    dialog->ShowModeless(button);
    dialog->edit->SetText(YString("4.5"));
    dialog->Close(1);
    EXPECT_DOUBLE_EQ(low, 4.5);
    EXPECT_EQ(Changes(), 1);

    button->SetMaximumValue(new Number(YValueBinding<double>(&high), 0, 10), true);
    button->PromptValue(true);
    ASSERT_NE(button->promptDialog, nullptr);
    EXPECT_EQ(button->promptDialog->promptStatic->GetContent().GetText(), YString("Enter new maximum value"));
    button->promptDialog->edit->SetText(YString("9"));
    button->promptDialog->Close(1);
    // Only the bound maximum moves, from 8 to 9. The value keeps the 4.5 from the earlier prompt,
    // and the change is reported through the same onChange.
    EXPECT_DOUBLE_EQ(high, 9.0);
    EXPECT_DOUBLE_EQ(low, 4.5);
    EXPECT_EQ(Changes(), 2);
    delete button;
}

TEST_F(YValueListTest, AClickOnAValueButtonOfNineteenEntriesShowsTheRealMenu)
{
    // 19 entries are the most for which a click opens the list. One more and the press would start
    // a drag.
    YValueButton* button = Button(Texts(19, false));
    YPlaceInWindow(button, 10, 10, 40, 20);
    button->clientRect = button->contentRect;
    for (int32_t type : {YSystemEvent::LeftDown, YSystemEvent::LeftUp}) {
        YSystemEvent e;
        e.type = type;
        // (20, 15) lies inside the button, which covers 40 x 20 pixels from (10, 10). The events
        // go through the window, so the press and release take the same way as in use.
        e.x = 20;
        e.y = 15;
        window->DispatchEvent(&e);
    }
    ASSERT_NE(button->listMenu, nullptr);
    EXPECT_TRUE(button->listMenu->visible);
    EXPECT_EQ(button->listMenu->GetItemCount(), 19);
    delete button;
}
