// The scroll bar's positions, thumb placement and input: zones act on press and held moves,
// keys step by direction, and a track without length never yields a position.
#include "gui/controls/YScrollBar.h"

#include "gui/core/events/YSystemEvent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

YScrollBar* MakeBar(YControl& parent, int32_t orientation, int32_t minimum, int32_t maximum, int32_t page,
                    int32_t length)
{
    auto* bar = new YScrollBar(&parent, YString("bar"), orientation, minimum, maximum, 0, page, 1);
    (orientation == 1 ? bar->width : bar->height) = length;
    (orientation == 1 ? bar->height : bar->width) = 12;
    return bar;
}

YSystemEvent Event(int32_t type, int32_t p, int32_t key = 0)
{
    YSystemEvent e;
    e.type = type;
    e.x = p;
    e.y = p;
    e.keyCode = key;
    return e;
}

} // namespace

TEST(YScrollBarTest, PositionsStayWithinTheRangeLessAPage)
{
    YControl parent(nullptr, YString("p"));
    YScrollBar* bar = MakeBar(parent, 0, 0, 99, 10, 120);
    bar->SetPosition(95, false);
    EXPECT_EQ(bar->position, 90);
    bar->SetPosition(-5, false);
    EXPECT_EQ(bar->position, 0);
    bar->MoveToEnd(false);
    EXPECT_EQ(bar->position, 90);

    bar->SetValues(0, 9, 5, 20, false);
    EXPECT_EQ(bar->pageSize, 10);
    EXPECT_EQ(bar->position, 0);
    EXPECT_FALSE(bar->enabled);
    bar->SetValues(0, 99, 95, 10, false);
    EXPECT_EQ(bar->position, 90);
    EXPECT_TRUE(bar->enabled);

    bar->Reset(false);
    EXPECT_EQ(bar->maximum, 100);
    EXPECT_EQ(bar->pageSize, 100);
    EXPECT_EQ(bar->position, 0);
    EXPECT_FALSE(bar->enabled);
}

TEST(YScrollBarTest, TheThumbCoversThePageAndWidensToItsMinimum)
{
    YControl parent(nullptr, YString("p"));
    YScrollBar* bar = MakeBar(parent, 0, 0, 99, 10, 120);
    int32_t first = 0, last = 0;
    bar->ComputeThumb(10, 8, first, last);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 20);
    bar->ComputeThumb(10, 20, first, last);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 29);
}

TEST(YScrollBarTest, ZonesActOnPressAndHeldMovesButNotOnRelease)
{
    YControl parent(nullptr, YString("p"));
    YScrollBar* bar = MakeBar(parent, 1, 0, 99, 10, 120);
    bar->increase = 3;
    bar->SetPosition(50, false);
    int32_t first, last;
    bar->ComputeThumb(10, 8, first, last);

    YSystemEvent press = Event(YSystemEvent::LeftDown, 115);
    YSystemEvent release = Event(YSystemEvent::LeftUp, 115);
    bar->HandleMouse(&press, 10);
    bar->HandleMouse(&release, 10);
    EXPECT_EQ(bar->position, 53); // one increase for the click
    YSystemEvent move = Event(YSystemEvent::MouseMove, 2);
    bar->HandleMouse(&move, 10);
    EXPECT_EQ(bar->position, 50);

    // Keys move by direction on either orientation.
    struct Case
    {
        int32_t key;
        int32_t expected;
    };
    for (const Case& c : {Case{37, 47}, Case{38, 47}, Case{39, 53}, Case{40, 53}, Case{36, 0}, Case{35, 90}}) {
        bar->SetPosition(50, false);
        YSystemEvent key = Event(YSystemEvent::KeyDown, 0, c.key);
        EXPECT_TRUE(bar->OnEvent(&key));
        EXPECT_EQ(bar->position, c.expected) << c.key;
    }
}

TEST(YScrollBarTest, DraggingTheThumbFollowsThePointerAndAnEmptyTrackLeavesThePosition)
{
    YControl parent(nullptr, YString("p"));
    YScrollBar* bar = MakeBar(parent, 0, 50, 149, 10, 120);
    int32_t first, last;
    bar->ComputeThumb(10, 8, first, last);
    YSystemEvent press = Event(YSystemEvent::LeftDown, first + 2);
    bar->HandleMouse(&press, 10);
    ASSERT_TRUE(bar->isDragging);
    YSystemEvent move = Event(YSystemEvent::MouseMove, 10 + 50 + 2);
    bar->HandleMouse(&move, 10);
    EXPECT_EQ(bar->position, 100);

    // Arrow zones that fill the bar: no track to drag along.
    YScrollBar* flat = MakeBar(parent, 0, 0, 99, 10, 20);
    flat->SetPosition(40, false);
    flat->isDragging = true;
    flat->dragOffset = 0;
    YSystemEvent drag = Event(YSystemEvent::MouseMove, 15);
    flat->HandleMouse(&drag, 10);
    EXPECT_EQ(flat->position, 40);
}

TEST(YScrollBarTest, TheWheelStepsByNotchesRoundedHalfUp)
{
    YControl parent(nullptr, YString("p"));
    YScrollBar* bar = MakeBar(parent, 0, 0, 99, 10, 120);
    bar->increase = 3;
    struct Case
    {
        int32_t delta;
        int32_t expected;
    };
    for (const Case& c : {Case{60, 47}, Case{-240, 56}, Case{180, 45}}) {
        bar->SetPosition(50, false);
        YSystemEvent wheel = Event(YSystemEvent::Wheel, 0);
        wheel.wheelDelta = c.delta;
        bar->OnEvent(&wheel);
        EXPECT_EQ(bar->position, c.expected) << c.delta;
    }
}
