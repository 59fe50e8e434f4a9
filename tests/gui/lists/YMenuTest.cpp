// The popup menu without a modal loop: measuring into columns, placing inside the work area,
// sub-menus, choosing and cancelling with their results, focus loss, keys, the entry forms
// and the XML form.
#include "gui/lists/YMenu.h"

#include "graphics/YBitmap.h"
#include "graphics/YDrawerUsingStyle.h"
#include "support/YListTestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace YListTest;

// The tests hand events straight to a YMenu and read its public fields, so no modal loop has to
// run. Where the position matters, a test first sets the work area and cursor of the test window
// system, because placing a menu depends on both. Choices and closes are counted in MenuLog from
// queued events, so its counters are read after Drain(). The fixture owns the top-level menus,
// while a sub-menu belongs to its entry once ownsSubMenu is set. The last two tests build their
// own menus, for the window form and for a holder whose pointer is cleared on deletion.
constexpr int32_t Border = YFillStyle::Border;

// Counts choices and closes.
class MenuLog : public YEventTarget
{
public:
    // Keeps the sender as well as the count, so that a test can tell that the event came from the
    // entry and not from the menu.
    void Chosen(YOnNotifyParams* params)
    {
        ++chosen;
        sender = params->sender;
    }
    void Closed(YOnNotifyParams*) { ++closed; }

    int chosen = 0;
    int closed = 0;
    YObject* sender = nullptr;
};

// Counts the images drawn through it.
class ImageCounter : public YDrawerUsingStyle<YRecordingDrawer>
{
public:
    using YDrawerUsingStyle::YDrawerUsingStyle;
    // The two overrides count and draw nothing. They are counted apart because the sub-menu arrow
    // arrives through DrawBitmapAligned and the icons inside a row through StretchBlt.
    void StretchBlt(YRectangle, YBitmap*, YRectangle, int32_t, YColorOp) override { ++images; }
    void DrawBitmapAligned(const YRectangle&, YBitmap*, const YRectangle&, int32_t, int32_t, YColorOp) override
    {
        ++aligned;
    }

    int images = 0;
    int aligned = 0;
};

// Each test gets a fresh GUI, log and menu list, so a changed work area, cursor or style icon
// starts anew with the next test.
class YMenuTest : public ::testing::Test
{
protected:
    YTestWindowSystem& System() { return *env.gui.TestSystem(); }

