/*
 * Places and measures real controls with each kind of layout and compares the results with numbers
 * worked out by hand. Place takes a rectangle with inclusive corners, sets the positions and sizes
 * of the layout's controls and returns the area left for the next layout. MeasureMinimal instead
 * adds to an Accumulators object, which several layouts of one control can share in turn. The
 * spacing of 4 and the borders of 2 come from the fill style in the fixture's environment, so the
 * expected values depend on them. Tests that need a control free of earlier layouts build a second
 * owner.
 */
#include "gui/core/layout/YGridLayout.h"

#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

namespace {

// Trades height for width like wrapped text: length 600 / the other length.
class PlasticControl : public YControl
{
public:
    using YControl::YControl;
    // The lower bound of 1 keeps a zero or negative length from dividing by zero; such a length
    // gives 600.
    int32_t ComputePlasticSize(int32_t, int32_t value) override { return 600 / std::max(1, value); }
};

// Counts its arrangements.
class CountingControl : public YControl
{
public:
    using YControl::YControl;
    void Arrange() override
    {
        ++arranged;
        YControl::Arrange();
    }
    // Hides the base control's member of the same name, so counting here leaves that one alone.
    int32_t arranged = 0;
};

// A parentless control under the fill style (spacing 4) with fixed-size children.
class YLayoutsTest : public ::testing::Test
{
protected:
    // The child belongs to the owner but to no layout until AddControl is called. Ratio 0, the
    // default here, fixes the size in that direction.
    YControl* Child(int32_t w, int32_t h, int32_t ratioX = 0, int32_t ratioY = 0)
    {
        auto* c = new YControl(&owner, YString());
        c->width = w;
        c->height = h;
        c->layoutRatioX = ratioX;
        c->layoutRatioY = ratioY;
        return c;
    }
    static std::string Text(const YRectangle& r) { return YRecordingDrawer::Text(r); }

