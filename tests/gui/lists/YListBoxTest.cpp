// The list box: its geometry for fixed and measured rows, painting of the visible rows only,
// mouse, wheel and key input with the events they post, drag reordering, XML, saved state and
// help text.
#include "gui/lists/YListBox.h"

#include "gui/controls/YStatics.h"
#include "gui/core/xml/YXmlLoader.h"
#include "support/YListTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {

using namespace YListTest;
using TestList = YListBoxT<YList<Row, 2>>;

class YListBoxTest : public ::testing::Test
{
protected:
    // A list of n rows named "0", "1", ... at w x h in the window.
    TestList* Make(int32_t n, int32_t w, int32_t h, uint8_t flags = 0, int32_t rowHeight = ListRowHeight)
    {
        auto* list = new TestList(env.window.get(), YString("list"));
        // The flags go in before the rows. A multi-selection list flags the first row it is given,
        // which would not happen if the flag came after the rows.
        list->listFlags |= flags;
        for (int32_t i = 0; i < n; ++i)
            list->AddItem(new Row(std::to_string(i)));
        // A height of 0 switches the list to rows that are measured one by one. Other values of
        // rowHeight are not passed on; the list then keeps the height it was built with.
        if (rowHeight == 0)
            list->itemHeight = 0;
        Gui::Place(list, w, h);
        return list;
    }
    static YRectangle Area(TestList* list)
    {
        YRectangle area;
        list->GetContentRect(area);
        return area;
    }
    // Window coordinates of the middle of a row.
    static YSystemEvent Click(TestList* list, int32_t index, uint8_t modifiers = 0)
    {
        // The row must be on show: a row without a rectangle comes back with a right edge of -1,
        // and the click would land somewhere meaningless.
        const YRectangle r = list->GetItemRect(index);
        return Mouse(YSystemEvent::LeftDown, (r.left + r.right) / 2, (r.top + r.bottom) / 2, modifiers);
    }
    // Takes the event by value so that a temporary can be passed, and drops the result. Tests that
    // need the return value, or send the same event again, call OnEvent themselves.
    static void Send(TestList* list, YSystemEvent e) { list->OnEvent(&e); }
    template <class L>
    static std::vector<int32_t> Selected(L* list)
    {
        // Collects the rows' own flags, not selectedIndex. In a multi-selection list the two
        // differ: the cursor can stand on a row that is not flagged.
        std::vector<int32_t> rows;
        for (int32_t i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItem(i)->GetFlags() & YItemFlags::Selected)
                rows.push_back(i);
        return rows;
    }
    template <class L>
    static std::string Order(L* list)
    {
        // The texts are joined without a separator, so the result is clear only while each label
        // has one character, that is for up to ten rows.
        std::string order;
        for (int32_t i = 0; i < list->GetItemCount(); ++i)
            order += list->GetItem(i)->text;
        return order;
    }
    // Called after the set-up, so that the events recorded are those of the test's own steps. L is
    // a template parameter, hence the "template" keyword before Connect, and the check handler is
    // chosen by the list's own item type.
    template <class L>
    void Connect(L* list)
    {
        list->onSelectionChange.template Connect<&EventLog::Selection>(&log);
        list->onFirstVisibleChange.template Connect<&EventLog::FirstVisible>(&log);
        list->onItemsMove.template Connect<&EventLog::Move>(&log);
        list->onItemsMoved.template Connect<&EventLog::Moved>(&log);
        list->onItemCheck.template Connect<&EventLog::Check<typename L::ItemType*>>(&log);
    }

    // Declared before log and therefore destroyed after it.
    Gui env;
    EventLog log;
};

TEST_F(YListBoxTest, AnEmptyListHitsNothingAndDisablesItsScrollBar)
{
    TestList* list = Make(0, 100, 44);
    EXPECT_EQ(list->HitTest(10, 10), -1);
    const YRectangle r = list->GetItemRect(0);
    // A right edge of -1 is the sign for "no rectangle", here and for rows that can't be shown.
    EXPECT_EQ(r.right, -1);
    EXPECT_EQ(list->scrollBar->maximum, 0);
    EXPECT_FALSE(list->scrollBar->enabled);
    // The index is 0 even without rows, so it doesn't prove that a row exists. Code that uses it
    // has to look at the item count first.
    EXPECT_EQ(list->selectedIndex, 0);
    YSystemEvent down = Mouse(YSystemEvent::LeftDown, 10, 10);
    list->OnEvent(&down);
    EXPECT_EQ(list->selectedIndex, 0);
}

