// The menu bar: entry geometry with overlap, the keys that move the highlight, presses on
// commands and menus, the end report of its menus, menus deleted elsewhere and the XML form.
#include "gui/lists/YMenuBar.h"

#include "gui/controls/YStatics.h"
#include "gui/core/xml/YXmlLoader.h"
#include "support/YListTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace YListTest;
using Bar = YMenuBarT<YMenu>;

// Left and Right differ so that a swapped pair of metrics shows up in the results. An entry is 10
// + 3 + 4 = 17 wide, and each next one starts 17 - 2 = 15 pixels further on: entries 0, 1 and 2
// cover 0 to 16, 15 to 31 and 30 to 46.
constexpr int32_t Left = 3, Right = 4, Overlap = 2;
// Every entry content is 10 pixels wide.
constexpr int32_t EntryWidth = 10 + Left + Right;

// Receives the bar's events for the tests. The handlers run when the posted events are drained, so
// a test calls Drain() before it reads the counts.
class BarLog : public YEventTarget
{
public:
    // Stores a copy of the parameters, so a test can look at them after the handler has returned.
    void Menu(YOnMenuParams* params) { menus.push_back(*params); }
    void Chosen(YOnNotifyParams*) { ++chosen; }

    std::vector<YOnMenuParams> menus;
    int chosen = 0;
};

class YMenuBarTest : public ::testing::Test
{
protected:
    YMenuBarTest()
    {
        env.gui.style->metrics[YMenuBarDefs::MetricLeft] = Left;
        env.gui.style->metrics[YMenuBarDefs::MetricRight] = Right;
        env.gui.style->metrics[YMenuBarDefs::MetricOverlap] = Overlap;
        static std::once_flag registered;
        // The fixture is constructed anew for each test while the registration is static, so the
        // once flag keeps it from being added again every time.
        std::call_once(registered, [] { YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators); });
    }

    // Entries named "0", "1", ...; those listed in withMenu open a two-entry menu.
    YMenuBar* Make(int32_t n, std::vector<int32_t> withMenu = {})
    {
        // The fixture keeps only a plain pointer and never deletes the bar; the window is passed
        // as its parent.
        bar = new YMenuBar(env.window.get(), YString("bar"));
        for (int32_t i = 0; i < n; ++i) {
            YMenu* menu = nullptr;
            if (std::find(withMenu.begin(), withMenu.end(), i) != withMenu.end()) {
                menu = new YMenu(nullptr, YString("menu"));
                // Item values encode the entry and the row: the second item of entry 1 gets 100 *
                // 1 + 1 = 101.
                for (int32_t k = 0; k < 2; ++k)
                    menu->AddItem(new YMenuItem(RowContent(std::to_string(k), ListRowHeight), 100 * i + k));
            }
            // The first flag makes the entry own its menu, the second enables it. Without a menu
            // the entry is a command.
            bar->AddItem(new Bar::Item(RowContent(std::to_string(i), ListRowHeight), menu, true, true));
        }
        // The bar is much wider than its entries: three of them end at 46, so x = 190 is empty
        // space in the tests.
        Gui::Place(bar, 200, 16);
        bar->onMenu.Connect<&BarLog::Menu>(&log);
        return bar;
    }
    // Takes the event by value, so a temporary can be passed and still have an address for
    // OnEvent.
    void Send(YSystemEvent e) { bar->OnEvent(&e); }
    void Press(int32_t index)
    {
        // The middle of an entry lies clear of the overlap: for entry 1 it is (15 + 31) / 2 = 23,
        // while entry 0 ends at 16.
        const YRectangle r = bar->GetItemRect(index);
        Send(Mouse(YSystemEvent::LeftDown, (r.left + r.right) / 2, 8));
    }
    // Hands the bar the end report of a menu directly, without a modal run.
    void Ended(YMenu* menu, int32_t result)
    {
        YSystemEvent e;
        e.type = YSystemEvent::MenuEnded;
        e.menu = menu;
        e.menuResult = result;
        Send(e);
    }
    YMenu* MenuOf(int32_t index) { return bar->GetItem(index)->menu; }

    Gui env;
    BarLog log;
    YMenuBar* bar = nullptr;
};