    // A menu of n entries of the given height, valued 10, 11, ...
    YMenu* Make(int32_t n, int32_t rowHeight = ListRowHeight)
    {
        auto* menu = new YMenu(nullptr, YString("menu"));
        // The fixture takes ownership here, so a test must not delete a menu it got from Make. A
        // menu that a test creates itself is either added to this list or deleted by that test.
        menus.emplace_back(menu);
        Fill(menu, n, rowHeight);
        return menu;
    }
    static void Fill(YMenu* menu, int32_t n, int32_t rowHeight = ListRowHeight)
    {
        // Values follow the index from 10 on, so entry 2 has the value 12. Each call starts again
        // at 10, even when the menu already holds entries.
        for (int32_t i = 0; i < n; ++i)
            menu->AddItem(new YMenuItem(RowContent(std::to_string(i), rowHeight), 10 + i));
    }
    // A plain menu as a sub-menu of the entry.
    static YMenu* AttachSub(YMenuItem* entry, int32_t n)
    {
        auto* sub = new YMenu(nullptr, YString("sub"));
        Fill(sub, n);
        // Both fields are needed: the pointer attaches the sub-menu, and the flag makes the entry
        // delete it. For that reason the sub-menu must not go into the fixture's list too, or it
        // would be deleted twice.
        entry->subMenu = sub;
        entry->ownsSubMenu = true;
        return sub;
    }
    // OnEvent gets the address of this by-value copy, so the event ends with the call and the
    // caller's event stays as it was.
    static void Send(YControl* menu, YSystemEvent e) { menu->OnEvent(&e); }
    // Window coordinates of the middle of a row.
    static YSystemEvent At(YMenu* menu, int32_t type, int32_t index)
    {
        // The rectangle is asked for at the time of the call, so the menu must already be placed
        // or shown with its final entries. A column or row added later would move the point.
        const YRectangle r = menu->GetItemRect(index);
        return Mouse(type, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    Gui env;
    MenuLog log;
    // Destroyed before the GUI, which would delete sub-menus before the entries that own them.
    std::vector<std::unique_ptr<YMenu>> menus;
};

TEST_F(YMenuTest, EntriesThatDoNotFitUnderEachOtherGrowEqualColumnsThatNeverShrink)
{
    // Rows of 10 + 2 = 12 pixels: 100 / 12 = 8 rows per column, so 20 entries need 3 columns
    // of 10 + 4 = 14 pixels.
    System().workArea = {0, 0, 199, 99};
    YMenu* menu = Make(20);
    int32_t w = 0, h = 0;
    menu->GetContentSize(w, h);
    EXPECT_EQ(menu->itemHeight, 12);
    EXPECT_TRUE(menu->HasFlag(YListBoxDefs::PixelItemHeight));
    EXPECT_EQ(menu->columnCount, 3);
    EXPECT_EQ(w, 3 * 14);
    // The 20 entries are spread evenly over the 3 columns as 7, 7 and 6, so the height is 7 rows
    // although 8 would fit.
    EXPECT_EQ(h, 7 * 12);

    // Refilled with fewer entries the menu keeps its columns.
    menu->Clear();
    Fill(menu, 2);
    w = h = 0;
    menu->GetContentSize(w, h);
    EXPECT_EQ(menu->columnCount, 3);
    EXPECT_EQ(w, 3 * 14);
    // The list's own two visible rows, now of the measured height.
    EXPECT_EQ(h, 2 * 12);

    // Never more columns than fit side by side, and one at the least.
    System().workArea = {0, 0, 29, 99};
    menu->GetContentSize(w, h);
    EXPECT_EQ(menu->columnCount, 2);
    System().workArea = {0, 0, 9, 99};
    menu->GetContentSize(w, h);
    EXPECT_EQ(menu->columnCount, 1);
}

TEST_F(YMenuTest, EntriesTallerThanTheWorkAreaAreMeasuredAndPlacedOnePerColumn)
{
    // Rows of 500 + 2 = 502 pixels do not fit even once into 100, so the division gives 0 rows per
    // column. It has to count as one row, or the number of columns could not be worked out.
    System().workArea = {0, 0, 199, 99};
    System().cursor = {50, 50};
    YMenu* menu = Make(3, 500);
    menu->PlaceAtMouse(nullptr);
    // One row per column: the three rows stand side by side.
    EXPECT_EQ(menu->itemHeight, 502);
    EXPECT_EQ(menu->columnCount, 3);
    EXPECT_EQ(menu->height, 502 + 2 * Border);
    // Larger than the work area: it starts at the top edge.
    EXPECT_EQ(menu->y, 0);
}

TEST_F(YMenuTest, AMenuAtTheRightOrBottomEdgeIsShiftedToEndThereAndALargerOneStartsAtTheLeftOrTop)
{
    System().workArea = {10, 20, 209, 119};
    YMenu* menu = Make(2);
    struct Case
    {
        YVector2DT<int32_t> cursor;
        int32_t entries;
        int32_t x, y;
    };
    // The outer size of a menu with two entries in one column: 14 by 24 pixels plus the border on
    // both sides.
    const int32_t w = 14 + 2 * Border, h = 2 * 12 + 2 * Border;
    // The cases are a menu that fits, one too far right, one too low, a cursor left of and above
    // the work area, and a menu that is too large. With inclusive edges a shifted menu ends at
    // 209, so it starts at 209 - w + 1. The large menu has to come last: columns never shrink, so
    // a two-entry case after it would be wider than w.
    for (const Case& c : {Case{{50, 30}, 2, 50, 30}, Case{{205, 30}, 2, 209 - w + 1, 30},
                          Case{{50, 118}, 2, 50, 119 - h + 1}, Case{{0, 0}, 2, 10, 20}, Case{{100, 100}, 40, 10, 20}}) {
        menu->Clear();
        // The large case has rows of 60 + 2 = 62 pixels, so one row fits into the height of 100.
        // Its 40 entries would need 40 columns of 14 pixels, far more than the 200 available, so
        // the rows stack up beyond the bottom edge.
        Fill(menu, c.entries, c.entries > 2 ? 60 : ListRowHeight);
        System().cursor = c.cursor;
        menu->PlaceAtMouse(nullptr);
        EXPECT_EQ(menu->x, c.x) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(menu->y, c.y) << c.cursor.x << "," << c.cursor.y;
    }
}

TEST_F(YMenuTest, EveryRowReservesTheArrowColumnOnceOneEntryHasASubMenu)
{
    YBitmap arrow;
    arrow.Create(8, 6, false);
    // The style only points to this local bitmap, so the pointer is taken back at the end of the
    // test, before the bitmap is destroyed.
    env.gui.style->icon = &arrow;
    YMenu* menu = Make(2);
    int32_t w = 0, h = 0;
    menu->GetContentSize(w, h);
    EXPECT_FALSE(menu->hasSubMenus);
    EXPECT_EQ(w, 14);
    // Only the second entry gets a sub-menu, yet the width of the whole menu changes with the next
    // measurement.
    AttachSub(menu->GetItem(1), 1);
    menu->GetContentSize(w, h);
    EXPECT_TRUE(menu->hasSubMenus);
    // The text takes 10 pixels, the arrow 8 plus its margin, and the row padding 4 as before.
    EXPECT_EQ(w, 10 + 8 + menu->arrowMargin + 4);

    // Both rows draw their text before the arrow column; only the second draws the arrow.
    System().cursor = {0, 0};
    menu->PlaceAtMouse(nullptr);
    // Empties the record of drawn texts, so that entries 0 and 1 below are exactly the texts of
    // the two rows.
    Drawn().clear();
    ImageCounter drawer(menu, env.gui.style);
    menu->DrawItemContent(&drawer, menu->GetItem(0)->content, {0, 0, 59, 11}, 0, 0);
    EXPECT_EQ(drawer.aligned, 0);
    menu->DrawItemContent(&drawer, menu->GetItem(1)->content, {0, 0, 59, 11}, 0, 1);
    EXPECT_EQ(drawer.aligned, 1);
    ASSERT_EQ(Drawn().size(), 2u);
    // The row ends at 59. The arrow, its margin and 2 pixels of padding are taken off for both
    // rows, so the texts line up whether or not a row has an arrow.
    EXPECT_EQ(Drawn()[0].rectangle.right, 59 - 8 - menu->arrowMargin - 2);
    EXPECT_EQ(Drawn()[1].rectangle.right, Drawn()[0].rectangle.right);
    env.gui.style->icon = nullptr;
}

TEST_F(YMenuTest, HoveringAnEntryOpensItsSubMenuBesideTheRowAndAnotherRowClosesIt)
{
    // The area is wide enough for the sub-menu to fit to the right of its parent, so no shift
    // disturbs the expected position.
    System().workArea = {0, 0, 399, 299};
    System().cursor = {100, 40};
    YMenu* menu = Make(3);
    YMenu* sub = AttachSub(menu->GetItem(1), 2);
    menu->ShowModeless(nullptr);
    Drain();

    Send(menu, At(menu, YSystemEvent::MouseMove, 1));
    Drain();
    ASSERT_EQ(menu->openSubMenu, sub);
    EXPECT_EQ(sub->parentMenu, menu);
    EXPECT_TRUE(sub->visible);
    EXPECT_EQ(sub->x, menu->x + menu->width);
    // GetItemRect is relative to the menu, so the menu's own position is added to get the screen
    // row.
    EXPECT_EQ(sub->y, menu->y + menu->GetItemRect(1).top);
    EXPECT_EQ(sub->GetRootMenu(), menu);

    Send(menu, At(menu, YSystemEvent::MouseMove, 2));
    Drain();
    EXPECT_EQ(menu->openSubMenu, nullptr);
    EXPECT_FALSE(sub->visible);

    // A disabled entry opens nothing.
    menu->GetItem(1)->SetFlag(YItemFlags::Enabled, false);
    menu->OpenSubMenuOfEntry(1);
    EXPECT_EQ(menu->openSubMenu, nullptr);
}

TEST_F(YMenuTest, ASubMenuAtTheScreenEdgeIsShiftedLeftOverItsParentKeepingTheRowTop)
{
    System().workArea = {0, 0, 199, 199};
    // The cursor is 10 pixels from the right edge, so the parent itself is shifted to end there
    // and leaves no room beside it.
    System().cursor = {190, 100};
    YMenu* menu = Make(3);
    YMenu* sub = AttachSub(menu->GetItem(2), 2);
    menu->ShowModeless(nullptr);
    menu->OpenSubMenuOfEntry(2);
    ASSERT_EQ(menu->openSubMenu, sub);
    EXPECT_EQ(sub->x + sub->width - 1, 199);
    EXPECT_EQ(sub->y, menu->y + menu->GetItemRect(2).top);
}

TEST_F(YMenuTest, ReleasingOverAnEntryChoosesItPostsItsEventAndClosesTheModelessMenu)
{
    YMenu* menu = Make(3);
    menu->onClose.Connect<&MenuLog::Closed>(&log);
    // The event belongs to the single entry, while onClose belongs to the menu; one choice must
    // raise each of them once.
    menu->GetItem(2)->onChoose.Connect<&MenuLog::Chosen>(&log);
    menu->ShowModeless(nullptr);

    // Pressed on one entry and released over another: the one under the pointer.
    Send(menu, At(menu, YSystemEvent::LeftDown, 0));
    Send(menu, At(menu, YSystemEvent::MouseMove, 2));
    Send(menu, At(menu, YSystemEvent::LeftUp, 2));
    // Both events are queued by the release, so the counters would still be 0 without this.
    Drain();
    EXPECT_EQ(menu->chosenValue, 12);
    EXPECT_EQ(menu->chosenItem, menu->GetItem(2));
    EXPECT_EQ(log.chosen, 1);
    EXPECT_EQ(log.sender, menu->GetItem(2));
    EXPECT_EQ(log.closed, 1);
    // A choice ends the menu with 1, a cancel with 2.
    EXPECT_EQ(menu->modalResult, 1);
    EXPECT_FALSE(menu->visible);

    // Placing again resets the result.
    menu->PlaceAtMouse(YControl::KeepOwner);
    EXPECT_EQ(menu->chosenValue, -1);
    EXPECT_EQ(menu->chosenItem, nullptr);
}

TEST_F(YMenuTest, SeparatorsAreSkippedByKeysAndNeverChosen)
{
    YMenu* menu = Make(1);
    menu->AddSeparator();
    // The rows are now an entry, the separator and another entry, at the indices 0, 1 and 2.
    Fill(menu, 1);
    const YMenuItem* separator = menu->GetItem(1);
    EXPECT_EQ(separator->GetFlags() & YItemFlags::Enabled, 0);
    EXPECT_EQ(separator->value, 0);
    menu->ShowModeless(nullptr);

    Send(menu, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyDown));
    EXPECT_EQ(menu->selectedIndex, 2);
    Send(menu, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyUp));
    EXPECT_EQ(menu->selectedIndex, 0);
    // Puts the selection on the separator directly, since the keys never stop there. Neither
    // choosing it nor a release over it may end the menu, which is why the menu must still be
    // visible.
    menu->selectedIndex = 1;
    menu->ChooseSelected();
    Send(menu, At(menu, YSystemEvent::LeftUp, 1));
    EXPECT_EQ(menu->chosenValue, -1);
    EXPECT_TRUE(menu->visible);
}

