// The tab set: tab rectangles when fitted and when scrolling, the scroll buttons, indicators,
// keys, pages, painting order and the stored selection.
#include "gui/controls/YTabSet.h"

#include "core/YXmlItem.h"
#include "gui/controls/YRepeaterButton.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/lists/YMenu.h"
#include "gui/lists/YMenuItem.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Places in the style's metrics that give the tab set L, R and V. The fixture fills them, and the
// rectangles expected in the tests follow from them. An index that differs from the one the tab
// set reads would still compile but shift every span.
constexpr int32_t kLeftMetric = 12;
constexpr int32_t kRightMetric = 13;
constexpr int32_t kOverlapMetric = 14;

class TabStyle : public YFillStyle
{
public:
    // Notes the horizontal span and the selected mark as text, such as "98..200 selected", instead
    // of drawing. The list keeps the order of the calls, so it shows which tab was painted over
    // which.
    void DrawTab(YControl*, YDrawer*, int32_t left, int32_t, int32_t right, int32_t, bool selected) override
    {
        tabs.push_back(std::to_string(left) + ".." + std::to_string(right) + (selected ? " selected" : ""));
    }
    std::vector<std::string> tabs;
};

// Derives from YEventTarget so that its handlers can be connected to the tab set's notifications
// and it can serve as the target of a keyboard shortcut.
class Recorder : public YEventTarget
{
public:
    void OnChange(YOnNotifyParams*) { ++changes; }
    void OnItem(YOnItemParams<int>* params) { items.push_back(params->item); }
    int changes = 0;
    std::vector<int> items;
};

// A tab set 300 pixels wide at the window's origin; L = R = 10, V = 4.
class YTabSetTest : public ::testing::Test
{
protected:
    YTabSetTest()
    {
        gui.windows->defaultStyle = &style;
        style.metrics[kLeftMetric] = 10;
        style.metrics[kRightMetric] = 10;
        style.metrics[kOverlapMetric] = 4;
        icon.Create(8, 8, false);
        style.icon = &icon;
    }
    // Members are destroyed in reverse order, so style goes before gui. The window system gets the
    // environment's own style back first, or it would keep a pointer to a destroyed style while
    // gui is torn down.
    ~YTabSetTest() override { gui.windows->defaultStyle = gui.style; }

    // Lays the tab set out by hand. The widths are those of the contents: in a scrolling set 150
    // becomes a 170-pixel tab once L and R are added. The recorder is connected last, after the
    // tabs exist and are actualised, so that a test starts with counts of zero.
    YTabSet* Make(bool fitAll, std::vector<int32_t> widths)
    {
        auto* tabs = new YTabSet(&window, YString("tabs"), fitAll);
        YPlaceInWindow(tabs, 0, 0, 300, 20);
        // Where the side layouts put the scroll buttons.
        YPlaceInWindow(tabs->backButton, 0, 0, 20, 20);
        YPlaceInWindow(tabs->forwardButton, 280, 0, 20, 20);
        for (int32_t w : widths)
            tabs->AddItem(YContentRef(YString("tab"), 0), nullptr, w);
        // As the arrangement does.
        tabs->Actualise();
        tabs->onChange.Connect<&Recorder::OnChange>(&recorder);
        tabs->onItem.Connect<&Recorder::OnItem>(&recorder);
        return tabs;
    }
    static std::string Span(const YRectangle& r) { return std::to_string(r.left) + ".." + std::to_string(r.right); }
    static std::vector<std::string> Spans(YTabSet* tabs)
    {
        std::vector<std::string> spans;
        for (int32_t i = 0; i < tabs->GetItemCount(); ++i)
            spans.push_back(Span(tabs->GetItemRect(i)));
        return spans;
    }
    // y = 10 is the middle of the 20-pixel row. The expectation makes consumption part of every
    // test that sends events here, so an arrow key that moves nothing must still be taken by the
    // tab set.
    static void Send(YTabSet* tabs, int32_t type, int32_t x = 0, int32_t key = 0)
    {
        YSystemEvent e;
        e.type = type;
        e.x = x;
        e.y = 10;
        e.keyCode = key;
        EXPECT_TRUE(tabs->OnEvent(&e));
    }
    // Notifications wait in the global event queue, so the recorder's counts mean something only
    // after this call.
    void Drain() { YGlobalEventProcessor().ProcessEvents(); }

