// The mouse and keyboard rules of knobs, rotators, value buttons, trackers and switchers, fed
// through a window of the test window system so that presses, capture and the cursor behave as
// in use.
#include "gui/controls/YKnob.h"
#include "gui/controls/YRotator.h"
#include "gui/controls/YSwitcher.h"
#include "gui/controls/YTracker.h"
#include "gui/controls/YValueButton.h"

#include "core/YValueNumber.h"
#include "gui/controls/YRepeaterButton.h"
#include "gui/core/events/YSystemEvent.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Number = YValueNumber<double, double, 0, 0>;
using Integer = YValueNumber<int, int, 1, 0>;

// With a step of 1, the change in value is the number of steps taken, so the tests can read pixels
// times steps directly from it. The starting value is also the one a right press on a knob
// restores. The caller gets a bare pointer and passes it to a control together with true to hand
// over ownership.
Number* MakeNumber(double value, double minimum = 0, double maximum = 1000)
{
    auto* number = new Number(YValueBinding<double>(value), minimum, maximum);
    number->SetSteps(1, 10);
    return number;
}

// Records the prompt and list requests instead of opening them.
template <class Base>
class Recording : public Base
{
public:
    using Base::Base;

    // Keeps one entry for each request, false for the value and true for the maximum, so the size
    // gives the number of prompts.
    void PromptValue(bool onMaximum) override { prompts.push_back(onMaximum); }
    void ShowValueList() override { ++lists; }

    std::vector<bool> prompts;
    int lists = 0;
};

// A window at screen (100, 50) holding the control at (10, 10), 40 x 40.
class YValueControlsTest : public ::testing::Test
{
protected:
    // The window sits away from the screen's origin so that a mix-up of screen and window
    // coordinates shows up as an error of 100 or 50 pixels.
    YValueControlsTest()
    {
        window = new YControl(nullptr, YString("w"));
        window->InitializeWindow(nullptr, YString("W"), 0, {100, 50}, {200, 100}, 0);
    }

    template <class T>
    T* Place(T* control, int32_t w = 40, int32_t h = 40)
    {
        YPlaceInWindow(control, 10, 10, w, h);
        // The client rectangle is copied by hand because the control is placed without a layout
        // pass.
        control->clientRect = control->contentRect;
        return control;
    }

    // Window coordinates.
    void Send(int32_t type, int32_t px, int32_t py, uint8_t modifiers = 0, int32_t key = 0, int32_t wheel = 0)
    {
        YSystemEvent e;
        e.type = type;
        e.x = px;
        e.y = py;
        e.modifiers = modifiers;
        e.keyCode = key;
        e.wheelDelta = wheel;
        // Events enter at the window, not at the control, so that hit testing, capture and focus
        // decide who gets them. A key therefore reaches a control only when it has the focus.
        window->DispatchEvent(&e);
    }
    void Key(int32_t key, uint8_t modifiers = 0)
    {
        Send(YSystemEvent::KeyDown, 0, 0, modifiers, key);
        Send(YSystemEvent::KeyUp, 0, 0, modifiers, key);
    }
    YVector2DT<int32_t> Cursor() const { return gui.TestSystem()->cursor; }
    // Takes window coordinates and stores screen ones, while Cursor returns screen coordinates:
    // (20, 30) is stored as (120, 80).
    void SetCursor(int32_t px, int32_t py) { gui.TestSystem()->cursor = {100 + px, 50 + py}; }

    YGuiEnvironment gui;
    YControl* window = nullptr;
};

} // namespace