TEST_F(YMenuTest, KeysChooseCancelAndMoveBetweenTheMenusOfTheChain)
{
    System().workArea = {0, 0, 399, 299};
    YMenu* menu = Make(2);
    YMenu* sub = AttachSub(menu->GetItem(0), 2);
    menu->onClose.Connect<&MenuLog::Closed>(&log);
    menu->ShowModeless(nullptr);

    // Enter on an entry with a sub-menu opens it and ends nothing.
    Send(menu, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyEnter));
    EXPECT_EQ(menu->openSubMenu, sub);
    EXPECT_TRUE(menu->visible);
    // Left in the sub-menu goes back with the parent still open.
    Send(sub, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyLeft));
    EXPECT_EQ(menu->openSubMenu, nullptr);
    EXPECT_EQ(sub->parentMenu, nullptr);
    EXPECT_FALSE(sub->visible);
    EXPECT_TRUE(menu->visible);
    // Right opens it again; Escape there cancels the whole chain.
    Send(menu, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyRight));
    ASSERT_EQ(menu->openSubMenu, sub);
    // The key goes to the sub-menu, but the result and the close event are those of the root. The
    // close is counted once, not once per menu of the chain.
    Send(sub, Key(YSystemEvent::KeyDown, VK_ESCAPE));
    Drain();
    EXPECT_EQ(menu->chosenValue, -1);
    EXPECT_EQ(menu->modalResult, 2);
    EXPECT_EQ(log.closed, 1);
    EXPECT_FALSE(sub->visible);
    EXPECT_FALSE(menu->visible);

    // Space chooses like Enter, in the sub-menu for the root.
    menu->ShowModeless(nullptr);
    Send(menu, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyRight));
    // Moves from row 0 to row 1 of the sub-menu, whose value is 11.
    Send(sub, Key(YSystemEvent::KeyDown, YListBoxDefs::KeyDown));
    Send(sub, Key(YSystemEvent::KeyDown, VK_SPACE));
    EXPECT_EQ(menu->chosenValue, 11);
    EXPECT_EQ(menu->chosenItem, sub->GetItem(1));
    // The result is kept in the root alone, so a caller reads it from the menu it opened and not
    // from the sub-menu.
    EXPECT_EQ(sub->chosenValue, -1);
}

