/*
 * Checks a drawer template that adds style queries to a bitmap drawer. A query made on the drawer
 * goes to the style object together with the control and the drawer's own state byte. The fake
 * style logs each lookup as text and answers with values derived from the question, so the tests
 * compare the log, the returned pointers or simple arithmetic. The cases also cover a null
 * control, a null style and a plain view laid over the style drawer.
 */
#include "graphics/YDrawerUsingStyle.h"

#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests brace-initialise this struct, so the field order matters: {1, false, 6} means state 1,
// no shadow, font index 6.
struct FakeControl
{
    uint8_t state = 0;
    bool shadow = false;
    int32_t fontIndex = 0;
    void GetState(uint8_t& bits) const { bits = state; }
    bool TakesTextShadow() const { return shadow; }
    int32_t GetStdFontIndex() const { return fontIndex; }
};

// Answers every query with values that tell what it was asked.
struct FakeStyle
{
    std::vector<std::string> asked;
    YBitmap bitmaps[2];

    // Say("icon", 3, control, 1) logs "icon 3 control state 1". Only the presence of a control is
    // recorded, not which one it was.
    std::string Say(const char* what, int32_t index, const FakeControl* control, uint8_t state)
    {
        std::string text = std::string(what) + " " + std::to_string(index) + (control ? " control" : " none") +
                           " state " + std::to_string(state);
        asked.push_back(text);
        return text;
    }
    YBitmap* GetStdBitmap(int32_t index, FakeControl* control, uint8_t state)
    {
        Say("bitmap", index, control, state);
        return &bitmaps[0];
    }
    YBitmap* GetStdIcon(int32_t index, FakeControl* control, uint8_t state)
    {
        Say("icon", index, control, state);
        return &bitmaps[1];
    }
    YFont* GetStdFont(int32_t index, FakeControl* control, uint8_t state)
    {
        Say("font", index, control, state);
        return nullptr;
    }
    void GetColor(YColor& colour, int32_t index, FakeControl* control, uint8_t state)
    {
        Say("colour", index, control, state);
        // Index and state go into separate channels, so one comparison shows that both arrived:
        // index 7 in state 8 gives (7, 8, 0, 255).
        colour = YColor(uint8_t(index), state, 0, 255);
    }
    // Not logged; the result itself names the index, as 1010 can only come from metric 10.
    int32_t GetMetric(int32_t index) { return 1000 + index; }
    uint8_t GetTextShadowAlpha(FakeControl*) { return 100; }
    // The two axes use different factors, so a mix-up of X and Y would show.
    int32_t ScaleX(int32_t size) { return size * 2; }
    int32_t ScaleY(int32_t size) { return size * 3; }
};

using StyleDrawer = YDrawerUsingStyle<YDrawerToYBitmap, FakeControl, FakeStyle>;

TEST(YDrawerUsingStyleTest, StartsFromTheControlWithEveryDrawerFieldClear)
{
    FakeControl control{1 | 4, true, 3};
    FakeStyle style;
    StyleDrawer drawer(&control, &style);
    EXPECT_EQ(drawer.GetState(), 5);
    EXPECT_EQ(drawer.GetTextShadowLevel(), 100);
    EXPECT_EQ(drawer.GetBitmap(), nullptr);
    EXPECT_FALSE(drawer.IsGDIAllowed());
    EXPECT_EQ(drawer.GetTarget(), nullptr);
    EXPECT_EQ(drawer.GetOriginX(), 0);
    EXPECT_EQ(drawer.GetWidth(), 0);

    // Without the control's shadow flag the level stays 0.
    control.shadow = false;
    EXPECT_EQ(StyleDrawer(&control, &style).GetTextShadowLevel(), 0);
    // With no control to read from, the state starts at 0.
    EXPECT_EQ(StyleDrawer(nullptr, &style).GetState(), 0);
}

TEST(YDrawerUsingStyleTest, StyleQueriesPassTheControlAndTheStoredState)
{
    FakeControl control{1, false, 6};
    FakeStyle style;
    StyleDrawer drawer(&control, &style);
    EXPECT_EQ(drawer.GetStdBitmap(2), &style.bitmaps[0]);
    EXPECT_EQ(drawer.GetStdIcon(3), &style.bitmaps[1]);
    drawer.GetStdFont(4);
    // Index -1 asks for the control's own font, so the log shows 6, the control's font index.
    drawer.GetStdFont(-1);
    // Replaces the drawer's stored state: the four queries before this line log state 1, the
    // colour query after it logs 8.
    drawer.SetState(8);
    EXPECT_EQ(drawer.GetStateColor(7), YColor(7, 8, 0, 255));
    const std::vector<std::string> expected = {"bitmap 2 control state 1", "icon 3 control state 1",
                                               "font 4 control state 1", "font 6 control state 1",
                                               "colour 7 control state 8"};
    EXPECT_EQ(style.asked, expected);
    EXPECT_EQ(drawer.GetMetric(12), 1012);
    EXPECT_EQ(drawer.ScaleX(10), 20);
    EXPECT_EQ(drawer.ScaleY(10), 30);
}

TEST(YDrawerUsingStyleTest, StateAlphaIsTheEnabledOrDisabledMetric)
{
    FakeControl control{1, false, 0};
    FakeStyle style;
    StyleDrawer drawer(&control, &style);
    // State 1 selects metric 10, hence 1010; state 2 selects metric 11, hence 1011.
    EXPECT_EQ(drawer.GetStateAlpha(), 1010);
    drawer.SetState(2);
    EXPECT_EQ(drawer.GetStateAlpha(), 1011);

    // Without a style: metric 0, full alpha.
    StyleDrawer bare(&control, nullptr);
    EXPECT_EQ(bare.GetMetric(10), 0);
    EXPECT_EQ(bare.GetStateAlpha(), 255);
}

TEST(YDrawerUsingStyleTest, OwnFontWithoutAControlIsFontZero)
{
    FakeStyle style;
    StyleDrawer drawer(nullptr, &style);
    drawer.GetStdFont(-1);
    ASSERT_EQ(style.asked.size(), 1u);
    // Index -1 has no control to resolve it here and falls back to font 0.
    EXPECT_EQ(style.asked[0], "font 0 none state 0");
}

TEST(YDrawerUsingStyleTest, AViewOnTheStyleDrawerAsksItsStyle)
{
    FakeControl control{1, false, 0};
    FakeStyle style;
    YBitmap bitmap(20, 10, false);
    StyleDrawer drawer(&control, &style);
    drawer.SetBitmap(&bitmap);
    // The view starts 5 pixels into a bitmap 20 wide, which leaves a width of 15. Scaling, state
    // and icons still come from the drawer below it.
    YDrawer view(&drawer, 5, 5);
    EXPECT_EQ(view.ScaleX(4), 8);
    EXPECT_EQ(view.GetState(), 1);
    EXPECT_EQ(view.GetWidth(), 15);
    EXPECT_EQ(view.GetStdIcon(1), &style.bitmaps[1]);
}

} // namespace
