// A button's switch, group and modal behaviour: what a click changes, what it posts and when it
// ends its window's run.
#include "gui/controls/YButton.h"

#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "platform/win32/testing.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts what arrives through both signals. Clicks and change notices are queued, so the fields
// move on only when the queue is run, not inside Click().
class ClickLog : public YEventTarget
{
public:
    void OnClick(YOnClickParams* params) { senders.push_back(params->sender); }
    void OnChange(YOnNotifyParams*) { ++changes; }

    std::vector<YObject*> senders;
    int changes = 0;
};

// Runs the queued events. A test calls it before reading a ClickLog, and also before claiming that
// nothing was posted, since a click still in the queue would not show.
void Deliver()
{
    YGlobalEventProcessor().ProcessEvents();
}

// Hands the event straight to OnEvent, so a button needs no native window here. Mouse events leave
// the key at 0.
void Press(YButton& button, int32_t type, int32_t key = 0)
{
    YSystemEvent e;
    e.type = type;
    e.keyCode = key;
    button.OnEvent(&e);
}

} // namespace

TEST(YButtonBehaviourTest, ASwitchableButtonTogglesOnEveryClickAndNotifiesOnce)
{
    YControl parent(nullptr, YString("p"));
    YButton button(&parent, YString("b"), -1);
    ClickLog log;
    button.onClick.Connect<&ClickLog::OnClick>(&log);
    button.onChange.Connect<&ClickLog::OnChange>(&log);

    // Without FlagSwitchable a click is still posted, but the state stays and no change is
    // reported.
    button.Click(0, 0);
    Deliver();
    EXPECT_FALSE(button.IsSwitched());
    EXPECT_EQ(log.changes, 0);
    EXPECT_EQ(log.senders.size(), 1u);

    // The bound byte holds the state from here on: each click writes it at once, before any event
    // is delivered.
    uint8_t outside = 0;
    button.SetStateBinding(YValueBinding<uint8_t>(&outside));
    button.SetFlag(YButton::FlagSwitchable, true);
    button.Click(0, 0);
    EXPECT_EQ(outside, 1);
    uint8_t state = 0;
    button.GetState(state);
    EXPECT_NE(state & YControl::StateClicked, 0);
    button.Click(0, 0);
    Deliver();
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(log.changes, 2);
    // One click from before the binding plus the two toggles.
    EXPECT_EQ(log.senders.size(), 3u);

    // A value goes into the byte in use; an empty binding returns to the own byte.
    button.SetStateBinding(YValueBinding<uint8_t>(1));
    EXPECT_EQ(outside, 1);
    // The own byte was never switched on, so the button reads as off while the byte it has let go
    // of keeps its 1.
    button.SetStateBinding(YValueBinding<uint8_t>(nullptr));
    EXPECT_FALSE(button.IsSwitched());
    EXPECT_EQ(outside, 1);
}

TEST(YButtonBehaviourTest, AGroupSelectsOneMemberAndOnlyAnUnswitchableOneSwitchesOff)
{
    YControl parent(nullptr, YString("p"));
    // The selection all three buttons share. They get the values 0, 1 and 2, so -1 matches none of
    // them and means that nothing is selected.
    int32_t group = -1;
    YButton first(&parent, YString("a"), -1);
    YButton second(&parent, YString("b"), -1);
    YButton third(&parent, YString("c"), -1);
    int32_t value = 0;
    for (YButton* b : {&first, &second, &third}) {
        b->SetGroupValue(&group);
        b->SetSwitchedValue(value++);
        b->SetFlag(YButton::FlagSwitchable, true);
    }
    // One ring through all three.
    EXPECT_EQ(first.nextGroupMember->nextGroupMember->nextGroupMember, &first);

    second.Click(0, 0);
    EXPECT_EQ(group, 1);
    EXPECT_TRUE(second.IsSwitched());
    EXPECT_FALSE(first.IsSwitched());
    second.Click(0, 0);
    EXPECT_EQ(group, 1); // stays selected

    // With this flag a click on the selected member writes -1 back instead of leaving the group at
    // 1.
    second.SetFlag(YButton::FlagUnswitchable, true);
    second.Click(0, 0);
    EXPECT_EQ(group, -1);
    for (YButton* b : {&first, &second, &third})
        EXPECT_FALSE(b->IsSwitched());

    // A button that is not switchable never changes the group on click.
    third.SetFlag(YButton::FlagSwitchable, false);
    third.Click(0, 0);
    EXPECT_EQ(group, -1);

    // A null pointer takes the button out of the ring, which closes over the other two. The last
    // one left has a null link, not a link to itself.
    second.SetGroupValue(nullptr);
    EXPECT_EQ(first.nextGroupMember->nextGroupMember, &first);
    third.SetGroupValue(nullptr);
    EXPECT_EQ(first.nextGroupMember, nullptr);
    // Runs whatever the clicks queued while the buttons still exist.
    Deliver();
}