    // Declared before the owner, so it is built first and destroyed last, and the owner never
    // outlives the environment.
    YGuiEnvironment gui;
    YControl owner{nullptr, YString("owner")};
};

TEST_F(YLayoutsTest, ALeftStripPlacesItsStackAndLeavesTheRestRight)
{
    auto* layout = new YLayoutLeft(&owner);
    YControl* a = Child(30, 20);
    YControl* b = Child(50, 20);
    layout->AddControl(a);
    layout->AddControl(b);
    // The strip is as wide as its widest child, 50, plus the spacing of 4, so the rest begins at x
    // = 54.
    EXPECT_EQ(Text(layout->Place(&owner, {0, 0, 199, 99})), "54 0 199 99");
    for (YControl* c : {a, b}) {
        // Only the bounds are checked: the narrower child may sit anywhere within the strip's
        // columns 0 to 49.
        EXPECT_GE(c->x, 0);
        EXPECT_LE(c->x + c->width - 1, 49);
    }
    EXPECT_EQ(a->y, 0);
    // The first child's height plus the spacing: 20 + 4 = 24.
    EXPECT_EQ(b->y, 24);
}

TEST_F(YLayoutsTest, RatioChildrenShareTheFreeLengthAndTheLastTakesTheRest)
{
    auto* layout = new YLayoutVertical(&owner);
    YControl* a = Child(10, 0, 0, 1);
    YControl* b = Child(10, 0, 0, 2);
    layout->AddControl(a);
    layout->AddControl(b);
    // Free height: 104 - (4 + 4) + 4 = 100.
    EXPECT_EQ(Text(layout->Place(&owner, {0, 0, 49, 103})), "0 0 -1 -1");
    // A third of 100 rounds down to 33. The last child takes what remains, 67 and not 66, so no
    // pixel is lost to rounding, and it starts at 33 + 4 = 37. The returned 0 0 -1 -1 is an empty
    // rectangle: a vertical layout leaves nothing over.
    EXPECT_EQ(a->height, 33);
    EXPECT_EQ(b->height, 67);
    EXPECT_EQ(b->y, 37);
}

TEST_F(YLayoutsTest, ACollapsedRatioChildIsFixedInAStackButKeepsItsShareInARow)
{
    auto* left = new YLayoutLeft(&owner);
    YControl* collapsed = Child(20, 30, 0, 1);
    collapsed->collapsed = 1;
    collapsed->collapsedHeight = 12;
    left->AddControl(collapsed);
    left->AddControl(Child(20, 10, 0, 1));
    left->Place(&owner, {0, 0, 99, 99});
    // In a vertical stack a collapsed child keeps its collapsed height of 12, and its ratio of 1
    // earns it no share of the free height.
    EXPECT_EQ(collapsed->GetEffectiveHeight(), 12);

    auto* top = new YLayoutTop(&owner);
    YControl* inRow = Child(20, 10, 1, 0);
    inRow->collapsed = 1;
    top->AddControl(inRow);
    top->Place(&owner, {0, 0, 99, 99});
    // A row shares out widths, which collapsing does not touch, so the only child takes all 100
    // pixels.
    EXPECT_EQ(inRow->width, 100);
}

TEST_F(YLayoutsTest, AnOverfullStackStarvesItsRatioChildrenButNotItsFixedOnes)
{
    auto* layout = new YLayoutVertical(&owner);
    YControl* fixed = Child(10, 80);
    YControl* shared = Child(10, 5, 0, 1);
    YControl* after = Child(10, 30);
    for (YControl* c : {fixed, shared, after})
        layout->AddControl(c);
    // The fixed heights of 80 and 30 already exceed the 50 available, so the free length is
    // negative and the ratio child gets 0, not a negative height.
    layout->Place(&owner, {0, 0, 49, 49});
    EXPECT_EQ(fixed->height, 80);
    EXPECT_EQ(shared->height, 0);
    EXPECT_EQ(after->height, 30);
    // The starved child still keeps its spacing on both sides: 80 + 4 + 0 + 4 = 88.
    EXPECT_EQ(after->y, 88);
}

TEST_F(YLayoutsTest, APlasticOnlyChildOfAStripGetsItsLengthFromTheStrip)
{
    auto* layout = new YLayoutTop(&owner);
    auto* text = new PlasticControl(&owner, YString());
    text->plastic = 1;
    text->width = 10;
    layout->AddControl(text);
    // Inside the fill style's borders of 2: 600 / (104 - 4) = 6, plus the borders again.
    const YRectangle rest = layout->Place(&owner, {0, 0, 103, 99});
    EXPECT_EQ(text->minimalHeight, 6 + 2 * YFillStyle::Border);
    EXPECT_EQ(text->width, 104);
    // The strip is 6 + 2 * 2 = 10 high, and the spacing of 4 puts the rest at y = 14.
    EXPECT_EQ(Text(rest), "0 14 103 99");
}

TEST_F(YLayoutsTest, AnInvisibleOnlyChildChangesNothing)
{
    auto* layout = new YLayoutBottom(&owner);
    YControl* hidden = Child(20, 20);
    hidden->visible = 0;
    layout->AddControl(hidden);
    // A hidden child costs neither its size nor the spacing, so the whole area comes back.
    EXPECT_EQ(Text(layout->Place(&owner, {0, 0, 99, 99})), "0 0 99 99");
    YLayout::Accumulators a;
    layout->MeasureMinimal(&owner, a);
    EXPECT_EQ(a.consumedHeight + a.remainingWidth + a.remainingHeight + a.gapBottom, 0);
}

TEST_F(YLayoutsTest, AStripMeasuredAloneKeepsItsGapAndAfterARowNeedsNone)
{
    auto* left = new YLayoutLeft(&owner);
    left->AddControl(Child(40, 10));
    YLayout::Accumulators alone;
    left->MeasureMinimal(&owner, alone);
    // The width of 40 plus the gap of 4. The gap is also reported in gapLeft, so that the owner
    // can subtract it when nothing follows the strip.
    EXPECT_EQ(alone.consumedWidth, 44);
    EXPECT_EQ(alone.remainingWidth, 0);
    EXPECT_EQ(alone.gapLeft, 4);
    // Holding nothing else, the control takes the gap back: 40 inside the fill style's frame.
    owner.UpdateMinimalSizes();
    EXPECT_EQ(owner.minimalWidth, 40 + 2 * YFillStyle::Border);

    YControl other(nullptr, YString("other"));
    auto* top = new YLayoutTop(&other);
    auto* row = new YControl(&other, YString());
    row->width = 100;
    // The children here belong to a second control, so the fixture's helper is not used and the
    // ratios are set to 0 by hand.
    row->height = 10;
    row->layoutRatioX = row->layoutRatioY = 0;
    top->AddControl(row);
    auto* strip = new YLayoutLeft(&other);
    auto* thin = new YControl(&other, YString());
    thin->width = 40;
    thin->height = 10;
    thin->layoutRatioX = thin->layoutRatioY = 0;
    strip->AddControl(thin);
    // Shared by both layouts, and the order matters: the row first leaves 100 of remaining width,
    // then the strip uses 44 of it.
    YLayout::Accumulators after;
    top->MeasureMinimal(&other, after);
    strip->MeasureMinimal(&other, after);
    EXPECT_EQ(after.consumedWidth, 44);
    // 100 - 44 = 56. As the row already asks for that width, there is content beyond the gap and
    // none of it may be taken back.
    EXPECT_EQ(after.remainingWidth, 56);
    EXPECT_EQ(after.gapLeft, 0);
}

TEST_F(YLayoutsTest, ABadSideDirectionThrows)
{
    // The constructor accepts the bad direction. The error appears only on placing, while
    // GetStretchFlags simply answers 0.
    auto* layout = new YLayoutSide(&owner, 7);
    layout->AddControl(Child(10, 10));
    try {
        layout->Place(&owner, {0, 0, 9, 9});
        FAIL();
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage().ToStdString(), "Invalid side-layout direction.");
    }
    EXPECT_EQ(layout->GetStretchFlags(), 0);
}

