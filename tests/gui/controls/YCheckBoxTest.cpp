// Check-box states and radio groups: toggling, binding to outside bytes and the group's single
// selection, and the images handed to the style.
#include "gui/controls/YCheckBox.h"

#include "gui/core/events/YSystemEvent.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

namespace {

// Sends a full keystroke, press and release, and expects the box to take both. The release is a
// copy of the press, so the key code is the same.
void Enter(YCheckBox& box)
{
    YSystemEvent down;
    down.type = YSystemEvent::KeyDown;
    down.keyCode = YCheckBox::KeyEnter;
    EXPECT_TRUE(box.OnEvent(&down));
    YSystemEvent up = down;
    up.type = YSystemEvent::KeyUp;
    EXPECT_TRUE(box.OnEvent(&up));
}

} // namespace

TEST(YCheckBoxTest, ThreeStateBoxesCycleAndTwoStateBoxesGoBackToZero)
{
    YControl parent(nullptr, YString("p"));
    YCheckBox three(&parent, YString("t"));
    three.checkFlags |= YCheckBox::FlagThreeState;
    std::vector<int32_t> states;
    for (int i = 0; i < 4; ++i) {
        Enter(three);
        states.push_back(three.GetCheckState());
    }
    EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 0, 1}));

    YCheckBox two(&parent, YString("b"));
    // Leaves a two-state box holding 2, a state outside its own cycle. The next keystroke must
    // lead to 0, from where it alternates between 0 and 1.
    two.SetStateBinding(YValueBinding<int8_t>(2)); // as the XML "check" sets it
    Enter(two);
    EXPECT_EQ(two.GetCheckState(), 0);
    Enter(two);
    EXPECT_EQ(two.GetCheckState(), 1);

    // The constructor clamps once; later values are not clamped.
    int8_t outside = 7;
    YCheckBox bound(&parent, YString("o"), YValueBinding<int8_t>(&outside));
    // The clamped value is written back through the binding, so the caller's 7 becomes 2, and the
    // default state is taken after the clamp.
    EXPECT_EQ(outside, 2);
    EXPECT_EQ(bound.defaultState, 2);
    // Runs what is still queued while the boxes are alive.
    YGlobalEventProcessor().ProcessEvents();
}

TEST(YCheckBoxTest, SelectingARadioMemberUnchecksTheOthersIncludingOutsideBytes)
{
    YControl parent(nullptr, YString("p"));
    int8_t outsideA = 1, outsideB = 0;
    YCheckBox a(&parent, YString("a"), YValueBinding<int8_t>(&outsideA));
    YCheckBox b(&parent, YString("b"), YValueBinding<int8_t>(&outsideB));
    YCheckBox c(&parent, YString("c"), YValueBinding<int8_t>(1));
    YRadioGroup group;
    // The order of adding decides: "a" arrives checked and becomes the selection, so "c", checked
    // as well, is reset to 0 on joining.
    group.Add(&a);
    group.Add(&b);
    group.Add(&c);
    EXPECT_EQ(group.selection, &a);
    EXPECT_EQ(c.GetCheckState(), 0); // the group already had a selection
    EXPECT_TRUE(a.IsRadioButton());

    Enter(b);
    // The group clears "a" through its binding, so the caller's byte changes without "a" receiving
    // an event.
    EXPECT_EQ(outsideA, 0);
    EXPECT_EQ(outsideB, 1);
    EXPECT_EQ(group.selection, &b);

    // The checked member cannot be unchecked by the user.
    Enter(b);
    EXPECT_EQ(outsideB, 1);
    YGlobalEventProcessor().ProcessEvents();
}

TEST(YCheckBoxTest, StateImagesExistOnlyForTheThreeStates)
{
    YControl parent(nullptr, YString("p"));
    YCheckBox box(&parent, YString("b"));
    for (int32_t s : {0, 1, 2}) {
        int32_t alpha = 0;
        // Without images set the result is null, yet alpha is still written; starting from 0 makes
        // the 255 visible.
        EXPECT_EQ(box.GetStateImage(s, alpha), nullptr);
        EXPECT_EQ(alpha, 255);
    }
    int32_t alpha = 0;
    EXPECT_THROW(box.GetStateImage(3, alpha), YException);
    EXPECT_THROW(box.GetStateImage(-1, alpha), YException);
}

TEST(YCheckBoxTest, TheMarkTakesAStripOfTheStylesIconSizeLeftOfTheContent)
{
    YGuiEnvironment gui;
    // The width of the mark comes from this style metric. With empty content it is the whole
    // content width.
    gui.style->metrics[18] = 14;
    auto* window = new YWindow(nullptr, YString("w"), YString("W"), 0);
    auto* box = new YCheckBox(window, YString("c"), YContentRef::MakeNew());
    int32_t w = -1, h = -1;
    box->GetContentSize(w, h);
    EXPECT_EQ(w, 14);
    YRectangle content{2, 2, 50, 20};
    YRectangle client{3, 3, 49, 19};
    box->AdjustClientRect(content, client);
    // Both rectangles are changed in place and lose the mark's 14 on the left: 2 becomes 16 and 3
    // becomes 17. The right edges stay.
    EXPECT_EQ(content.left, 16);
    EXPECT_EQ(client.left, 17);
    EXPECT_EQ(content.right, 50);
    delete window;
}
