// The splitter: sharing the client among rows and columns, minimal sizes, dragging bars with
// the mouse, its cursors, its painting and its stored sizes.
#include "gui/controls/YSplitter.h"

#include "core/YXmlItem.h"
#include "gui/core/events/YSystemEvent.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both entries of the style's metrics are set to kBar by the fixture, so the expected numbers
// below use one bar thickness for rows and columns alike.
constexpr int32_t kRowBarMetric = 23;
constexpr int32_t kColumnBarMetric = 24;
constexpr int32_t kBar = 5;

// Records each bar as text instead of drawing it, in call order, so a painting test compares one
// list. The right and bottom edges are inclusive: a 5 pixel bar from 102 is written as 102 to 106.
class BarStyle : public YFillStyle
{
public:
    void DrawSplitter(YControl*, YDrawer*, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      int32_t orientation, bool pressed) override
    {
        bars.push_back(std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
                       std::to_string(bottom) + " o" + std::to_string(orientation) + (pressed ? " pressed" : ""));
    }
    std::vector<std::string> bars;
};

// A splitter in a window whose client area starts at (Border, Border) and is clientWidth x
// clientHeight pixels.
class YSplitterTest : public ::testing::Test
{
protected:
    YSplitterTest()
    {
        gui.windows->defaultStyle = &style;
        style.metrics[kRowBarMetric] = kBar;
        style.metrics[kColumnBarMetric] = kBar;
    }
    // The style is a member of the fixture and dies before gui does, so the default must point
    // back at gui's own style first.
    ~YSplitterTest() override { gui.windows->defaultStyle = gui.style; }

    // The grid is sized before the first Resize, because Arrange shares the client among the rows
    // and columns that exist at that moment.
    YSplitter* Make(int32_t columns, int32_t rows, int32_t clientWidth, int32_t clientHeight)
    {
        auto* splitter = new YSplitter(&window, YString("split"), false);
        splitter->SetGridSize(columns, rows);
        Resize(splitter, clientWidth, clientHeight);
        return splitter;
    }
    // Adds the border on both sides so that the client gets exactly the asked size: with a border
    // of 2, a client of 205 x 50 needs a control of 209 x 54. The rectangles are recomputed before
    // Arrange so that it shares the new client and not the previous one.
    void Resize(YSplitter* splitter, int32_t clientWidth, int32_t clientHeight)
    {
        YPlaceInWindow(splitter, 0, 0, clientWidth + 2 * YFillStyle::Border, clientHeight + 2 * YFillStyle::Border);
        splitter->ComputeRects();
        splitter->Arrange();
    }
    // A cell control with a known minimal width.
    YControl* Cell(YSplitter* splitter, int32_t column, int32_t row, int32_t minimalClientWidth = 0)
    {
        // Does not arrange, so a test that checks sizes or positions calls Arrange after its last
        // cell.
        auto* control = new YControl(splitter, YString());
        control->minimalClientWidth = minimalClientWidth;
        splitter->SetCellControl(column, row, control);
        return control;
    }
    // The position counts from the control's corner, border included, which is why the tests write
    // 2 + client position. The modifiers carry the buttons held during the event.
    static void Mouse(YSplitter* splitter, int32_t type, int32_t x, int32_t y, uint8_t modifiers = 0)
    {
        YSystemEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.modifiers = modifiers;
        splitter->OnEvent(&e);
    }
    // One whole gesture: press, one move with the button still held, and a release with no button.
    // The final Arrange brings the cell controls to the new sizes before a test reads them.
    static void Drag(YSplitter* splitter, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
    {
        Mouse(splitter, YSystemEvent::LeftDown, fromX, fromY, YSystemEvent::LeftButton);
        Mouse(splitter, YSystemEvent::MouseMove, toX, toY, YSystemEvent::LeftButton);
        Mouse(splitter, YSystemEvent::LeftUp, toX, toY);
        splitter->Arrange();
    }
    // Sizes are kept as floating point and cut to whole pixels here, so the tests pick totals that
    // divide evenly.
    static std::vector<int32_t> Columns(YSplitter* splitter)
    {
        std::vector<int32_t> sizes;
        for (int32_t c = 0; c < splitter->GetColumnCount(); ++c)
            sizes.push_back(static_cast<int32_t>(splitter->GetColumn(c).size));
        return sizes;
    }
    static std::vector<int32_t> Rows(YSplitter* splitter)
    {
        std::vector<int32_t> sizes;
        for (int32_t r = 0; r < splitter->GetRowCount(); ++r)
            sizes.push_back(static_cast<int32_t>(splitter->GetRow(r).size));
        return sizes;
    }

    // Members are destroyed in reverse order: the window goes before the style and the environment
    // it was used with.
    YGuiEnvironment gui;
    BarStyle style;
    YControl window{nullptr, YString("w")};
};

} // namespace

