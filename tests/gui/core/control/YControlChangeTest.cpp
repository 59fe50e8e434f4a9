/*
 * Changes the state of a small control tree and checks who is told, what is arranged again and
 * which native calls result. The probes write their events into a log, the in-memory window system
 * records its calls, and the fixture empties both once the window is shown, so a test sees the
 * effects of its own steps. Extra controls usually log into a second list to keep the main log
 * readable. The later tests cover keys, shortcuts, closing, help texts and a change of style.
 */
#include "gui/core/control/YControl.h"

#include "core/YXmlItem.h"
#include "gui/core/events/YSystemEvent.h"
#include "platform/win32/winkeys.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Logs "name:type" for the events it gets and counts its arrangements and collapse hooks; the
// base handling runs after the log.
class Probe : public YControl
{
public:
    // The log is held by reference, so the list has to outlive the control. Closing and
    // destruction can still write to it.
    Probe(YControl* parentControl, const char* controlName, std::vector<std::string>& eventLog)
        : YControl(parentControl, YString::FromAnsiOrEmpty(controlName)), log(eventLog)
    {}
    bool OnEvent(YSystemEvent* event) override
    {
        log.push_back(GetName().ToStdString() + ":" + std::to_string(event->type));
        return YControl::OnEvent(event);
    }
    // Returns false, so the event counts as not taken and goes on to the next receiver.
    bool OnUnhandledEvent(YSystemEvent* event) override
    {
        log.push_back(GetName().ToStdString() + " unhandled:" + std::to_string(event->type));
        return false;
    }
    void Arrange() override
    {
        ++arrangements;
        YControl::Arrange();
    }
    // Counts without calling the base hook, unlike the other overrides here.
    void OnCollapseChanged() override { ++collapseHooks; }
    void OnClose() override
    {
        ++closes;
        YControl::OnClose();
    }

    std::vector<std::string>& log;
    int32_t arrangements = 0;
    int32_t collapseHooks = 0;
    int32_t closes = 0;
};

// A 200 x 100 window at (10, 20) of the in-memory window system, arranged and shown, with a
// panel at (5, 15) that holds a label.
class YControlChangeTest : public ::testing::Test
{
protected:
    // The controls are created with new and not deleted here; a parent passed to the constructor
    // takes its child into the tree. The two window options are switched off before ShowWindow, so
    // that showing keeps the given position and size, on which the expected rectangles depend.
    YControlChangeTest()
    {
        window = new Probe(nullptr, "w", log);
        window->InitializeWindow(nullptr, YString("W"), 1, {10, 20}, {200, 100}, 0);
        window->autoDetectMinimalSize = 0;
        window->moveToScreenCenter = 0;
        panel = new Probe(window, "panel", log);
        panel->x = 5;
        panel->y = 15;
        panel->width = 60;
        panel->height = 40;
        label = new Probe(panel, "label", log);
        label->width = 20;
        label->height = 10;
        window->ShowWindow();
        Reset();
    }

    // As after a paint: nothing pending.
    void Reset()
    {
        // Flushing the pending rectangles can itself reach the window system, so it comes before
        // the recorded calls are cleared. The counters for collapse hooks and closes, and the
        // second log, are not reset.
        window->PropagateDirtyRects(nullptr);
        log.clear();
        system.calls.clear();
        for (Probe* p : {window, panel, label})
            p->arrangements = 0;
    }

    // Compares the start of each recorded call, so "invalidate" counts every rectangle and a full
    // call counts one exact size.
    int32_t Count(const std::string& prefix) const
    {
        int32_t n = 0;
        for (const std::string& call : system.calls)
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    // Before the GUI instance: closing the windows left at its end still logs.
    std::vector<std::string> log;
    std::vector<std::string> other;
    YGuiEnvironment gui;
    // Bound to the environment's window system, so it has to be declared after gui.
    YTestWindowSystem& system = *gui.TestSystem();
    Probe* window = nullptr;
    Probe* panel = nullptr;
    Probe* label = nullptr;
};

YSystemEvent Key(int32_t type, int32_t key, uint8_t modifiers = 0)
{
    YSystemEvent event;
    event.type = type;
    event.keyCode = key;
    event.modifiers = modifiers;
    return event;
}

} // namespace

// Setters compare with the current state first. Without that, a repeated call would send events
// and arrange the window for nothing.
TEST_F(YControlChangeTest, SettingTheCurrentVisibilityOrCollapsedStateDoesNothing)
{
    panel->SetVisible(true);
    panel->SetCollapsed(false);
    window->SetCollapsed(false);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(system.calls.empty());
    EXPECT_EQ(window->arrangements + panel->arrangements, 0);
}