TEST_F(YMenuTest, AnEntryValuedMinusOneIsChosenButReportsLikeACancel)
{
    YMenu* menu = Make(1);
    // The value -1 is also what a cancelled menu reports, so only chosenItem and the entry's event
    // tell the two apart.
    menu->AddItem(new YMenuItem(RowContent("Close", ListRowHeight), -1));
    menu->GetItem(1)->onChoose.Connect<&MenuLog::Chosen>(&log);
    menu->ShowModeless(nullptr);
    menu->selectedIndex = 1;
    menu->ChooseSelected();
    Drain();
    EXPECT_EQ(log.chosen, 1);
    EXPECT_EQ(menu->chosenItem, menu->GetItem(1));
    EXPECT_EQ(menu->chosenValue, -1);
}

TEST_F(YMenuTest, LosingTheFocusToAWindowOutsideTheChainCancelsAndInsideItDoesNot)
{
    YMenu* menu = Make(2);
    menu->ShowModeless(nullptr);
    YSystemEvent lost;
    lost.type = YSystemEvent::Activation;
    lost.active = 0;
    // The test window system has no handles: the window taking the focus is not ours.
    lost.otherWindow = 0;
    menu->OnEvent(&lost);
    EXPECT_EQ(menu->modalResult, 2);
    EXPECT_FALSE(menu->visible);

    // A menu opened from a bar is closed by the bar, never by focus loss.
    YControl receiver(nullptr, YString("receiver"));
    // The last argument is the receiver that marks the menu as opened from a bar. The same focus
    // event that cancelled the menu above now has to leave it open.
    menu->OpenAt(0, 0, nullptr, &receiver);
    // The first half ended with 2, so the result is cleared and the second focus loss meets a menu
    // that has not been decided.
    menu->modalResult = 0;
    menu->OnEvent(&lost);
    EXPECT_TRUE(menu->visible);
}

