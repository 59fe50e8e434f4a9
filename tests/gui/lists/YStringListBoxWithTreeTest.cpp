// The string list with its folder tree: folders made from components once each, whatever
// their case, rows of the selected folder, the single list without folders, selection by value
// and the modal window's answers.
#include "gui/lists/YStringListBoxWithTree.h"

#include "core/YObject.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "platform/win32/testing.h"
#include "support/YListTestKit.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace YListTest;

// The control tests add strings as lists of components, where the last one is the text of the row
// and those before it name the folders. They then place the control, which shows either the tree
// with its list or the single list, and read the rows back. A selection made in the tree refreshes
// the rows through a queued event, so Drain() has to come before reading them. The window tests
// use the real window system: they post mouse and close messages first and then run the modal
// loop, which takes them from the queue.
YStringList Components(std::initializer_list<const char*> parts)
{
    YStringList list;
    for (const char* part : parts)
        list.Add(YString::CopyFromAnsi(part));
    return list;
}

std::vector<std::string> Rows(YStringListBox* list)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < list->GetItemCount(); ++i)
        texts.push_back(list->GetItem(i)->text.ToStdString());
    return texts;
}

std::string Text(const YTreeControlItem* item)
{
    return item->GetText(nullptr).ToStdString();
}

class YStringListBoxWithTreeTest : public ::testing::Test
{
protected:
    YStringListBoxWithTree* Make()
    {
        // The control is made as a child of the test window, and the fixture keeps a plain pointer
        // that it does not delete.
        control = new YStringListBoxWithTree(env.window.get(), YString("choice"), YString("Global"));
        return control;
    }
    // The tests call this after adding their strings, so that the layout already knows whether
    // there are folders.
    void Place() { Gui::Place(control, 600, 300); }

    Gui env;
    YStringListBoxWithTree* control = nullptr;
};

TEST_F(YStringListBoxWithTreeTest, FoldersAreMadeOnceAndCaseDoesNotTellThemApart)
{
    Make();
    control->AddString(Components({"A", "B", "x"}), 1);
    control->AddString(Components({"A", "B", "y"}), 2);
    control->AddString(Components({"A", "z"}), 3);
    // Lower case finds the existing folders A and B, which keep the spelling they were made with.
    control->AddString(Components({"a", "b", "w"}), 4);
    // A list without components has no text for a row and adds nothing, so five calls leave four
    // entries.
    control->AddString(Components({}), 5);
    YTreeControlItem* root = control->tree->root;
    EXPECT_EQ(Text(root), "Global");
    ASSERT_EQ(root->children.count, 1);
    YTreeControlItem* a = root->children[0];
    EXPECT_EQ(Text(a), "A");
    EXPECT_EQ(a->GetFlags(), 0x34);
    EXPECT_EQ(a->level, 1);
    ASSERT_EQ(a->children.count, 1);
    EXPECT_EQ(Text(a->children[0]), "B");
    EXPECT_EQ(a->children[0]->level, 2);
    ASSERT_EQ(control->entries.count, 4);
    // Entries keep the order of the calls: index 3 is the string w, which went into B, and index 2
    // is z, directly in A.
    EXPECT_EQ(control->entries[3]->folder, a->children[0]);
    EXPECT_EQ(control->entries[2]->folder, a);
}

TEST_F(YStringListBoxWithTreeTest, RowsFollowTheSelectedFolderInTheOrderAdded)
{
    Make();
    control->AddString(Components({"Gain"}), 0);
    // The values 2 and 1 run against the order of the calls, so the rows Q and Freq below can only
    // come from the order added and not from sorting.
    control->AddString(Components({"Band", "Q"}), 2);
    control->AddString(Components({"Band", "Freq"}), 1);
    Place();
    EXPECT_EQ(control->splitter->visible, 1);
    EXPECT_EQ(control->singleList->visible, 0);
    EXPECT_EQ(control->GetVisibleList(), control->list);
    // The root is selected at first and shows only its own string, not those of the folders below
    // it.
    EXPECT_EQ(Rows(control->list), (std::vector<std::string>{"Gain"}));

    // A selection change in the tree refreshes the rows once the event is delivered.
    control->tree->SetSelectedItem(control->tree->root->children[0], true);
    Drain();
    EXPECT_EQ(Rows(control->list), (std::vector<std::string>{"Q", "Freq"}));
    EXPECT_EQ(control->rows[0]->GetFlags(), 0x24);
}

