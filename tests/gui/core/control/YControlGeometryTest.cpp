/*
 * Checks the arithmetic of placing, measuring and moving controls. Some tests use a bare control
 * and call one calculation, others build a window in the in-memory environment and run a whole
 * pass: style sizes first, then minimal sizes or the arrangement. Minimal sizes travel up from
 * children and layouts to the window, while positions and visible rectangles travel down.
 * Rectangles have inclusive edges, so a width is right - left + 1. The last test repeats a move
 * with the real window system.
 */
#include "gui/core/control/YControl.h"

#include "gui/core/window/YWindowSystemMSWindows.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr int32_t B = YFillStyle::Border;
constexpr int32_t C = YFillStyle::CaptionHeight;

// A plastic control whose needs come from a table: (axis, content extent) -> extent.
class PlasticProbe : public YControl
{
public:
    using YControl::YControl;
    std::map<std::pair<int32_t, int32_t>, int32_t> answers;
    // Uses at(), so a question for an extent that is not in the table throws and fails the test.
    // The table thereby also checks which extents are asked for.
    int32_t ComputePlasticSize(int32_t axis, int32_t value) override { return answers.at({axis, value}); }
};

// Answers fixed stretch flags.
class Stretchy : public YControl
{
public:
    // Serves as a client control that reports a fixed answer, so the combination with the layouts
    // can be checked alone.
    Stretchy(YControl* parentControl, uint8_t answer) : YControl(parentControl, YString("stretchy")), answer_(answer) {}
    void GetStretchFlags(uint8_t& flags) override { flags = answer_; }

private:
    uint8_t answer_;
};

class StretchLayout : public YLayout
{
public:
    using YLayout::YLayout;
    uint8_t GetStretchFlags() override { return 1; }
};

// PlaceAxis returns the position and rewrites the size through its last argument. Each row gives
// ratio, border, the inclusive range, the two alignment switches and the size, then the expected
// position and size.
TEST(YControlGeometryTest, PlaceAxisCentresAlignsAndStretches)
{
    YControl control(nullptr, YString("c"));
    struct Case
    {
        int32_t ratio, border, low, high;
        bool start, end;
        int32_t size, position, placedSize;
    };
    // Centring rounds down: in 21 pixels a size of 10 leaves 11 and a size of 11 leaves 10, and
    // both start at 5. From -5 to 4 there are 10 pixels, so a size of 4 starts at -5 + 3 = -2. In
    // the last row any ratio above zero would do to stretch: 50 does not mean half, the control
    // fills 100 - 2 x 3 = 94.
    const Case cases[] = {
        {0, 0, 0, 20, false, false, 10, 5, 10},  {0, 0, 0, 20, false, false, 11, 5, 11},
        {0, 0, -5, 4, false, false, 4, -2, 4},   {0, 3, 0, 99, false, true, 20, 76, 20},
        {0, 3, 0, 99, true, false, 20, 3, 20},   {50, 3, 10, 109, false, false, 20, 13, 94},
    };
    for (const Case& c : cases) {
        int32_t size = c.size;
        EXPECT_EQ(control.PlaceAxis(c.ratio, c.border, c.low, c.high, c.start, c.end, size), c.position) << c.low;
        EXPECT_EQ(size, c.placedSize) << c.low;
    }
    // A plastic control fills the range even with a ratio of 0: 20 pixels less a border of 1 on
    // both sides are 18.
    control.plastic = 1;
    int32_t size = 10;
    EXPECT_EQ(control.PlaceAxis(0, 1, 0, 19, false, false, size), 1);
    EXPECT_EQ(size, 18);
}

TEST(YControlGeometryTest, ACollapsedControlKeepsItsHeightButTakesThePlacedWidth)
{
    YControl control(nullptr, YString("c"));
    control.width = 30;
    control.height = 40;
    control.collapsed = 1;
    control.collapsedHeight = 8;
    // The height of 40 is what the control returns to when it is expanded, so placing it while
    // collapsed must not overwrite it. Callers that need the present height ask for the effective
    // one, 8.
    control.PlaceInRect({0, 0, 99, 99});
    EXPECT_EQ(control.width, 100);
    EXPECT_EQ(control.height, 40);
    EXPECT_EQ(control.GetEffectiveHeight(), 8);
}