TEST_F(YListBoxTest, FixedRowsInColumnsScrollByWholeRows)
{
    // Two full rows of two columns: five items need three rows.
    TestList* list = new TestList(env.window.get(), YString("list"));
    list->columnCount = 2;
    for (int32_t i = 0; i < 5; ++i)
        list->AddItem(new Row(std::to_string(i)));
    Gui::Place(list, 100, 2 * ListRowHeight + 4);
    EXPECT_EQ(list->fullyVisibleCount, 4);
    // The range counts whole rows of cells: five items in two columns take three rows, which makes
    // 6 and not 5.
    EXPECT_EQ(list->scrollBar->maximum, 6);
    EXPECT_EQ(list->scrollBar->pageSize, 4);
    list->scrollBar->SetValues(0, 6, 3, 4, false);
    // Position 3 lies in the middle of the row that holds items 2 and 3, so the list rounds it
    // down to 2 and writes that back to the scroll bar. Without the rounding the columns would
    // shift by one item.
    list->OnScrollBarChange(nullptr);
    EXPECT_EQ(list->firstVisible, 2);
    EXPECT_EQ(list->scrollBar->position, 2);

    // Row by row: items 2 and 3 side by side in the first shown row.
    const YRectangle a = list->GetItemRect(2), b = list->GetItemRect(3);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(b.left, a.right + 1);
    EXPECT_EQ(list->GetItemRect(4).top, a.top + ListRowHeight);
    // Left and Right walk the index order.
    list->SetSelectedIndex(3, false);
    Send(list, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyRight));
    EXPECT_EQ(list->selectedIndex, 4);
    // Up steps by the number of columns, from 4 to 2, whereas Right went to the next index and
    // crossed into the next row.
    Send(list, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyUp));
    EXPECT_EQ(list->selectedIndex, 2);
}

TEST_F(YListBoxTest, AnAreaLowerThanOneRowGivesNoRectanglesButStillSelects)
{
    TestList* list = Make(3, 100, ListRowHeight - 2 + 4);
    EXPECT_EQ(list->fullRows, 0);
    // The cut-off row still counts as visible. That keeps one row reachable by mouse and keys
    // although none fits in full.
    EXPECT_EQ(list->visibleCount, 1);
    EXPECT_EQ(list->GetItemRect(0).right, -1);
    const YRectangle area = Area(list);
    Send(list, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyEnd));
    EXPECT_EQ(list->firstVisible, 2);
    list->SetFirstVisibleIndex(1);
    // The point is taken from the content area, because no row has a rectangle here that Click
    // could aim at. The hit is counted from firstVisible, so the top of the area means row 1.
    Send(list, Mouse(YSystemEvent::LeftDown, area.left + 1, area.top + 1));
    EXPECT_EQ(list->selectedIndex, 1);
}

TEST_F(YListBoxTest, MeasuredRowsFillColumnsTopToBottomAndHitTheNextColumnBelowTheLast)
{
    // Three columns of 25 pixels: rows of 10 fit twice in each column.
    auto* list = new TestList(env.window.get(), YString("list"));
    list->itemHeight = 0;
    list->columnCount = 3;
    for (int32_t i = 0; i < 7; ++i)
        list->AddItem(new Row(std::to_string(i), 10));
    Gui::Place(list, 100, 25 + 4);
    const YRectangle area = Area(list);
    const YRectangle r0 = list->GetItemRect(0), r1 = list->GetItemRect(1), r2 = list->GetItemRect(2);
    EXPECT_EQ(r1.top, r0.bottom + 1);
    EXPECT_EQ(r1.left, r0.left);
    // Two rows of 10 fill 20 of the 25 pixels, so item 2 opens the second column. Items 0 to 5
    // fill three columns in full, and item 6 gets only the 5 pixels left at the foot of the last
    // one.
    EXPECT_EQ(r2.left, r0.left + list->columnWidth);
    EXPECT_EQ(r2.top, area.top);
    // The last column shows a third, cut-off row.
    EXPECT_EQ(list->visibleCount, 7);
    EXPECT_EQ(list->fullyVisibleCount, 6);

    // The full rows cover offsets 0 to 19 of a column, so 22 lies in the strip beneath them.
    const int32_t below = area.top + 22;
    EXPECT_EQ(list->HitTest(r0.left + 2, below), 2);                         // middle column: next column's first
    EXPECT_EQ(list->HitTest(r0.left + 2 * list->columnWidth + 2, below), 6); // last column: the last item
    EXPECT_EQ(list->HitTest(r0.left + 2, area.top + 15), 1);

    // Left and Right keep the height across columns.
    list->SetSelectedIndex(1, false);
    // Item 1 is the second row of the first column and item 3 the second row of the next. In a
    // list of fixed rows the same key would move on by one index.
    Send(list, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyRight));
    EXPECT_EQ(list->selectedIndex, 3);
    Send(list, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyLeft));
    EXPECT_EQ(list->selectedIndex, 1);
}