TEST_F(YValueControlsTest, AKnobDragAddsFourStepsAPixelOrOneWithCtrlOrTheMiddleButton)
{
    Number* number = MakeNumber(500);
    auto* knob = Place(new YKnob(window, YString("k"), number, true));
    window->SetFocus();
    // Without the focus on the knob, the Escape sent later through the window would not reach it.
    knob->SetFocus();

    // The system cursor is kept apart from the coordinates in an event, so it is put on the press
    // point by hand.
    SetCursor(20, 30);
    Send(YSystemEvent::LeftDown, 20, 30);
    EXPECT_TRUE(knob->HasFlag(YControlValue::FlagDragging));
    // Ten pixels up at four steps each add 40.
    Send(YSystemEvent::MouseMove, 20, 20);
    EXPECT_EQ(number->GetValue(), 540);
    // The cursor went back to the press point, so the next move counts from there.
    EXPECT_EQ(Cursor().x, 120);
    EXPECT_EQ(Cursor().y, 80);
    // Ctrl is read at the move, not at the press: the same ten pixels now add 10 in the middle of
    // the drag.
    Send(YSystemEvent::MouseMove, 20, 20, YSystemEvent::Control);
    EXPECT_EQ(number->GetValue(), 550);
    // Only the vertical distance counts: ten pixels down take off 40, and the five to the right do
    // nothing.
    Send(YSystemEvent::MouseMove, 25, 40);
    EXPECT_EQ(number->GetValue(), 510);

    // Escape restores the value at the press; the drag goes on from there.
    Key(YControlValue::KeyEscape);
    EXPECT_EQ(number->GetValue(), 500);
    Send(YSystemEvent::MouseMove, 20, 29);
    EXPECT_EQ(number->GetValue(), 504);
    Send(YSystemEvent::LeftUp, 20, 30);
    EXPECT_FALSE(knob->HasFlag(YControlValue::FlagDragging));
    // After the release a move must leave the value alone.
    Send(YSystemEvent::MouseMove, 20, 10);
    EXPECT_EQ(number->GetValue(), 504);

    // The middle button drags at one step a pixel.
    Send(YSystemEvent::MiddleDown, 20, 30);
    // The left press on top of the middle one does not bring back four steps a pixel: ten pixels
    // up take 504 to 514.
    Send(YSystemEvent::LeftDown, 20, 30);
    Send(YSystemEvent::MouseMove, 20, 20);
    EXPECT_EQ(number->GetValue(), 514);
    Send(YSystemEvent::LeftUp, 20, 30);
    Send(YSystemEvent::MiddleUp, 20, 30);
}

TEST_F(YValueControlsTest, AKnobPromptsOnShiftOrItsValueTextWithoutChangingTheValue)
{
    Number* number = MakeNumber(500);
    auto* knob = Place(new Recording<YKnob>(window, YString("k"), number, true), 120, 40);
    // Shift on the dial.
    Send(YSystemEvent::LeftDown, 20, 30, YSystemEvent::Shift);
    Send(YSystemEvent::MouseMove, 20, 10, YSystemEvent::Shift);
    Send(YSystemEvent::LeftUp, 20, 10, YSystemEvent::Shift);
    // A click right of the dial's square, on the value text.
    Send(YSystemEvent::LeftDown, 90, 30);
    Send(YSystemEvent::LeftUp, 90, 30);
    // Both requests are for the value itself, since the knob has no maximum.
    EXPECT_EQ(knob->prompts, (std::vector<bool>{false, false}));
    EXPECT_EQ(number->GetValue(), 500);
    YCursor* custom = nullptr;
    // The knob is 120 x 40, so its dial is the left 40-pixel square. GetCursor takes positions
    // within the control: 80 is on the text and 20 on the dial.
    EXPECT_EQ(knob->GetCursor(80, 20, custom), YControlValue::CursorLink);
    EXPECT_EQ(knob->GetCursor(20, 20, custom), YControlValue::CursorArrowUpDown);

    // Without typing a click on the text drags.
    knob->SetFlag(YControlValue::FlagTypingAllowed, false);
    Send(YSystemEvent::LeftDown, 90, 30);
    // During a drag the cursor is the hollow one even over the dial, where it was the up-down
    // arrow before.
    EXPECT_EQ(knob->GetCursor(20, 20, custom), YControlValue::CursorHollow);
    Send(YSystemEvent::LeftUp, 90, 30);
    EXPECT_EQ(knob->prompts.size(), 2u);
}

