#include "gui/controls/YButton.h"

#include "gui/core/YLayouts.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

namespace {

TEST(YButtonTest, StandardKindsCarryTheirCaptionAndModalValue)
{
    YControl parent(nullptr, YString("p"));
    const struct
    {
        int32_t kind;
        const char* caption;
        int32_t modalValue;
    } cases[] = {{0, "Ok", 1}, {1, "Cancel", 2},  {2, "Close", 2}, {3, "Yes", 3},
                 {4, "No", 4}, {5, "Process", 0}, {9, "", 0}};
    for (const auto& c : cases) {
        YButton button(&parent, YString("b"), c.kind);
        EXPECT_EQ(button.caption.ToStdString(), c.caption);
        EXPECT_EQ(button.modalValue, c.modalValue);
    }
}

TEST(YButtonTest, DialogButtonRowsStandAlongTheBottom)
{
    YGuiEnvironment gui;
    auto* window = new YWindow(nullptr, YString("dialog"), YString("Dialog"), 0);
    YWindow::AddOkCancelButtons(window, true);
    ASSERT_EQ(window->layouts.GetCount(), 1);
    auto* row = dynamic_cast<YLayoutBottom*>(window->layouts[0]);
    ASSERT_NE(row, nullptr);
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