TEST_F(YListBoxTest, MeasuredRowsScrolledToTheEndTakeInWholeRowsFromAbove)
{
    TestList* list = Make(10, 100, 35 + 4, 0, 0);
    list->SetFirstVisibleIndex(9);
    // Three rows of 10 fit in 35 pixels. With row 9 on top two of those places would stay blank,
    // so the list goes back to 7 and shows 7, 8 and 9.
    EXPECT_EQ(list->firstVisible, 7);
    EXPECT_EQ(list->fullyVisibleCount, 3);
    EXPECT_EQ(list->visibleCount, 3);
    // Written past the setter on purpose of the check: UpdateRows alone has to bring an index that
    // is too high back into range.
    list->firstVisible = 9;
    list->UpdateRows();
    EXPECT_EQ(list->firstVisible, 7);
    EXPECT_EQ(list->fullyVisibleCount, 3);
    // A row taller than the area counts as shown but not as shown in full.
    auto* tall = new TestList(env.window.get(), YString("tall"));
    tall->itemHeight = 0;
    tall->AddItem(new Row("t", 100));
    Gui::Place(tall, 100, 30);
    EXPECT_EQ(tall->visibleCount, 1);
    EXPECT_EQ(tall->fullyVisibleCount, 1);
}

TEST_F(YListBoxTest, ANarrowListThatComputesItsColumnsShowsOneColumn)
{
    auto* list = new TestList(env.window.get(), YString("list"));
    list->SetComputeColumnCount(true);
    // No column of 500 pixels fits into a list 100 wide. The count still ends at 1, and the hit
    // test below finds a row in that column.
    list->SetColumnWidth(500);
    for (int32_t i = 0; i < 4; ++i)
        list->AddItem(new Row(std::to_string(i)));
    Gui::Place(list, 100, 44);
    EXPECT_EQ(list->columnCount, 1);
    EXPECT_GE(list->HitTest(5, 5), 0);
    // A column count of 0 from XML is raised as well.
    auto xml = ParseXml("<listbox columncount=\"0\" columnwidth=\"0\"/>");
    // Turned off so that the count checked is the one read from the XML and not one worked out
    // from the width.
    list->SetComputeColumnCount(false);
    list->LoadFromXml(xml.get());
    EXPECT_EQ(list->columnCount, 1);
    list->Actualise();
    EXPECT_GE(list->columnWidth, 1);
}

TEST_F(YListBoxTest, PaintingDrawsOnlyTheVisibleRows)
{
    TestList* list = Make(1000, 100, 3 * ListRowHeight + 4);
    list->SetFirstVisibleIndex(500);
    YRecordingDrawer drawer;
    drawer.SetClipRectangle({0, 0, 99, 99});
    list->PaintContent(&drawer);
    // Stops the test when the count is wrong, since the lines below index the record directly.
    // Three of the 1000 rows fit, so rows 500 to 502 are drawn and no others.
    ASSERT_EQ(Drawn().size(), 3u);
    EXPECT_EQ(Drawn()[0].text, "500");
    EXPECT_EQ(Drawn()[2].text, "502");
    // The content is inset by 2 on both sides.
    const YRectangle r = list->GetItemRect(500);
    EXPECT_EQ(Drawn()[0].rectangle.left, r.left + 2);
    EXPECT_EQ(Drawn()[0].rectangle.right, r.right - 2);
    // Painting may narrow the clip rectangle while it draws the rows, but it has to hand the
    // drawer back with the one it was given.
    EXPECT_EQ(drawer.GetClipRectangle().bottom, 99);
}

