// The tree control: its display order and scrolling, opening and closing folders around the
// selection, removal of items under the selection and the top row, XML, saved state and help.
#include "gui/lists/YTreeControl.h"

#include "gui/controls/YStatics.h"
#include "gui/core/xml/YXmlLoader.h"
#include "support/YListTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {

using namespace YListTest;
using Tree = YTreeControl;
using Node = YTreeControlItem;

Node* Add(Node* parent, const std::string& text)
{
    auto* node = new Node;
    node->content = RowContent(text, TreeRowHeight);
    return Tree::AppendChild(parent, node);
}

std::string TextOf(const Node* node)
{
    return node != nullptr ? node->GetText(nullptr).ToStdString() : "none";
}

class YTreeControlTest : public ::testing::Test
{
protected:
    // A root "r" with folders "A" and "B" of ten items each ("A0" ... "B9"), both closed, in a
    // view of rows rows.
    Tree* Make(int32_t rows, bool showRoot = true)
    {
        auto* tree = new Tree(env.window.get(), YString("tree"));
        tree->showRoot = showRoot;
        auto* top = new Node;
        top->content = RowContent("r", TreeRowHeight);
        for (const char* folder : {"A", "B"}) {
            Node* f = Add(top, folder);
            f->SetFlag(YItemFlags::Open, false);
            for (int i = 0; i < 10; ++i)
                Add(f, folder + std::to_string(i));
        }
        tree->SetRootItem(top);
        Gui::Place(tree, 100, rows * TreeRowHeight + 4);
        tree->onSelectionChange.Connect<&EventLog::Selection>(&log);
        tree->onFirstVisibleChange.Connect<&EventLog::FirstVisible>(&log);
        tree->onItemOpen.Connect<&EventLog::Open<Node*>>(&log);
        tree->onItemCheck.Connect<&EventLog::Check<Node*>>(&log);
        log.Take();
        return tree;
    }
    static Node* Child(Node* node, int i) { return node->children[i]; }
    static void Key(Tree* tree, int32_t code)
    {
        YSystemEvent e = YListTest::Key(YSystemEvent::KeyDown, code);
        tree->OnEvent(&e);
    }

    Gui env;
    EventLog log;
};

TEST_F(YTreeControlTest, EnsureVisibleOpensClosedFoldersAndMakesTheItemTheTopRow)
{
    Tree* tree = Make(4);
    EXPECT_EQ(tree->itemCount, 3);
    Node* a = Child(tree->root, 0);
    tree->EnsureVisible(Child(a, 2));
    EXPECT_TRUE(a->GetFlags() & YItemFlags::Open);
    EXPECT_EQ(tree->GetFirstVisibleItem(), Child(a, 2));
    EXPECT_EQ(tree->itemCount, 13);
    // Below the view: into the bottom row exactly.
    tree->EnsureVisible(Child(a, 9));
    EXPECT_EQ(tree->GetVisibleRow(Child(a, 9)), 3);
    EXPECT_EQ(TextOf(tree->GetFirstVisibleItem()), "A6");
}

TEST_F(YTreeControlTest, ScrollingToTheLastItemLeavesAFullView)
{
    Tree* tree = Make(4);
    Node* b = Child(tree->root, 1);
    tree->SetFirstVisibleItem(Child(b, 9));
    tree->UpdateRows();
    EXPECT_EQ(TextOf(tree->GetFirstVisibleItem()), "B6");
    EXPECT_EQ(tree->GetVisibleRow(Child(b, 9)), 3);
    EXPECT_EQ(tree->scrollBar->position, tree->firstVisibleIndex);

    // End and Home select the ends; the hidden root is never reached.
    Tree* hidden = Make(4, false);
    Key(hidden, YTreeDefs::KeyHome);
    EXPECT_EQ(TextOf(hidden->selectedItem), "A");
    Key(hidden, YTreeDefs::KeyUp);
    Key(hidden, YTreeDefs::KeyPageUp);
    EXPECT_EQ(TextOf(hidden->selectedItem), "A");
    Key(hidden, YTreeDefs::KeyEnd);
    EXPECT_EQ(TextOf(hidden->selectedItem), "B");
}

TEST_F(YTreeControlTest, ClosingAFolderThatHoldsTheSelectionSelectsTheFolderOnce)
{
    Tree* tree = Make(6);
    Node* a = Child(tree->root, 0);
    tree->ToggleOpen(a);
    tree->SetSelectedItem(Child(a, 3), false);
    log.Take();
    tree->ToggleOpen(a);
    EXPECT_EQ(tree->selectedItem, a);
    EXPECT_FALSE(a->GetFlags() & YItemFlags::Open);
    Drain();
    EXPECT_EQ(log.Count("selection"), 1);
    EXPECT_EQ(log.Count("open"), 1);
    // Enter opens it again; Space without a check box does the same.
    Key(tree, YTreeDefs::KeyEnter);
    EXPECT_TRUE(a->GetFlags() & YItemFlags::Open);
    Key(tree, YTreeDefs::KeySpace);
    EXPECT_FALSE(a->GetFlags() & YItemFlags::Open);
}