TEST_F(YValueControlsTest, KeysWheelAndRightPressOfTheDials)
{
    Number* knobValue = MakeNumber(500);
    auto* knob = Place(new YKnob(window, YString("k"), knobValue, true));
    knob->SetFocus();
    struct Case
    {
        int32_t key;
        double value;
    };
    // The cases build on each other from 500, so their order matters: each expected value includes
    // the keys before it.
    for (const Case& c : {Case{YControlValue::KeyUp, 501}, Case{YControlValue::KeyRight, 502},
                          Case{YControlValue::KeyDown, 501}, Case{YControlValue::KeyLeft, 500},
                          Case{YControlValue::KeyEnd, 1000}, Case{YControlValue::KeyHome, 0}}) {
        Key(c.key);
        EXPECT_EQ(knobValue->GetValue(), c.value) << c.key;
    }
    // One step per 120 units of wheel delta.
    Send(YSystemEvent::Wheel, 20, 20, 0, 0, 360);
    EXPECT_EQ(knobValue->GetValue(), 3);
    Send(YSystemEvent::RightDown, 20, 20);
    Send(YSystemEvent::RightUp, 20, 20);
    // The right press goes back to the value the number was made with, from wherever it is now.
    EXPECT_EQ(knobValue->GetValue(), 500);

    // The rotator prompts only on Shift.
    Number* rotatorValue = MakeNumber(10);
    auto* rotator = new Recording<YRotator>(window, YString("r"), rotatorValue, true);
    // The rotator is placed over the knob, which has to be hidden so that the mouse events reach
    // the rotator.
    knob->SetVisible(false);
    Place(rotator, 120, 40);
    Send(YSystemEvent::LeftDown, 90, 30);
    Send(YSystemEvent::MouseMove, 90, 28);
    Send(YSystemEvent::LeftUp, 90, 28);
    EXPECT_TRUE(rotator->prompts.empty());
    // x = 90 would be on a knob's value text and prompt. Here it drags: two pixels at four steps
    // take 10 to 18.
    EXPECT_EQ(rotatorValue->GetValue(), 18);
    Send(YSystemEvent::LeftDown, 90, 30, YSystemEvent::Shift);
    Send(YSystemEvent::LeftUp, 90, 30, YSystemEvent::Shift);
    EXPECT_EQ(rotator->prompts.size(), 1u);
}

TEST_F(YValueControlsTest, AValueButtonListsUpToNineteenEntriesAndDragsAnythingElse)
{
    struct Case
    {
        int maximum; // an integer 0..maximum has maximum + 1 entries
        bool continuous;
        bool lists;
    };
    // The limit lies between 19 and 20 entries. A range of a single entry still lists, while a
    // continuous value drags whatever its range.
    for (const Case& c : {Case{18, false, true}, Case{19, false, false}, Case{0, false, true}, Case{0, true, false}}) {
        SCOPED_TRACE(c.maximum);
        // The two branches have different pointer types, so one is cast to the common base to give
        // the conditional a type.
        YValue* value = c.continuous ? static_cast<YValue*>(MakeNumber(500))
                                     : new Integer(YValueBinding<int>(0), 0, c.maximum);
        auto* button = Place(new Recording<YValueButton>(window, YString("b"), value, true));
        EXPECT_EQ(button->IsListMode(), c.lists);
        // The position between 0 and 1 lets the integer and the continuous value be compared in
        // the same way.
        const double before = value->Get01();
        Send(YSystemEvent::LeftDown, 20, 30);
        Send(YSystemEvent::MouseMove, 20, 10);
        Send(YSystemEvent::LeftUp, 20, 10);
        EXPECT_EQ(button->lists, c.lists ? 1 : 0);
        // Exactly one thing happens: the list is asked for and the value stays, or the value rises
        // and no list is asked for.
        EXPECT_EQ(value->Get01() > before, !c.lists);
        EXPECT_EQ(button->barAlpha, 50);
        // The next button takes the same place in the window, so this one has to go first. It
        // takes its value with it.
        delete button;
    }
}

TEST_F(YValueControlsTest, ATrackerOnAFlatTrackKeepsItsValueAndDragsOneStepAPixelWithCtrl)
{
    Number* number = MakeNumber(500);
    auto* tracker = Place(new YTracker(window, YString("t"), number, true), 40, 20);
    // The fill style answers position 0 for every pixel: a track without length.
    Send(YSystemEvent::LeftDown, 30, 15);
    Send(YSystemEvent::MouseMove, 40, 15);
    Send(YSystemEvent::LeftUp, 40, 15);
    EXPECT_EQ(number->GetValue(), 500);
    EXPECT_FALSE(tracker->IsJumping());

    // Ctrl drags by distance and does not ask the style for a position, so it works on a track
    // without length: ten pixels up add 10.
    Send(YSystemEvent::LeftDown, 30, 15, YSystemEvent::Control);
    Send(YSystemEvent::MouseMove, 30, 5, YSystemEvent::Control);
    EXPECT_EQ(number->GetValue(), 510);
    // Ctrl is already up at the release, and the drag must end all the same.
    Send(YSystemEvent::LeftUp, 30, 5);
    EXPECT_FALSE(tracker->HasFlag(YControlValue::FlagDragging));
    Send(YSystemEvent::Wheel, 30, 15, 0, 0, 120);
    // A wheel notch moves a tracker four steps, where it moves a knob one.
    EXPECT_EQ(number->GetValue(), 514);
}