TEST_F(YMenuBarTest, EntriesOverlapAndMeasureFromTheirContents)
{
    Make(3);
    EXPECT_EQ(bar->GetItemRect(0).left, 0);
    EXPECT_EQ(bar->GetItemRect(0).right, EntryWidth - 1);
    EXPECT_EQ(bar->GetItemRect(1).left, EntryWidth - Overlap);
    EXPECT_EQ(bar->GetItemRect(2).right, 3 * EntryWidth - 2 * Overlap - 1);
    EXPECT_EQ(bar->GetEntryContentRect(bar->GetItemRect(1)).left, EntryWidth - Overlap + Left);
    // In the overlap the first entry wins the hit test.
    EXPECT_EQ(bar->HitTest(EntryWidth - 1, 5), 0);
    // x = 16 lies in both entries and goes to entry 0; x = 17 is the first pixel that belongs to
    // entry 1 alone.
    EXPECT_EQ(bar->HitTest(EntryWidth, 5), 1);
    EXPECT_EQ(bar->HitTest(190, 5), -1);
    int32_t w = 0, h = 16;
    bar->GetContentSize(w, h);
    EXPECT_EQ(w, 3 * EntryWidth - 2 * Overlap);
    // Contents that can be laid out fill the height they are offered.
    EXPECT_EQ(h, 16);

    // The open entry is painted last, over its neighbours.
    bar->openIndex = 1;
    YRecordingDrawer drawer;
    drawer.SetClipRectangle({0, 0, 199, 15});
    // The record is shared, so it is emptied first and then holds this one paint: three texts,
    // with "1" moved to the end.
    Drawn().clear();
    bar->PaintContent(&drawer);
    ASSERT_EQ(Drawn().size(), 3u);
    EXPECT_EQ(Drawn()[2].text, "1");
}

TEST_F(YMenuBarTest, ABarWithoutEntriesMeasuresNothingAndIgnoresPresses)
{
    Make(0);
    // Starting from 5 shows that both sizes are really written as 0 and not just left alone.
    int32_t w = 5, h = 5;
    bar->GetContentSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // With no entry to measure, the rectangle spans the whole bar, 0 to 199.
    EXPECT_EQ(bar->GetItemRect(0).right, 199);
    Send(Mouse(YSystemEvent::LeftDown, 5, 5));
    EXPECT_EQ(bar->openIndex, -1);
}

TEST_F(YMenuBarTest, LeftAndRightStopAtTheEndsAndStartAtTheFirstEntry)
{
    Make(3);
    struct Case
    {
        int32_t from;
        int32_t key;
        int32_t to;
    };
    for (const Case& c :
         {Case{-1, YListBoxDefs::KeyLeft, 0}, Case{-1, YListBoxDefs::KeyRight, 0}, Case{0, YListBoxDefs::KeyLeft, 0},
          Case{2, YListBoxDefs::KeyRight, 2}, Case{1, YListBoxDefs::KeyRight, 2}, Case{1, YListBoxDefs::KeyLeft, 0}}) {
        // Set directly, so no case depends on the one before. From -1, no highlight, either key
        // gives 0; from 2, Right stays at 2 and does not wrap round.
        bar->openIndex = c.from;
        Send(Key(YSystemEvent::KeyDown, c.key));
        EXPECT_EQ(bar->openIndex, c.to) << c.from << " " << c.key;
    }
}

TEST_F(YMenuBarTest, ACommandPressPostsItsEventsAndADisabledOneNothing)
{
    Make(2);
    bar->GetItem(0)->onChoose.Connect<&BarLog::Chosen>(&log);
    Press(0);
    Drain();
    EXPECT_EQ(log.chosen, 1);
    ASSERT_EQ(log.menus.size(), 1u);
    EXPECT_EQ(log.menus[0].sender, bar);
    // A command reports 0 as its menu and the bar's own entry as the item.
    EXPECT_EQ(log.menus[0].menu, 0);
    EXPECT_EQ(log.menus[0].item, reinterpret_cast<intptr_t>(bar->GetItem(0)));
    EXPECT_EQ(bar->openIndex, -1);
    EXPECT_FALSE(bar->menuMode);

    bar->GetItem(1)->flags &= static_cast<uint8_t>(~YMenuBarDefs::Enabled);
    bar->GetItem(1)->onChoose.Connect<&BarLog::Chosen>(&log);
    Press(1);
    Drain();
    // The counts run on from the first press, so an unchanged 1 means the disabled entry posted
    // nothing.
    EXPECT_EQ(log.chosen, 1);
    EXPECT_EQ(log.menus.size(), 1u);
    YCursor* custom = nullptr;
    EXPECT_NE(bar->GetCursor(bar->GetItemRect(1).left + 8, 5, custom), YListBoxDefs::CursorLink);
    EXPECT_EQ(bar->GetCursor(5, 5, custom), YListBoxDefs::CursorLink);
}

