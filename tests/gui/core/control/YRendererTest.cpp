/*
 * Checks how the renderer gathers dirty rectangles, keeps a cached bitmap per control and brings
 * the painted pixels into a window's back buffer. The tests call the renderer directly, with sizes
 * and positions set by hand, and the style fills a control with the colour chosen for it and
 * records who was painted. Watched steps in between the preparing of the cached bitmap and the
 * painting, which is the one moment when the cleared, kept or inherited pixels can be seen.
 * Rectangles use inclusive corners throughout.
 */
#include "gui/core/control/YRenderer.h"

#include "graphics/YBitmap.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr uint32_t Black = 0xFF000000u;

std::string Text(const YRectangle& r)
{
    return YRecordingDrawer::Text(r);
}

// Lets a test look at the cached bitmap right before the control paints.
class Watched : public YControl
{
public:
    using YControl::YControl;
    std::function<void(YBitmap&)> beforePaint;
    void PaintBackground(YDrawer* drawer) override
    {
        // The bitmap is used without a null check: Render has to create it before it lets the
        // control paint.
        if (beforePaint)
            beforePaint(*YRenderer_YBitmap::FindBitmap(this));
        YControl::PaintBackground(drawer);
    }
};

class YRendererTest : public ::testing::Test
{
protected:
    YGuiEnvironment gui;
    // The cast is unchecked and holds only while the environment's style uses the bitmap renderer.
    YRenderer_YBitmap& renderer = *static_cast<YRenderer_YBitmap*>(gui.style->renderer);
};

TEST_F(YRendererTest, AddingTheSameRectangleTwiceMarksItOnce)
{
    YControl control(nullptr, YString("c"));
    EXPECT_TRUE(renderer.AddDirtyRect(&control, {2, 3, 10, 12}));
    EXPECT_FALSE(renderer.AddDirtyRect(&control, {2, 3, 10, 12}));
    // Lies wholly inside the marked area, so nothing new needs painting and the answer is false.
    EXPECT_FALSE(renderer.AddDirtyRect(&control, {4, 4, 5, 5}));
    EXPECT_TRUE(renderer.AddDirtyRect(&control, {0, 20, 1, 21}));
    // The pending area is one bounding box: {2, 3, 10, 12} joined with {0, 20, 1, 21} takes the
    // smallest left and top and the largest right and bottom.
    EXPECT_EQ(Text(control.pendingDirtyRect), "0 3 10 21");
    EXPECT_TRUE(control.hasPendingDirtyRect);
}

TEST_F(YRendererTest, ATypeZeroControlMarksOnlyTheNearestAncestorWithABitmap)
{
    YControl window(nullptr, YString("w"));
    window.controlType = YControl::TypeWindow;
    auto* panel = new YControl(&window, YString("panel"));
    panel->controlType = 3;
    panel->visibleRect = {0, 0, 20, 20};
    auto* group = new YControl(panel, YString("group"));
    group->controlType = YControl::TypeEmpty;
    group->layoutPlaced = 1;
    group->x = 10;
    group->y = 5;
    auto* leaf = new YControl(group, YString("leaf"));
    leaf->controlType = YControl::TypeEmpty;
    leaf->layoutPlaced = 1;
    leaf->x = 3;
    leaf->y = 4;

    EXPECT_TRUE(renderer.AddDirtyRect(leaf, {0, 0, 9, 9}));
    EXPECT_EQ(Text(leaf->pendingDirtyRect), "0 0 9 9");
    // The offsets add up on the way to the panel: 3 + 10 = 13 and 4 + 5 = 9, so 0..9 becomes
    // 13..22 by 9..18. The right edge is then cut to the panel's visible 20.
    EXPECT_EQ(Text(panel->pendingDirtyRect), "13 9 20 18");
    // The group has no bitmap either, so the walk passes it unmarked, and it ends at the panel
    // before it gets to the window.
    EXPECT_FALSE(group->hasPendingDirtyRect);
    EXPECT_FALSE(window.hasPendingDirtyRect);
}

TEST_F(YRendererTest, ANewCachedBitmapIsOpaqueBlackBeforeTheFirstPaint)
{
    Watched control(nullptr, YString("c"));
    control.controlType = YControl::TypeWindow;
    control.width = 6;
    control.height = 4;
    gui.style->SetColour(&control, 0xFF112233u);
    int checked = 0;
    control.beforePaint = [&](YBitmap& bitmap) {
        EXPECT_EQ(bitmap.GetWidth(), 6);
        EXPECT_EQ(bitmap.PixelAt(0, 0).GetValue(), Black);
        EXPECT_EQ(bitmap.PixelAt(5, 3).GetValue(), Black);
        EXPECT_NE(bitmap.GetSysBitmap(), nullptr);
        ++checked;
    };
    renderer.Render(&control, {0, 0, 5, 3});
    // Proves that the hook ran exactly once; without this the checks inside it could be skipped
    // unnoticed.
    EXPECT_EQ(checked, 1);
    YBitmap& bitmap = *YRenderer_YBitmap::FindBitmap(&control);
    EXPECT_EQ(bitmap.PixelAt(3, 2).GetValue(), 0xFF112233u);
    EXPECT_EQ(Text(bitmap.GetClipRectangle()), "0 0 5 3");
}

