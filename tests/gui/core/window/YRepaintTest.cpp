/*
 * Follows repaint requests through YControl. A request is clipped to the visible rectangle, merged
 * into the control's pending rectangle and passed on as a native invalidation. PropagateDirtyRects
 * then turns pending rectangles into effective ones down the tree, and RenderDirty paints from
 * these. The tests read the rectangles, the style's list of painted controls, the recorded native
 * calls and the back buffer.
 */
#include "gui/core/control/YControl.h"

#include "graphics/YBitmap.h"
#include "gui/core/control/YRenderer.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::string Text(const YRectangle& r)
{
    return YRecordingDrawer::Text(r);
}

// Its painting fails with a non-library exception.
class Throwing : public YControl
{
public:
    using YControl::YControl;
    void PaintContent(YDrawer*) override { throw std::runtime_error("broken"); }
};

struct PaintListener : YEventTarget
{
    void OnPaint(YOnNotifyParams* params)
    {
        // The handlers here belong to controls that are not painted, so there is no processor to
        // hand them.
        EXPECT_EQ(params->processor, nullptr);
        senders.push_back(params->sender);
    }
    std::vector<YObject*> senders;
};

// A shown 100 x 100 window at the desktop origin with a child placed at (x, y) of size w x h.
class YRepaintTest : public ::testing::Test
{
protected:
    YRepaintTest()
    {
        window = new YWindow(nullptr, YString("w"), YString("W"), 1);
        Place(window, 0, 0, 100, 100);
        window->liveUpdate = 1;
        // Sets the test system's native rectangle to the same 100 by 100 area, with inclusive
        // edges, as the control has.
        system.natives.at(window).rectangle = {0, 0, 99, 99};
        system.calls.clear();
    }

    template <class T = YControl>
    T* AddChild(YControl* parent, const char* name, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        auto* child = new T(parent, YString::FromAnsiOrEmpty(name));
        Place(child, x, y, w, h);
        return child;
    }

    // Sets the geometry fields directly, without a layout pass. The parent must be placed first,
    // because its window position and visible rectangle enter the child's.
    static void Place(YControl* control, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        control->x = x;
        control->y = y;
        control->width = w;
        control->height = h;
        if (control->parent != nullptr) {
            control->windowX = control->parent->windowX + x;
            control->windowY = control->parent->windowY + y;
            YRectangle inParent{x, y, x + w - 1, y + h - 1};
            const YRectangle v = YIntersect(inParent, control->parent->visibleRect);
            // Moves the visible part into the control's own coordinates. A 40 by 40 child at (80,
            // 80) of a 100 by 100 parent is visible from 80 to 99 there, which becomes 0 to 19.
            control->visibleRect = {v.left - x, v.top - y, v.right - x, v.bottom - y};
        } else {
            control->visibleRect = {0, 0, w - 1, h - 1};
        }
    }

    // Both passes over the window, as the paint step runs them.
    void Paint()
    {
        // The order matters: this pass fills the effective rectangles that RenderDirty works from.
        window->PropagateDirtyRects(nullptr);
        window->RenderDirty();
    }

    YGuiEnvironment gui;
    YTestWindowSystem& system = *gui.TestSystem();
    YControl* window = nullptr;
};

TEST_F(YRepaintTest, ARequestInsideThePendingRectangleAddsNothingAndSendsNoNativeInvalidation)
{
    YControl* child = AddChild(window, "c", 40, 50, 40, 40);
    child->InvalidateRect({0, 0, 9, 9});
    child->InvalidateRect({20, 20, 29, 29});
    // The pending rectangle is the bounding box of both requests and so covers corners nobody
    // asked for. The native calls below still carry each request by itself.
    EXPECT_EQ(Text(child->pendingDirtyRect), "0 0 29 29");
    child->InvalidateRect({5, 5, 8, 8});
    EXPECT_EQ(Text(child->pendingDirtyRect), "0 0 29 29");
    // Window coordinates, right and bottom exclusive.
    EXPECT_EQ(system.calls, (std::vector<std::string>{"invalidate 40 50 50 60", "invalidate 60 70 70 80"}));
}