TEST_F(YMenuTest, TheCursorIsALinkOverEntriesAndNoOverAnEmptyMenu)
{
    YMenu* menu = Make(0);
    YCursor* custom = nullptr;
    // The point is the same in both calls, so only the number of entries can change the answer.
    EXPECT_EQ(menu->GetCursor(5, 5, custom), YListBoxDefs::CursorNo);
    Fill(menu, 2);
    EXPECT_EQ(menu->GetCursor(5, 5, custom), YListBoxDefs::CursorLink);
}

TEST_F(YMenuTest, SavedStateHoldsNoSelectionAndLoadingClearsChecks)
{
    YMenu* menu = Make(2);
    // Checks are switched on for the list, so the empty saved state comes from the menu and not
    // from a list without checks.
    menu->listFlags |= YListBoxDefs::ItemChecks;
    menu->SetItemCheck(1, 1, false);
    menu->selectedIndex = 1;
    YXmlItem saved;
    menu->SaveState(&saved);
    EXPECT_FALSE(saved.HasAttribute(YString("selected")));
    EXPECT_TRUE(RowStates(saved).empty());
    // The check on row 1 is still set at this point. The saved state does not mention it, and
    // loading such a state removes it.
    menu->LoadState(&saved);
    EXPECT_EQ(menu->GetItem(1)->GetFlags() & YItemFlags::CheckMask, 0);
}

