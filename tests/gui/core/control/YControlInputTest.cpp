/*
 * Checks how a window hands focus, mouse and key input to its child controls, on a test window
 * system without native messages. The fixture builds a small tree of logging controls; Send gives
 * the window an event in window coordinates, and the shared log then shows which controls got it
 * and in what order. Clicks and presses are posted, so a test has to run the global event
 * processor before it reads its counters. Cursor, pointer position and wheel steps are checked by
 * calling the functions directly.
 */
#include "gui/core/control/YControl.h"

#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YWindows.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs the events it gets ("name:type") and the window drags it is asked to start.
class Logged : public YControl
{
public:
    // The controls of a fixture share one vector, so the log keeps the order of events across
    // controls.
    Logged(YControl* parentControl, const char* controlName, std::vector<std::string>& eventLog)
        : YControl(parentControl, YString::FromAnsiOrEmpty(controlName)), log(eventLog)
    {}
    bool OnEvent(YSystemEvent* event) override
    {
        // Hover changes would put extra entries between the events under test; they are checked
        // through mouseOver and hoveredChild instead.
        if (event->type != YSystemEvent::MouseEnter && event->type != YSystemEvent::MouseLeave)
            log.push_back(GetName().ToStdString() + ":" + std::to_string(event->type));
        // False leaves the event untaken, which lets an uncaptured move climb to the parents. A
        // press stays with its control all the same.
        return false;
    }
    // The overrides leave a mark instead of starting a real drag, so an unwanted resize or move
    // breaks any test that compares the whole log.
    void BeginResize(int32_t, int32_t, uint8_t edges) override { log.push_back("resize " + std::to_string(edges)); }
    void BeginMove(int32_t, int32_t) override { log.push_back("move"); }
    void ShowHelp(int32_t, YControl* control) override { log.push_back("help " + control->GetName().ToStdString()); }

    std::vector<std::string>& log;
};

// Answers every standard cursor with an object of its own, so that tests see which one shows.
class CursorStyle : public YFillStyle
{
public:
    YCursor* GetStdCursor(int32_t index, YControl*, uint8_t) override
    {
        // The pointer is just a number in disguise and must not be dereferenced. The offset keeps
        // index 0 from turning into a null pointer: index 12 gives 0x100C, and IndexOf gets 12
        // back.
        return reinterpret_cast<YCursor*>(static_cast<intptr_t>(0x1000 + index));
    }
    static int32_t IndexOf(YCursor* cursor)
    {
        return static_cast<int32_t>(reinterpret_cast<intptr_t>(cursor)) - 0x1000;
    }
};

void CountClick(YEventTarget*, intptr_t context, void*)
{
    ++*reinterpret_cast<int*>(context);
}

// A 100 x 100 window at (500, 300) with two buttons in a panel and a third button beside it.
class YControlInputTest : public ::testing::Test
{
protected:
    YControlInputTest()
    {
        window = new Logged(nullptr, "w", log);
        window->InitializeWindow(nullptr, YString("W"), 1, {500, 300}, {100, 100}, 0);
        window->x = 500;
        window->y = 300;
        window->visibleRect = {0, 0, 99, 99};
        window->contentRect = window->visibleRect;
        panel = new Logged(window, "panel", log);
        YPlaceInWindow(panel, 10, 10, 60, 40);
        // Keeps the panel out of the focus order, so the focus passes from button to button,
        // although the panel still lies on the focus path.
        panel->tabStop = 0;
        first = new Logged(panel, "first", log);
        // Positions are relative to the parent: first covers 15 to 34 in both directions of the
        // window, second starts at (40, 15) and third at (10, 60).
        YPlaceInWindow(first, 5, 5, 20, 20);
        second = new Logged(panel, "second", log);
        YPlaceInWindow(second, 30, 5, 20, 20);
        third = new Logged(window, "third", log);
        YPlaceInWindow(third, 10, 60, 30, 20);
        // Has to come after the last child is added, since the focus tests walk this order.
        window->BuildTraversalOrder();
        system.calls.clear();
    }

    int32_t Send(int32_t type, int32_t x, int32_t y, int32_t key = 0)
    {
        YSystemEvent event;
        event.type = type;
        event.x = x;
        event.y = y;
        event.keyCode = key;
        // The event goes straight in without a queue, so its effects on log and capture can be
        // checked as soon as Send returns.
        return window->DispatchEvent(&event);
    }