TEST_F(YSplitterTest, TwoEqualColumnsShareTheClientAndADragMovesTheBoundary)
{
    // 205 less one bar of 5 leaves 200, or 100 for each column. The right cell therefore starts at
    // 2 + 100 + 5 = 107.
    YSplitter* splitter = Make(2, 1, 205, 50);
    YControl* left = Cell(splitter, 0, 0);
    YControl* right = Cell(splitter, 1, 0);
    splitter->Arrange();
    EXPECT_EQ(Columns(splitter), (std::vector<int32_t>{100, 100}));
    EXPECT_EQ(left->x, 2);
    EXPECT_EQ(left->width, 100);
    EXPECT_EQ(right->x, 107);
    EXPECT_EQ(right->width, 100);
    EXPECT_EQ(right->height, 50);

    // The bar spans client x 100..104; grabbed at its middle and moved 10 pixels right.
    Drag(splitter, 2 + 102, 20, 2 + 112, 20);
    EXPECT_EQ(Columns(splitter), (std::vector<int32_t>{110, 90}));
    EXPECT_EQ(left->width, 110);
    EXPECT_EQ(right->x, 2 + 110 + kBar);
    EXPECT_EQ(right->width, 90);
    EXPECT_EQ(splitter->draggedColumnBar, -1);
}

TEST_F(YSplitterTest, ADragStopsAtTheNeighboursMinimumAndKeepsTheirSum)
{
    // Two bars take 10 of the 310 pixels, leaving 100 for each of the three columns.
    YSplitter* splitter = Make(3, 1, 310, 50);
    Cell(splitter, 0, 0);
    Cell(splitter, 1, 0, 40);
    Cell(splitter, 2, 0);
    splitter->Arrange();
    ASSERT_EQ(Columns(splitter), (std::vector<int32_t>{100, 100, 100}));
    // Read back from the splitter because it is larger than the 40 asked for the cell's client.
    const int32_t middleMinimum = splitter->GetColumn(1).minimalSize;
    ASSERT_GT(middleMinimum, 40);

    // The first bar pushed far right: the middle column keeps its minimum.
    Drag(splitter, 2 + 101, 10, 2 + 290, 10);
    EXPECT_EQ(Columns(splitter), (std::vector<int32_t>{200 - middleMinimum, middleMinimum, 100}));
    // The second bar pushed far left stops at the middle minimum too.
    Drag(splitter, 2 + 200 + kBar + 1, 10, 0, 10);
    EXPECT_EQ(Columns(splitter), (std::vector<int32_t>{200 - middleMinimum, middleMinimum, 100}));
    // A press beside the bars drags nothing.
    Drag(splitter, 2 + 50, 10, 2 + 80, 10);
    EXPECT_EQ(Columns(splitter), (std::vector<int32_t>{200 - middleMinimum, middleMinimum, 100}));
}

TEST_F(YSplitterTest, DistributionMeetsMinimaOnlyWhenTheOthersCanGiveEnough)
{
    struct Case
    {
        std::vector<YSplitter::Extent> extents;
        int32_t total;
        std::vector<double> sizes;
    };
    // Each extent is a current size and a minimum. The total is first shared in the ratio of the
    // sizes: 100 and 300 over a total of 100 give 25 and 75. Minima are then met from what the
    // others have above their own.
    const Case cases[] = {
        {{{100, 1}, {100, 1}}, 200, {100, 100}},
        {{{100, 1}, {300, 1}}, 100, {25, 75}},
        // The first lacks 30, the second has 70 to spare.
        {{{10, 40}, {90, 20}}, 100, {40, 60}},
        // The first lacks 50, the second has only 10: the shares stay.
        {{{10, 60}, {90, 80}}, 100, {10, 90}},
        // Nothing to share: each size is at least 1.
        {{{100, 1}, {100, 1}}, -5, {1, 1}},
    };
    for (const Case& c : cases) {
        // Distribute changes the extents in place, so it works on a copy of the constant case.
        std::vector<YSplitter::Extent> extents = c.extents;
        YSplitter::Distribute(extents, c.total);
        ASSERT_EQ(extents.size(), c.sizes.size());
        for (size_t i = 0; i < extents.size(); ++i)
            EXPECT_DOUBLE_EQ(extents[i].size, c.sizes[i]) << "total " << c.total << " entry " << i;
    }
}

