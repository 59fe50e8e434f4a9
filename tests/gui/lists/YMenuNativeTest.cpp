// Popup menus and the menu bar over the native window system. The input of a modal run is
// posted to the menus' windows before the run starts; the loop drains the posted events after
// each message, which is how hovering opens sub-menus.
#include "gui/lists/YMenu.h"
#include "gui/lists/YMenuBar.h"

#include "gui/core/window/YWindowSystemMSWindows.h"
#include "platform/win32/testing.h"
#include "support/YListTestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace YListTest;

class YMenuModalTest : public ::testing::Test
{
protected:
    YMenuModalTest()
    {
        Win32Testing::SetTestClock(1000);
        Win32Testing::SetWorkArea(RECT{0, 0, 800, 600});
        gui.style->metrics[6] = ListRowHeight;
        gui.style->metrics[7] = ListCheckSize;
        SetCursorPos(100, 100);
        root = std::make_unique<YMenu>(nullptr, YString("root"));
        Fill(root.get(), 3);
        sub = new YMenu(nullptr, YString("sub"));
        Fill(sub, 2, 20);
        root->GetItem(1)->subMenu = sub;
        root->GetItem(1)->ownsSubMenu = true;
        // Measured once, so that the rows' places are known before the run.
        root->PlaceAtMouse(nullptr);
        sub->ComputeMinimalSize();
    }
    ~YMenuModalTest() override
    {
        root.reset();
        Win32Testing::ResetWorkArea();
        Win32Testing::UseSteadyClock();
    }

    static void Fill(YMenu* menu, int32_t n, int32_t firstValue = 10)
    {
        for (int32_t i = 0; i < n; ++i)
            menu->AddItem(new YMenuItem(RowContent(std::to_string(i), ListRowHeight), firstValue + i));
    }
    HWND Handle(YMenu* menu) { return system->GetNativeHandle(menu); }
    // The middle of a row of a one-column menu in its window's client coordinates, before
    // the window has laid its rows out: rows of the measured height inside the style's border.
    static LPARAM RowPoint(YMenu* menu, int32_t index)
    {
        return MAKELPARAM(menu->width / 2, YFillStyle::Border + index * menu->itemHeight + menu->itemHeight / 2);
    }
    void Post(YMenu* menu, UINT message, WPARAM wParam, LPARAM lParam)
    {
        PostMessageW(Handle(menu), message, wParam, lParam);
    }
    void Key(YMenu* menu, UINT key)
    {
        Post(menu, WM_KEYDOWN, key, 0);
        Post(menu, WM_KEYUP, key, 0);
    }

    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YWindowSystemMSWindows* system = static_cast<YWindowSystemMSWindows*>(gui.windowSystem);
    std::unique_ptr<YMenu> root;
    YMenu* sub = nullptr;
};

class Counter : public YEventTarget
{
public:
    void Chosen(YOnNotifyParams*) { ++chosen; }
    int chosen = 0;
};

TEST_F(YMenuModalTest, HoveringOpensTheSubMenuAndAClickThereChoosesForTheRoot)
{
    Counter counter;
    sub->GetItem(1)->onChoose.Connect<&Counter::Chosen>(&counter);
    Post(root.get(), WM_MOUSEMOVE, 0, RowPoint(root.get(), 1));
    Post(sub, WM_MOUSEMOVE, 0, RowPoint(sub, 1));
    Post(sub, WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(sub, 1));
    Post(sub, WM_LBUTTONUP, 0, RowPoint(sub, 1));
    EXPECT_EQ(root->ShowModal(nullptr), 1);
    EXPECT_EQ(root->chosenValue, 21);
    EXPECT_EQ(root->chosenItem, sub->GetItem(1));
    YListTest::Drain();
    EXPECT_EQ(counter.chosen, 1);
    EXPECT_FALSE(IsWindowVisible(Handle(sub)));
    EXPECT_FALSE(IsWindowVisible(Handle(root.get())));
    EXPECT_EQ(root->openSubMenu, nullptr);
}

TEST_F(YMenuModalTest, EscapeInASubMenuCancelsTheWholeChain)
{
    // Down to the entry with the sub-menu, Right into it, Escape there.
    Key(root.get(), VK_DOWN);
    Key(root.get(), VK_RIGHT);
    Key(sub, VK_ESCAPE);
    EXPECT_EQ(root->ShowModal(nullptr), 2);
    EXPECT_EQ(root->chosenValue, -1);
    EXPECT_EQ(root->chosenItem, nullptr);
    EXPECT_FALSE(IsWindowVisible(Handle(sub)));
}

TEST_F(YMenuModalTest, TheCloseEntryValuedMinusOneEndsTheRunLikeACancel)
{
    root->AddItem(new YMenuItem(RowContent("Close", ListRowHeight), -1));
    root->PlaceAtMouse(nullptr);
    Key(root.get(), VK_END);
    Key(root.get(), VK_RETURN);
    EXPECT_EQ(root->ShowModal(nullptr), 2);
    EXPECT_EQ(root->chosenItem, root->GetItem(3));
    EXPECT_EQ(root->chosenValue, -1);
}