TEST_F(YMenuBarTest, APressOpensTheMenuBelowTheEntryAndMovingSwitchesMenus)
{
    Make(3, {0, 1});
    Press(1);
    EXPECT_TRUE(bar->menuMode);
    EXPECT_EQ(bar->openIndex, 1);
    YMenu* menu = MenuOf(1);
    EXPECT_TRUE(menu->visible);
    EXPECT_EQ(menu->keyReceiver, bar);
    EXPECT_EQ(menu->x, bar->GetItemRect(1).left);
    EXPECT_EQ(menu->y, 16);
    // The bar takes the mouse while a menu is open and gives it up over empty space, yet menu mode
    // stays on, so moving back to x = 5 opens a menu without a press.
    EXPECT_TRUE(bar->takesMouse);

    // Over another entry its menu opens instead; over empty space none, in menu mode still.
    Send(Mouse(YSystemEvent::MouseMove, 5, 8));
    EXPECT_FALSE(menu->visible);
    EXPECT_TRUE(MenuOf(0)->visible);
    Send(Mouse(YSystemEvent::MouseMove, 190, 8));
    EXPECT_FALSE(MenuOf(0)->visible);
    EXPECT_TRUE(bar->menuMode);
    EXPECT_FALSE(bar->takesMouse);
    Send(Mouse(YSystemEvent::MouseMove, 5, 8));
    EXPECT_TRUE(MenuOf(0)->visible);

    // A second press on the open entry leaves menu mode and closes it.
    Press(0);
    EXPECT_FALSE(bar->menuMode);
    EXPECT_FALSE(MenuOf(0)->visible);
}

TEST_F(YMenuBarTest, ACancelledMenuKeepsItsEntryAndAChoicePostsTheMenuAndItsItem)
{
    Make(2, {0});
    YMenu* menu = MenuOf(0);
    Press(0);
    // Escape in the menu: it tells the bar, which keeps the highlight.
    YSystemEvent escape = Key(YSystemEvent::KeyDown, VK_ESCAPE);
    menu->OnEvent(&escape);
    EXPECT_FALSE(bar->menuMode);
    EXPECT_EQ(bar->openIndex, 0);
    EXPECT_FALSE(menu->visible);
    // Enter opens the same menu again.
    Send(Key(YSystemEvent::KeyDown, YListBoxDefs::KeyEnter));
    EXPECT_TRUE(menu->visible);

    // Right in a root menu without sub-menus goes on to the bar.
    YSystemEvent right = Key(YSystemEvent::KeyDown, YListBoxDefs::KeyRight);
    menu->OnEvent(&right);
    // Entry 1 is a command, so the highlight moves there and no menu opens.
    EXPECT_EQ(bar->openIndex, 1);
    EXPECT_FALSE(menu->visible);

    // Right has left the highlight on entry 1, so the state for an open menu at entry 0 is put
    // back by hand.
    bar->openIndex = 0;
    bar->menuMode = true;
    bar->OpenMenuAt(0);
    menu->selectedIndex = 1;
    menu->ChooseSelected();
    Drain();
    // A single event in total: neither Escape nor Right posted one.
    ASSERT_EQ(log.menus.size(), 1u);
    EXPECT_EQ(log.menus[0].menu, reinterpret_cast<intptr_t>(menu));
    EXPECT_EQ(log.menus[0].item, reinterpret_cast<intptr_t>(menu->GetItem(1)));
    EXPECT_EQ(bar->openIndex, -1);
    EXPECT_FALSE(bar->menuMode);
    EXPECT_FALSE(menu->visible);

    // Focus loss never closes a menu of the bar.
    Press(0);
    YSystemEvent lost;
    lost.type = YSystemEvent::Activation;
    menu->OnEvent(&lost);
    EXPECT_TRUE(menu->visible);
    Ended(menu, 2);
    EXPECT_FALSE(menu->visible);
}

