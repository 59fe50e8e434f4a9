// The zoomer: its view model, the mapping onto the scroll bar, its buttons and its state.
#include "gui/controls/YZoomer.h"

#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YScrollBar.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

namespace {

class ChangeCount : public YEventTarget
{
public:
    void OnChange(YOnNotifyParams*) { ++changes; }
    int changes = 0;
};

class YZoomerTest : public ::testing::Test
{
protected:
    YZoomer* Make(double minimum, double maximum, double minimalPage = 0.1)
    {
        auto* zoomer = new YZoomer(&window, YString("zoom"), 1, minimum, maximum, 7, minimalPage);
        zoomer->onChange.Connect<&ChangeCount::OnChange>(&count);
        return zoomer;
    }
    int Changes()
    {
        YGlobalEventProcessor().ProcessEvents();
        return count.changes;
    }

    YGuiEnvironment gui;
    YControl window{nullptr, YString("w")};
    ChangeCount count;
};

} // namespace

TEST_F(YZoomerTest, ZoomingInKeepsTheCentreAndSetsTheButtons)
{
    YZoomer* zoomer = Make(0, 1);
    EXPECT_EQ(zoomer->pageSize, 1);
    EXPECT_EQ(zoomer->position, 0);
    EXPECT_FALSE(zoomer->zoomOutButton->enabled);
    EXPECT_FALSE(zoomer->defaultButton->enabled);
    EXPECT_TRUE(zoomer->zoomInButton->enabled);

    zoomer->ZoomIn(false);
    EXPECT_DOUBLE_EQ(zoomer->pageSize, 0.8);
    EXPECT_DOUBLE_EQ(zoomer->position, 0.1);
    EXPECT_TRUE(zoomer->zoomOutButton->enabled);
    EXPECT_TRUE(zoomer->defaultButton->enabled);
    zoomer->ZoomIn(false);
    EXPECT_DOUBLE_EQ(zoomer->pageSize, 0.64);
    EXPECT_DOUBLE_EQ(zoomer->position, 0.18);

    zoomer->ZoomOut(false);
    EXPECT_DOUBLE_EQ(zoomer->pageSize, 0.8);
    EXPECT_DOUBLE_EQ(zoomer->position, 0.1);
    EXPECT_EQ(Changes(), 0);
}

TEST_F(YZoomerTest, ZoomingStopsAtTheMinimalPage)
{
    YZoomer* zoomer = Make(0, 1, 0.3);
    for (int i = 0; i < 10; ++i)
        zoomer->ZoomIn(true);
    EXPECT_DOUBLE_EQ(zoomer->pageSize, 0.3);
    EXPECT_FALSE(zoomer->zoomInButton->enabled);
    EXPECT_EQ(Changes(), 10);
}

TEST_F(YZoomerTest, ZoomingAtAValueKeepsItsPlaceInTheView)
{
    YZoomer* zoomer = Make(0, 1);
    zoomer->ZoomInAt(0.5, false);
    EXPECT_DOUBLE_EQ(zoomer->position, 0.1);
    EXPECT_DOUBLE_EQ(zoomer->pageSize, 0.8);
    EXPECT_DOUBLE_EQ((0.5 - zoomer->position) / zoomer->pageSize, 0.5);
    zoomer->ZoomInAt(0.2, false);
    zoomer->ZoomOutAt(0.2, false);
    EXPECT_NEAR(zoomer->position, 0.1, 1e-12);
    EXPECT_NEAR(zoomer->pageSize, 0.8, 1e-12);

    zoomer->SetZoom(0.5, false);
    EXPECT_DOUBLE_EQ(zoomer->pageSize, 0.5);
    EXPECT_DOUBLE_EQ(zoomer->position, 0.25);
    zoomer->ZoomDefault(false);
    EXPECT_EQ(zoomer->pageSize, 1);
    EXPECT_EQ(zoomer->position, 0);
}

TEST_F(YZoomerTest, TheViewMapsOntoTheBarsScale)
{
    struct Case
    {
        double minimum, maximum, position, page;
        int32_t barPosition, barPage, barIncrease;
    };
    const Case cases[] = {
        {10, 20, 15, 2, 536870911, 214748365, 32212254},
        {0, 1, 0, 1, 0, 1073741823, 161061273},
        // An empty range maps with the factor 1.
        {0, 0, 0, 0.1, 0, 107374182, 16106127},
    };
    for (const Case& c : cases) {
        YZoomer* zoomer = Make(c.minimum, c.maximum);
        zoomer->SetValues(c.minimum, c.maximum, c.position, c.page, false);
        EXPECT_EQ(zoomer->scrollBar->position, c.barPosition) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(zoomer->scrollBar->pageSize, c.barPage) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(zoomer->scrollBar->increase, c.barIncrease) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(zoomer->scrollBar->maximum, YZoomer::BarScale);
    }
}

TEST_F(YZoomerTest, MovingTheBarMovesTheViewAndItsOutputs)
{
    YZoomer* zoomer = Make(10, 20);
    double start = 0, end = 0;
    zoomer->visibleStart = &start;
    zoomer->visibleEnd = &end;
    zoomer->SetValues(10, 20, 10, 2, false);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 12);

    zoomer->scrollBar->SetPosition(400000000, true);
    EXPECT_EQ(Changes(), 1);
    EXPECT_NEAR(zoomer->position, 10 + 10.0 * 400000000 / YZoomer::BarScale, 1e-12);
    EXPECT_LE(std::abs(zoomer->scrollBar->position - 400000000), 1);
    EXPECT_EQ(start, zoomer->position);
    EXPECT_EQ(end, zoomer->position + 2);
}

TEST_F(YZoomerTest, TheButtonsZoom)
{
    YZoomer* zoomer = Make(0, 1);
    zoomer->zoomInButton->Click(0, 0);
    EXPECT_EQ(Changes(), 1);
    EXPECT_DOUBLE_EQ(zoomer->pageSize, 0.8);
    zoomer->zoomOutButton->Click(0, 0);
    Changes();
    EXPECT_DOUBLE_EQ(zoomer->pageSize, 1);
    zoomer->ZoomIn(false);
    zoomer->defaultButton->Click(0, 0);
    EXPECT_EQ(Changes(), 3);
    EXPECT_EQ(zoomer->pageSize, 1);
}

TEST_F(YZoomerTest, TheStateKeepsRangeAndView)
{
    YZoomer* zoomer = Make(-5, 5);
    zoomer->SetValues(-5, 5, 1.25, 2.5, false);
    YXmlItem state;
    ASSERT_TRUE(zoomer->SaveState(&state));
    EXPECT_EQ(state.GetAttribute(YString("pos")), YString("1.25"));

    YZoomer* loaded = Make(0, 1);
    loaded->LoadState(&state);
    EXPECT_EQ(loaded->minimum, -5);
    EXPECT_EQ(loaded->maximum, 5);
    EXPECT_EQ(loaded->position, 1.25);
    EXPECT_EQ(loaded->pageSize, 2.5);

    YXmlItem partial;
    partial.SetAttribute(YString("pos"), 0.5);
    loaded->LoadState(&partial);
    EXPECT_EQ(loaded->position, 0.5);
    EXPECT_EQ(loaded->pageSize, 2.5);
}