TEST_F(YControlChangeTest, HidingTellsTheShownSubtreeAndRepaintsOrReArrangesTheParent)
{
    // The parent hears of it before its child, and both get event type 20.
    panel->SetVisible(false);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:20", "label:20"}));
    // Not layout-managed: only its rectangle in the window is repainted (window borders 2).
    EXPECT_EQ(system.calls, std::vector<std::string>{"invalidate 7 27 67 67"});
    EXPECT_EQ(window->arrangements, 0);

    // Showing again tells nobody; a layout-managed child re-arranges its parent.
    Reset();
    panel->layoutPlaced = 1;
    panel->SetVisible(true);
    EXPECT_TRUE(log.empty());
    // At least one arrangement is asked for, since how many passes a change takes is not the
    // point.
    EXPECT_GE(window->arrangements, 1);

    // A control hidden inside a hidden parent is not told again.
    panel->SetVisible(false);
    // Drops what hiding the panel has just logged, so that the check below sees the label's change
    // alone.
    Reset();
    label->SetVisible(false);
    EXPECT_TRUE(log.empty());
}

TEST_F(YControlChangeTest, TheLinkedControlFollowsAndWithoutLiveUpdateNothingIsRepainted)
{
    auto* twin = new Probe(window, "twin", other);
    // Hiding the panel passes the new state on to its linked control, although the twin is a
    // sibling and not part of the panel's subtree.
    panel->linkedControl = twin;
    window->liveUpdate = 0;
    panel->SetVisible(false);
    EXPECT_FALSE(twin->visible);
    EXPECT_TRUE(system.calls.empty());
}

TEST_F(YControlChangeTest, CollapsingARingSetsEveryMemberButCallsOnlyTheFirstHook)
{
    auto* second = new Probe(window, "second", other);
    auto* third = new Probe(window, "third", other);
    // The three controls form a closed ring from panel to second to third and back, so the walk
    // can start at any member and ends where it began.
    panel->collapseRing = second;
    second->collapseRing = third;
    third->collapseRing = panel;
    panel->SetCollapsed(true);
    EXPECT_TRUE(panel->collapsed && second->collapsed && third->collapsed);
    EXPECT_EQ(panel->collapseHooks, 1);
    EXPECT_EQ(second->collapseHooks + third->collapseHooks, 0);
    // The other two members log into the second list. This line therefore shows that the panel
    // gets event 19 while its label and the window get nothing.
    EXPECT_EQ(log, std::vector<std::string>{"panel:19"});
    EXPECT_GE(window->arrangements, 1);

    // A ring that does not lead back to the control still ends.
    third->collapseRing = second;
    panel->SetCollapsed(false);
    EXPECT_FALSE(panel->collapsed || second->collapsed || third->collapsed);
}

TEST_F(YControlChangeTest, ACollapsedWindowTakesItsCollapsedSizeNatively)
{
    window->SetCollapsed(true);
    // The fill style keeps the width and collapses to the caption's height.
    EXPECT_EQ(Count("resize 200 10"), 1);
    window->SetCollapsed(false);
    EXPECT_EQ(Count("resize 200 100"), 1);
    // The caption button's handler toggles, so it collapses the window that was expanded a moment
    // ago. It does not use its argument here, and null is accepted.
    window->OnCaptionCollapse(nullptr);
    EXPECT_TRUE(window->collapsed);
}

TEST_F(YControlChangeTest, CaptionsAreStoredAtOnceButRepaintOnlyWithLiveUpdate)
{
    window->liveUpdate = 0;
    window->SetCaption(YString("New"), 3);
    EXPECT_EQ(window->caption, YString("New"));
    // The native title follows at once even with live updates off; what waits is the repaint,
    // which ArrangeWindow then makes up for with one invalidation.
    EXPECT_EQ(system.natives.at(window).title, YString("New"));
    EXPECT_EQ(Count("invalidate"), 0);
    window->ArrangeWindow();
    EXPECT_EQ(Count("invalidate"), 1);

    // The same text and type change nothing; options repaint only when they differ.
    Reset();
    window->SetCaption(YString("New"), 3);
    window->SetCaptionOptions(window->captionOptions);
    EXPECT_EQ(window->arrangements, 0);
    window->SetCaptionOptions(0x03);
    EXPECT_EQ(window->captionOptions, 0x03);
    EXPECT_GE(window->arrangements, 1);

    // Shared content is kept as given and dropped by the next caption change.
    YContentRef content(YString("shared"), 0);
    window->SetCaptionContent(content);
    ASSERT_NE(window->captionContent, nullptr);
    // Comparing the record pointers shows that the caption refers to the caller's record and does
    // not copy it.
    EXPECT_EQ(window->captionContent->content.Get(), content.Get());
    // The type was 3, so 2 is a real change, and a real change discards the shared content.
    window->SetCaptionType(2);
    EXPECT_EQ(window->captionContent, nullptr);
}