TEST_F(YMenuTest, XmlItemsBecomeEntriesWithValuesIconsAndOwnedSubMenus)
{
    const auto doc = ParseXml(R"(<menu columncount="2">
        <item text="One" id="7" icon="ok"/>
        <item text="More"><item text="A" id="1"/><item text="B" id="2" icon="nosuchicon"/></item>
        <item text="Plain"/>
    </menu>)");
    ASSERT_NE(doc, nullptr);
    auto* menu = new YMenu(nullptr, YString("xml"));
    menus.emplace_back(menu);
    menu->LoadFromXml(doc.get());
    EXPECT_EQ(menu->columnCount, 2);
    ASSERT_EQ(menu->GetItemCount(), 3);
    EXPECT_EQ(menu->GetItem(0)->value, 7);
    // An item without an id gets the value 0, as a separator does.
    EXPECT_EQ(menu->GetItem(2)->value, 0);
    EXPECT_EQ(menu->GetItem(0)->subMenu, nullptr);
    // The nested items made this menu, and its entry owns it, so it is not added to the fixture's
    // list.
    YMenu* sub = menu->GetItem(1)->subMenu;
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(menu->GetItem(1)->ownsSubMenu);
    ASSERT_EQ(sub->GetItemCount(), 2);
    EXPECT_EQ(sub->GetItem(1)->value, 2);
    // Entries read from XML have formatted content even when they name no icon, as the third one
    // shows.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(menu->GetItem(i)->content->HasStml());
}

TEST_F(YMenuTest, AnUnknownIconNameGivesTheFirstIconNotAnEntryWithoutIcon)
{
    YBitmap icon;
    icon.Create(12, 12, false);
    env.gui.style->icon = &icon;
    const auto doc = ParseXml(R"(<menu><item text="x" icon="nosuchicon"/><item text="x" icon="left"/>
        <item text="x"/></menu>)");
    ASSERT_NE(doc, nullptr);
    auto* menu = new YMenu(nullptr, YString("icons"));
    menus.emplace_back(menu);
    menu->LoadFromXml(doc.get());
    // The icons are the images a drawn row shows.
    const auto blits = [&](int32_t i) {
        // A new drawer for each row starts its count at 0, so each result belongs to one row only.
        ImageCounter drawer(menu, env.gui.style);
        menu->GetItem(i)->content->Draw(&drawer, {0, 0, 99, 19});
        return drawer.images;
    };
    // The unknown name draws one image just like the known name, while the item without an icon
    // attribute draws none.
    EXPECT_EQ(blits(0), 1);
    EXPECT_EQ(blits(1), 1);
    EXPECT_EQ(blits(2), 0);
    env.gui.style->icon = nullptr;
}

