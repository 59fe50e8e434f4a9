/*
 * Checks how events, mouse capture, focus, modal windows, timers and window dragging find their
 * way through a window that holds a panel with a button. The controls log what reaches them and do
 * not call the base handling, so what else changes is the work of the dispatcher. Entries are
 * compared in order, which fixes the path as well as the receivers. The window system records its
 * calls in the same manner.
 */
#include "gui/core/control/YControl.h"

#include "gui/core/events/YSystemEvent.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes "name:type" into a shared log for each event; handles what it is told to.
class Logged : public YControl
{
public:
    Logged(YControl* parentControl, const char* controlName, std::vector<std::string>& eventLog)
        : YControl(parentControl, YString::FromAnsiOrEmpty(controlName)), log(eventLog)
    {}
    // Answers with the flag and leaves out the base class, so a test decides who takes an event.
    bool OnEvent(YSystemEvent* event) override
    {
        log.push_back(GetName().ToStdString() + ":" + std::to_string(event->type));
        return handles;
    }
    bool OnUnhandledEvent(YSystemEvent* event) override
    {
        log.push_back(GetName().ToStdString() + " unhandled:" + std::to_string(event->type));
        return false;
    }

    std::vector<std::string>& log;
    bool handles = false;
};

class YControlDispatchTest : public ::testing::Test
{
protected:
    // The button's position counts from the panel. Window point (20, 20) is (10, 10) inside the
    // panel and so falls into the button, which starts at (5, 5) and is 10 wide.
    YControlDispatchTest()
    {
        window = new Logged(nullptr, "w", log);
        window->InitializeWindow(nullptr, YString("W"), 1, {0, 0}, {100, 100}, 0);
        panel = new Logged(window, "panel", log);
        YPlaceInWindow(panel, 10, 10, 50, 50);
        button = new Logged(panel, "button", log);
        YPlaceInWindow(button, 5, 5, 10, 10);
        system.calls.clear();
    }

    // Fills in nothing but the type. The point keeps its default, which lies outside the panel, so
    // a mouse event without capture goes to the window. The result is 1 if the event counts as
    // handled and 0 if not.
    int32_t Send(YControl* to, int32_t type)
    {
        YSystemEvent event;
        event.type = type;
        return to->DispatchEvent(&event);
    }

    YGuiEnvironment gui;
    YTestWindowSystem& system = *gui.TestSystem();
    std::vector<std::string> log;
    Logged* window = nullptr;
    Logged* panel = nullptr;
    Logged* button = nullptr;
};

TEST_F(YControlDispatchTest, ChildAtFindsTheFirstVisibleChildAndDeepestChildAtDescends)
{
    EXPECT_EQ(window->ChildAt(20, 20), panel);
    EXPECT_EQ(window->DeepestChildAt(20, 20), button);
    // (30, 30) inside the panel is past the button, and (90, 90) is past the panel, where the
    // search ends at the window itself.
    EXPECT_EQ(window->DeepestChildAt(40, 40), panel);
    EXPECT_EQ(window->DeepestChildAt(90, 90), window);
    // An invisible control is passed over, and the point falls to what lies around it.
    button->visible = 0;
    EXPECT_EQ(window->DeepestChildAt(20, 20), panel);
}

TEST_F(YControlDispatchTest, CaptureLinksThePathAndTheCapturedChildGetsTheMouse)
{
    button->CaptureMouse();
    // Each control on the way holds the link to the next one and the button ends the chain.
    // Dispatching follows these links instead of the mouse position, so the panel between them
    // logs nothing.
    EXPECT_EQ(window->capturedChild, panel);
    EXPECT_EQ(panel->capturedChild, button);
    EXPECT_EQ(button->capturedChild, nullptr);
    EXPECT_EQ(system.calls, (std::vector<std::string>{"capture"}));

    EXPECT_EQ(Send(window, YSystemEvent::MouseMove), 0);
    // Nobody handled it: the window's receivers get it (the window is its own first one).
    EXPECT_EQ(log, (std::vector<std::string>{"button:9", "w unhandled:9"}));

    // Releasing from the innermost control has to clear the links above it too, or later mouse
    // events would still go to the button.
    button->ReleaseMouse();
    EXPECT_EQ(window->capturedChild, nullptr);
    EXPECT_EQ(panel->capturedChild, nullptr);
    EXPECT_EQ(system.calls.back(), "release capture");
    log.clear();
    button->handles = true;
    // The press outside the path makes the hovered path leave; a press nobody took still
    // answers 1 outside the drag area, so that no window move starts from it.
    EXPECT_EQ(Send(window, YSystemEvent::LeftDown), 1);
    // The button leaves before its parent, and the panel is told although the button answers that
    // it took the event. Types 12 and 0 are the leaving and the press.
    EXPECT_EQ(log, (std::vector<std::string>{"button:12", "panel:12", "w:0", "w unhandled:0"}));
}