TEST_F(YListBoxTest, SingleSelectionPostsOnlyWhenTheRowChanges)
{
    TestList* list = Make(20, 100, 3 * ListRowHeight + 4);
    Connect(list);
    // Row 0 is selected from the start, so this click changes nothing and posts nothing.
    Send(list, Click(list, 0));
    EXPECT_TRUE(log.Take().empty());
    Send(list, Click(list, 2));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"selection"}));
    Send(list, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyDown));
    EXPECT_EQ(list->selectedIndex, 3);
    EXPECT_EQ(list->firstVisible, 1);
    // Three rows fit, so moving from row 2 to row 3 scrolls the list by one. The scroll is
    // reported before the new selection.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"firstvisible", "selection"}));

    // Targets beyond the items are dropped, not clamped.
    list->SetSelectedIndex(18, false);
    // A page down from row 18 aims beyond row 19, the last one. The key is then ignored rather
    // than taken as a move to 19; End is what gets there.
    Send(list, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyPageDown));
    EXPECT_EQ(list->selectedIndex, 18);
    Send(list, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyEnd));
    EXPECT_EQ(list->selectedIndex, 19);
    Send(list, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyHome));
    EXPECT_EQ(list->selectedIndex, 0);
    Send(list, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyUp));
    EXPECT_EQ(list->selectedIndex, 0);
    log.Take();

    // The wheel scrolls through a shown scroll bar, else moves the selection.
    ASSERT_TRUE(list->scrollBar->IsShownInTree());
    YSystemEvent wheel = Wheel(-120);
    list->OnEvent(&wheel);
    Drain();
    EXPECT_EQ(list->selectedIndex, 0);
    EXPECT_EQ(list->firstVisible, 1);
    list->scrollBar->visible = 0;
    list->SetSelectedIndex(5, false);
    // One notch up moves the selection from 5 to 4 now that the bar is hidden.
    wheel = Wheel(120);
    list->OnEvent(&wheel);
    EXPECT_EQ(list->selectedIndex, 4);
}

TEST_F(YListBoxTest, MultiSelectionClicksWithAndWithoutModifiers)
{
    TestList* list = Make(8, 100, 8 * ListRowHeight + 4, YListBoxDefs::MultiSelect);
    Connect(list);
    // Nothing has been clicked yet: the flag comes from adding the first row to a list that
    // already had MultiSelect set.
    EXPECT_EQ(Selected(list), (std::vector<int32_t>{0}));
    struct Case
    {
        int32_t row;
        uint8_t modifiers;
        std::vector<int32_t> selected;
    };
    const uint8_t ctrl = YSystemEvent::Control, shift = YSystemEvent::Shift;
    // The cases build on each other. The second Ctrl click on 4 clears its flag but leaves the
    // cursor there, so Shift on 5 takes 4 and 5. Shift alone replaces the selection, while Shift
    // with Ctrl adds the range from 7 back to 5 to the rows already flagged. Inserting or
    // reordering a case changes what the later ones expect.
    for (const Case& c : {Case{2, 0, {2}}, Case{4, ctrl, {2, 4}}, Case{4, ctrl, {2}}, Case{5, shift, {4, 5}},
                          Case{1, 0, {1}}, Case{3, shift, {1, 2, 3}}, Case{7, ctrl, {1, 2, 3, 7}},
                          Case{5, static_cast<uint8_t>(shift | ctrl), {1, 2, 3, 5, 6, 7}}}) {
        Send(list, Click(list, c.row, c.modifiers));
        EXPECT_EQ(Selected(list), c.selected) << c.row << " " << int(c.modifiers);
        EXPECT_EQ(log.Take(), (std::vector<std::string>{"selection"})) << c.row;
    }
    // Ctrl+A flags every row; Enter toggles the cursor row.
    Send(list, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyA, ctrl));
    EXPECT_EQ(Selected(list).size(), 8u);
    Send(list, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyEnter));
    EXPECT_EQ(Selected(list).size(), 7u);
    // One event for each key, however many rows it changes: Ctrl+A flags seven more rows and still
    // reports once.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"selection", "selection"}));
}