TEST_F(YTreeControlTest, RemovingItemsMovesTheSelectionAndTheTopRowOffThem)
{
    Tree* tree = Make(4);
    Node* a = Child(tree->root, 0);
    Node* b = Child(tree->root, 1);
    tree->ToggleOpen(a);
    tree->ToggleOpen(b);
    tree->SetFirstVisibleItem(Child(a, 5));
    tree->SetSelectedItem(Child(a, 6), false);
    log.Take();

    // The first visible item holding nothing else: the view stays valid.
    tree->RemoveItem(Child(a, 5), true);
    EXPECT_EQ(TextOf(tree->selectedItem), "A6");
    EXPECT_NE(tree->GetFirstVisibleItem(), nullptr);
    EXPECT_TRUE(log.Take().empty());

    // The selected item: to the row shown above it.
    tree->RemoveItem(Child(a, 5), true); // "A6"
    EXPECT_EQ(TextOf(tree->selectedItem), "A4");
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"selection"}));

    // A first child: to its parent. A folder holding the selection and the top row: above it.
    tree->SetSelectedItem(Child(b, 0), false);
    tree->RemoveItem(Child(b, 0), false);
    EXPECT_EQ(tree->selectedItem, b);
    tree->SetSelectedItem(Child(b, 4), false);
    tree->SetFirstVisibleItem(Child(b, 2));
    tree->RemoveItem(b, true);
    EXPECT_EQ(TextOf(tree->selectedItem), "A9");
    EXPECT_EQ(tree->root->children.GetCount(), 1);

    // Paint and navigate over what is left.
    YRecordingDrawer drawer;
    drawer.SetClipRectangle({0, 0, 99, 99});
    tree->PaintContent(&drawer);
    Key(tree, YTreeDefs::KeyPageDown);
    Key(tree, YTreeDefs::KeyDown);
    Key(tree, YTreeDefs::KeyPageUp);
    EXPECT_NE(tree->selectedItem, nullptr);

    // Under a hidden root the first row falls to the next one; the root goes last.
    Tree* hidden = Make(4, false);
    hidden->SetSelectedItem(Child(hidden->root, 0), false);
    hidden->RemoveItem(Child(hidden->root, 0), false);
    EXPECT_EQ(TextOf(hidden->selectedItem), "B");
    hidden->RemoveItem(hidden->root, false);
    EXPECT_EQ(hidden->root, nullptr);
    EXPECT_EQ(hidden->selectedItem, nullptr);
    Key(hidden, YTreeDefs::KeyDown);
}

TEST_F(YTreeControlTest, SavedStateRoundTripsAndFallsBackToTheDeepestMatch)
{
    Tree* tree = Make(4, false);
    tree->itemChecks = true;
    Node* a = Child(tree->root, 0);
    Node* b = Child(tree->root, 1);
    tree->ToggleOpen(b);
    Child(a, 1)->SetCheckState(2);
    Child(b, 3)->SetCheckState(1);
    tree->SetSelectedItem(Child(b, 4), false);
    tree->SetFirstVisibleItem(Child(b, 2));
    tree->root->SetFlag(YItemFlags::Open, false);
    YXmlItem state(YString("tree"));
    EXPECT_TRUE(tree->SaveState(&state));
    EXPECT_TRUE(tree->root->GetFlags() & YItemFlags::Open);
    EXPECT_EQ(state.GetAttribute(YString("open")), YString("1"));

    tree->ClearItemStates(tree->root);
    tree->SetSelectedItem(a, false);
    tree->SetFirstVisibleItem(a);
    log.Take();
    tree->LoadState(&state);
    EXPECT_EQ(Child(a, 1)->GetFlags() & 3, 1); // a third state is saved as checked
    EXPECT_EQ(Child(b, 3)->GetFlags() & 3, 1);
    EXPECT_FALSE(a->GetFlags() & YItemFlags::Open);
    EXPECT_TRUE(b->GetFlags() & YItemFlags::Open);
    EXPECT_EQ(tree->selectedItem, Child(b, 4));
    EXPECT_EQ(tree->GetFirstVisibleItem(), Child(b, 2));
    EXPECT_EQ(log.Count("selection"), 0);
    Drain();
    EXPECT_EQ(log.Count("selection"), 1);

    // The selection's last step no longer exists: its folder takes it.
    YXmlItem* path = state.FindSubItem(YString("selected"));
    ASSERT_NE(path, nullptr);
    path->GetSubItemAt(path->GetSubItemCount() - 1)->SetAttribute(YString("id"), YString("gone"));
    tree->LoadState(&state);
    EXPECT_EQ(tree->selectedItem, b);
}