TEST_F(YRendererTest, OnlyATopLevelControlOtherThanAWindowIsClearedFirst)
{
    for (int32_t type : {YControl::TypeWindow, 3}) {
        Watched control(nullptr, YString("c"));
        control.controlType = type;
        control.width = 4;
        control.height = 4;
        gui.style->SetColour(&control, 0xFFABCDEFu);
        // Fills the bitmap with the colour while no hook is set, so the second render has old
        // pixels either to keep or to clear.
        renderer.Render(&control, {0, 0, 3, 3});
        uint32_t seen = 0;
        control.beforePaint = [&](YBitmap& bitmap) { seen = bitmap.PixelAt(1, 1).GetValue(); };
        renderer.Render(&control, {1, 1, 2, 2});
        // A window still shows its old colour before painting; type 3 at the top level has been
        // cleared to black.
        EXPECT_EQ(seen, type == YControl::TypeWindow ? 0xFFABCDEFu : Black) << type;
    }
}

TEST_F(YRendererTest, ATypeZeroControlIsNotRenderedAndDroppingForgetsTheBitmap)
{
    YControl control(nullptr, YString("c"));
    control.controlType = YControl::TypeEmpty;
    control.width = 4;
    control.height = 4;
    renderer.Render(&control, {0, 0, 3, 3});
    EXPECT_EQ(YRenderer_YBitmap::FindBitmap(&control), nullptr);
    EXPECT_TRUE(gui.style->painted.empty());

    // The same control gets a bitmap as soon as its type is no longer zero, so the type alone held
    // it back before.
    control.controlType = YControl::TypeControl;
    renderer.Render(&control, {0, 0, 3, 3});
    EXPECT_NE(YRenderer_YBitmap::FindBitmap(&control), nullptr);
    renderer.DropBitmap(&control);
    EXPECT_EQ(YRenderer_YBitmap::FindBitmap(&control), nullptr);
    // Nothing is left to drop, and the call must accept that.
    renderer.DropBitmap(&control);
}

TEST_F(YRendererTest, AChildPaintsOverItsAncestorsPixelsIntoTheWindowsBackBuffer)
{
    auto* window = new YWindow(nullptr, YString("w"), YString(), 0);
    window->width = 20;
    window->height = 20;
    gui.TestSystem()->Resize(window, 20, 20);
    auto* child = new Watched(window, YString("child"));
    child->layoutPlaced = 1;
    child->x = 5;
    child->y = 6;
    child->width = 4;
    child->height = 3;
    // Set by hand, since no layout runs here; they equal x and y because the parent is the window
    // itself.
    child->windowX = 5;
    child->windowY = 6;
    gui.style->SetColour(window, 0xFF0000FFu);
    gui.style->SetColour(child, 0xFF00FF00u);
    renderer.Render(window, {0, 0, 19, 19});
    uint32_t background = 0;
    // Set only after the window has been rendered, so the value read is what the child's bitmap
    // took over from its ancestor.
    child->beforePaint = [&](YBitmap& bitmap) { background = bitmap.PixelAt(1, 1).GetValue(); };
    renderer.Render(child, {0, 0, 3, 2});
    EXPECT_EQ(background, 0xFF0000FFu);

    YBitmap& screen = gui.TestSystem()->BackBuffer(window);
    // The child covers x 5..8 and y 6..8, so these points are one step outside and just inside its
    // left and right edges.
    EXPECT_EQ(screen.PixelAt(4, 6).GetValue(), 0xFF0000FFu);
    EXPECT_EQ(screen.PixelAt(5, 6).GetValue(), 0xFF00FF00u);
    EXPECT_EQ(screen.PixelAt(8, 8).GetValue(), 0xFF00FF00u);
    EXPECT_EQ(screen.PixelAt(9, 8).GetValue(), 0xFF0000FFu);
    // The window appears once: rendering the child reuses the window's pixels and doesn't paint it
    // again.
    EXPECT_EQ(gui.style->painted, (std::vector<YControl*>{window, child}));
}

TEST_F(YRendererTest, CreatedDrawersCarryTheControlsStyleAndState)
{
    YControl control(nullptr, YString("c"));
    control.enabled = 0;
    YDrawer* drawer = renderer.CreateDrawer(&control);
    auto* controlDrawer = dynamic_cast<YControlDrawer*>(drawer);
    ASSERT_NE(controlDrawer, nullptr);
    EXPECT_EQ(controlDrawer->GetStyle(), gui.style);
    EXPECT_EQ(controlDrawer->GetControl(), &control);
    // Made outside Render, the drawer has a style and a control but no bitmap to draw into.
    EXPECT_EQ(controlDrawer->GetBitmap(), nullptr);
    EXPECT_EQ(drawer->GetStateAlpha(), 11);
    EXPECT_EQ(drawer->GetTextShadowLevel(), 255);
    renderer.ReleaseDrawer(drawer);
    // Releasing null has to be accepted.
    renderer.ReleaseDrawer(nullptr);
}

} // namespace