TEST_F(YListBoxTest, DraggingSelectedRowsMovesThemAsABlock)
{
    TestList* list = Make(7, 100, 7 * ListRowHeight + 4, YListBoxDefs::MultiSelect | YListBoxDefs::ItemMovable);
    Connect(list);
    Send(list, Click(list, 1));
    Send(list, Click(list, 3, YSystemEvent::Control));
    log.Take();
    YSystemEvent move = Click(list, 5);
    // Only the type is changed; the position stays the middle of row 5, where the drag is to
    // arrive.
    move.type = YSystemEvent::MouseMove;
    list->OnEvent(&move);
    // The cursor row 3 is dragged to 5, a shift of 2, so row 1 goes to 3 with it. The other rows,
    // 0, 2, 4, 5 and 6, fill the remaining places in their old order.
    EXPECT_EQ(Order(list), "0241536");
    EXPECT_EQ(Selected(list), (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(list->selectedIndex, 5);
    // The cursor went from 3 to 5 with its row, but the selected rows are still the same ones, so
    // only the move is reported.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"move"}));

    // Upwards against the top the block piles up in order.
    move = Click(list, 0);
    move.type = YSystemEvent::MouseMove;
    list->OnEvent(&move);
    // The shift from 5 to 0 would put the upper row at -2. The two rows stop at 0 and 1 instead
    // and keep their order, 1 before 3.
    EXPECT_EQ(Order(list), "1302456");
    EXPECT_EQ(Selected(list), (std::vector<int32_t>{0, 1}));
    YSystemEvent up = move;
    up.type = YSystemEvent::LeftUp;
    list->OnEvent(&up);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"move", "moved"}));
    // The first release ended the drag. A second one finds none in progress and must not report
    // the move again.
    list->OnEvent(&up);
    EXPECT_TRUE(log.Take().empty());

    // A single-selection list moves its selected row.
    TestList* plain = Make(4, 100, 4 * ListRowHeight + 4, YListBoxDefs::ItemMovable);
    Send(plain, Click(plain, 0));
    move = Click(plain, 2);
    move.type = YSystemEvent::MouseMove;
    plain->OnEvent(&move);
    EXPECT_EQ(Order(plain), "1203");
}

TEST_F(YListBoxTest, CheckBoxesToggleWithoutMovingTheSelection)
{
    TestList* list = Make(4, 100, 4 * ListRowHeight + 4, YListBoxDefs::ItemChecks);
    Connect(list);
    list->GetItem(2)->SetCheckState(2);
    list->GetItem(3)->SetFlag(YItemFlags::Enabled, false);
    const YRectangle box = list->GetCheckBoxRect(1);
    const YRectangle row = list->GetItemRect(1);
    EXPECT_EQ(box.left, row.left + list->checkBoxMargin);
    // The box is centred in the height of the row. Each half is rounded down by itself, and the
    // expected value has to divide in the same way to agree for odd sizes.
    EXPECT_EQ(box.top, row.top + ListRowHeight / 2 - ListCheckSize / 2);
    YCursor* custom = nullptr;
    EXPECT_EQ(list->GetCursor(box.left, box.top, custom), YListBoxDefs::CursorLink);
    EXPECT_EQ(list->GetCursor(box.left, list->GetCheckBoxRect(3).top, custom), YListBoxDefs::CursorNo);

    // Three clicks on three kinds of row: an unchecked one, one in the third state and a disabled
    // one. The top left corner of the box already counts as a hit.
    for (int32_t index : {1, 2, 3}) {
        const YRectangle b = list->GetCheckBoxRect(index);
        Send(list, Mouse(YSystemEvent::LeftDown, b.left, b.top));
    }
    // The two lowest flag bits hold the check state, 0 to 2, so masking with 3 leaves out the
    // other flags.
    EXPECT_EQ(list->GetItem(1)->GetFlags() & 3, 1);
    EXPECT_EQ(list->GetItem(2)->GetFlags() & 3, 0); // the third state toggles to 0
    EXPECT_EQ(list->GetItem(3)->GetFlags() & 3, 0); // disabled
    EXPECT_EQ(list->selectedIndex, 0);
    // Drain instead of Take, because the names and the items are both still needed for the checks;
    // Take clears the log afterwards.
    Drain();
    EXPECT_EQ(log.names, (std::vector<std::string>{"check", "check"}));
    EXPECT_EQ(log.items[0], list->GetItem(1));
    log.Take();

    // Enter toggles the selected row's box.
    list->SetSelectedIndex(1, false);
    Send(list, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyEnter));
    EXPECT_EQ(list->GetItem(1)->GetFlags() & 3, 0);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"check"}));
}

TEST_F(YListBoxTest, EnterGoesOnUnlessTheListHasAHandler)
{
    TestList* list = Make(3, 100, 44);
    YSystemEvent down = Key(YSystemEvent::KeyDown, YListBoxDefs::KeyEnter);
    YSystemEvent up = Key(YSystemEvent::KeyUp, YListBoxDefs::KeyEnter);
    // The result tells whether the list used the key. Press and release have to agree, or another
    // control would see only one half of the keystroke.
    EXPECT_FALSE(list->OnEvent(&down));
    EXPECT_FALSE(list->OnEvent(&up));
    list->onEnter.Connect<&EventLog::Enter>(&log);
    EXPECT_TRUE(list->OnEvent(&down));
    EXPECT_TRUE(list->OnEvent(&up));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"enter"}));
}

