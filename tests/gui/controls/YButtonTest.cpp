/*
 * Exercises buttons from construction up to whole dialog rows. The first test walks a table of
 * standard kinds, the second swaps contents on one button and in a group, and the third reads back
 * the layout rows that the static YWindow helpers attach to a window. The tests share no state,
 * and the ASSERT checks stand before pointers or indexes that later lines rely on.
 */
#include "gui/controls/YButton.h"

#include "gui/core/layout/YLayouts.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

namespace {

TEST(YButtonTest, StandardKindsShowTheirCaptionAndIconAndCarryTheirModalValue)
{
    YControl parent(nullptr, YString("p"));
    // An icon of -1 marks a kind without content. Kind 9 must still return a content object, but
    // an empty one, so its image fields are not compared.
    const struct
    {
        int32_t kind;
        const char* caption;
        int32_t icon;
        int32_t modalValue;
    } cases[] = {{0, "Ok", 29, 1}, {1, "Cancel", 28, 2},  {2, "Close", 28, 2}, {3, "Yes", 29, 3},
                 {4, "No", 28, 4}, {5, "Process", 38, 0}, {9, "", -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        YButton button(&parent, YString("b"), c.kind);
        const YContentRef content = button.GetContent();
        ASSERT_TRUE(content);
        EXPECT_EQ(content->GetText().ToStdString(), c.caption);
        EXPECT_EQ(content->alignment, 0);
        if (c.icon < 0) {
            EXPECT_TRUE(content->IsEmpty());
        } else {
            EXPECT_EQ(content->imageKind, YContentImageKind::StdIcon);
            EXPECT_EQ(content->imageValue, c.icon);
        }
        EXPECT_EQ(button.modalValue, c.modalValue);
    }
}

TEST(YButtonTest, TheButtonKeepsAPrivateCentredCopyAndShowsItsSecondContentOnlyWhileSwitched)
{
    YControl parent(nullptr, YString("p"));
    const YContentRef shared(YString("shared"), 8);
    // Alignment 5 differs from the 0 expected in the button. If the button centred the caller's
    // object instead of its own copy, the shared value would change too.
    shared->alignment = 5;
    YButton button(&parent, YString("b"), shared);
    EXPECT_NE(button.GetContent().Get(), shared.Get());
    EXPECT_EQ(shared->alignment, 5);
    EXPECT_EQ(button.GetContent()->alignment, 0);
    const YContentRef later(YString("later"), 8);
    button.SetContent(later);
    EXPECT_EQ(button.GetContent()->GetText().ToStdString(), "later");
    EXPECT_NE(button.GetContent().Get(), later.Get());

    const YContentRef second(YString("on"), 8);
    // Setting a second content does not show it: "later" stays until SetSwitched(true), and
    // HideSwitchedContent brings it back.
    button.SetSecondContent(second);
    EXPECT_EQ(button.GetContent()->GetText().ToStdString(), "later");
    button.SetSwitched(true);
    EXPECT_EQ(button.GetContent()->GetText().ToStdString(), "on");
    button.HideSwitchedContent();
    EXPECT_EQ(button.GetContent()->GetText().ToStdString(), "later");

    // A group's selection is not the switched byte.
    int32_t group = 0;
    YButton member(&parent, YString("m"), YContentRef(YString("normal"), 8));
    member.SetSecondContent(second);
    // With the group variable at 0 this member reports itself switched, yet it shows "normal".
    // Code that picks the content must not rely on IsSwitched.
    member.SetGroupValue(&group);
    EXPECT_TRUE(member.IsSwitched());
    EXPECT_EQ(member.GetContent()->GetText().ToStdString(), "normal");
}

TEST(YButtonTest, DialogButtonRowsStandAlongTheBottom)
{
    YGuiEnvironment gui;
    auto* window = new YWindow(nullptr, YString("dialog"), YString("Dialog"), 0);
    YWindow::AddOkCancelButtons(window, true);
    ASSERT_EQ(window->layouts.GetCount(), 1);
    auto* row = dynamic_cast<YLayoutBottom*>(window->layouts[0]);
    ASSERT_NE(row, nullptr);
    // The order of the children matters: OK comes first and alone takes the minimal height of 20
    // and the default role, while Cancel keeps 0 and false.
    ASSERT_EQ(row->children.GetCount(), 2);
    EXPECT_EQ(row->children[0]->GetName().ToStdString(), "okbutton");
    EXPECT_EQ(row->children[0]->minimalClientHeight, 20);
    EXPECT_TRUE(row->children[0]->defaultControl);
    EXPECT_EQ(row->children[1]->GetName().ToStdString(), "cancelbutton");
    EXPECT_EQ(row->children[1]->minimalClientHeight, 0);
    EXPECT_FALSE(row->children[1]->defaultControl);

    auto* other = new YWindow(nullptr, YString("info"), YString("Info"), 0);
    YWindow::AddCloseButton(other);
    auto* closeRow = dynamic_cast<YLayoutBottom*>(other->layouts[0]);
    ASSERT_NE(closeRow, nullptr);
    ASSERT_EQ(closeRow->children.GetCount(), 1);
    EXPECT_EQ(closeRow->children[0]->GetName().ToStdString(), "closebutton");
    EXPECT_TRUE(closeRow->children[0]->defaultControl);
}

} // namespace