    YGuiEnvironment gui;
    TabStyle style;
    YBitmap icon;
    YControl window{nullptr, YString("w")};
    Recorder recorder;
};

} // namespace

// Fitting ignores the widths 30, 60 and 90 and shares the row evenly. Each tab starts 247 / 3 = 82
// plus d = 16, so 98 pixels, after the one before, and ends V pixels past the next start: 98 + 4 =
// 102. The last would end at 298 and takes the pixel left over by the division, to end at 299.
TEST_F(YTabSetTest, FittedTabsShareTheRowAndOverlapByV)
{
    YTabSet* tabs = Make(true, {30, 60, 90});
    EXPECT_FALSE(tabs->backButton->visible);
    EXPECT_FALSE(tabs->forwardButton->visible);
    EXPECT_EQ(Span(tabs->GetOuterRect()), "0..299");
    // d = 16, A = 247.
    EXPECT_EQ(Spans(tabs), (std::vector<std::string>{"0..102", "98..200", "196..299"}));
    // L and R come off the tab's own span: 98 + 10 = 108 and 200 - 10 = 190.
    EXPECT_EQ(Span(tabs->GetContentRect(tabs->GetItemRect(1))), "108..190");
    // The overlap belongs to the first tab.
    EXPECT_EQ(tabs->HitTest(102, 5), 0);
    EXPECT_EQ(tabs->HitTest(103, 5), 1);
    // Right edges are inclusive, so 299 still belongs to the last tab, while y = 25 is below the
    // 20-pixel row and hits none.
    EXPECT_EQ(tabs->HitTest(299, 5), 2);
    EXPECT_EQ(tabs->HitTest(5, 25), -1);
}

TEST_F(YTabSetTest, ScrollingKeepsTheSelectedTabInViewAndSetsTheButtons)
{
    // The row is 20..279; the tabs are 170 wide with 166 between their starts.
    YTabSet* tabs = Make(false, {150, 150, 150});
    EXPECT_TRUE(tabs->backButton->visible);
    // The last tab ends at 521, which is 242 pixels beyond the row's end at 279. That is the
    // largest offset scrolling can need.
    EXPECT_EQ(Spans(tabs), (std::vector<std::string>{"20..189", "186..355", "352..521"}));
    EXPECT_FALSE(tabs->backButton->enabled);
    EXPECT_TRUE(tabs->forwardButton->enabled);

    // Selecting scrolls just far enough to show the whole tab: 352 - 242 = 110 and 521 - 242 =
    // 279. With the end reached there is nothing further forward, so the buttons swap their
    // states.
    tabs->SelectTab(YValueBinding<int32_t>(2), false);
    EXPECT_EQ(Span(tabs->GetItemRect(2)), "110..279");
    EXPECT_EQ(tabs->GetScrollOffset(), 242);
    EXPECT_TRUE(tabs->backButton->enabled);
    EXPECT_FALSE(tabs->forwardButton->enabled);

    // One step back covers the whole way from 242 to 0 here, and one step forward returns to the
    // same end position without passing it.
    tabs->ScrollBackward(nullptr);
    EXPECT_EQ(tabs->GetScrollOffset(), 0);
    tabs->ScrollForward(nullptr);
    EXPECT_EQ(Span(tabs->GetItemRect(2)), "110..279");

    tabs->SelectTab(YValueBinding<int32_t>(0), false);
    EXPECT_EQ(tabs->GetScrollOffset(), 0);
    EXPECT_FALSE(tabs->backButton->enabled);
}