TEST_F(YListBoxTest, RemovingRowsBelowTheSelectionMovesItToTheLastRowSilently)
{
    TestList* list = Make(5, 100, 44, YListBoxDefs::SkipDisabled);
    list->SetSelectedIndex(4, false);
    Connect(list);
    // Fetched while the index is still known. The list owns its rows, so the pointer must not be
    // used once RemoveItem has run.
    Row* third = list->GetItem(2);
    list->RemoveItemAt(4);
    list->RemoveItem(third);
    // There is no row 7, and the call is ignored. The two removals before it took the selection
    // from 4 to 3 and then to 2, the last row each time.
    list->RemoveItemAt(7);
    EXPECT_EQ(list->selectedIndex, 2);
    EXPECT_EQ(Order(list), "013");
    // Skipping disabled rows ends on the last one, even when it is disabled.
    for (int32_t i = 0; i < 3; ++i)
        list->GetItem(i)->SetFlag(YItemFlags::Enabled, false);
    // Set directly, so that Actualise has to do the correction. With all three rows disabled the
    // search runs from 1 to the end and settles on 2.
    list->selectedIndex = 1;
    list->Actualise();
    EXPECT_EQ(list->selectedIndex, 2);
    EXPECT_TRUE(log.Take().empty());
    list->Clear();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->FindItem(YString("0")), -1);
}

namespace {

// Reads the row it is handed, as a handler would.
class RowReader : public YEventTarget
{
public:
    void OnCheck(YOnItemParams<Row*>* params) { texts.push_back(params->item->text); }

    std::vector<std::string> texts;
};

} // namespace