// A refresh deletes the rows that both lists show: their queued check events go with them
// rather than hand a handler a freed row.
TEST_F(YStringListBoxWithTreeTest, ARefreshTakesTheQueuedCheckEventsOfTheOldRows)
{
    // Reads the text from the row when the event is delivered, which is only valid while that row
    // exists.
    struct Reader : YEventTarget
    {
        void OnCheck(YOnItemParams<YStringListBoxItem*>* params) { texts.push_back(params->item->text.ToStdString()); }
        std::vector<std::string> texts;
    } reader;
    Make();
    control->AddString(Components({"Gain"}), 0);
    control->AddString(Components({"Trim"}), 1);
    Place();
    control->list->onItemCheck.Connect<&Reader::OnCheck>(&reader);
    control->singleList->onItemCheck.Connect<&Reader::OnCheck>(&reader);
    // Queues one event for each list, for Gain and for Trim, before the refresh replaces the rows
    // of both.
    control->list->SetItemCheck(0, 1, true);
    control->singleList->SetItemCheck(1, 1, true);
    control->Refresh();
    // This event concerns a new row and has to arrive. The expected single Trim therefore proves
    // both halves: an old event that survived would add a second text.
    control->list->SetItemCheck(1, 1, true);
    Drain();
    EXPECT_EQ(reader.texts, (std::vector<std::string>{"Trim"}));
}

TEST_F(YStringListBoxWithTreeTest, WithoutFoldersTheSingleListShowsTheRoot)
{
    Make();
    control->AddString(Components({"one"}), 10);
    control->AddString(Components({"two"}), 20);
    Place();
    EXPECT_EQ(control->splitter->visible, 0);
    EXPECT_EQ(control->singleList->visible, 1);
    EXPECT_EQ(Rows(control->singleList), (std::vector<std::string>{"one", "two"}));
    // Selection by value also works on the single list, where no folder has to be selected first.
    control->SelectValue(20);
    EXPECT_EQ(control->GetSelectedValue(), 20);
}

TEST_F(YStringListBoxWithTreeTest, SelectingAValueSelectsItsFolderAndTheFirstRowOfItsText)
{
    Make();
    control->AddString(Components({"Top"}), 0);
    control->AddString(Components({"F", "same"}), 7);
    control->AddString(Components({"F", "other"}), 8);
    control->AddString(Components({"F", "same"}), 9);
    Place();
    control->SelectValue(8);
    EXPECT_EQ(control->tree->selectedItem, control->tree->root->children[0]);
    EXPECT_EQ(control->list->selectedIndex, 1);
    EXPECT_EQ(control->GetSelectedValue(), 8);
    // The row is looked up by its text within the folder. Value 9 has the text same, which row 0
    // with value 7 shows first, so row 0 is selected and 7 is reported.
    control->SelectValue(9);
    EXPECT_EQ(control->list->selectedIndex, 0);
    EXPECT_EQ(control->GetSelectedValue(), 7);

    try {
        control->SelectValue(42);
        FAIL() << "no exception";
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage(), YString("Unknown item to set."));
    }
}

TEST_F(YStringListBoxWithTreeTest, NoSelectedRowGivesMinusOne)
{
    Make();
    // The string has the value 0, so the -1 below cannot be mistaken for a real value.
    control->AddString(Components({"F", "a"}), 0);
    Place();
    // The root is selected and holds no string: the list is empty.
    EXPECT_EQ(control->list->GetItemCount(), 0);
    EXPECT_EQ(control->GetSelectedValue(), -1);
}