TEST(YControlGeometryTest, MoveWindowToKeepsTheWindowOnTheWorkArea)
{
    YGuiEnvironment gui;
    auto* window = new YWindow(nullptr, YString("w"), YString(), 0);
    window->width = 500;
    window->height = 300;
    struct Case
    {
        YVector2DT<int32_t> point;
        int32_t x, y;
    };
    // The work area is 1920 x 1080 from (0, 0). A window 500 wide can start at 1420 at most and
    // one 300 high at 780, so it is pushed back just far enough, and a point that fits is used as
    // it is.
    const Case cases[] = {{{1800, 10}, 1420, 10}, {{-30, 900}, 0, 780}, {{100, 100}, 100, 100}};
    for (const Case& c : cases) {
        window->MoveWindowTo(c.point);
        const YRectangle& r = gui.TestSystem()->natives.at(window).rectangle;
        EXPECT_EQ(r.left, c.x) << c.point.x;
        EXPECT_EQ(r.top, c.y) << c.point.x;
    }
    // Wider than the work area: the window ends at its left edge.
    window->width = 2500;
    // Keeping the right edge inside would put the left edge at 1920 - 2500 = -580. The left edge
    // takes precedence.
    window->MoveWindowTo({300, 0});
    EXPECT_EQ(gui.TestSystem()->natives.at(window).rectangle.left, 0);
}

TEST(YControlGeometryTest, CenterWindowUsesTheWorkAreaCentre)
{
    YGuiEnvironment gui;
    auto* window = new YWindow(nullptr, YString("w"), YString(), 0);
    window->width = 501;
    window->height = 300;
    window->CenterWindow();
    const YRectangle& r = gui.TestSystem()->natives.at(window).rectangle;
    // The centre of 0 to 1919 is 959 and half of 501 is 250, both rounded down.
    EXPECT_EQ(r.left, 959 - 250);
    EXPECT_EQ(r.top, 539 - 150);
    EXPECT_FALSE(window->IsWindowMaximized());
    // Maximized behind the window's back, so the answer has to come from the window system and not
    // from a field of the control.
    gui.TestSystem()->Maximize(window);
    EXPECT_TRUE(window->IsWindowMaximized());
}

// A plastic client can meet the parent's minimum in two ways: keep the height and take the width
// it then needs, or keep the width and take the height. The one that grows less is chosen.
TEST(YControlGeometryTest, APlasticClientTieTakesTheSecondCandidate)
{
    YGuiEnvironment gui;
    YControl parent(nullptr, YString("parent"));
    parent.minimalClientWidth = 100;
    parent.minimalClientHeight = 50;
    auto* probe = new PlasticProbe(&parent, YString("text"));
    probe->plastic = 1;
    probe->minimalWidth = 80;
    probe->minimalHeight = 40;
    // The style's frame is 2 x Border on each axis: outer 50 high is content 46, and so on.
    probe->answers[{1, 50 - 2 * B}] = 120 - 2 * B;
    probe->answers[{0, 100 - 2 * B}] = 70 - 2 * B;
    parent.SetClientControl(probe);
    parent.ComputeMinimalSize();
    // Candidate A (120, 50) and B (100, 70) both grow by 20: B.
    EXPECT_EQ(parent.minimalWidth, 100 + 2 * B);
    EXPECT_EQ(parent.minimalHeight, 70 + 2 * B);
    // The parent's own width follows its minimal size, not just the minimum field.
    EXPECT_EQ(parent.width, 100 + 2 * B);

    // With B growing more, A wins.
    probe->answers[{0, 100 - 2 * B}] = 80 - 2 * B;
    parent.ComputeMinimalSize();
    EXPECT_EQ(parent.minimalWidth, 120 + 2 * B);
    EXPECT_EQ(parent.minimalHeight, 50 + 2 * B);
}

TEST(YControlGeometryTest, ThePlasticBaseThrowsNotImplemented)
{
    YControl control(nullptr, YString("c"));
    try {
        control.ComputePlasticSize(0, 10);
        // Reached when nothing was thrown. FAIL leaves the test by returning, so the handler below
        // does not swallow it.
        FAIL();
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage().ToStdString(), "Service \"compute plastic control size\" is not implemented.");
        EXPECT_EQ(e.GetCode(), 1);
    }
}