TEST_F(YSplitterTest, TheCrossingOfTwoBarsShowsTheSizeCursorAndDragsBoth)
{
    YSplitter* splitter = Make(2, 2, 205, 105);
    YCursor* custom = nullptr;
    // Client (100..104, 50..54) is the crossing.
    EXPECT_EQ(splitter->GetCursor(2 + 102, 2 + 52, custom), 10);
    // On the row bar alone the cursor is 11, on the column bar alone 12, and inside a cell 0. The
    // point (0, 0) lies on the border, outside the client, and gives 0 too.
    EXPECT_EQ(splitter->GetCursor(2 + 20, 2 + 52, custom), 11);
    EXPECT_EQ(splitter->GetCursor(2 + 102, 2 + 20, custom), 12);
    EXPECT_EQ(splitter->GetCursor(2 + 20, 2 + 20, custom), 0);
    EXPECT_EQ(splitter->GetCursor(0, 0, custom), 0);

    // The pointer moves 10 left and 20 down, and each axis follows its own part: 100 - 10 = 90 for
    // the first column, 50 + 20 = 70 for the first row.
    Drag(splitter, 2 + 102, 2 + 52, 2 + 92, 2 + 72);
    EXPECT_EQ(Columns(splitter), (std::vector<int32_t>{90, 110}));
    EXPECT_EQ(Rows(splitter), (std::vector<int32_t>{70, 30}));
}

TEST_F(YSplitterTest, BarsArePaintedBetweenTheCellsAndTheDraggedOneHighlighted)
{
    YSplitter* splitter = Make(2, 2, 205, 105);
    YRecordingDrawer drawer;
    // The button stays down, so the column bar is still being dragged when the splitter paints.
    // The point is above the row bar, which therefore stays unpressed.
    Mouse(splitter, YSystemEvent::LeftDown, 2 + 102, 2 + 20, YSystemEvent::LeftButton);
    splitter->PaintContent(&drawer);
    // Column bars come first. Each bar runs the full client, 2..206 across and 2..106 down, so the
    // two overlap at the crossing.
    EXPECT_EQ(style.bars, (std::vector<std::string>{"102 2 106 106 o2 pressed", "2 52 206 56 o1"}));
}

TEST_F(YSplitterTest, StoredRowSizesComeBackInTheirRatioAtAnyHeight)
{
    YSplitter* splitter = Make(1, 2, 100, 100);
    YXmlItem state;
    ASSERT_TRUE(splitter->SaveState(&state));
    EXPECT_TRUE(state.HasAttribute(YString("columns0")));
    state.SetAttribute(YString("row0"), 30.0);
    state.SetAttribute(YString("row1"), 90.0);
    state.SetAttribute(YString("columns0"), YString("garbage"));

    // 405 less the bar leaves 400 for the rows; the stored 30 and 90 are in the ratio 1 to 3,
    // giving 100 and 300. The unreadable column size does no harm, as a single column gets the
    // whole width.
    YSplitter* loaded = Make(1, 2, 100, 400 + kBar);
    loaded->LoadState(&state);
    loaded->Arrange();
    EXPECT_EQ(Rows(loaded), (std::vector<int32_t>{100, 300}));
    EXPECT_EQ(Columns(loaded), (std::vector<int32_t>{100}));
}

TEST_F(YSplitterTest, ShrinkingTheGridKeepsTheRemainingCells)
{
    YSplitter* splitter = Make(2, 2, 205, 105);
    YControl* kept = Cell(splitter, 0, 1);
    Cell(splitter, 1, 1);
    splitter->SetGridSize(1, 2);
    EXPECT_EQ(splitter->GetCell(0, 1).control, kept);
    // Column 3 is outside the grid: the call is ignored and does not land in another cell.
    splitter->SetCellControl(3, 0, kept);
    EXPECT_EQ(splitter->GetCell(0, 0).control, nullptr);
}