class YStringListBoxWithTreeWindowTest : public ::testing::Test
{
protected:
    YStringListBoxWithTreeWindowTest()
    {
        window = new YStringListBoxWithTreeWindow(YString("ParameterSelector"), YString("Select parameter"),
                                                  YString("Global"));
        window->AddString(Components({"Input"}), 0);
        window->AddString(Components({"Band 1", "Gain"}), 1);
        window->AddString(Components({"Band 1", "Freq"}), 2);
        // The native handle is what the tests post their messages to.
        handle = system->GetNativeHandle(window);
    }

    // Posts a left click at the middle of the named child as the window will place it.
    void ClickButton(const char* name)
    {
        // The child positions are read right below, so the layout has to be up to date before the
        // click is computed.
        window->ArrangeWindow();
        for (YControl* child : window->children)
            if (child->GetName() == YString::CopyFromAnsi(name)) {
                // A mouse message carries x in the low 16 bits and y in the high ones: the point
                // 40, 20 becomes 20 * 65536 + 40 = 1310760.
                const LPARAM at = static_cast<LPARAM>((child->windowX + child->width / 2) |
                                                      ((child->windowY + child->height / 2) << 16));
                // Posted and not sent, because the modal loop is not running yet. Both messages
                // wait in the queue until Run starts it.
                PostMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, at);
                PostMessageW(handle, WM_LBUTTONUP, 0, at);
            }
    }

    int32_t Run()
    {
        const int32_t result = window->ShowModal(nullptr);
        // Only the result 1 confirms the dialog. With any other result the selection is ignored,
        // even if a row is selected.
        return result == 1 ? window->GetSelectedValue() : -1;
    }

    // Has to be declared before system, which is initialised from it; members are initialised in
    // the order of their declaration.
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YWindowSystemMSWindows* system = static_cast<YWindowSystemMSWindows*>(gui.windowSystem);
    YStringListBoxWithTreeWindow* window = nullptr;
    HWND handle = nullptr;
};

TEST_F(YStringListBoxWithTreeWindowTest, IsBuiltAsADialogWithoutSavedSubControlState)
{
    EXPECT_EQ(window->caption, YString("Select parameter"));
    EXPECT_EQ(window->saveSubControlState, 0);
    EXPECT_EQ(window->captionOptions & 8, 0);
    std::vector<std::string> names;
    for (YControl* child : window->children)
        names.push_back(child->GetName().ToStdString());
    // Both layouts, the splitter and the single list, are children at the same time. ClickButton
    // finds its button by these names.
    EXPECT_EQ(names, (std::vector<std::string>{"splitter", "listsingle", "okbutton", "cancelbutton"}));
}

TEST_F(YStringListBoxWithTreeWindowTest, OkConfirmsTheSelectedValueAndClosingGivesNone)
{
    window->SelectValue(2);
    ClickButton("okbutton");
    EXPECT_EQ(Run(), 2);

    // The same window is run a second time with a valid selection, so the -1 comes from closing it
    // and not from a missing row.
    window->SelectValue(1);
    PostMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(Run(), -1);
}

TEST_F(YStringListBoxWithTreeWindowTest, ADoubleClickOnARowConfirmsIt)
{
    // Selects Gain in row 0, which also fills the list with the two rows of Band 1. The double
    // click then goes to row 1, so the result 2 can only come from the click.
    window->SelectValue(1);
    window->ArrangeWindow();
    YStringListBox* list = window->list;
    const YRectangle row = list->GetItemRect(1);
    const LPARAM at = static_cast<LPARAM>((list->windowX + (row.left + row.right) / 2) |
                                          ((list->windowY + (row.top + row.bottom) / 2) << 16));
    // A double click arrives from Windows as down, up, double click, up, and the whole sequence is
    // posted in that order.
    PostMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(handle, WM_LBUTTONUP, 0, at);
    PostMessageW(handle, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(handle, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(Run(), 2);
}

} // namespace