TEST_F(YMenuModalTest, AnotherWindowTakingTheFocusCancelsTheMenuButItsSubMenuDoesNot)
{
    YControl other(nullptr, YString("other"));
    other.InitializeWindow(nullptr, YString("Other"), 0, {500, 400}, {50, 50}, 0);
    other.autoDetectMinimalSize = 0;
    other.moveToScreenCenter = 0;
    other.ShowWindow();
    // Into the sub-menu and back keeps the chain; then the other window takes the focus.
    Key(root.get(), VK_DOWN);
    Key(root.get(), VK_RIGHT);
    Post(root.get(), WM_MOUSEMOVE, 0, RowPoint(root.get(), 1));
    PostMessageW(system->GetNativeHandle(&other), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(root->ShowModal(nullptr), 2);
    EXPECT_EQ(root->chosenValue, -1);
}

} // namespace

namespace {

TEST_F(YMenuModalTest, TheMenuOpensAtTheLayersCursorInsideTheWorkArea)
{
    SetCursorPos(795, 590);
    Key(root.get(), VK_ESCAPE);
    EXPECT_EQ(root->ShowModal(nullptr), 2);
    EXPECT_EQ(root->x + root->width - 1, 799);
    EXPECT_EQ(root->y + root->height - 1, 599);

    SetCursorPos(120, 130);
    Key(root.get(), VK_ESCAPE);
    root->ShowModal(nullptr);
    EXPECT_EQ(root->x, 120);
    EXPECT_EQ(root->y, 130);
}

} // namespace

namespace {

class MenuEvents : public YEventTarget
{
public:
    void Menu(YOnMenuParams* params) { menus.push_back(*params); }
    std::vector<YOnMenuParams> menus;
};

// A menu bar of two menu entries in a shown native window, driven by posted messages.
class YMenuBarNativeTest : public YMenuModalTest
{
protected:
    YMenuBarNativeTest()
    {
        window = new YControl(nullptr, YString("w"));
        window->InitializeWindow(nullptr, YString("W"), 0, {100, 100}, {200, 100}, 0);
        window->autoDetectMinimalSize = 0;
        window->moveToScreenCenter = 0;
        window->autoSaveState = 0;
        bar = new YMenuBar(window, YString("bar"));
        for (int32_t i = 0; i < 2; ++i) {
            auto* menu = new YMenu(nullptr, YString("menu"));
            Fill(menu, 2, 100 * i);
            bar->AddItem(new YMenuBar::Item(RowContent(std::to_string(i), ListRowHeight), menu, true, true));
        }
        window->ShowWindow();
        YPlaceInWindow(bar, 10, 10, 150, 16);
        bar->Arrange();
        bar->onMenu.Connect<&MenuEvents::Menu>(&events);
        Pump();
    }
    ~YMenuBarNativeTest() override { delete window; }

    void Pump()
    {
        while (system->ProcessPendingMessages(0) > 0) {
        }
        YListTest::Drain();
    }
    void PressEntry(int32_t index)
    {
        const YRectangle r = bar->GetItemRect(index);
        const LPARAM point = MAKELPARAM(bar->windowX + (r.left + r.right) / 2, bar->windowY + 8);
        PostMessageW(system->GetNativeHandle(window), WM_LBUTTONDOWN, MK_LBUTTON, point);
        PostMessageW(system->GetNativeHandle(window), WM_LBUTTONUP, 0, point);
        Pump();
    }
    void KeyTo(YControl* target, UINT key)
    {
        PostMessageW(system->GetNativeHandle(target), WM_KEYDOWN, key, 0);
        PostMessageW(system->GetNativeHandle(target), WM_KEYUP, key, 0);
        Pump();
    }
    YMenu* MenuOf(int32_t index) { return bar->GetItem(index)->menu; }
    bool Shown(YMenu* menu) { return IsWindowVisible(system->GetNativeHandle(menu)) != FALSE; }

    YControl* window = nullptr;
    YMenuBar* bar = nullptr;
    MenuEvents events;
};

TEST_F(YMenuBarNativeTest, MenusOfTheBarSurviveTheirActivationAndTheKeysSwitchAndChoose)
{
    PressEntry(0);
    ASSERT_TRUE(bar->menuMode);
    EXPECT_TRUE(Shown(MenuOf(0)));
    // Just below the entry, on the screen.
    EXPECT_EQ(MenuOf(0)->x, 100 + bar->windowX + bar->GetItemRect(0).left);
    EXPECT_EQ(MenuOf(0)->y, 100 + bar->windowY + bar->height);

    // Escape in the menu: closed, the entry stays highlighted, Enter on the bar reopens it.
    KeyTo(MenuOf(0), VK_ESCAPE);
    EXPECT_FALSE(Shown(MenuOf(0)));
    EXPECT_EQ(bar->openIndex, 0);
    EXPECT_FALSE(bar->menuMode);
    KeyTo(window, VK_RETURN);
    EXPECT_TRUE(Shown(MenuOf(0)));

    // Right in a menu without sub-menus switches to the next one; Enter there chooses.
    KeyTo(MenuOf(0), VK_RIGHT);
    EXPECT_FALSE(Shown(MenuOf(0)));
    ASSERT_TRUE(Shown(MenuOf(1)));
    KeyTo(MenuOf(1), VK_RETURN);
    EXPECT_FALSE(Shown(MenuOf(1)));
    ASSERT_EQ(events.menus.size(), 1u);
    EXPECT_EQ(events.menus[0].menu, reinterpret_cast<intptr_t>(MenuOf(1)));
    EXPECT_EQ(events.menus[0].item, reinterpret_cast<intptr_t>(MenuOf(1)->GetItem(0)));
    EXPECT_EQ(bar->openIndex, -1);
}

} // namespace