TEST(YButtonBehaviourTest, EnterClicksOnReleaseAndPressingShowsTheClickedState)
{
    YControl parent(nullptr, YString("p"));
    YButton button(&parent, YString("b"), -1);
    ClickLog log;
    button.onClick.Connect<&ClickLog::OnClick>(&log);

    Press(button, YSystemEvent::KeyDown, YButton::KeyEnter);
    uint8_t state = 0;
    button.GetState(state);
    EXPECT_NE(state & YControl::StateClicked, 0);
    // Delivering first makes the empty log meaningful: a click queued by the key press would turn
    // up here.
    Deliver();
    EXPECT_TRUE(log.senders.empty());
    Press(button, YSystemEvent::KeyUp, YButton::KeyEnter);
    button.GetState(state);
    EXPECT_EQ(state & YControl::StateClicked, 0);
    Deliver();
    EXPECT_EQ(log.senders.size(), 1u);

    Press(button, YSystemEvent::LeftDown);
    EXPECT_TRUE(button.HasFlag(YButton::FlagPressedByMouse));
    Press(button, YSystemEvent::LeftUp);
    EXPECT_FALSE(button.HasFlag(YButton::FlagPressedByMouse));
}

namespace {

// A shown dialog of the native window system holding one default button.
class YButtonDialogTest : public ::testing::Test
{
protected:
    // The body runs after the members are built, so the GUI environment already exists when the
    // window is created and its native handle fetched.
    YButtonDialogTest()
    {
        Win32Testing::SetTestClock(1000);
        window = new YControl(nullptr, YString("dialog"));
        window->InitializeWindow(nullptr, YString("Dialog"), 1, {100, 100}, {100, 80}, 0);
        window->autoDetectMinimalSize = 0;
        window->moveToScreenCenter = 0;
        button = new YButton(window, YString("ok"), 0);
        button->MakeDefaultControl();
        button->onClick.Connect<&ClickLog::OnClick>(&log);
        handle = system->GetNativeHandle(window);
    }
    // Puts the steady clock back, so that later tests do not run on the test clock.
    ~YButtonDialogTest() override { Win32Testing::UseSteadyClock(); }

    // Repeats until a pass handles nothing, because handling one message can post another.
    void Drain()
    {
        while (system->ProcessPendingMessages(0) > 0) {
        }
    }

    // Must stay ahead of `system`: members are initialised in declaration order, and `system` is
    // read from this one.
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YWindowSystemMSWindows* system = static_cast<YWindowSystemMSWindows*>(gui.windowSystem);
    YControl* window = nullptr;
    YButton* button = nullptr;
    ClickLog log;
    HWND handle = nullptr;
};

} // namespace