TEST_F(YTabSetTest, AClickOnTheIndicatorTogglesItAndAClickBesideItSelects)
{
    YTabSet* tabs = Make(true, {30, 60, 90});
    // A non-zero byte other than 1 shows that the toggle tests for zero: 5 becomes 0 at the first
    // click, and the second click gives 1, not 5 again.
    uint8_t shown = 5;
    tabs->GetItem(1)->indicator = &shown;
    YRecordingDrawer drawer;
    // Painting comes before the clicks because the indicator's rectangle is read right after it,
    // and x = 185 has to fall inside 182..190.
    tabs->PaintContent(&drawer);
    // Content 108..190: the icon takes the last 8 pixels.
    EXPECT_EQ(Span(tabs->GetItem(1)->indicatorRect), "182..190");

    Send(tabs, YSystemEvent::LeftDown, 185);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(tabs->GetSelection(), 0);
    Send(tabs, YSystemEvent::LeftDown, 185);
    EXPECT_EQ(shown, 1);
    Drain();
    // Each toggle reports the tab's index through onItem and leaves both the selection and
    // onChange alone.
    EXPECT_EQ(recorder.items, (std::vector<int>{1, 1}));
    EXPECT_EQ(recorder.changes, 0);

    // 120 is inside tab 1 but past the overlap with tab 0, which ends at 102, and left of the
    // indicator at 182.
    Send(tabs, YSystemEvent::LeftDown, 120);
    EXPECT_EQ(tabs->GetSelection(), 1);
    EXPECT_EQ(tabs->GetHoverIndex(), 1);
    Drain();
    EXPECT_EQ(recorder.changes, 1);
}

TEST_F(YTabSetTest, ArrowKeysMoveTheSelectionAndAreConsumedAtTheEnds)
{
    struct Case
    {
        int32_t from;
        int32_t key;
        int32_t to;
        int changes;
    };
    // Key codes 37 and 39 are the left and right arrows. The first and third cases push against an
    // end: the selection stays and no change is reported.
    const Case cases[] = {{0, 37, 0, 0}, {0, 39, 1, 1}, {2, 39, 2, 0}, {2, 37, 1, 1}};
    for (const Case& c : cases) {
        YTabSet* tabs = Make(true, {30, 60, 90});
        tabs->SelectTab(YValueBinding<int32_t>(c.from), false);
        // The recorder outlives the tab set of each case, so its count starts anew. The preceding
        // SelectTab passes false and must not add a notification, or the case that stays at tab 2
        // would count one.
        recorder.changes = 0;
        Send(tabs, YSystemEvent::KeyDown, 0, c.key);
        Send(tabs, YSystemEvent::KeyUp, 0, c.key);
        Drain();
        EXPECT_EQ(tabs->GetSelection(), c.to) << c.from << " key " << c.key;
        EXPECT_EQ(recorder.changes, c.changes) << c.from << " key " << c.key;
        delete tabs;
    }
}

TEST_F(YTabSetTest, OnlyTheSelectedTabsPageShows)
{
    YTabSet* tabs = Make(true, {});
    auto* first = new YControl(&window, YString("first"));
    auto* second = new YControl(&window, YString("second"));
    tabs->AddItem(YContentRef(YString("a"), 0), first, 20);
    tabs->AddItem(YContentRef(YString("b"), 0), second, 20);
    // Make actualised an empty set, so this has to run again once the tabs and their pages are
    // there.
    tabs->Actualise();
    EXPECT_TRUE(first->visible);
    EXPECT_FALSE(second->visible);
    // With two tabs, index 5 is clamped to 1, and the pages follow the clamped index.
    tabs->SelectTab(YValueBinding<int32_t>(5), true);
    EXPECT_EQ(tabs->GetSelection(), 1);
    EXPECT_FALSE(first->visible);
    EXPECT_TRUE(second->visible);
}

TEST_F(YTabSetTest, TheSelectedTabIsPaintedLast)
{
    YTabSet* tabs = Make(true, {30, 60, 90});
    tabs->SelectTab(YValueBinding<int32_t>(1), false);
    YRecordingDrawer drawer;
    drawer.SetClipRectangle({0, 0, 299, 19});
    tabs->PaintContent(&drawer);
    // The selected tab 1 comes after tab 2, so it covers the overlaps on both of its sides.
    EXPECT_EQ(style.tabs, (std::vector<std::string>{"0..102", "196..299", "98..200 selected"}));
    // Painting must hand the clip rectangle back as wide as it found it.
    EXPECT_EQ(drawer.GetClipRectangle().right, 299);
}

TEST_F(YTabSetTest, TheMenusChoiceSelectsAndNotifies)
{
    YTabSet* tabs = Make(false, {30, 30, 30});
    // -1 stands for no choice: the single change counted below comes from the call with 2 alone.
    tabs->OnContextMenuChosen(-1);
    tabs->OnContextMenuChosen(2);
    Drain();
    EXPECT_EQ(tabs->GetSelection(), 2);
    EXPECT_EQ(recorder.changes, 1);
}

