/*
 * Drives window moving, resizing, embedding and minimising against a recording window system
 * instead of a real desktop. A press goes through DispatchEvent, which decides whether a drag
 * begins and calls BeginResize or BeginMove; DragWindow overrides both to log the call and set the
 * drag state. The tests then call DragMoveOrResize and EndDrag themselves and compare the window's
 * fields with the recorded native state.
 */
#include "gui/core/control/YControl.h"

#include "gui/core/events/YSystemEvent.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the drags it is asked to start.
class DragWindow : public YControl
{
public:
    DragWindow() : YControl(nullptr, YString("w")) {}
    void BeginResize(int32_t, int32_t, uint8_t edges) override
    {
        starts.push_back("resize " + std::to_string(edges));
        // DragMoveOrResize works from this state, so the override has to set it as well as log the
        // call.
        resizeEdges = edges;
        dragging = 1;
    }
    void BeginMove(int32_t px, int32_t py) override
    {
        starts.push_back("move");
        // Keeps the press point, from which a later move works out its distance.
        dragX = px;
        dragY = py;
        moving = 1;
        dragging = 1;
    }
    std::vector<std::string> starts;
};

// A 300 x 200 window at (500, 300) of minimal size 200 x 100.
class YControlWindowOpsTest : public ::testing::Test
{
protected:
    YControlWindowOpsTest()
    {
        window = new DragWindow;
        // Construction alone is not enough: this call sets up the native window that the tests
        // look up by the control's address.
        window->InitializeWindow(nullptr, YString("W"), 1, {500, 300}, {300, 200}, 0);
        window->x = 500;
        window->y = 300;
        window->minimalWidth = 200;
        window->minimalHeight = 100;
        // The corners are inclusive, so 0 to 299 is 300 pixels wide and 0 to 199 is 200 high.
        window->visibleRect = {0, 0, 299, 199};
        // Drops the calls made during setup, so a test compares only its own.
        system.calls.clear();
    }

    int32_t Press(int32_t px, int32_t py)
    {
        YSystemEvent event;
        event.type = YSystemEvent::LeftDown;
        event.x = px;
        event.y = py;
        return window->DispatchEvent(&event);
    }

    // Declared before system, which is initialised from it; members are initialised in declaration
    // order.
    YGuiEnvironment gui;
    YTestWindowSystem& system = *gui.TestSystem();
    DragWindow* window = nullptr;
};

TEST_F(YControlWindowOpsTest, DraggingTheLeftEdgeStopsAtTheMinimalWidth)
{
    window->resizeEdges = YControl::BorderLeft;
    EXPECT_TRUE(window->DragMoveOrResize(150, 50));
    // Moving the left edge by 150 would leave a width of 150. The minimum of 200 allows only 100,
    // so the edge stops at 600 and the right side stays at 799.
    EXPECT_EQ(window->dragX, 500 + 100);
    EXPECT_EQ(window->dragWidth, 200);
    EXPECT_EQ(YRecordingDrawer::Text(system.natives.at(window).rectangle), "600 300 799 499");
    EXPECT_TRUE(window->EndDrag(150, 50));
    EXPECT_EQ(window->resizeEdges, 0);
    EXPECT_EQ(system.calls.back(), "release capture");
    // With no edge or move active any more, a further drag is refused.
    EXPECT_FALSE(window->DragMoveOrResize(10, 10));

    // Resizable only vertically, the minimal width is also the largest.
    window->resizableX = 0;
    window->resizeEdges = YControl::BorderBottom;
    window->DragMoveOrResize(280, 150);
    EXPECT_EQ(window->dragWidth, 200);
    EXPECT_EQ(window->dragHeight, 150);
}

TEST_F(YControlWindowOpsTest, APressAtTheRightBorderResizesAndEmbeddedWindowsNeitherMoveNorGrowLeft)
{
    Press(298, 100);
    // The right border is 2. The corner press further down gives 10, which is 2 for right plus 8
    // for bottom.
    EXPECT_EQ(window->starts, (std::vector<std::string>{"resize 2"}));
    window->EndDrag(298, 100);
    window->starts.clear();

    // An invented handle is enough, because the window system here is a test double.
    window->SetHostWindow(reinterpret_cast<HWND>(0x10), 0);
    EXPECT_TRUE(window->embeddedInHost);
    EXPECT_FALSE(window->IsMovable());
    Press(1, 100);
    EXPECT_TRUE(window->starts.empty());
    // The right and bottom edges still resize it, by its client size.
    Press(298, 198);
    EXPECT_EQ(window->starts, (std::vector<std::string>{"resize 10"}));
    window->DragMoveOrResize(250, 150);
    // While embedded, the size follows the pointer directly: 250, 150 becomes the width and
    // height.
    EXPECT_EQ(window->width, 250);
    EXPECT_EQ(window->height, 150);
    window->SetHostWindow(nullptr, 0);
    EXPECT_FALSE(window->embeddedInHost);
}

TEST_F(YControlWindowOpsTest, MovesStartOnlyFromTheDragArea)
{
    // The fill style's drag area is the top border.
    Press(150, 100);
    EXPECT_TRUE(window->starts.empty());
    Press(150, 1 + 30);
    EXPECT_TRUE(window->starts.empty());
    // With resizing switched off, a press on the top border is free to start a move.
    window->resizableX = window->resizableY = 0;
    Press(150, 1);
    EXPECT_EQ(window->starts, (std::vector<std::string>{"move"}));
    EXPECT_TRUE(window->DragMoveOrResize(160, 11));
    // The pointer went from 150, 1 to 160, 11, so the window at 500, 300 moves by 10 each way.
    EXPECT_EQ(system.calls.back(), "move 510 310");
    EXPECT_TRUE(window->EndDrag(160, 11));
    EXPECT_FALSE(window->moving);
}

TEST_F(YControlWindowOpsTest, MinimisingAModalDialogTakesItsOwnersAlong)
{
    auto* dialog = new DragWindow;
    dialog->InitializeWindow(window, YString("D"), 0, {0, 0}, {50, 50}, 0);
    dialog->modal = 1;
    EXPECT_TRUE(dialog->CanMinimizeWindow());
    dialog->MinimizeWindow();
    EXPECT_TRUE(system.natives.at(dialog).minimized);
    EXPECT_TRUE(system.natives.at(window).minimized);

    // Reset so that the last check can only see the effect of the second call.
    system.natives.at(dialog).minimized = system.natives.at(window).minimized = false;
    // An owner embedded in a host blocks minimising for its dialog as well, and MinimizeWindow
    // then does nothing.
    window->embeddedInHost = 1;
    EXPECT_FALSE(dialog->CanMinimizeWindow());
    dialog->MinimizeWindow();
    EXPECT_FALSE(system.natives.at(dialog).minimized);
}

TEST_F(YControlWindowOpsTest, TheDragFramePassesOneToDrawAndZeroToErase)
{
    // Four different values, so swapped arguments would show in the recorded text.
    window->dragX = 1;
    window->dragY = 2;
    window->dragWidth = 3;
    window->dragHeight = 4;
    window->DrawDragFrame();
    window->EraseDragFrame();
    EXPECT_EQ(system.calls, (std::vector<std::string>{"frame 1 2 3 4 1", "frame 1 2 3 4 0"}));
}

} // namespace
