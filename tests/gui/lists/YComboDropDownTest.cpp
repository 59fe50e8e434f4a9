// The combo edit's drop-down: bare one-line texts shown literally, all valued 0, chosen by
// entry; refilling replaces the entries; an empty drop-down cancels.
#include "gui/lists/YComboDropDown.h"

#include "core/YStringList.h"
#include "support/YListTestKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace YListTest;

// Counts close notifications, so the tests can tell one close from none or a repeated one.
class Closes : public YEventTarget
{
public:
    void Closed(YOnNotifyParams*) { ++count; }
    int count = 0;
};

class YComboDropDownTest : public ::testing::Test
{
protected:
    YComboDropDownTest() { dropDown = std::make_unique<YComboDropDown>(nullptr, YString()); }

    // Declared before the drop-down, so the environment is destroyed after it.
    Gui env;
    std::unique_ptr<YComboDropDown> dropDown;
};

TEST_F(YComboDropDownTest, EntriesAreBareTextsValuedZeroAndChosenByEntry)
{
    YStringList texts;
    // The "<" would matter if the text were read as markup. The two equal texts after it can be
    // told apart only by their entry.
    texts.Add(YString("a < b"));
    texts.Add(YString("same"));
    texts.Add(YString("same"));
    YSetComboDropDownItems(*dropDown, texts);
    ASSERT_EQ(dropDown->GetItemCount(), 3);
    const YComboEditMenuItem* first = dropDown->GetItem(0);
    EXPECT_EQ(first->GetFlags(), YItemFlags::NewListItem);
    EXPECT_EQ(first->value, 0);
    EXPECT_EQ(first->subMenu, nullptr);
    // Plain text on one line, never markup.
    EXPECT_FALSE(first->content->HasStml());
    EXPECT_EQ(first->content->textFlags, YComboEditMenuItem::TextFlags);
    EXPECT_EQ(first->content.GetText(), YString("a < b"));
    EXPECT_EQ(first->text, YString("a < b"));

    Closes closes;
    dropDown->onClose.Connect<&Closes::Closed>(&closes);
    dropDown->ShowModeless(nullptr);
    // Index 2 is the second "same". Its value 0 and its text both match entry 1, so only the
    // pointer comparison below proves which entry was chosen.
    dropDown->selectedIndex = 2;
    dropDown->ChooseSelected();
    EXPECT_EQ(closes.count, 1);
    EXPECT_EQ(dropDown->chosenValue, 0);
    EXPECT_EQ(dropDown->chosenItem, dropDown->GetItem(2));
    EXPECT_EQ(dropDown->chosenItem->text, YString("same"));

    // Refilling replaces the entries.
    texts.Clear();
    texts.Add(YString("only"));
    YSetComboDropDownItems(*dropDown, texts);
    // One entry, not four: the three old ones are gone.
    ASSERT_EQ(dropDown->GetItemCount(), 1);
    EXPECT_EQ(dropDown->GetItem(0)->text, YString("only"));
}

TEST_F(YComboDropDownTest, AnEmptyDropDownOpensAndEscapeClosesItWithoutAChoice)
{
    Closes closes;
    dropDown->onClose.Connect<&Closes::Closed>(&closes);
    dropDown->ShowModeless(nullptr);
    EXPECT_TRUE(dropDown->visible);
    YSystemEvent escape = Key(YSystemEvent::KeyDown, VK_ESCAPE);
    dropDown->OnEvent(&escape);
    EXPECT_EQ(closes.count, 1);
    // Cancelling gives -1, since 0 is already the value of every real entry.
    EXPECT_EQ(dropDown->chosenValue, -1);
    EXPECT_EQ(dropDown->chosenItem, nullptr);
    // A drop-down has no separators of its own.
    dropDown->AddSeparator();
    // The call is accepted but adds nothing, so the count stays 0.
    EXPECT_EQ(dropDown->GetItemCount(), 0);
}

} // namespace