TEST_F(YTabSetTest, ARightClickWhileScrollingListsEveryTabAndTheChoiceSelectsIt)
{
    YTabSet* tabs = Make(false, {200, 200, 200});
    Send(tabs, YSystemEvent::RightUp, 50);
    YMenu* menu = tabs->contextMenu;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name, YString("YTabSetContextMenu"));
    ASSERT_EQ(menu->GetItemCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(menu->GetItem(i)->value, i);
    // Setting the index and then choosing stands in for a pick by the user. Each item's value is
    // its tab's index, so the third item selects tab 2.
    menu->selectedIndex = 2;
    menu->ChooseSelected();
    Drain();
    EXPECT_EQ(tabs->GetSelection(), 2);
    EXPECT_EQ(recorder.changes, 1);
    // A second opening replaces the first menu.
    Send(tabs, YSystemEvent::RightUp, 50);
    EXPECT_NE(tabs->contextMenu, nullptr);
}

TEST_F(YTabSetTest, AStoredSelectionIsClampedIntoTheTabs)
{
    struct Case
    {
        const char* stored;
        int32_t selected;
    };
    // With three tabs, 7 becomes 2 and -3 becomes 0, and a state without the attribute gives 0.
    // Saving writes the clamped index, so 7 comes back as 2.
    const Case cases[] = {{"7", 2}, {"-3", 0}, {"1", 1}, {nullptr, 0}};
    for (const Case& c : cases) {
        YTabSet* tabs = Make(true, {30, 60, 90});
        YXmlItem state;
        if (c.stored != nullptr)
            state.SetAttribute(YString("selected"), YString::FromAnsiOrEmpty(c.stored));
        tabs->LoadState(&state);
        EXPECT_EQ(tabs->GetSelection(), c.selected) << (c.stored ? c.stored : "none");
        YXmlItem saved;
        EXPECT_TRUE(tabs->SaveState(&saved));
        EXPECT_EQ(saved.GetAttribute(YString("selected")).ToInt64(10), c.selected);
        delete tabs;
    }
    Drain();
    // Two of the loads move the selection away from 0, yet restoring a state is not reported as a
    // change.
    EXPECT_EQ(recorder.changes, 0);
}

TEST_F(YTabSetTest, TheSelectedPagesShortcutsWorkAnywhereInTheTabSet)
{
    YTabSet* tabs = Make(true, {});
    auto* first = new YControl(&window, YString("first"));
    auto* second = new YControl(&window, YString("second"));
    tabs->AddItem(YContentRef(YString("a"), 0), first, 20);
    tabs->AddItem(YContentRef(YString("b"), 0), second, 20);
    YKeyboardShortcut shortcut;
    shortcut.keyCode = 'S';
    shortcut.modifierMask = YSystemEvent::Control;
    shortcut.target = &recorder;
    // The cast holds because target is the recorder. The shortcut shares its counter with
    // onChange, so the SelectTab below passes false to keep the selection itself out of the count.
    shortcut.function = [](YEventTarget* target, intptr_t, void*) { ++static_cast<Recorder*>(target)->changes; };
    second->keyboardShortcuts.Connect(shortcut);
    YSystemEvent down;
    down.type = YSystemEvent::KeyDown;
    down.keyCode = 'S';
    down.modifiers = YSystemEvent::Control;
    // The shortcut belongs to the second page while the first is selected, so the key passes
    // through unconsumed.
    EXPECT_FALSE(tabs->FilterEvent(tabs, &down));
    tabs->SelectTab(YValueBinding<int32_t>(1), false);
    EXPECT_TRUE(tabs->FilterEvent(tabs, &down));
    YSystemEvent up = down;
    up.type = YSystemEvent::KeyUp;
    // The release is consumed along with the press but does not run the shortcut again, which is
    // why the final count is 1.
    EXPECT_TRUE(tabs->FilterEvent(tabs, &up));
    YSystemEvent move;
    move.type = YSystemEvent::MouseMove;
    EXPECT_FALSE(tabs->FilterEvent(tabs, &move));
    Drain();
    EXPECT_EQ(recorder.changes, 1);
}