TEST_F(YRepaintTest, RequestsAreClippedToTheVisibleRectangleOrDropped)
{
    YControl* child = AddChild(window, "c", 80, 80, 40, 40);
    child->InvalidateRect({10, 10, 39, 39});
    // Just 20 of the child's 40 pixels lie inside the window, so 39 is cut to 19. The next request
    // starts at 25, entirely outside, and is dropped.
    EXPECT_EQ(Text(child->pendingDirtyRect), "10 10 19 19");
    child->InvalidateRect({25, 0, 30, 5});

    YControl* hidden = AddChild(window, "h", 0, 0, 10, 10);
    hidden->visible = 0;
    hidden->InvalidateControl();
    YControl* quiet = AddChild(window, "q", 0, 0, 10, 10);
    // The quiet control is refused for three reasons in turn: live updates are off, a full repaint
    // is due anyway, and the rectangle is empty, its right edge lying left of its left edge.
    window->liveUpdate = 0;
    quiet->InvalidateControl();
    window->liveUpdate = 1;
    window->fullRepaint = 1;
    quiet->InvalidateControl();
    EXPECT_FALSE(quiet->AddDirtyRect({0, 0, 1, 1}));
    window->fullRepaint = 0;
    EXPECT_FALSE(quiet->AddDirtyRect({0, 0, -1, -1}));

    EXPECT_FALSE(hidden->hasPendingDirtyRect);
    EXPECT_FALSE(quiet->hasPendingDirtyRect);
    EXPECT_EQ(system.calls, (std::vector<std::string>{"invalidate 90 90 100 100"}));
}

TEST_F(YRepaintTest, PassOneHandsEachChildTheCoveredPartOfItsParentsArea)
{
    // The window's rectangle clips nothing here, so the panel's own coordinates decide.
    YControl* panel = AddChild(window, "panel", 0, 0, 100, 100);
    YControl* child = AddChild(panel, "child", 50, 50, 100, 100);
    YControl* apart = AddChild(panel, "apart", 200, 0, 10, 10);
    apart->visibleRect = {0, 0, 9, 9};
    YControl* hidden = AddChild(panel, "hidden", 0, 0, 10, 10);
    panel->InvalidateRect({0, 0, 99, 99});
    apart->AddDirtyRect({1, 2, 3, 4});
    hidden->AddDirtyRect({1, 1, 2, 2});
    // Hidden only after its rectangle was recorded, since a hidden control would not have accepted
    // the request. The first pass must clear this leftover.
    hidden->visible = 0;

    window->PropagateDirtyRects(nullptr);
    // The child starts at (50, 50), so the panel's area 0 to 99 covers its own 0 to 49.
    EXPECT_EQ(Text(child->effectiveDirtyRect), "0 0 49 49");
    EXPECT_TRUE(child->hasEffectiveDirtyRect);
    // Not under the parent's area: its own pending rectangle stays its work.
    EXPECT_EQ(Text(apart->effectiveDirtyRect), "1 2 3 4");
    EXPECT_FALSE(hidden->hasPendingDirtyRect);
    EXPECT_EQ(Text(hidden->pendingDirtyRect), "0 0 -1 -1");
    for (YControl* c : {window, panel, child, apart})
        EXPECT_FALSE(c->hasPendingDirtyRect) << c->GetName().ToStdString();
}