TEST_F(YTreeControlTest, ClicksToggleMarksAndBoxesOrSelectTheRow)
{
    Tree* tree = Make(6);
    tree->itemChecks = true;
    tree->Actualise();
    Node* a = Child(tree->root, 0);
    YRectangle row;
    ASSERT_EQ(tree->GetItemRect(a, row), 1);
    const int32_t middle = (row.top + row.bottom) / 2;
    // The level's indentation column left of the text holds the mark.
    const int32_t text = row.left + tree->leftMargin + tree->indentation * 2;
    YCursor* custom = nullptr;
    EXPECT_EQ(tree->GetCursor(text - 3, middle, custom), YTreeDefs::CursorLink);

    YSystemEvent press = Mouse(YSystemEvent::LeftDown, text - 3, middle);
    tree->OnEvent(&press);
    EXPECT_TRUE(a->GetFlags() & YItemFlags::Open);
    EXPECT_EQ(tree->selectedItem, tree->root);
    std::vector<std::string> events = log.Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "open"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "selection"), 0);
    // Opening showed as many children as fit and kept the folder in view, at the top.
    ASSERT_EQ(tree->GetItemRect(a, row), 0);
    const int32_t top = (row.top + row.bottom) / 2;

    // The box toggles; a double click on it toggles twice.
    press = Mouse(YSystemEvent::LeftDown, text + 1, top);
    tree->OnEvent(&press);
    EXPECT_EQ(a->GetFlags() & 3, 1);
    YSystemEvent twice = Mouse(YSystemEvent::LeftDoubleClick, text + 1, top);
    tree->OnEvent(&twice);
    EXPECT_EQ(a->GetFlags() & 3, 0);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"check", "check"}));

    // Right of the box: the row is selected, and a double click opens or closes it.
    YSystemEvent select = Mouse(YSystemEvent::LeftDown, text + tree->checkBoxSize + 2, top);
    tree->OnEvent(&select);
    EXPECT_EQ(tree->selectedItem, a);
    select.type = YSystemEvent::LeftDoubleClick;
    tree->OnEvent(&select);
    EXPECT_FALSE(a->GetFlags() & YItemFlags::Open);
    events = log.Take();
    EXPECT_EQ(events.front(), "selection");
    EXPECT_EQ(events.back(), "open");

    // Everything fits: the wheel moves the selection one row whatever its steps.
    YSystemEvent wheel = Wheel(-360);
    tree->scrollBar->visible = 0;
    tree->OnEvent(&wheel);
    EXPECT_EQ(TextOf(tree->selectedItem), "B");
}

class YTreeControlXmlTest : public YTreeControlTest
{
protected:
    YTreeControlXmlTest()
    {
        static std::once_flag registered;
        std::call_once(registered, [] { YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators); });
    }
};

TEST_F(YTreeControlXmlTest, ItemsNestAndTheLastSelectedOneWins)
{
    auto document = ParseXml("<panel><treecontrol showroot=\"0\" itemchecks=\"1\" itemheight=\"q\" "
                             "minvisiblerows=\"3\"><item text=\"root\"><item text=\"x\" selected=\"1\" check=\"6\">"
                             "<item text=\"x1\" open=\"0\" hascheckbox=\"0\"/></item><item text=\"y\" enabled=\"0\" "
                             "selected=\"1\"/></item></treecontrol></panel>");
    ASSERT_NE(document, nullptr);
    YPanel panel(env.window.get(), YString("panel"), false);
    panel.LoadFromXml(document.get());
    ASSERT_EQ(panel.children.GetCount(), 1);
    auto* tree = dynamic_cast<Tree*>(panel.children[0]);
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->showRoot);
    EXPECT_TRUE(tree->itemChecks);
    EXPECT_EQ(tree->itemHeight, 0);
    EXPECT_EQ(tree->minVisibleRows, 3);
    ASSERT_EQ(tree->root->children.GetCount(), 2);
    Node* x = tree->root->children[0];
    EXPECT_EQ(TextOf(x), "x");
    EXPECT_EQ(x->GetFlags(), 0x36);
    EXPECT_EQ(x->children[0]->GetFlags(), 0x04);
    EXPECT_EQ(x->children[0]->level, 2);
    EXPECT_EQ(tree->root->children[1]->GetFlags(), 0x30);
    EXPECT_EQ(TextOf(tree->selectedItem), "y");

    YXmlItem help(YString("help"));
    tree->WriteHelp(&help);
    EXPECT_EQ(help.GetAttribute(YString("controlname")), YString("Tree-control"));
    EXPECT_EQ(help.GetSubItemCount(), 5);
}

} // namespace
