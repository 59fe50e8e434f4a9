// The popups of the edit fields: the field's context menu of clipboard entries, and the combo
// edit's drop-down of suggestions, both opened at the mouse and answered when they close.
#include "core/YStringList.h"
#include "gui/controls/YComboEdit.h"
#include "gui/controls/YEdit.h"
#include "gui/lists/YMenu.h"
#include "support/YEditTestKit.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t Down = 40;

class YEditMenusTest : public YEditTest
{
protected:
    YEditMenusTest()
    {
        Win32Testing::SetWorkArea(RECT{0, 0, 800, 600});
        SetCursorPos(200, 150);
    }
    ~YEditMenusTest() override { Win32Testing::ResetWorkArea(); }

    static bool Enabled(YMenu* menu, int32_t index)
    {
        return (menu->GetItem(index)->GetFlags() & YItemFlags::Enabled) != 0;
    }
    // Chooses an entry of a shown popup as a release over it would.
    template <class Menu>
    static void Choose(Menu* menu, int32_t index)
    {
        menu->selectedIndex = index;
        menu->ChooseSelected();
        YGlobalEventProcessor().ProcessEvents();
    }
};

TEST_F(YEditMenusTest, TheRightReleaseOpensTheClipboardEntriesAndAChoiceRunsItsAction)
{
    YEdit* edit = Make("hello");
    Mouse(edit, YSystemEvent::RightUp, 5, 5);
    YMenu* menu = edit->contextMenu;
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->visible);
    EXPECT_EQ(menu->x, 200);
    EXPECT_EQ(menu->y, 150);
    ASSERT_EQ(menu->GetItemCount(), YEdit::ContextEntryCount);
    for (int32_t i = 0; i < YEdit::ContextEntryCount; ++i)
        EXPECT_EQ(menu->GetItem(i)->value, i);
    // Nothing selected: neither copy nor cut; the text can be cleared.
    EXPECT_FALSE(Enabled(menu, YEdit::EntryCopy));
    EXPECT_FALSE(Enabled(menu, YEdit::EntryCut));
    EXPECT_TRUE(Enabled(menu, YEdit::EntryClear));

    Choose(menu, YEdit::EntryClear);
    EXPECT_EQ(Text(edit), "");
    EXPECT_EQ(Changes(), 1);

    // A new opening replaces the menu; a cancelled one runs nothing.
    edit->SetText(YString("again"));
    Mouse(edit, YSystemEvent::RightUp, 5, 5);
    ASSERT_NE(edit->contextMenu, nullptr);
    YSystemEvent escape;
    escape.type = YSystemEvent::KeyDown;
    escape.keyCode = VK_ESCAPE;
    edit->contextMenu->OnEvent(&escape);
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(Text(edit), "again");
}

TEST_F(YEditMenusTest, TheComboDropDownOpensAtTheMouseAndAChoiceSetsTheTextWithoutAChange)
{
    auto* combo = Place(new YComboEdit(window, YString("combo"), YString("start")), 120, 20);
    YStringList texts;
    texts.Add(YString("alpha"));
    texts.Add(YString("b<c"));
    combo->SetItems(texts);

    // Down opens it at the mouse, not below the field.
    EXPECT_TRUE(Key(combo, Down));
    YComboDropDown* dropDown = combo->dropDown;
    ASSERT_NE(dropDown, nullptr);
    EXPECT_TRUE(dropDown->visible);
    EXPECT_EQ(dropDown->x, 200);
    EXPECT_EQ(dropDown->y, 150);
    ASSERT_EQ(dropDown->GetItemCount(), 2);
    EXPECT_EQ(dropDown->GetItem(1)->text, YString("b<c"));

    Choose(dropDown, 1);
    EXPECT_EQ(Text(combo), "b<c");
    EXPECT_EQ(Changes(), 0);

    // Closed without a choice the text stays.
    combo->ShowDropDown();
    YSystemEvent escape;
    escape.type = YSystemEvent::KeyDown;
    escape.keyCode = VK_ESCAPE;
    dropDown->OnEvent(&escape);
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(Text(combo), "b<c");
}

} // namespace