    YGuiEnvironment gui;
    YTestWindowSystem& system = *gui.TestSystem();
    std::vector<std::string> log;
    Logged* window = nullptr;
    Logged* panel = nullptr;
    Logged* first = nullptr;
    Logged* second = nullptr;
    Logged* third = nullptr;
};

TEST_F(YControlInputTest, FocusRunsAroundTheTraversalRingInPreOrder)
{
    third->SetFocus();
    EXPECT_TRUE(third->IsFocusControl());
    EXPECT_EQ(log, (std::vector<std::string>{"third:16"}));
    // From the last focusable control past the window to the first one.
    third->FocusNext();
    // The window names the focused control directly, while focusedChild leads there one level at a
    // time: window, panel, first.
    EXPECT_EQ(window->focusControl, first);
    EXPECT_EQ(window->focusedChild, panel);
    EXPECT_EQ(panel->focusedChild, first);
    EXPECT_TRUE(panel->IsOnFocusPath());
    EXPECT_FALSE(third->IsOnFocusPath());
    first->FocusPrevious();
    EXPECT_EQ(window->focusControl, third);

    // Disabling the panel on the focus path moves the focus to the first capable control after it.
    first->SetFocus();
    // second sits in the same panel and drops out with it, which leaves third as the next
    // candidate.
    panel->SetEnabled(false);
    EXPECT_EQ(window->focusControl, third);
    EXPECT_FALSE(first->IsEnabledInTree());
    EXPECT_FALSE(first->CanTakeFocus());

    // With one focusable control left, Tab keeps it.
    third->FocusNext();
    EXPECT_EQ(window->focusControl, third);
}

TEST_F(YControlInputTest, APressCapturesAndAReleaseOutsideTheContentPostsNoClick)
{
    int clicks = 0, presses = 0;
    first->onLeftClick.Connect(YHandlerNoAdditionals{window, reinterpret_cast<intptr_t>(&clicks), &CountClick});
    // Both events share one handler and differ in the counter their context points to.
    first->onLeftPress.Connect(YHandlerNoAdditionals{window, reinterpret_cast<intptr_t>(&presses), &CountClick});
    first->firesPressEvent = 1;
    EXPECT_EQ(Send(YSystemEvent::LeftDown, 20, 20), 1);
    // The capture is a path like the focus: each level holds the next child on the way to the
    // pressed control.
    EXPECT_EQ(window->capturedChild, panel);
    EXPECT_EQ(panel->capturedChild, first);
    EXPECT_TRUE(first->leftPressed);
    EXPECT_EQ(window->focusControl, first);
    // (90, 90) is outside first and its panel, so the move and the release can reach first through
    // the capture alone.
    Send(YSystemEvent::MouseMove, 90, 90);
    Send(YSystemEvent::LeftUp, 90, 90);
    // The focus (16) comes before the press (0). The captured move (9) does not climb to the
    // panel, unlike a free one.
    EXPECT_EQ(log, (std::vector<std::string>{"first:16", "first:0", "first:9", "first:3"}));
    EXPECT_FALSE(first->leftPressed);
    EXPECT_EQ(window->capturedChild, nullptr);
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clicks, 0);

    // Inside the content rectangle the release clicks.
    Send(YSystemEvent::LeftDown, 20, 20);
    Send(YSystemEvent::LeftUp, 21, 21);
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(clicks, 1);

    // A release without a press is nobody's.
    log.clear();
    // The point lies over second, which still gets nothing, because no press came before.
    Send(YSystemEvent::LeftUp, 45, 20);
    EXPECT_TRUE(log.empty());
}

TEST_F(YControlInputTest, AControlThatIsNoTabStopGetsItsClickWithoutTheFocus)
{
    int clicks = 0;
    third->tabStop = 0;
    third->onLeftClick.Connect(YHandlerNoAdditionals{window, reinterpret_cast<intptr_t>(&clicks), &CountClick});
    Send(YSystemEvent::LeftDown, 15, 65);
    Send(YSystemEvent::LeftUp, 15, 65);
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(window->focusControl, nullptr);
    EXPECT_EQ(clicks, 1);
}