TEST_F(YControlDispatchTest, KeysFollowTheFocusPathAndActivationSetsTheActiveFlag)
{
    button->handles = true;
    // The focus path is built by hand. The window knows the final target, and every control on the
    // way knows its next child, so all three fields must agree.
    window->focusControl = button;
    window->focusedChild = panel;
    panel->focusedChild = button;
    EXPECT_EQ(Send(window, YSystemEvent::KeyDown), 1);
    // The button takes the key, so neither the panel nor the receivers hear of it.
    EXPECT_EQ(log, (std::vector<std::string>{"button:13"}));

    log.clear();
    window->KillFocus();
    // The control that loses the focus is told with type 17, then the whole path is cleared, not
    // just the window's end of it.
    EXPECT_EQ(log, (std::vector<std::string>{"button:17"}));
    EXPECT_EQ(window->focusControl, nullptr);
    EXPECT_EQ(window->focusedChild, nullptr);
    EXPECT_EQ(panel->focusedChild, nullptr);

    YSystemEvent activation;
    activation.type = YSystemEvent::Activation;
    activation.active = 1;
    window->DispatchEvent(&activation);
    // OnEvent of this class does nothing but log, so the flag must be set by the dispatcher
    // itself.
    EXPECT_TRUE(window->active);
    activation.active = 0;
    window->DispatchEvent(&activation);
    EXPECT_FALSE(window->active);
}

TEST_F(YControlDispatchTest, ResetRenderingTellsTheVisibleSubtreeAndTimersGoThroughTheWindowSystem)
{
    auto* hidden = new Logged(panel, "hidden", log);
    hidden->visible = 0;
    panel->ResetRenderingRecursive();
    EXPECT_EQ(log, (std::vector<std::string>{"panel:20", "button:20"}));

    // Stopping a timer that does not run makes no call, here and at the second stop below.
    button->StopTimer();
    button->StartTimer(200);
    EXPECT_TRUE(button->timerRunning);
    button->StopTimer();
    button->StopTimer();
    button->StartTimer(50);
    // The destructor stops a running timer, which is the last recorded call. Otherwise the window
    // system could fire for a control that is gone.
    delete button;
    EXPECT_EQ(system.calls,
              (std::vector<std::string>{"timer button 200", "timer button 0", "timer button 50", "timer button 0"}));
}

TEST_F(YControlDispatchTest, TheInnermostShownModalWindowBlocksAndIsActivated)
{
    auto* dialog = new YWindow(window, YString("dialog"), YString("D"), 0);
    auto* inner = new YWindow(dialog, YString("inner"), YString("I"), 0);
    for (YControl* w : {static_cast<YControl*>(dialog), static_cast<YControl*>(inner)}) {
        w->width = 10;
        w->height = 10;
    }
    EXPECT_TRUE(button->IsNotBlockedByModal());
    dialog->modal = 1;
    inner->modal = 1;
    // The first search stops at the outermost modal window, the second goes on into it as far as
    // modal windows are nested.
    EXPECT_EQ(YControl::FindShownModalWindow(window), dialog);
    EXPECT_EQ(YControl::FindInnermostModalWindow(window), inner);
    EXPECT_EQ(button->FindBlockingModalWindow(), inner);
    EXPECT_FALSE(button->IsNotBlockedByModal());
    // Being modal is not enough to block: a hidden window is skipped and the next outer one takes
    // over.
    inner->visible = 0;
    EXPECT_EQ(button->FindBlockingModalWindow(), dialog);
    system.calls.clear();
    button->ActivateWindow();
    EXPECT_EQ(system.calls, (std::vector<std::string>{"activate"}));
}

TEST_F(YControlDispatchTest, TheDragFrameKeepsTheMinimalWidthAndWithoutHorizontalResizingAlsoAsTheMaximum)
{
    window->x = 1000;
    window->y = 500;
    window->width = 300;
    window->height = 200;
    window->minimalWidth = 200;
    window->minimalHeight = 100;
    window->resizeEdges = YControl::BorderLeft;
    // Moving the left edge in by 150 would leave a width of 150. The minimum of 200 wins while the
    // right edge stays at 1300, so the frame starts at 1100.
    window->ComputeDragFrame(150, 0);
    EXPECT_EQ(window->dragX, 1100);
    EXPECT_EQ(window->dragWidth, 200);
    EXPECT_EQ(window->dragHeight, 200);

    window->resizableX = 0;
    window->resizeEdges = YControl::BorderBottom;
    // Without horizontal resizing the minimal width is the maximum as well, so the frame shrinks
    // from 300 to 200 although the bottom edge is dragged. The height of 150 is the distance from
    // the window's top to the pointer.
    window->ComputeDragFrame(250, 150);
    EXPECT_EQ(window->dragX, 1000);
    EXPECT_EQ(window->dragWidth, 200);
    EXPECT_EQ(window->dragY, 500);
    EXPECT_EQ(window->dragHeight, 150);
}

TEST_F(YControlDispatchTest, MaximizeAndRestoreReleaseTheCaptureAndEndADrag)
{
    // A drag in progress is faked. If it outlived the maximizing, the next mouse move would go on
    // resizing the window.
    window->resizeEdges = YControl::BorderRight;
    window->moving = 1;
    window->MaximizeWindow();
    EXPECT_TRUE(system.natives.at(window).maximized);
    EXPECT_EQ(window->resizeEdges, 0);
    EXPECT_FALSE(window->moving);
    window->RestoreWindow();
    EXPECT_FALSE(system.natives.at(window).maximized);
    EXPECT_EQ(system.calls, (std::vector<std::string>{"release capture", "release capture"}));
    // The rectangle is inclusive and is read back unchanged from the window system.
    window->SetWindowBounds({10, 20, 49, 59});
    YRectangle r;
    system.GetWindowRect(window, r);
    EXPECT_EQ(YRecordingDrawer::Text(r), "10 20 49 59");
}

} // namespace
