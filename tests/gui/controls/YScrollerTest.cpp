// The scroller's bars against its container's extent, its XML bars and the viewer's size.
#include "gui/controls/YScroller.h"

#include "core/YXmlItem.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YStatics.h"
#include "gui/core/events/YSystemEvent.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

namespace {

class YScrollerTest : public ::testing::Test
{
protected:
    // A scroller whose container gets a client of width x height.
    YScroller* Make(int32_t clientWidth, int32_t clientHeight)
    {
        auto* scroller = new YScroller(&window, YString("s"), YScroller::BarHorizontal | YScroller::BarVertical, 0);
        YPlaceInWindow(scroller, 0, 0, 400, 400);
        scroller->Arrange();
        // What the bars and borders take around the container.
        const int32_t aroundX = 400 - scroller->container->width;
        const int32_t aroundY = 400 - scroller->container->height;
        YPlaceInWindow(scroller, 0, 0, clientWidth + aroundX, clientHeight + aroundY);
        return scroller;
    }

    YGuiEnvironment gui;
    YControl window{nullptr, YString("w")};
};

} // namespace

TEST_F(YScrollerTest, TheBarsRangeOverTheContentThatDoesNotFit)
{
    YScroller* scroller = Make(200, 300);
    scroller->container->minimalWidth = 500;
    scroller->container->minimalHeight = 300;
    scroller->Arrange();
    ASSERT_EQ(scroller->container->height, 300);
    EXPECT_EQ(scroller->container->width, 500);
    const YScrollBar& h = *scroller->horizontalBar;
    EXPECT_EQ(h.minimum, 0);
    EXPECT_EQ(h.maximum, 500);
    EXPECT_EQ(h.pageSize, 200);
    EXPECT_TRUE(h.enabled);
    EXPECT_FALSE(scroller->verticalBar->enabled);

    // The container moves left by the bar's position.
    const int32_t left = scroller->container->x;
    scroller->horizontalBar->SetPosition(120, false);
    scroller->Arrange();
    EXPECT_EQ(scroller->container->x, left - 120);
    int32_t w = -1, hgt = -1;
    scroller->GetContentSize(w, hgt);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(hgt, 0);
}

TEST_F(YScrollerTest, XmlShowsAndHidesTheBarsAndAHiddenBarAsksForTheContent)
{
    auto* scroller = new YScroller(&window, YString("s"), YScroller::BarHorizontal | YScroller::BarVertical, 0);
    YXmlItem item(YString("scroller"));
    item.SetAttribute(YString("hscrollbar"), 0);
    item.SetAttribute(YString("vscrollbar"), 1);
    scroller->LoadFromXml(&item);
    EXPECT_FALSE(scroller->horizontalBar->visible);
    EXPECT_TRUE(scroller->verticalBar->visible);
    scroller->container->minimalWidth = 321;
    scroller->container->minimalHeight = 123;
    int32_t w = -1, h = -1;
    scroller->GetContentSize(w, h);
    EXPECT_EQ(w, 321);
    EXPECT_EQ(h, 0);
}

TEST_F(YScrollerTest, AViewerOfAShortTextTakesAtLeastAnEighthOfTheWorkArea)
{
    auto* viewer = new YViewer(&window, YString("v"), YContentRef(YString("Short."), 8), true);
    EXPECT_FALSE(viewer->horizontalBar->visible);
    EXPECT_TRUE(viewer->verticalBar->visible);
    EXPECT_EQ(viewer->controlType, 3);
    EXPECT_GE(viewer->minimalClientWidth, 1920 / 8);
    EXPECT_EQ(viewer->text->minimalClientWidth, viewer->minimalClientWidth);
    EXPECT_EQ(viewer->container->clientControl, viewer->text);
}