// Check events wait in the queue with their row; a row that the list deletes meanwhile takes
// its events with it, while the rows that stay, or that the list only lets go, get theirs.
TEST_F(YListBoxTest, CheckEventsOfDeletedRowsLeaveTheQueueWithThem)
{
    struct Way
    {
        const char* what;
        bool owns;
        // A plain function pointer is enough because the lambdas capture nothing; each works on
        // the list it is given.
        void (*drop)(TestList* list);
        std::vector<std::string> delivered;
    };
    const Way ways[] = {
        {"removing the row by index", true, [](TestList* list) { list->RemoveItemAt(1); }, {"3"}},
        {"removing the row", true, [](TestList* list) { list->RemoveItem(list->GetItem(1)); }, {"3"}},
        {"clearing the list", true, [](TestList* list) { list->Clear(); }, {}},
        {"letting go of a row it does not own", false, [](TestList* list) { list->RemoveItemAt(1); }, {"1", "3"}},
        {"letting go of rows it does not own", false, [](TestList* list) { list->Clear(); }, {"1", "3"}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        TestList* list = Make(4, 100, 4 * ListRowHeight + 4, YListBoxDefs::ItemChecks);
        list->SetListFlag(YListBoxDefs::OwnsItems, way.owns);
        std::vector<std::unique_ptr<Row>> kept;
        // Once the list no longer owns its rows, something else has to free them. kept takes them
        // over and outlives both the Drain and the deletion of the list, so the events that are
        // still delivered point at living rows.
        if (!way.owns)
            for (int32_t i = 0; i < list->GetItemCount(); ++i)
                kept.emplace_back(list->GetItem(i));
        RowReader reader;
        list->onItemCheck.Connect<&RowReader::OnCheck>(&reader);
        const YRectangle box = list->GetCheckBoxRect(1);
        Send(list, Mouse(YSystemEvent::LeftDown, box.left, box.top));
        // Row 1 is checked by mouse and row 3 by a call, so both ways of posting are covered.
        // Neither event has been delivered when the rows are dropped.
        list->SetItemCheck(3, 1, true);

        way.drop(list);
        Drain();
        EXPECT_EQ(reader.texts, way.delivered);
        // Deleted by hand in each pass, while the reader and any kept rows still exist.
        delete list;
    }
}

TEST_F(YListBoxTest, TheInvalidateHandlerReactualisesItsTargetWhenTheEventArrives)
{
    struct Counting : YControl
    {
        using YControl::YControl;
        // Only counts and leaves out the base class's work, so the number shows how often the
        // handler reached the target.
        void Actualise() override { ++actualised; }
        int actualised = 0;
    };
    Counting target(nullptr, YString("target"));
    TestList* list = Make(3, 100, 44);
    list->onSelectionChange.Connect(YHandlerNoAdditionals{&target, 0, &InvalidateTargetHandler});
    list->SetSelectedIndex(2, true);
    // The selection has already changed, but its event is still in the queue, so the target is
    // untouched until Drain delivers it.
    EXPECT_EQ(target.actualised, 0);
    Drain();
    EXPECT_EQ(target.actualised, 1);
}

TEST(YStringItemListTest, FindsTheFirstEntryOfAText)
{
    YStringItemList list;
    for (const char* text : {"a", "b", "a"})
        list.Add(new YStringListBoxItem(YString::CopyFromAnsi(text)));
    // "a" occurs at 0 and 2, and the search stops at the first. The comparison respects case, and
    // a text that is not there gives -1.
    EXPECT_EQ(list.FindByText(YString("a")), 0);
    EXPECT_EQ(list.FindByText(YString("b")), 1);
    EXPECT_EQ(list.FindByText(YString("B")), -1);
    EXPECT_EQ(list.FindByText(YString("c")), -1);

    // A text row's content is built anew, so a changed text shows at once.
    list[1]->text = YString("changed");
    EXPECT_EQ(list[1]->GetDisplayContent(nullptr, 0).GetText(), YString("changed"));
    EXPECT_EQ(list[1]->GetDisplayContent(nullptr, 0)->textFlags, YListItemContent::RowTextFlags);
}

class YListBoxXmlTest : public YListBoxTest
{
protected:
    YListBoxXmlTest()
    {
        static std::once_flag registered;
        // A new fixture is built for each test, while the registration outlives them all. The flag
        // keeps the creators from being added once more with every test.
        std::call_once(registered, [] { YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators); });
    }

    YListBox* Load(const std::string& element)
    {
        document = ParseXml("<panel>" + element + "</panel>");
        // An EXPECT, because an ASSERT can only be used in a function that returns void. A failed
        // load therefore goes on to the end and returns null.
        EXPECT_NE(document, nullptr);
        // Every call replaces the document and the panel. The tests are done with the list of one
        // call before they make the next.
        panel = std::make_unique<YPanel>(env.window.get(), YString("panel"), false);
        panel->LoadFromXml(document.get());
        EXPECT_EQ(panel->children.GetCount(), 1);
        // Gives null when the panel has no single child or when that child is not a list box, so a
        // caller can stop with an ASSERT.
        auto* list = panel->children.GetCount() == 1 ? dynamic_cast<YListBox*>(panel->children[0]) : nullptr;
        if (list != nullptr)
            Gui::Place(list, 100, 84);
        return list;
    }

    // As members of the derived class, document and panel are destroyed before env, so the panel
    // goes while the window still exists.
    std::unique_ptr<YXmlItem> document;
    std::unique_ptr<YPanel> panel;
};

TEST_F(YListBoxXmlTest, ItemsReadTheirStatesAndSelectedTakesEffectAfterThem)
{
    YListBox* list = Load("<listbox itemchecks=\"1\" multiselect=\"1\" itemheight=\"12\" minvisiblerows=\"4\" "
                          "selected=\"2\"><item text=\"a\" check=\"2\"/><item text=\"b\" check=\"5\" "
                          "hascheckbox=\"0\"/><item text=\"c\" enabled=\"0\" selected=\"1\"/></listbox>");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_TRUE(list->HasFlag(YListBoxDefs::ItemChecks));
    EXPECT_EQ(list->itemHeight, 12);
    EXPECT_EQ(list->minVisibleRows, 4);
    // The attribute stands on the list element and is read before its rows exist. It has to be
    // applied after them, or 2 would point past the end of an empty list.
    EXPECT_EQ(list->selectedIndex, 2);
    // The first row added to a multi-selection list without flags is flagged.
    EXPECT_EQ(list->GetItem(0)->GetFlags(), 0x2E);
    // The lowest two bits are the check state. 0x05 & 3 is 1, so a check of 5 does not survive as
    // given, while 0x2E & 3 in the first row is the 2 from its attribute.
    EXPECT_EQ(list->GetItem(1)->GetFlags(), 0x05);
    EXPECT_EQ(list->GetItem(2)->GetFlags(), 0x28);
    EXPECT_EQ(list->GetItem(0)->GetText(), YString("a"));
    EXPECT_EQ(list->GetItem(0)->content->alignment, YListItemContent::AlignLeftCenter);
    EXPECT_EQ(list->FindItem(YString("A")), -1);
    EXPECT_EQ(list->FindItem(YString("b")), 1);

    // Numbers that are not numbers read as 0, and a column count is at least 1.
    YListBox* odd = Load("<listbox itemheight=\"x\" columncount=\"y\" selected=\"9\"/>");
    EXPECT_EQ(odd->itemHeight, 0);
    EXPECT_EQ(odd->columnCount, 1);
    // The 9 names no row in a list without items, so the index stays at 0.
    EXPECT_EQ(odd->selectedIndex, 0);
}