TEST_F(YRepaintTest, PassTwoPaintsParentsBeforeChildrenAndRunsPaintHandlersOfUnpaintedControls)
{
    YControl* first = AddChild(window, "first", 0, 0, 50, 50);
    YControl* empty = AddChild(window, "empty", 0, 0, 50, 50);
    // An empty visible rectangle keeps the control from being painted, yet its paint handler must
    // still run.
    empty->visibleRect = YRectangle();
    PaintListener listener;
    empty->onPaint.Connect<&PaintListener::OnPaint>(&listener);
    window->InvalidateControl();
    Paint();
    EXPECT_EQ(gui.style->painted, (std::vector<YControl*>{window, first}));
    EXPECT_EQ(listener.senders, (std::vector<YObject*>{empty}));

    // Nothing pending: nothing is painted again.
    gui.style->painted.clear();
    Paint();
    EXPECT_TRUE(gui.style->painted.empty());
    // The handler ran again in a pass with nothing to paint, so its calls count passes and not
    // repaints.
    EXPECT_EQ(listener.senders.size(), 2u);
}

TEST_F(YRepaintTest, AControlWhosePaintingThrowsLeavesItsAreaAndTheControlsAfterItStillPaint)
{
    gui.style->SetColour(window, 0xFF101010u);
    auto* broken = AddChild<Throwing>(window, "broken", 0, 0, 10, 10);
    gui.style->SetColour(broken, 0xFF202020u);
    YControl* after = AddChild(window, "after", 10, 0, 10, 10);
    gui.style->SetColour(after, 0xFF303030u);
    YBitmap& screen = system.BackBuffer(window);
    // A colour that none of the controls uses marks the pixels nobody has painted.
    screen.Fill(0xFF0000FFu);

    broken->InvalidateControl();
    after->InvalidateControl();
    Paint();
    // The area keeps the old pixels and not the window's 0xFF101010, because the window itself was
    // never invalidated.
    EXPECT_EQ(screen.PixelAt(5, 5).GetValue(), 0xFF0000FFu);
    EXPECT_EQ(screen.PixelAt(15, 5).GetValue(), 0xFF303030u);
    EXPECT_EQ(screen.PixelAt(50, 50).GetValue(), 0xFF0000FFu);
    // The failing control is in the list, so the style had already painted it when PaintContent
    // threw; that part must not reach the screen.
    EXPECT_EQ(gui.style->painted, (std::vector<YControl*>{broken, after}));
    EXPECT_FALSE(broken->hasPendingDirtyRect);
}

TEST_F(YRepaintTest, InvalidateWindowMarksTheWholeWindowWithoutANativeRequestAndFullRepaintPaintsAll)
{
    YControl* child = AddChild(window, "c", 10, 10, 20, 20);
    window->InvalidateWindow();
    EXPECT_EQ(Text(window->pendingDirtyRect), "0 0 99 99");
    EXPECT_TRUE(system.calls.empty());

    window->fullRepaint = 1;
    // Removes the request made above, so that the flag alone causes the repaint.
    window->pendingDirtyRect = YRectangle();
    window->hasPendingDirtyRect = 0;
    Paint();
    EXPECT_EQ(gui.style->painted, (std::vector<YControl*>{window, child}));
}

TEST_F(YRepaintTest, OnTimerRepaintsAtOnceAndInvalidateAllAsksEveryControl)
{
    YControl* a = AddChild(window, "a", 0, 0, 10, 10);
    YControl* b = AddChild(window, "b", 20, 0, 10, 10);
    a->OnTimer();
    EXPECT_EQ(system.calls, (std::vector<std::string>{"invalidate 0 0 10 10", "update"}));
    system.calls.clear();
    YArray<YControl*> list;
    list.Add(b);
    list.Add(a);
    YControl::InvalidateAll(list);
    // The first control still has its whole area pending from OnTimer, as no paint pass has run
    // since, so only the second one sends a native request.
    EXPECT_EQ(system.calls, (std::vector<std::string>{"invalidate 20 0 30 10"}));
    window->liveUpdate = 0;
    a->RepaintNow();
    a->UpdateWindowNow();
    // With live updates off neither call reaches the window system; the one entry left is that of
    // InvalidateAll.
    EXPECT_EQ(system.calls.size(), 1u);
}

} // namespace
