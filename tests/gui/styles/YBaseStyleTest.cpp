/*
 * Checks the colour, inversion and size calculations of a base style without loading an archive.
 * The tests write straight to the style's tables and to a control's fields, then compare the
 * results with values worked out by hand. Inversion has two halves: PrepareControl stores the
 * decision in the control, and GetColor applies it when a colour is fetched.
 */
#include "gui/styles/YBaseStyle.h"

#include "gui/core/control/YControl.h"

#include <gtest/gtest.h>

#include "support/YStyleTestKit.h"

namespace {

// Being constexpr lets the flags be combined inside the braces of a case below, where a run-time
// int would not narrow to uint8_t.
constexpr uint8_t kEnabled = YControl::StateEnabled;
constexpr uint8_t kFocused = YControl::StateFocused;

uint8_t Value(const YColor& colour)
{
    uint8_t h, s, v;
    colour.GetHSV(h, s, v);
    return v;
}

} // namespace

TEST(YBaseStyleTest, StateAlphasScaleAndClampTheColourAlpha)
{
    YTestBaseStyle style;
    YControl control(nullptr, YString("c"));
    style.disabledAlpha = 0.5f;
    style.focusedAlpha = 2.0f;
    style.colors[1] = YColor(90, 90, 90, 255);
    style.colors[2] = YColor(90, 90, 90, 200);
    struct Case
    {
        int32_t index;
        uint8_t state;
        uint8_t alpha;
    };
    const Case cases[] = {
        {1, 0, 127},                   // disabled: 255 x 0.5
        {2, kEnabled | kFocused, 255}, // 200 x 2.0, clamped
        {2, kEnabled, 200},
        {2, kFocused, 200}, // disabled and focused: 0.5 x 2.0
    };
    for (const Case& c : cases) {
        YColor colour;
        style.GetColor(colour, c.index, &control, c.state);
        // The state is widened to int because a uint8_t would print as a character.
        EXPECT_EQ(colour.alpha, c.alpha) << c.index << " " << int{c.state};
    }
    // Without a control the table colour comes back unchanged, even though state 0 would otherwise
    // halve its alpha.
    YColor table;
    style.GetColor(table, 1, nullptr, 0);
    EXPECT_EQ(table, style.colors[1]);
}

TEST(YBaseStyleTest, InversionFlipsGreyLevelsAndBlendsHueColoursTowardTheText)
{
    YTestBaseStyle style;
    YControl control(nullptr, YString("c"));
    style.colors[0] = YColor(255, 255, 255, 255);
    style.colors[6] = YColor(0, 255, 0, 255);

    YColor colour;
    // A colour with a hue keeps two thirds of its value and takes one third from the text's level.
    // With white text that is 170 + 85 = 255.
    style.GetColor(colour, 6, &control, kEnabled);
    EXPECT_EQ(Value(colour), 255); // 170 + 85
    style.GetColor(colour, 0, &control, kEnabled);
    EXPECT_EQ(colour, style.colors[0]);

    control.inverted = 1;
    style.GetColor(colour, 0, &control, kEnabled);
    EXPECT_EQ(colour, YColor(0, 0, 0, 255));
    style.GetColor(colour, 6, &control, kEnabled);
    EXPECT_EQ(Value(colour), 170); // toward 255 - m = 0

    // The paint-time bit undoes the inverted bit.
    control.paintTimeInversion = 1;
    style.GetColor(colour, 0, &control, kEnabled);
    EXPECT_EQ(colour, style.colors[0]);

    // Black text without inversion gives the same target of 0 as inverted white text, so green
    // again falls to 170.
    style.colors[0] = YColor(0, 0, 0, 255);
    control.inverted = 0;
    control.paintTimeInversion = 0;
    style.GetColor(colour, 6, &control, kEnabled);
    EXPECT_EQ(Value(colour), 170);
}