TEST_F(YListBoxXmlTest, SavedStatesNameRowsByTextAndLoadingReplacesTheStates)
{
    YListBox* list = Load("<listbox itemchecks=\"1\" multiselect=\"1\"><item text=\"a\"/><item text=\"b\"/>"
                          "<item text=\"\"/><item text=\"c\"/></listbox>");
    ASSERT_NE(list, nullptr);
    list->SetItemCheck(1, 2, false);
    list->SetItemCheck(2, 1, false);
    list->SetSelectedIndex(3, false);
    // Cursor and flag are set separately: the call before moves the cursor to row 3, this one
    // flags the row. The saved state holds both, the cursor as the list's own attribute and the
    // flag in the row's element.
    list->SetItemSelected(3, true, false);
    YXmlItem state(YString("list"));
    EXPECT_TRUE(list->SaveState(&state));
    EXPECT_EQ(state.GetAttribute(YString("selected")), YString("c"));
    const std::vector<YXmlItem*> rows = RowStates(state);
    ASSERT_EQ(rows.size(), 3u); // "a" (the first flagged row), "b", "c"; the empty text is left out
    EXPECT_EQ(rows[1]->GetAttribute(YString("check")), YString("2"));
    EXPECT_EQ(rows[2]->GetAttribute(YString("selected")), YString("1"));

    // Extra and unknown rows: the state replaces what is there.
    state.AddSubItem(YString("item"))->SetAttribute(YString("id"), YString("gone"));
    list->SetSelectedIndex(0, false);
    // Disturbs what was saved, so that loading has something to put right: the cursor is on row 0
    // and "a" has a check that the state doesn't mention.
    list->SetItemCheck(0, 1, false);
    Connect(list);
    list->LoadState(&state);
    EXPECT_EQ(list->selectedIndex, 3);
    EXPECT_EQ(list->GetItem(0)->GetFlags() & 3, 0);
    EXPECT_EQ(list->GetItem(1)->GetFlags() & 3, 2);
    EXPECT_EQ(Selected(list), (std::vector<int32_t>{0, 3}));
    const std::vector<std::string> events = log.Take();
    // Row 0 goes from 1 back to 0, while row 1 already holds the 2 that the state gives it and
    // needs no event.
    EXPECT_EQ(std::count(events.begin(), events.end(), "check"), 1);
    EXPECT_GE(std::count(events.begin(), events.end(), "selection"), 2);

    // A plain list writes only its selected row's text.
    YListBox* plain = Load("<listbox><item text=\"x\"/><item text=\"y\"/></listbox>");
    plain->SetSelectedIndex(1, false);
    YXmlItem plainState(YString("plain"));
    EXPECT_TRUE(plain->SaveState(&plainState));
    EXPECT_EQ(plainState.GetAttribute(YString("selected")), YString("y"));
    EXPECT_TRUE(RowStates(plainState).empty());
}

TEST_F(YListBoxXmlTest, HelpTextListsTheUsageOfWhatTheListCanDo)
{
    YListBox* plain = Load("<listbox/>");
    YXmlItem help(YString("help"));
    plain->WriteHelp(&help);
    EXPECT_EQ(help.GetAttribute(YString("controlname")), YString("Listbox"));
    EXPECT_EQ(help.GetSubItemCount(), 5);
    YListBox* full = Load("<listbox multiselect=\"1\" itemmovable=\"1\"/>");
    YXmlItem fullHelp(YString("help"));
    full->WriteHelp(&fullHelp);
    EXPECT_EQ(fullHelp.GetAttribute(YString("controlname")), YString("Multi-selection listbox"));
    // Multiple selection and movable rows bring three more usage entries than the five of a plain
    // list, so the help follows the flags.
    EXPECT_EQ(fullHelp.GetSubItemCount(), 8);
    EXPECT_EQ(fullHelp.GetSubItemAt(0)->GetName(), YString("controlitem"));
    EXPECT_TRUE(full->ProvidesItemHelp());
}

} // namespace
