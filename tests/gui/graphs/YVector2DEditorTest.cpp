// The 2-D vector editor: reading "value", binding and normalising, the mouse mapping with
// either y direction, and the saved state.
#include "gui/graphs/YVector2DEditor.h"

#include "core/YXmlItem.h"
#include "gui/core/events/YSystemEvent.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

namespace {

class YVector2DEditorTest : public ::testing::Test
{
protected:
    YVector2DEditorTest()
    {
        editor.contentRect = {0, 0, 64, 64};
        editor.windowX = 100;
        editor.windowY = 200;
    }

    // Sends a left press at window coordinates straight to OnEvent. The button flag is set by hand
    // first, because the editor takes a point only while it is held.
    void Press(int32_t x, int32_t y)
    {
        YSystemEvent e;
        e.type = YSystemEvent::LeftDown;
        e.x = x;
        e.y = y;
        editor.leftPressed = 1;
        EXPECT_TRUE(editor.OnEvent(&e));
    }

    // Declaration order matters: the editor is built with a pointer to the parent, and reverse
    // destruction removes the editor before the parent and the environment last.
    YGuiEnvironment gui;
    YControl parent{nullptr, YString("parent")};
    YVector2DEditor editor{&parent, YString("v"), YVector2DBinding(nullptr)};
};

void ExpectVector(YVector2DT<double> v, double x, double y)
{
    EXPECT_NEAR(v.x, x, 1e-12);
    EXPECT_NEAR(v.y, y, 1e-12);
}

} // namespace

TEST(YVector2DTextTest, TheCommaPatternFirstThenTheSemicolon)
{
    const struct
    {
        // Parsing alone does not normalise, so "3,4" stays (3, 4). Empty and unreadable text both
        // give the zero vector.
        const char* text;
        double x, y;
    } cases[] = {{"3,4", 3, 4}, {"0.6;0.8", 0.6, 0.8}, {"-1.5,2", -1.5, 2}, {"", 0, 0}, {"garbage", 0, 0}};
    for (const auto& c : cases) {
        const YVector2DT<double> v = ParseVector2D(YString::BorrowStatic(c.text));
        EXPECT_DOUBLE_EQ(v.x, c.x) << c.text;
        EXPECT_DOUBLE_EQ(v.y, c.y) << c.text;
    }
    // A zero vector has no direction and comes back as zero instead of being divided by its
    // length. The next case has length 5, hence 3/5 and -4/5.
    ExpectVector(NormalizeVector2D({0, 0}), 0, 0);
    ExpectVector(NormalizeVector2D({3, -4}), 0.6, -0.8);
}

TEST_F(YVector2DEditorTest, AnXmlValueIsReadWithEitherPatternAndKeptAtUnitLength)
{
    const struct
    {
        const char* text;
        double x, y;
    } cases[] = {{"0.6;0.8", 0.6, 0.8}, {"3,4", 0.6, 0.8}, {"0,-2", 0, -1}};
    // One editor is reused, so each load must replace the value of the round before.
    for (const auto& c : cases) {
        YXmlItem element(YString("vector2deditor"));
        element.SetAttribute(YString("value"), YString::BorrowStatic(c.text));
        editor.LoadFromXml(&element);
        ExpectVector(editor.GetValue(), c.x, c.y);
        EXPECT_TRUE(editor.value.set);
    }
}

TEST_F(YVector2DEditorTest, BindingNormalisesAnOutsideVectorAndIgnoresTinyDifferences)
{
    YVector2DT<double> outside{2, 0};
    editor.SetValueBinding(YVector2DBinding(&outside));
    // The binding points at the test's variable, so the normalised result is written through to
    // it.
    ExpectVector(outside, 1, 0);

    // Equal within 1e-50 in both coordinates: nothing is written, not even a normalisation.
    outside = {5, 0};
    // The y values differ by 1e-60, which is below the threshold, so (5, 0) keeps its length of 5.
    editor.SetValueBinding(BindVector2DValue({5, 1e-60}));
    EXPECT_EQ(outside.x, 5);
    EXPECT_EQ(outside.y, 0);
    // A real difference is written to the variable bound earlier, normalised from (0, 3) to (0,
    // 1).
    editor.SetValueBinding(BindVector2DValue({0, 3}));
    ExpectVector(outside, 0, 1);

    // A null pointer makes the editor fall back to its own storage.
    editor.SetValueBinding(YVector2DBinding(nullptr));
    EXPECT_EQ(editor.value.current, &editor.value.own);
}

TEST_F(YVector2DEditorTest, ClicksGiveTheDirectionFromTheCentre)
{
    // The centre is (32, 32) in the control, (132, 232) in the window.
    Press(132, 240);
    ExpectVector(editor.GetValue(), 0, 1);
    // The offset (3, 4) has length 5, which gives (0.6, 0.8).
    Press(132 + 3, 232 + 4);
    ExpectVector(editor.GetValue(), 0.6, 0.8);
    Press(132, 232);
    ExpectVector(editor.GetValue(), 0, 0);
    // The same point 8 pixels below the centre now gives y = -1 instead of 1.
    editor.SetYAxisUp(true);
    Press(132, 240);
    ExpectVector(editor.GetValue(), 0, -1);

    // Without the button held the point is not taken.
    editor.leftPressed = 0;
    YSystemEvent move;
    move.type = YSystemEvent::MouseMove;
    // If taken, this point would give (1, 0). The event still counts as handled.
    move.x = 200;
    move.y = 232;
    EXPECT_TRUE(editor.OnEvent(&move));
    ExpectVector(editor.GetValue(), 0, -1);
}

TEST_F(YVector2DEditorTest, StateWritesBothCoordinatesAndAMissingOneKeepsTheCurrent)
{
    editor.SetValueBinding(BindVector2DValue({0.6, 0.8}));
    YXmlItem saved(YString("state"));
    editor.SaveState(&saved);
    EXPECT_DOUBLE_EQ(saved.GetAttribute(YString("x")).ToDouble(), 0.6);
    EXPECT_DOUBLE_EQ(saved.GetAttribute(YString("y")).ToDouble(), 0.8);

    YXmlItem onlyY(YString("state"));
    // With x absent the current 0.6 stays, and (0.6, 0) is then normalised to (1, 0).
    onlyY.SetAttribute(YString("y"), 0.0);
    editor.LoadState(&onlyY);
    ExpectVector(editor.GetValue(), 1, 0);
}