TEST_F(YMenuBarTest, AMenuDeletedElsewhereLeavesACommandEntry)
{
    Make(2, {1});
    // The entry owns this menu, so its pointer must be cleared here, or the entry would later
    // delete it a second time.
    delete MenuOf(1);
    EXPECT_EQ(bar->GetItem(1)->menu, nullptr);
    Press(1);
    Drain();
    ASSERT_EQ(log.menus.size(), 1u);
    EXPECT_EQ(log.menus[0].menu, 0);

    // An entry that does not own its menu gives the menu's corrector back when it goes.
    auto* kept = new YMenu(nullptr, YString("kept"));
    {
        Bar::Item entry(RowContent("x", ListRowHeight), kept, false, true);
        // The entry hangs a tag on the menu, and the tag must not outlive the entry, because the
        // menu can.
        EXPECT_NE(kept->FindTag(YMenuBarDefs::CorrectorTag), nullptr);
    }
    EXPECT_EQ(kept->FindTag(YMenuBarDefs::CorrectorTag), nullptr);
    delete kept;
}

TEST_F(YMenuBarTest, TheXmlElementMakesCommandsAndMenusFromItems)
{
    const auto document = ParseXml(R"(<panel><menubar><item text="File"><item text="Open" id="1"/>
        <item text="Recent"><item text="a" id="5"/></item></item><item text="Help"/></menubar></panel>)");
    ASSERT_NE(document, nullptr);
    YPanel panel(env.window.get(), YString("panel"), false);
    panel.LoadFromXml(document.get());
    ASSERT_EQ(panel.children.GetCount(), 1);
    auto* loaded = dynamic_cast<YMenuBar*>(panel.children[0]);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetItemCount(), 2);
    YMenu* file = loaded->GetItem(0)->menu;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(loaded->GetItem(0)->flags, YMenuBarDefs::OwnsMenu | YMenuBarDefs::Enabled);
    EXPECT_EQ(loaded->GetItem(0)->content.GetText(), YString("File"));
    ASSERT_EQ(file->GetItemCount(), 2);
    EXPECT_EQ(file->GetItem(0)->value, 1);
    // Nesting decides the kind: an item with items inside gets a menu, at any depth shown here,
    // and one without stays a command or a plain row.
    ASSERT_NE(file->GetItem(1)->subMenu, nullptr);
    EXPECT_EQ(file->GetItem(1)->subMenu->GetItem(0)->value, 5);
    EXPECT_EQ(loaded->GetItem(1)->menu, nullptr);
}

} // namespace

namespace {

TEST_F(YMenuBarTest, ABrokenEntryMarkupFailsTheReadAndKeepsWhatWasRead)
{
    // Entry texts are markup: a syntax error there throws, the menu being built goes with it.
    const auto document = ParseXml(R"(<menubar><item text="Fine"/><item text="Menu">
        <item text="bad&lt;/x y&gt;"/></item></menubar>)");
    // The bad text is escaped, so the XML itself parses and the error appears only when the
    // entry's markup is read.
    ASSERT_NE(document, nullptr);
    // Starting empty, the count of 1 below can only come from the entry read before the error.
    Make(0);
    EXPECT_THROW(bar->LoadFromXml(document.get()), YException);
    ASSERT_EQ(bar->GetItemCount(), 1);
    EXPECT_EQ(bar->GetItem(0)->content.GetText(), YString("Fine"));

    auto menu = std::make_unique<YMenu>(nullptr, YString("menu"));
    // Index 1 is the "Menu" element, counted from zero. Its only item is the broken one, so the
    // menu stays empty.
    EXPECT_THROW(menu->LoadFromXml(document->GetSubItemAt(1)), YException);
    EXPECT_EQ(menu->GetItemCount(), 0);
}

} // namespace