TEST_F(YControlChangeTest, UpdateFromNativeRectTakesThePositionAndARaisedSize)
{
    window->minimalWidth = 150;
    // Written straight into the native side, as if the user had resized the window. The edges are
    // inclusive, so this is 100 x 200 at (30, 40).
    system.natives.at(window).rectangle = {30, 40, 129, 239};
    // With false the position alone is taken over and the width remains 200.
    window->UpdateFromNativeRect(false);
    EXPECT_EQ(window->x, 30);
    EXPECT_EQ(window->width, 200);
    // With true the size is read as well. The native width of 100 is below the minimum of 150, so
    // it is raised, and the window system is told to resize to 150 x 200 so that both sides agree
    // again.
    window->UpdateFromNativeRect(true);
    EXPECT_EQ(window->width, 150);
    EXPECT_EQ(window->height, 200);
    EXPECT_EQ(Count("resize 150 200"), 1);
}

TEST_F(YControlChangeTest, TheLiveUpdateGuardRestoresTheBitAlsoOnAThrow)
{
    try {
        // The guard is given the label, yet the bit it restores is the window's. It has to exist
        // before the bit is cleared, and unwinding from the throw runs its destructor.
        YControl::RestoreLiveUpdateFlag restore(label, true);
        window->liveUpdate = 0;
        throw YException(YString(), YString("x"), 0);
    } catch (const YException&) {
    }
    EXPECT_TRUE(window->liveUpdate);
}

TEST_F(YControlChangeTest, EscapeClosesAWindowThatClosesOnEscapeAndElseReachesTheReceivers)
{
    // The window receives unhandled events without being registered, and before the label.
    label->AddUnhandledEventReceiver();
    YSystemEvent down = Key(YSystemEvent::KeyDown, VK_ESCAPE);
    YSystemEvent up = Key(YSystemEvent::KeyUp, VK_ESCAPE);

    window->closeOnEscape = 0;
    EXPECT_EQ(window->DispatchEvent(&down), 0);
    EXPECT_EQ(window->DispatchEvent(&up), 0);
    // Showing gave the focus to the first tab stop, the panel: the keys go there first.
    EXPECT_EQ(window->focusControl, panel);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:13", "w unhandled:13", "label unhandled:13", "panel:14",
                                             "w unhandled:14", "label unhandled:14"}));

    // A window that must confirm refuses, yet the key counts as handled.
    window->closeOnEscape = 1;
    window->confirmClose = 1;
    // 1 means the key was handled, not that the window closed. Were it 0, a refused close would
    // let Escape travel on to the receivers.
    EXPECT_EQ(window->DispatchEvent(&down), 1);
    EXPECT_TRUE(window->visible);
    window->confirmClose = 0;
    EXPECT_EQ(window->DispatchEvent(&down), 1);
    EXPECT_FALSE(window->visible);
    EXPECT_FALSE(window->open);
    // The refused attempt did not reach OnClose, so the counter stands at 1 after two key presses.
    EXPECT_EQ(window->closes, 1);
}