TEST_F(YControlInputTest, TheEarlierOfTwoOverlappingChildrenGetsTheMouseAndDisabledOnesAreSkipped)
{
    // second now covers first exactly, so just the order of the children decides.
    YPlaceInWindow(second, 5, 5, 20, 20);
    // Nobody takes the move: it goes up from the innermost control.
    Send(YSystemEvent::MouseMove, 20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"first:9", "panel:9", "w:9"}));
    EXPECT_EQ(panel->hoveredChild, first);
    EXPECT_TRUE(first->mouseOver);
    log.clear();
    // Both are switched off, since either one would be hit at this point; the move then lands on
    // the panel itself.
    first->enabled = 0;
    second->enabled = 0;
    Send(YSystemEvent::MouseMove, 20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:9", "w:9"}));
    // Moving off the panel makes the hover path leave.
    Send(YSystemEvent::MouseMove, 95, 95);
    EXPECT_EQ(window->hoveredChild, nullptr);
    EXPECT_FALSE(panel->mouseOver);
}

TEST_F(YControlInputTest, F1ShowsTheHelpOfTheControlUnderThePoint)
{
    // 0x70 is the virtual key code of F1. The point is the top left pixel of second: 10 + 30
    // across and 10 + 5 down.
    Send(YSystemEvent::KeyDown, 40, 15, 0x70);
    EXPECT_EQ(log.back(), "help second");
}

TEST_F(YControlInputTest, AResizableWindowShowsResizeCursorsAtItsBorders)
{
    CursorStyle cursors;
    window->style = &cursors;
    window->active = 1;
    struct Case
    {
        int32_t x, y, cursor;
    };
    // Corners give cursor 10, left and right edges 12, top and bottom edges 11. The last point is
    // inside the window, clear of its children, and gives the arrow, 0.
    const Case cases[] = {{1, 1, 10},   {98, 1, 10}, {1, 98, 10},  {98, 98, 10}, {1, 50, 12},
                          {98, 50, 12}, {50, 1, 11}, {60, 98, 11}, {85, 40, 0}};
    for (const Case& c : cases) {
        // Cleared for each case, so that a size of 1 means this call set exactly one cursor.
        system.cursors.clear();
        window->UpdateMouseCursor(c.x, c.y);
        ASSERT_EQ(system.cursors.size(), 1u);
        EXPECT_EQ(CursorStyle::IndexOf(system.cursors[0]), c.cursor) << c.x << " " << c.y;
    }
    // A control that wants the press shows cursor 4; an inactive window the arrow.
    third->firesPressEvent = 1;
    system.cursors.clear();
    third->UpdateMouseCursor(3, 3);
    window->active = 0;
    // The same corner gave cursor 10 while the window was active.
    window->UpdateMouseCursor(1, 1);
    ASSERT_EQ(system.cursors.size(), 2u);
    EXPECT_EQ(CursorStyle::IndexOf(system.cursors[0]), 4);
    EXPECT_EQ(CursorStyle::IndexOf(system.cursors[1]), 0);
    // The style is a local of this test and the window outlives it, so the pointer must not stay
    // behind.
    window->style = nullptr;
}

TEST_F(YControlInputTest, TabletModeKeepsThePointerWhereItIs)
{
    system.cursor = {510, 310};
    // Control point (2, 3) is window point (12, 63), as third starts at (10, 60), and the window's
    // own position is added to that.
    EXPECT_TRUE(third->SetMousePosition(2, 3));
    EXPECT_EQ(system.cursor.x, 500 + 12);
    EXPECT_EQ(system.cursor.y, 300 + 63);
    YVector2DT<int32_t> inControl;
    third->GetCursorPositionInControl(inControl);
    EXPECT_EQ(inControl.x, 2);
    EXPECT_EQ(inControl.y, 3);
    YTabletMode = 1;
    EXPECT_FALSE(third->SetMousePosition(9, 9));
    // The mode is global and would otherwise carry over into later tests.
    YTabletMode = 0;
    EXPECT_EQ(system.cursor.x, 512);
}

TEST(YControlInputSteps, WheelStepsAreWholeTurnsOrTheSign)
{
    // One step is 120 units and the rest is cut off: 250 gives 2. Below a whole step the sign
    // counts, so 119 gives 1 and -1 gives -1, while 0 stays 0.
    const int32_t cases[][2] = {{240, 2}, {-360, -3}, {119, 1}, {-1, -1}, {0, 0}, {250, 2}};
    for (const auto& c : cases) {
        YSystemEvent wheel;
        wheel.wheelDelta = c[0];
        EXPECT_EQ(GetWheelSteps(&wheel), c[1]) << c[0];
    }
}

} // namespace