TEST_F(YLayoutsTest, GridRowsFillVerticallyByTheirRatios)
{
    auto* grid = new YLayoutGrid(&owner, 1, 0);
    grid->verticalFill = true;
    // Reduces the spacing from 4 to 3, which gives round numbers: 103 - 3 = 100 free pixels, split
    // 1 to 3 into 25 and 75.
    grid->extraSpacing = -1;
    grid->AddControl(Child(10, 5, 0, 1));
    grid->AddControl(Child(10, 5, 0, 3));
    grid->Place(&owner, {0, 0, 49, 102});
    ASSERT_EQ(grid->rows.GetCount(), 2);
    EXPECT_EQ(grid->rows[0].height, 25);
    EXPECT_EQ(grid->rows[1].height, 75);
}

TEST_F(YLayoutsTest, GridRowsComeAndGoWithTheirControls)
{
    auto* grid = new YLayoutGrid(&owner, 2, 0);
    YControl* cells[4];
    for (YControl*& c : cells) {
        c = Child(10, 10);
        grid->AddControl(c);
    }
    EXPECT_EQ(grid->rows.GetCount(), 2);
    grid->DetachControl(cells[0]);
    // The row still holds the second control, so it stays.
    EXPECT_EQ(grid->rows.GetCount(), 2);
    grid->DetachControl(cells[1]);
    EXPECT_EQ(grid->rows.GetCount(), 1);
    // The emptied row is removed and the one below moves up, so indexes into rows do not survive a
    // detach. The cursor ends at row 1, just after the remaining row.
    EXPECT_EQ(grid->rows[0].cells[0], cells[2]);
    EXPECT_EQ(grid->cursorRow, 1);
    EXPECT_THROW(grid->DetachControl(cells[1]), YException);
}