TEST(YBaseStyleTest, PrepareControlTakesTheFirstDecidedTypeUpTheTree)
{
    YTestBaseStyle style;
    YControl window(nullptr, YString("w"));
    window.controlType = 2;
    auto* panel = new YControl(&window, YString("p"));
    panel->controlType = 3;
    auto* button = new YControl(panel, YString("b"));
    button->controlType = 6;
    style.contentRendering[3].invert = 1;

    // The button's own type is undecided, so the search moves up to the panel, whose type 3 says
    // 1.
    style.PrepareControl(button);
    EXPECT_EQ(button->inverted, 1);
    // Set beforehand to show that an undecided tree writes 0 and does not leave the old value.
    window.inverted = 1;
    style.PrepareControl(&window);
    EXPECT_EQ(window.inverted, 0);

    // Zero counts as a decision, so the button's own type now wins over the panel's 1.
    style.contentRendering[6].invert = 0;
    style.PrepareControl(button);
    EXPECT_EQ(button->inverted, 0);
}

TEST(YBaseStyleTest, SizesAndFramesComeFromTheTablesAndTheBorders)
{
    YTestBaseStyle style;
    constexpr int32_t b = YTestBaseStyle::Border;
    constexpr int32_t cb = YTestBaseStyle::ClientBorder;
    constexpr int32_t caption = YTestBaseStyle::CaptionHeight;
    YControl control(nullptr, YString("c"));
    control.controlType = 6;
    control.width = 50;
    control.height = 30;
    // The default height is below the minimum on purpose: the larger value is taken per direction,
    // giving 40 x 16.
    style.defaultSizes[6] = {40, 10};
    style.minimalSizes[6] = {20, 16};

    int32_t w, h;
    style.GetDefaultSize(&control, w, h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 16);
    style.GetMinimalClientSize(&control, w, h);
    EXPECT_EQ(w, 20 - 2 * b);
    EXPECT_EQ(h, 16 - 2 * b);
    style.GetCollapsedSize(&control, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 2 * cb);
    style.GetOuterSize(&control, 10, 10, w, h, 0);
    EXPECT_EQ(w, 10 + 2 * b);
    EXPECT_EQ(h, 10 + 2 * b);
    EXPECT_EQ(style.AddBorders(&control, true, 10), 10 + 2 * b);
    EXPECT_EQ(style.RemoveBorders(&control, false, 10), 10 - 2 * b);
    // Without a caption the strip along the top client border stands in for it, and its first row
    // outside is cb.
    EXPECT_FALSE(style.IsInCaptionArea(&control, 0, cb));
    EXPECT_TRUE(style.IsInCaptionArea(&control, 0, cb - 1));

    YRectangle outer, client;
    style.ComputeRects(&control, outer, client);
    EXPECT_EQ(outer.left, b);
    // Right and bottom are the last pixels inside the rectangle, hence the extra 1 taken off.
    EXPECT_EQ(outer.bottom, 30 - 1 - b);
    EXPECT_EQ(client.left, cb);
    EXPECT_EQ(client.right, 50 - 1 - cb);

    control.captionType = 2;
    style.GetCollapsedSize(&control, w, h);
    EXPECT_EQ(h, caption);
    style.GetOuterSize(&control, 10, 10, w, h, 0);
    // The caption replaces the top border, so just the bottom one is added to it.
    EXPECT_EQ(h, 10 + b + caption);
    style.ComputeRects(&control, outer, client);
    EXPECT_EQ(outer.top, caption);
    EXPECT_EQ(client.top, caption);

    // A window frame takes the window-border metrics, for the client rectangle too.
    control.captionType = 0;
    control.windowFrame = 1;
    // Different values per axis would reveal a swap of X and Y.
    style.metrics[YBaseStyle::MetricWindowBorderSizeX] = 7;
    style.metrics[YBaseStyle::MetricWindowBorderSizeY] = 5;
    style.ComputeRects(&control, outer, client);
    EXPECT_EQ(client.left, 7);
    EXPECT_EQ(client.top, 5);

    control.controlType = 22;
    style.GetDefaultSize(&control, w, h);
    EXPECT_EQ(w + h, 0);
    // The client minimum is 0 here, not a negative size left after taking off borders.
    style.GetMinimalClientSize(&control, w, h);
    EXPECT_EQ(w + h, 0);
}

TEST(YBaseStyleTest, ScalingTruncatesTowardZero)
{
    YTestBaseStyle style;
    style.resizeX = 1.5;
    style.resizeY = 1.5;
    // 7 x 1.5 = 10.5 becomes 10, and -10.5 becomes -10, where rounding down would give -11.
    EXPECT_EQ(style.ScaleX(7), 10);
    EXPECT_EQ(style.ScaleY(-7), -10);
}