TEST_F(YButtonDialogTest, AnOkButtonEndsTheModalRunWithOneAfterQueueingItsClick)
{
    // Both keys are posted before ShowModal because that call returns only when the run has ended;
    // its own message loop has to find them. The release is needed too, as Enter clicks on key up.
    PostMessageW(handle, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(handle, WM_KEYUP, VK_RETURN, 0);
    EXPECT_EQ(window->ShowModal(nullptr), 1);
    Deliver();
    ASSERT_EQ(log.senders.size(), 1u);
    EXPECT_EQ(log.senders[0], button);
}

TEST_F(YButtonDialogTest, AButtonWithoutAModalValueLeavesTheWindowOpen)
{
    button->modalValue = 0;
    window->ShowWindow();
    Drain();
    // SendMessageW returns after the window has handled the key, whereas a posted message would
    // wait for the next Drain().
    SendMessageW(handle, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageW(handle, WM_KEYUP, VK_RETURN, 0);
    Drain();
    Deliver();
    EXPECT_EQ(log.senders.size(), 1u);
    EXPECT_TRUE(IsWindowVisible(handle));
}

#include "gui/controls/YRepeaterButton.h"

TEST_F(YButtonDialogTest, ARepeaterClicksOnPressThenFasterAndFasterWhileHeld)
{
    window->ShowWindow();
    Drain();
    auto* repeater = new YRepeaterButton(window, YString("r"));
    std::vector<int32_t> times;
    struct TimeLog : YEventTarget
    {
        // Stores the time since the press on the test clock, so the expected values are exact.
        void OnClick(YOnClickParams*) { times->push_back(GetTickCount64() - start); }
        std::vector<int32_t>* times = nullptr;
        int32_t start = 0;
    } clicks;
    clicks.times = &times;
    clicks.start = static_cast<int32_t>(GetTickCount64());
    repeater->onClick.Connect<&TimeLog::OnClick>(&clicks);

    // Advances the clock a millisecond at a time, delivering the ticks and the clicks.
    const auto run = [&](int32_t milliseconds) {
        // Steps of one millisecond let each tick be seen when it falls due. Drain() comes before
        // Deliver() so that a click queued by a tick is logged in the same millisecond, not the
        // next.
        for (int32_t ms = 0; ms < milliseconds; ++ms) {
            Win32Testing::AdvanceTestClock(1);
            Drain();
            Deliver();
        }
    };
    const auto hold = [&](int32_t milliseconds) {
        times.clear();
        clicks.start = static_cast<int32_t>(GetTickCount64());
        Press(*repeater, YSystemEvent::LeftDown);
        Deliver();
        run(milliseconds);
        Press(*repeater, YSystemEvent::LeftUp);
        // Keeps time running after the release without clearing the log, so a repeat that outlived
        // the press would add an entry and fail the comparison.
        run(1000);
    };

    hold(0); // a short press
    EXPECT_EQ(times, (std::vector<int32_t>{0}));
    hold(1000);
    // The gaps are 200, 180, 162, 145, 130 and 117: each is nine tenths of the one before, rounded
    // down (162 gives 145.8, so 145). The next gap, 105, would end at 1039, after the release.
    EXPECT_EQ(times, (std::vector<int32_t>{0, 200, 380, 542, 687, 817, 934}));
}

TEST(YButtonBehaviourTest, AFlatButtonHighlightsFaintlyOnHoverAndInvertedWhenClicked)
{
    struct Flat : YRecordingDrawer
    {
        // A fixed colour and full alpha, whatever state is asked for, so that the fill depends
        // only on hover and press.
        YColor GetStateColor(int32_t) override { return YColor(0x10, 0x20, 0x30, 255); }
        int32_t GetStateAlpha() override { return 255; }
    };
    YControl parent(nullptr, YString("p"));
    YButton button(&parent, YString("b"), -1);
    button.controlType = YControl::TypeNoBackground;
    button.width = 20;
    button.height = 10;
    struct Case
    {
        bool hover, pressed;
        const char* fill;
    };
    // Alphas: ((255 + 1) x 30) >> 8 = 30, then ((30 + 1) x 255) >> 8 = 30; inverted: 230, then 230.
    for (const Case& c : {Case{false, false, ""}, Case{true, false, "fill 0 0 19 9 1e302010"},
                          Case{true, true, "fill 0 0 19 9 e6cfdfef"}}) {
        button.mouseOver = c.hover ? 1 : 0;
        button.SetFlag(YButton::FlagPressedByMouse, c.pressed);
        Flat drawer;
        button.PaintBackground(&drawer);
        // The first 22 characters hold the rectangle and the colour and leave out the operation
        // after them. No call at all counts as the empty text of the idle case.
        const std::string fill = drawer.calls.empty() ? "" : drawer.calls[0].substr(0, 22);
        EXPECT_EQ(fill, c.fill);
        EXPECT_EQ(button.inverted, c.pressed ? 1 : 0);
    }
}