TEST_F(YLayoutsTest, GridSpansCoverColumnsAndRatioColumnsTakeTheRest)
{
    auto* grid = new YLayoutGrid(&owner, 4, 0);
    YControl* wide = Child(60, 10);
    grid->AddControl(wide);
    YLayoutGrid::SetSpans(wide, 3, 1);
    // Skips the two cells that the span covers. Without this the next control would land in the
    // second column, under the wide one, and not in the fourth.
    grid->AddCells(2);
    YControl* last = Child(10, 10, 100, 0);
    grid->AddControl(last);
    EXPECT_EQ(grid->rows[0].cells[3], last);
    EXPECT_EQ(grid->rows.GetCount(), 1);
    // The spanned column counts as ratio 100 beside the ratio column: 188 free pixels halved.
    EXPECT_EQ(Text(grid->Place(&owner, {0, 0, 199, 99})), "0 14 199 99");
    // Four columns have three gaps: 200 - 3 * 4 = 188, and half of that is 94. The last column
    // starts after the first half and all gaps, 94 + 12 = 106, and ends at the area's edge.
    EXPECT_EQ(last->x, 106);
    EXPECT_EQ(last->width, 94);

    YControl other(nullptr, YString("other"));
    auto* plain = new YLayoutGrid(&other, 2, 0);
    auto* fixed = new YControl(&other, YString());
    auto* stretched = new YControl(&other, YString());
    fixed->width = 20;
    fixed->height = stretched->height = 10;
    // The horizontal ratio of the second control is left at its default, which makes its column
    // stretch: 200 - 20 - 4 = 176.
    fixed->layoutRatioX = fixed->layoutRatioY = stretched->layoutRatioY = 0;
    plain->AddControl(fixed);
    plain->AddControl(stretched);
    plain->Place(&other, {0, 0, 199, 99});
    EXPECT_EQ(fixed->width, 20);
    EXPECT_EQ(stretched->x, 24);
    EXPECT_EQ(stretched->width, 176);
}

TEST_F(YLayoutsTest, GridMeasuringCountsRowsColumnsAndSpacing)
{
    auto* grid = new YLayoutGrid(&owner, 2, 0);
    grid->AddControl(Child(30, 10));
    grid->AddControl(Child(20, 15));
    grid->AddControl(Child(10, 5));
    YLayout::Accumulators a;
    grid->MeasureMinimal(&owner, a);
    // A column is as wide as its widest cell, so the 10 in the second row does not count. Rows use
    // their highest cell, 15 and 5, with a gap after each, and the last gap is reported in gapTop.
    EXPECT_EQ(a.remainingWidth, 30 + 4 + 20);
    EXPECT_EQ(a.consumedHeight, 15 + 4 + 5 + 4);
    EXPECT_EQ(a.gapTop, 4);
    EXPECT_EQ(a.remainingHeight, 0);

    // Rows of plastic controls only add nothing.
    YControl other(nullptr, YString("other"));
    auto* plastic = new YLayoutGrid(&other, 1, 0);
    auto* text = new PlasticControl(&other, YString());
    text->plastic = 1;
    plastic->AddControl(text);
    YLayout::Accumulators none;
    plastic->MeasureMinimal(&other, none);
    EXPECT_EQ(none.consumedHeight + none.remainingWidth + none.remainingHeight, 0);
    // Placed, such a row is as high as its control at the width the other rows give the column.
    auto* wide = new YControl(&other, YString());
    wide->width = 100;
    wide->height = 10;
    wide->layoutRatioX = wide->layoutRatioY = 0;
    plastic->AddControl(wide);
    plastic->Place(&other, {0, 0, 199, 99});
    // The wide control gives the column 100 pixels, 96 inside the borders. Then 600 / 96 = 6 in
    // integer division, and the borders bring the row to 10.
    EXPECT_EQ(plastic->rows[0].height, 600 / (100 - 4) + 2 * YFillStyle::Border);
}

TEST_F(YLayoutsTest, SwitchAndOccupyBorderMeasuring)
{
    auto* switcher = new YLayoutSwitch(&owner);
    YControl* large = Child(70, 30);
    large->visible = 0;
    switcher->AddControl(large);
    switcher->AddControl(Child(20, 10));
    YLayout::Accumulators a;
    switcher->MeasureMinimal(&owner, a);
    // The hidden control counts too, and each direction takes its own maximum, so the minimum does
    // not change with the control shown.
    EXPECT_EQ(a.remainingWidth, 70);
    EXPECT_EQ(a.remainingHeight, 30);
    EXPECT_EQ(a.consumedWidth + a.consumedHeight, 0);

    YLayoutOccupyBorder border(nullptr, 5, 6, 7, 8);
    YLayout::Accumulators b;
    b.remainingWidth = 100;
    border.MeasureMinimal(&owner, b);
    // Opposite sides add up, 5 + 7 = 12 across and 6 + 8 = 14 down, and the width comes out of the
    // remaining 100, leaving 88.
    EXPECT_EQ(b.consumedWidth, 12);
    EXPECT_EQ(b.consumedHeight, 14);
    EXPECT_EQ(b.remainingWidth, 88);
    EXPECT_EQ(b.remainingHeight, 14);
}