TEST_F(YMenuTest, EntryFormsBuildTheirRowsAndDeletingAMenuDeletesOnlyOwnedSubMenus)
{
    YBitmap bitmap;
    bitmap.Create(16, 16, false);
    // The content refers to the bitmap itself and not to a copy, so the bitmap is declared first
    // and outlives the entry.
    YMenuItem withBitmap(YString("Z:\\"), &bitmap, 3);
    ASSERT_TRUE(withBitmap.content->HasStml());
    EXPECT_EQ(withBitmap.content->GetStml()->FindImage(0, nullptr), &bitmap);
    EXPECT_EQ(withBitmap.GetFlags(), YItemFlags::NewListItem);
    EXPECT_EQ(withBitmap.value, 3);
    YMenuItem titled(YString("Title"), YString("Info"), 2, 4);
    EXPECT_TRUE(titled.content->HasStml());
    EXPECT_EQ(YMenuItem::IconCell(-1), YString());
    EXPECT_EQ(YMenuItem::IconCell(1), YString("<img icon=right align=center valign=center>"));

    // A sub-menu the entry does not own outlives the menu.
    auto* kept = new YMenu(nullptr, YString("kept"));
    menus.emplace_back(kept);
    {
        auto* menu = new YMenu(nullptr, YString("menu"));
        Fill(menu, 1);
        // ownsSubMenu is left unset, so deleting the menu must spare this one. If it did not, the
        // name read below would come from freed memory and the fixture would delete the menu a
        // second time.
        menu->GetItem(0)->subMenu = kept;
        delete menu;
    }
    EXPECT_EQ(kept->GetName(), YString("kept"));
}

} // namespace

namespace {

TEST_F(YMenuTest, AWindowMenuClosesLikeACancelledMenuWhenItLosesTheFocus)
{
    YWindowMenu popup(YString("values"));
    EXPECT_EQ(popup.controlType, YMenuDefs::ControlType);
    EXPECT_EQ(popup.captionType, 0);
    popup.ShowModeless(nullptr);
    ASSERT_TRUE(popup.visible);
    YSystemEvent lost;
    lost.type = YSystemEvent::Activation;
    lost.active = 0;
    // No Drain is needed: losing the focus sets the result and hides the window within the call.
    popup.OnEvent(&lost);
    EXPECT_EQ(popup.modalResult, 2);
    EXPECT_FALSE(popup.visible);
}

} // namespace

namespace {

class Holder : public YEventTarget
{
public:
    void Closed(YOnNotifyParams*)
    {
        ++closes;
        // Notes whether the pointer was still set while the handler ran, since its value
        // afterwards would not show the order.
        sawMenu = menu != nullptr;
    }

    YMenu* menu = nullptr;
    int closes = 0;
    bool sawMenu = false;
};

TEST_F(YMenuTest, AHolderForgetsAShownMenuDeletedElsewhereBeforeItsCloseHandlerRuns)
{
    Holder holder;
    holder.menu = new YMenu(nullptr, YString("held"));
    // The link gets the address of the holder's pointer, which lets it clear that pointer when the
    // menu goes. The holder therefore has to outlive the menu.
    YPopupHolderLink<YMenu>::Attach(holder.menu, &holder.menu);
    holder.menu->onClose.Connect<&Holder::Closed>(&holder);
    holder.menu->ShowModeless(nullptr);
    YMenu* going = holder.menu;
    // The close handler runs during the deletion, without Drain. The count of 1 proves that it
    // ran, because sawMenu is false from the start.
    delete going;
    EXPECT_EQ(holder.menu, nullptr);
    EXPECT_EQ(holder.closes, 1);
    EXPECT_FALSE(holder.sawMenu);
}

} // namespace