TEST_F(YValueControlsTest, ARangeTrackerMovesItsUpperValueWithTheRightButtonOrAlt)
{
    Number* low = MakeNumber(100);
    Number* high = MakeNumber(600);
    auto* tracker = Place(new YTracker(window, YString("t"), low, true, high, true), 40, 20);
    tracker->SetFocus();
    // The right button picks the upper value even without Alt, and Ctrl sets one step a pixel:
    // five pixels up take 600 to 605.
    Send(YSystemEvent::RightDown, 30, 15, YSystemEvent::Control);
    Send(YSystemEvent::MouseMove, 30, 10, YSystemEvent::Control | YSystemEvent::Alt);
    EXPECT_EQ(high->GetValue(), 605);
    EXPECT_EQ(low->GetValue(), 100);
    Send(YSystemEvent::RightUp, 30, 10);
    EXPECT_FALSE(tracker->HasFlag(YControlValue::FlagDragging));

    // Outside a drag, Alt alone decides which value a key or the wheel moves. Home without it
    // later sends the lower value to 0 and leaves 996 in place.
    Key(YControlValue::KeyUp, YSystemEvent::Alt);
    EXPECT_EQ(high->GetValue(), 606);
    Key(YControlValue::KeyEnd, YSystemEvent::Alt);
    EXPECT_EQ(high->GetValue(), 1000);
    Send(YSystemEvent::Wheel, 30, 15, YSystemEvent::Alt, 0, -120);
    EXPECT_EQ(high->GetValue(), 996);
    Key(YControlValue::KeyHome);
    EXPECT_EQ(low->GetValue(), 0);
    EXPECT_EQ(high->GetValue(), 996);

    // A right drag with Ctrl on a single-value tracker ends at the right release.
    Number* single = MakeNumber(10);
    // Low and high belong to the tracker, so the test leaves them alone from here on. With the
    // maximum gone the right button has only the single value to move.
    tracker->SetMaximumValue(nullptr, false);
    tracker->SetValue(single, true);
    Send(YSystemEvent::RightDown, 30, 15, YSystemEvent::Control);
    Send(YSystemEvent::MouseMove, 30, 13, YSystemEvent::Control);
    EXPECT_EQ(single->GetValue(), 12);
    Send(YSystemEvent::RightUp, 30, 13);
    Send(YSystemEvent::MouseMove, 30, 3);
    EXPECT_EQ(single->GetValue(), 12);
}

TEST_F(YValueControlsTest, TheSwitcherStepsWithItsArrowsAndListsOnlyADiscreteValue)
{
    Number* number = MakeNumber(500);
    auto* switcher = Place(new Recording<YSwitcher>(window, YString("s"), number, true), 120, 20);
    ASSERT_EQ(switcher->children.GetCount(), 2);
    EXPECT_EQ(switcher->upButton->GetName().ToStdString(), "Up");
    EXPECT_EQ(switcher->downButton->GetName().ToStdString(), "Down");
    EXPECT_TRUE(switcher->downButton->usesParentHelp);

    switcher->downButton->Click(0, 0);
    // A click on an arrow only queues its notification. The value changes when the queue is
    // processed.
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(number->GetValue(), 499);
    switcher->upButton->Click(0, 0);
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(number->GetValue(), 500);

    switcher->SetFocus();
    Key(YControlValue::KeyEnter);
    // The value is continuous and has no entries to list, so Enter asks for nothing and the cursor
    // does not offer a link.
    EXPECT_EQ(switcher->lists, 0);
    YCursor* custom = nullptr;
    EXPECT_NE(switcher->GetCursor(5, 5, custom), YControlValue::CursorLink);

    // 0..40 has 41 entries, more than a value button would list. The switcher has no such limit
    // and needs only a discrete value.
    auto* integer = new Integer(YValueBinding<int>(3), 0, 40);
    switcher->SetValue(integer, true);
    Key(YControlValue::KeyEnter);
    EXPECT_EQ(switcher->lists, 1);
    Key(YControlValue::KeyDown);
    EXPECT_EQ(integer->GetValue(), 2);
    EXPECT_EQ(switcher->GetCursor(5, 5, custom), YControlValue::CursorLink);
}