TEST_F(YControlChangeTest, TabAndTheArrowsAreTakenOtherKeysAreNot)
{
    for (int32_t key : {VK_TAB, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) {
        YSystemEvent down = Key(YSystemEvent::KeyDown, key, YSystemEvent::Shift);
        YSystemEvent up = Key(YSystemEvent::KeyUp, key);
        // OnEvent is called directly, so the answer is that of the control's own handling, without
        // focus routing or receivers. Press and release are both taken, and Shift does not matter.
        EXPECT_TRUE(label->OnEvent(&down)) << key;
        EXPECT_TRUE(label->OnEvent(&up)) << key;
    }
    YSystemEvent letter = Key(YSystemEvent::KeyDown, 'A');
    EXPECT_FALSE(label->OnEvent(&letter));
}

TEST_F(YControlChangeTest, KeyShortcutsOfTheWindowAreMatchedByThePreFilter)
{
    YKeyboardShortcut shortcut;
    shortcut.keyCode = 'S';
    shortcut.modifierMask = YSystemEvent::Control;
    window->keyboardShortcuts.Connect(shortcut);
    YSystemEvent down = Key(YSystemEvent::KeyDown, 'S', YSystemEvent::Control);
    YSystemEvent up = Key(YSystemEvent::KeyUp, 'S', YSystemEvent::Control);
    YSystemEvent plain = Key(YSystemEvent::KeyUp, 'S');
    // The window looks the key up before the label would get it. The press and the release with
    // Control both match, the plain key does not, and an event that is no key passes through.
    EXPECT_TRUE(window->FilterEvent(label, &down));
    EXPECT_TRUE(window->FilterEvent(label, &up));
    EXPECT_FALSE(window->FilterEvent(label, &plain));
    YSystemEvent move;
    move.type = YSystemEvent::MouseMove;
    EXPECT_FALSE(window->FilterEvent(label, &move));
}

TEST_F(YControlChangeTest, AModalWindowClosingWhenDeactivatedStaysWhileItShowsAModalWindowOfItsOwn)
{
    auto* dialog = new Probe(nullptr, "dialog", other);
    dialog->InitializeWindow(nullptr, YString("D"), 0, {0, 0}, {50, 50}, 0);
    auto* inner = new Probe(nullptr, "inner", other);
    inner->InitializeWindow(nullptr, YString("I"), 0, {0, 0}, {30, 30}, 0);
    dialog->closeWhenDeactivated = 1;
    dialog->ShowModeless(window);
    // Showing the dialog must leave the option as it was set before.
    EXPECT_TRUE(dialog->closeWhenDeactivated);
    inner->ShowModeless(dialog);
    YSystemEvent lost;
    lost.type = YSystemEvent::Activation;
    lost.active = 0;
    // Losing the activation to a window the dialog has opened itself is no reason to close, or the
    // inner window would lose its owner as soon as it appeared.
    EXPECT_EQ(dialog->OnEvent(&lost), false);
    EXPECT_TRUE(dialog->visible);

    inner->Close(1);
    EXPECT_EQ(inner->modalResult, 1);
    // The same event closes the dialog once the inner window is gone. The result is then 2, while
    // an explicit Close(1) leaves the given 1.
    dialog->OnEvent(&lost);
    EXPECT_FALSE(dialog->visible);
    EXPECT_EQ(dialog->modalResult, 2);
    EXPECT_EQ(dialog->closes, 1);
}

TEST_F(YControlChangeTest, TheCaptionButtonsCloseWhenCanCloseAgreesAndToggleTheCollapsedState)
{
    YEvent<YOnClickParams> closeClick;
    YEvent<YOnClickParams> collapseClick;
    // The handlers are connected to events made here, so no real caption buttons are needed.
    // Collapsing is tried on the panel, which shows that it is not limited to windows.
    closeClick.Connect<&YControl::OnCaptionClose>(window);
    collapseClick.Connect<&YControl::OnCaptionCollapse>(panel);
    collapseClick.FireNow(YOnClickParams{});
    EXPECT_TRUE(panel->collapsed);
    collapseClick.FireNow(YOnClickParams{});
    EXPECT_FALSE(panel->collapsed);

    window->confirmClose = 1;
    closeClick.FireNow(YOnClickParams{});
    // The click goes through the same question as Escape, so a window that wants a confirmation
    // stays open.
    EXPECT_TRUE(window->visible);
    window->confirmClose = 0;
    closeClick.FireNow(YOnClickParams{});
    EXPECT_FALSE(window->visible);
    EXPECT_EQ(window->closes, 1);
}

TEST_F(YControlChangeTest, HelpIsWrittenAsInfoAndShownThroughTheTopWindow)
{
    YXmlItem item(YString("help"));
    label->WriteHelp(&item);
    // Without a help text the attribute is left out altogether instead of being written empty.
    EXPECT_FALSE(item.HasAttribute(YString("info")));
    label->SetHelpText(YString("<name>Gain</name>"));
    label->WriteHelp(&item);
    EXPECT_EQ(item.GetAttribute(YString("info")), YString("<name>Gain</name>"));

    // Takes the place of the help service while an object of it exists: nothing hands it to
    // ShowHelp, yet its override is called.
    struct HelpWindow final : YGuiServicesStandIn
    {
        bool RunHelpWindow(const YContentRef&, YControl* owner, bool) override
        {
            shown = owner;
            return false;
        }
        YControl* shown = nullptr;
    };
    YControl* shown = nullptr;
    {
        HelpWindow help;
        // Asked on the label, but the owner passed to the service is the window at the top. The
        // pointer is copied out because help ends with the block.
        label->ShowHelp(0, label);
        shown = help.shown;
    }
    EXPECT_EQ(shown, window);
}

TEST_F(YControlChangeTest, ANewStyleForgetsTheMinimalSizesAndArrangesTheWindowAgain)
{
    YFillStyle newStyle;
    window->minimalSizesKnown = 1;
    window->SetStyle(&newStyle);
    EXPECT_EQ(window->GetStyle(), &newStyle);
    EXPECT_FALSE(window->minimalSizesKnown);
    EXPECT_GE(window->arrangements, 1);
    // The label never had its style set, but it drew with the window's. The change therefore has
    // to detach the whole subtree from the old style.
    EXPECT_NE(std::find(gui.style->detached.begin(), gui.style->detached.end(), label), gui.style->detached.end());
    // Null falls back to the environment's style. It also ends the use of newStyle, a local that
    // is destroyed before the window.
    window->SetStyle(nullptr);
    EXPECT_EQ(window->GetStyle(), gui.style);
}