TEST_F(YLayoutsTest, ASwitchShowsOneControlWithoutArrangingItsParentOneChangeAtATime)
{
    YControl window(nullptr, YString("window"));
    window.width = window.height = 100;
    window.liveUpdate = 1;
    auto* parent = new CountingControl(&window, YString("parent"));
    parent->width = parent->height = 100;
    auto* switcher = new YLayoutSwitch(parent);
    YControl* made[3] = {};
    for (YControl*& c : made) {
        c = new YControl(parent, YString());
        c->width = c->height = 10;
    }
    switcher->AddControl(made[0]);
    switcher->AddControl(made[1]);
    // Has the same parent but sits in another layout, which shows that the switch hides its own
    // controls and not all the parent's children.
    YControl* outside = made[2];
    (new YLayoutTop(parent))->AddControl(outside);

    switcher->ShowControl(made[1], false);
    // The window is live, yet changing the visibilities arranged nothing, and its live update is
    // on again afterwards.
    EXPECT_EQ(parent->arranged, 0);
    EXPECT_EQ(window.liveUpdate, 1);
    EXPECT_FALSE(made[0]->visible);
    EXPECT_TRUE(made[1]->visible);
    EXPECT_TRUE(outside->visible);

    switcher->ShowControl(made[0], true);
    // Two controls changed their visibility, but the parent is arranged only once.
    EXPECT_EQ(parent->arranged, 1);
    EXPECT_TRUE(made[0]->visible);
    EXPECT_FALSE(made[1]->visible);

    // None given: all of the switch's controls hide, the parent's others stay.
    switcher->ShowControl(nullptr, false);
    EXPECT_FALSE(made[0]->visible);
    EXPECT_FALSE(made[1]->visible);
    EXPECT_TRUE(outside->visible);
    EXPECT_EQ(window.liveUpdate, 1);

    // Without controls nothing happens.
    (new YLayoutSwitch(&window))->ShowControl(outside, true);
    EXPECT_TRUE(outside->visible);
}

TEST_F(YLayoutsTest, CornerSwitchAndOccupyBorderEdges)
{
    auto* corner = new YLayoutCorner(&owner);
    YControl* topLeft = Child(5, 5);
    topLeft->minimalWidth = 20;
    topLeft->minimalHeight = 10;
    corner->SetCorner(YLayoutCorner::TopLeft, topLeft);
    // The corner uses the minimal size of 20 by 10, not the current 5 by 5. With the spacing the
    // rest starts at 24 and 14.
    EXPECT_EQ(Text(corner->Place(&owner, {0, 0, 99, 99})), "24 14 99 99");
    delete topLeft;
    // Deleting a control clears its corner, so the layout keeps no dangling pointer.
    EXPECT_EQ(corner->corners[YLayoutCorner::TopLeft], nullptr);

    YControl other(nullptr, YString("other"));
    auto* switcher = new YLayoutSwitch(&other);
    auto* both = new YControl(&other, YString());
    switcher->AddControl(both);
    // With its default ratios the control fills the whole area, and an empty rectangle is left.
    EXPECT_EQ(Text(switcher->Place(&other, {0, 0, 99, 99})), "0 0 -1 -1");
    both->visible = 0;
    auto* fixed = new YControl(&other, YString());
    fixed->width = 50;
    fixed->height = 20;
    fixed->layoutRatioX = fixed->layoutRatioY = 0;
    switcher->AddControl(fixed);
    EXPECT_EQ(Text(switcher->Place(&other, {0, 0, 99, 99})), "53 23 99 99");

    YLayoutOccupyBorder border(nullptr, 5, 6, 7, 8);
    // The sides are given as left, top, right, bottom: 99 - 7 = 92 and 99 - 8 = 91.
    EXPECT_EQ(Text(border.Place(&owner, {0, 0, 99, 99})), "5 6 92 91");
    try {
        border.AddControl(fixed);
        FAIL();
    } catch (const YException& e) {
        EXPECT_EQ(e.GetCode(), 1);
    }
}

} // namespace