TEST(YControlGeometryTest, ResizeBorderHitTestFollowsTheCornerRule)
{
    YControl window(nullptr, YString("w"));
    window.width = 400;
    window.height = 300;
    struct Case
    {
        int32_t x, y;
        bool embedded;
        uint8_t flags;
    };
    // The flags are 1 for left, 2 for right, 4 for top and 8 for bottom, and a corner sets two, so
    // 10 is bottom right. At x = 380 the point is 20 pixels from the edge and hits nothing.
    // Embedded in a host, the left and top edges are not offered.
    const Case cases[] = {{397, 150, false, 2}, {398, 298, false, 10}, {2, 150, false, 1}, {2, 150, true, 0},
                          {200, 150, false, 0}, {380, 150, false, 0},  {200, 2, false, 4}, {200, 2, true, 0}};
    for (const Case& c : cases) {
        window.embeddedInHost = c.embedded;
        // Starts with all bits set, so that a miss has to write 0 and cannot just leave the output
        // alone.
        uint8_t flags = 0xFF;
        window.HitTestResizeBorder(flags, c.x, c.y);
        EXPECT_EQ(flags, c.flags) << c.x << "," << c.y;
    }
    window.embeddedInHost = 0;
    // A visible child under the point takes it.
    auto* child = new YControl(&window, YString("child"));
    // Covers 390 to 399 by 140 to 159 and so lies over the right border at (397, 150), which gave
    // 2 in the table.
    child->x = 390;
    child->y = 140;
    child->width = 10;
    child->height = 20;
    uint8_t flags = 0;
    window.HitTestResizeBorder(flags, 397, 150);
    EXPECT_EQ(flags, 0);
    window.resizableX = 0;
    window.resizableY = 0;
    window.HitTestResizeBorder(flags, 2, 2);
    EXPECT_EQ(flags, 0);
}

TEST(YControlGeometryTest, AClientControlThatStretchesBothWaysSkipsTheLayouts)
{
    YControl parent(nullptr, YString("p"));
    // Creating a layout with a parent is enough to attach it; the pointer is not needed.
    new StretchLayout(&parent);
    auto* client = new Stretchy(&parent, 2);
    parent.SetClientControl(client);
    uint8_t flags = 0;
    parent.GetStretchFlags(flags);
    // The client's 2 and the layout's 1 are combined bit by bit into 3.
    EXPECT_EQ(flags, 3);
    YControl other(nullptr, YString("o"));
    new StretchLayout(&other);
    other.SetClientControl(new Stretchy(&other, 3));
    auto* layout = new YLayout(&other);
    (void)layout;
    other.GetStretchFlags(flags);
    EXPECT_EQ(flags, 3);
    // A hidden client no longer counts, so the answer drops to the layout's 1. The plain layout
    // adds nothing to it.
    other.clientControl->visible = 0;
    other.GetStretchFlags(flags);
    EXPECT_EQ(flags, 1);
}

TEST(YControlGeometryTest, ArrangingAWindowPlacesItsChildrenAndClipsThem)
{
    YGuiEnvironment gui;
    auto* window = new YWindow(nullptr, YString("w"), YString(), 0);
    window->width = 200;
    window->height = 60;
    auto* layout = new YColumnLayout(window);
    auto* first = new YControl(window, YString("first"));
    auto* second = new YControl(window, YString("second"));
    auto* inner = new YControl(second, YString("inner"));
    layout->AddControl(first);
    layout->AddControl(second);
    window->ApplyStyleSizesRecursive();
    EXPECT_EQ(first->height, YFillStyle::DefaultHeight);
    // Set after the style sizes were applied, since that pass covers the whole subtree and could
    // replace them.
    inner->x = 30;
    inner->y = 5;
    inner->width = 300;
    inner->height = 50;
    window->liveUpdate = 1;
    window->ArrangeTree();

    // The layout uses up a row and a spacing for each control, the last one included, and the
    // client area begins below that.
    EXPECT_EQ(window->clientRect.top, B + C + 2 * (YFillStyle::DefaultHeight + YFillStyle::Spacing));
    EXPECT_EQ(first->x, B);
    EXPECT_EQ(first->y, B + C);
    EXPECT_EQ(first->width, 200 - 2 * B);
    EXPECT_EQ(second->y, B + C + YFillStyle::DefaultHeight + YFillStyle::Spacing);
    EXPECT_EQ(second->windowY, second->y);
    // A visible rectangle counts from the control's own corner, so one that is not clipped starts
    // at 0, 0.
    const YRectangle firstVisible{0, 0, 200 - 2 * B - 1, YFillStyle::DefaultHeight - 1};
    EXPECT_EQ(YRecordingDrawer::Text(first->visibleRect), YRecordingDrawer::Text(firstVisible));
    // The inner free child sits in its parent's client area, clipped by it and by the window.
    EXPECT_EQ(inner->windowX, second->windowX + B + 30);
    EXPECT_EQ(inner->windowY, second->windowY + B + 5);
    EXPECT_EQ(inner->visibleRect.left, 0);
    // The right end of the parent's client area, converted to the inner control's coordinates.
    // With a border of 2 and a parent 196 wide that is 193 - 32 = 161, where the full width of 300
    // would give 299.
    EXPECT_EQ(inner->visibleRect.right, (second->width - 1 - B) - (B + 30));
    EXPECT_EQ(inner->visibleRect.bottom, (second->height - 1 - B) - (B + 5));
    EXPECT_TRUE(inner->arrangedOnce);
}

TEST(YControlGeometryTest, MinimalSizesAddTheLayoutsTheFrameAndFreeChildren)
{
    YGuiEnvironment gui;
    auto* window = new YWindow(nullptr, YString("w"), YString(), 0);
    auto* layout = new YColumnLayout(window);
    auto* first = new YControl(window, YString("first"));
    auto* second = new YControl(window, YString("second"));
    layout->AddControl(first);
    layout->AddControl(second);
    // A ratio of 0 makes the control keep its size, so the layout has to reserve all of it. The
    // second control can shrink and needs just its minimum.
    first->layoutRatioX = 0;
    first->layoutRatioY = 0;
    window->ApplyStyleSizesRecursive();
    window->UpdateMinimalSizes();
    // Each child alone needs only the frame.
    EXPECT_EQ(second->minimalWidth, 2 * B);
    EXPECT_EQ(second->minimalHeight, 2 * B);
    // first counts with its size, second (ratio 100) with its minimal size; the spacing
    // after the last one is a gap that nothing needs.
    EXPECT_EQ(window->minimalWidth, YFillStyle::DefaultWidth + 2 * B);
    EXPECT_EQ(window->minimalHeight,
              YFillStyle::DefaultHeight + YFillStyle::Spacing + 2 * B + 2 * B + C);
    // A window that cannot stretch takes its minimal size.
    EXPECT_EQ(window->width, window->minimalWidth);
    EXPECT_EQ(window->height, window->minimalHeight);
    // The new size has to reach the native window as well, and it is the last call made.
    EXPECT_EQ(gui.TestSystem()->calls.back(),
              "resize " + std::to_string(window->width) + " " + std::to_string(window->height));

    // A free child widens the requirement to its far edge.
    auto* free = new YControl(window, YString("free"));
    free->x = 100;
    free->width = 20;
    free->height = 5;
    window->UpdateMinimalSizes();
    // The far edge is 100 + 20 = 120 within the client area, and the frame is added on top. That
    // exceeds what the layout needs, so the free child decides.
    EXPECT_EQ(window->minimalWidth, 120 + 2 * B);
}

// Runs both ways of updating the size, with the option off and on. The option pulls the width down
// to the minimum while the height of 100 is left alone.
TEST(YControlGeometryTest, AdaptingTheSizeMakesTheWidthTheMinimalWidthWhenTheControlAsks)
{
    YGuiEnvironment gui;
    YControl parent(nullptr, YString("parent"));
    for (const bool flag : {false, true}) {
        auto* control = new YControl(&parent, YString());
        control->minimalClientWidth = 30;
        control->minimalClientHeight = 20;
        control->widthIsMinimalWidth = flag ? 1 : 0;
        control->width = 200;
        control->height = 100;
        control->UpdateMinimalSizes();
        // Without a minimum below 200 the two settings could not be told apart.
        ASSERT_LT(control->minimalWidth, 200);
        EXPECT_EQ(control->width, flag ? control->minimalWidth : 200) << flag;
        EXPECT_EQ(control->height, 100) << flag;
        // The adapt-size pass alike.
        control->width = 200;
        control->ComputeMinimalSize();
        EXPECT_EQ(control->width, flag ? control->minimalWidth : 200) << flag;
        EXPECT_EQ(control->height, 100) << flag;
    }
}

} // namespace

namespace {

// Works on the real desktop, so the expected values are derived from its work area instead of
// fixed numbers.
TEST(YControlGeometryTest, MoveWindowToThroughTheNativeWindowSystem)
{
    YGuiEnvironment gui(new YWindowSystemMSWindows);
    auto* window = new YWindow(nullptr, YString("w"), YString(), 0);
    window->width = 500;
    window->height = 300;
    YRectangle area;
    window->GetWorkArea(area, nullptr);
    // Starting 119 left of the inclusive right edge leaves room for 120 of the 500 pixels. With a
    // right edge of 1919 the call asks for 1800 and the window lands at 1420.
    window->MoveWindowTo({area.right - 119, area.top + 10});
    YRectangle native;
    gui.windowSystem->GetWindowRect(window, native);
    EXPECT_EQ(native.left, area.right - 500 + 1);
    EXPECT_EQ(native.top, area.top + 10);
    // The control's own position has to follow the corrected native one, not the point that was
    // asked for.
    EXPECT_EQ(window->x, native.left);
}

} // namespace
