/*
 * Tests how the native window system pumps, translates and paints, using one small window on a
 * test clock. Tests post, send or feed messages and then look at the events that Probe recorded,
 * the window's flags or the pixels on its surface. Messages sent from this thread are handled at
 * once, while posted ones wait for Drain or a single pump call. Time stands still unless a test
 * advances the clock, so timers and deadlines can be checked exactly.
 */
#include "gui/core/window/YWindowSystemMSWindows.h"

#include "graphics/YAlphaMask.h"
#include "gui/core/control/YControl.h"
#include "gui/core/events/YSystemEvent.h"
#include "platform/win32/presenting.h"
#include "platform/win32/testing.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Records the events it gets and counts its timer ticks; a tick may store a modal result.
class Probe : public YControl
{
public:
    using YControl::YControl;
    // Hover changes are not recorded.
    bool OnEvent(YSystemEvent* event) override
    {
        if (event->type != YSystemEvent::MouseEnter && event->type != YSystemEvent::MouseLeave)
            events.push_back(*event);
        // The base class is not called, so an event is recorded without the control's own reaction
        // to it.
        return true;
    }
    // The result is written straight into the top window, without EndModal, to test that the modal
    // loop notices it there too.
    void OnTimer() override
    {
        ++ticks;
        if (resultOnTick != 0)
            topWindow->modalResult = resultOnTick;
    }

    // Copies, so they can still be read after the event has been handled.
    std::vector<YSystemEvent> events;
    int32_t ticks = 0;
    int32_t resultOnTick = 0;
};

// A shown 40 x 30 window of the native window system at (100, 100), on the test clock.
class YWindowProcTest : public ::testing::Test
{
protected:
    // Shows the window through the native call, which bypasses the control's own first showing.
    // The fields that painting needs are therefore set by hand; the edges of visibleRect are
    // inclusive, 39 and 29 for 40 x 30. What the showing itself causes is drained and forgotten,
    // so tests start with an empty list.
    YWindowProcTest()
    {
        Win32Testing::SetTestClock(1000);
        window = new Probe(nullptr, YString("w"));
        window->InitializeWindow(nullptr, YString("W"), 1, {100, 100}, {40, 30}, 0);
        window->liveUpdate = 1;
        window->visibleRect = {0, 0, 39, 29};
        handle = system->GetNativeHandle(window);
        ShowWindow(handle, SW_SHOWNORMAL);
        Drain();
        window->events.clear();
    }
    ~YWindowProcTest() override { Win32Testing::UseSteadyClock(); }

    // Repeats until a pass handles nothing, as a single pass stops at 1024 messages or after a run
    // of busy ones.
    void Drain()
    {
        while (system->ProcessPendingMessages(0) > 0) {
        }
    }

    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YWindowSystemMSWindows* system = static_cast<YWindowSystemMSWindows*>(gui.windowSystem);
    Probe* window = nullptr;
    HWND handle = nullptr;
};

TEST_F(YWindowProcTest, OnePumpCallDispatchesAtMost1024AndLosesNone)
{
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(PostMessageW(handle, WM_NULL, 0, 0));
    // The cap makes a flooded pump come back to its caller; the remaining 2000 - 1024 = 976 stay
    // queued for the next call.
    EXPECT_EQ(system->ProcessPendingMessages(0), 1024);
    EXPECT_EQ(system->ProcessPendingMessages(0), 976);
    EXPECT_EQ(system->ProcessPendingMessages(0), 0);
}

TEST_F(YWindowProcTest, ARunOfElevenBusyMessagesEndsThePumpAndAnyOtherMessageResetsTheRun)
{
    for (int i = 0; i < 12; ++i)
        PostMessageW(handle, YWindowSystemMSWindows::WakeMessage, 0, 0);
    // The eleventh busy message in a row is still dispatched and counted, then the pass ends and
    // leaves one.
    EXPECT_EQ(system->ProcessPendingMessages(0), 11);
    EXPECT_EQ(system->ProcessPendingMessages(0), 1);
    // Timer messages count as busy too. The different one at index 10 splits them into two runs of
    // ten, both short of eleven, so a single pass handles all 21.
    for (int i = 0; i < 21; ++i)
        PostMessageW(handle, i == 10 ? WM_NULL : WM_TIMER, 0, 0);
    EXPECT_EQ(system->ProcessPendingMessages(0), 21);
}

TEST_F(YWindowProcTest, AQuitStopsThePumpAndTheModalLoopAndIsPostedAgain)
{
    // As on Windows, the quit comes once the posted messages are read.
    PostMessageW(handle, WM_NULL, 0, 0);
    PostQuitMessage(4);
    PostMessageW(handle, WM_NULL, 0, 0);
    // Both ordinary messages are counted, the second too although it was posted after the quit;
    // the quit itself is not.
    EXPECT_EQ(system->ProcessPendingMessages(0), 2);
    // Returns at once, because the pump has put the quit back into the queue. No result is stored
    // for the window.
    system->RunModalLoop(window);
    EXPECT_EQ(window->modalResult, 0);
    MSG message{};
    // The loop has posted it once more, exit code included, so that an outer loop would learn of
    // it as well.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 4u);
}

TEST_F(YWindowProcTest, EndModalKeepsTheFirstResultAndADirectlyStoredResultEndsAfterItsMessage)
{
    // Called before the loop starts: the loop must still see the result and end, and the later 5
    // must not replace the 3.
    system->EndModal(window, 3);
    system->EndModal(window, 5);
    system->RunModalLoop(window);
    EXPECT_EQ(window->modalResult, 3);
    // Clears what the first half may have left in the queue, as the count at the end must be
    // exact.
    Drain();

    window->modalResult = 0;
    window->resultOnTick = 7;
    // The message carries the control whose OnTimer is to run, here the window itself.
    PostMessageW(handle, WM_TIMER, reinterpret_cast<WPARAM>(window), 0);
    PostMessageW(handle, WM_NULL, 0, 0);
    system->RunModalLoop(window);
    EXPECT_EQ(window->ticks, 1);
    EXPECT_EQ(window->modalResult, 7);
    // The loop ended right after the timer message, so the one posted behind it is still waiting.
    EXPECT_EQ(system->ProcessPendingMessages(0), 1);
}

TEST_F(YWindowProcTest, ATimerOf200FiresEvery200MillisecondsUntilItStops)
{
    auto* child = new Probe(window, YString("c"));
    child->StartTimer(200);
    std::vector<int32_t> ticks;
    for (int step = 1; step <= 6; ++step) {
        Win32Testing::AdvanceTestClock(100);
        Drain();
        ticks.push_back(child->ticks);
    }
    // Steps of 100 ms reach the period at 200, 400 and 600, so the count rises on each second step
    // only.
    EXPECT_EQ(ticks, (std::vector<int32_t>{0, 1, 1, 2, 2, 3}));
    child->StopTimer();
    // Five more periods pass without a tick once the timer is stopped.
    Win32Testing::AdvanceTestClock(1000);
    Drain();
    EXPECT_EQ(child->ticks, 3);
}

TEST_F(YWindowProcTest, TheWheelDeltaIsSignedAndThePositionIsTheCursorInTheWindow)
{
    Win32Presenting::FeedPointerMove(POINT{110, 120});
    Drain();
    // Moving the pointer is recorded as well; it is dropped here so that the wheel event stands
    // alone.
    window->events.clear();
    Win32Presenting::FeedWheel(POINT{110, 120}, -120);
    Drain();
    ASSERT_EQ(window->events.size(), 1u);
    const YSystemEvent& wheel = window->events[0];
    EXPECT_EQ(wheel.type, YSystemEvent::Wheel);
    // Read as an unsigned 16-bit value, this delta would be 65416.
    EXPECT_EQ(wheel.wheelDelta, -120);
    // The message is fed a screen point; less the window's corner at (100, 100), it becomes (10,
    // 20).
    EXPECT_EQ(wheel.x, 10);
    EXPECT_EQ(wheel.y, 20);
}

TEST_F(YWindowProcTest, MouseMessagesCarrySignedClientPointsAndKeysGoThroughTheDispatch)
{
    // The point is packed as two signed 16-bit halves: the low one, 0xFFFE, is x = -2 and the high
    // one is y = 5. Such negative values occur when the mouse is left of the window.
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, static_cast<LPARAM>(0x0005FFFEu));
    SendMessageW(handle, WM_KEYDOWN, 'A', 0);
    ASSERT_EQ(window->events.size(), 2u);
    EXPECT_EQ(window->events[0].type, YSystemEvent::LeftDown);
    EXPECT_EQ(window->events[0].x, -2);
    EXPECT_EQ(window->events[0].y, 5);
    EXPECT_EQ(window->events[0].modifiers, YSystemEvent::LeftButton | YSystemEvent::Shift);
    EXPECT_EQ(window->events[1].type, YSystemEvent::KeyDown);
    EXPECT_EQ(window->events[1].keyCode, 'A');

    // No input while suppressed after a hide, except moves.
    gui.windows->hideTime = GetTickCount64() + 100;
    SendMessageW(handle, WM_LBUTTONDOWN, 0, 0);
    SendMessageW(handle, WM_MOUSEMOVE, 0, 0);
    // Two events were there before; only the move was added, the click was swallowed.
    EXPECT_EQ(window->events.size(), 3u);
    // The clock now stands exactly at the deadline, and that is enough for clicks to pass again.
    Win32Testing::AdvanceTestClock(100);
    SendMessageW(handle, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(window->events.size(), 4u);
    // The deadline is back at 0, which means that nothing is held back.
    EXPECT_EQ(gui.windows->hideTime.load(), 0u);
}

TEST_F(YWindowProcTest, FocusChangesSetAndClearTheActiveFlag)
{
    SendMessageW(handle, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(window->active);
    SendMessageW(handle, WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(window->active);
    ASSERT_EQ(window->events.size(), 2u);
    EXPECT_EQ(window->events[1].type, YSystemEvent::Activation);
    EXPECT_EQ(window->events[1].active, 0);
}

TEST_F(YWindowProcTest, SizingKeepsTheWidthBetweenTheMinimalAndTheMaximalTrackWidthPlusOne)
{
    window->minimalWidth = 100;
    window->minimalHeight = 50;
    window->maximalHeight = 80;
    window->resizableX = 0;
    struct Case
    {
        RECT dragged;
        RECT limited;
    };
    // The limits are one above the fields. The width cannot be resized, so it is held at 101: from
    // a left edge of 10, both 60 and 400 become 111. The height may go from 51 to 81, giving 61
    // and 91. The last case is within the limits and stays as it is.
    const Case cases[] = {
        {{10, 10, 60, 40}, {10, 10, 111, 61}},
        {{10, 10, 400, 200}, {10, 10, 111, 91}},
        {{0, 0, 101, 70}, {0, 0, 101, 70}},
    };
    for (const Case& c : cases) {
        // The handler changes the rectangle in place through the pointer, so it gets a copy.
        RECT r = c.dragged;
        SendMessageW(handle, 0x0214, 0, reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(r.right, c.limited.right) << c.dragged.right;
        EXPECT_EQ(r.bottom, c.limited.bottom) << c.dragged.bottom;
    }
}

TEST_F(YWindowProcTest, ResizingByOnePixelRecreatesTheBackBufferAndRepaintsEveryControl)
{
    auto* child = new YControl(window, YString("child"));
    child->x = 5;
    child->y = 5;
    child->width = 10;
    child->height = 10;
    child->windowX = 5;
    child->windowY = 5;
    child->visibleRect = {0, 0, 9, 9};
    gui.style->SetColour(window, 0xFF112233u);
    gui.style->SetColour(child, 0xFF445566u);
    window->InvalidateControl();
    Drain();
    const Win32Presenting::Surface surface = Win32Presenting::SurfaceOf(handle);
    ASSERT_EQ(surface.width, 40);
    // Pixels are stored row by row, at y * width + x. The point (2, 2) shows the window alone,
    // while (7, 7) lies in the child, which covers 5 to 14 both ways.
    EXPECT_EQ(surface.pixels[2 * 40 + 2] & 0xFFFFFFu, 0x112233u);
    EXPECT_EQ(surface.pixels[7 * 40 + 7] & 0xFFFFFFu, 0x445566u);
    // A reference, not a copy: the same object is read again after the resize.
    const YBitmap& buffer = YWindowSystemMSWindows::GetDescriptor(window)->backBuffer;
    EXPECT_EQ(buffer.GetWidth(), 40);

    gui.style->painted.clear();
    window->width = 41;
    window->visibleRect = {0, 0, 40, 29};
    SetWindowPos(handle, nullptr, 0, 0, 41, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A native request, which by itself names no control. Both are painted nonetheless, because
    // the new buffer holds nothing that could be copied to the screen.
    InvalidateRect(handle, nullptr, FALSE);
    Drain();
    EXPECT_EQ(buffer.GetWidth(), 41);
    EXPECT_EQ(gui.style->painted, (std::vector<YControl*>{window, child}));
    // Column 40 did not exist before the resize, so its colour proves that the new edge was
    // painted.
    EXPECT_EQ(Win32Presenting::SurfaceOf(handle).pixels[2 * 41 + 40] & 0xFFFFFFu, 0x112233u);
}

// A paint from a pass whose budget is spent renders one control and stops: the screen keeps
// the last whole frame, the window stays invalid and the next passes go on where it stopped.
// What is asked for meanwhile comes in the frame after; UpdateWindow finishes a frame at once.
TEST_F(YWindowProcTest, APaintPastItsPassesBudgetGoesOnInTheNextPassesAndShowsOnlyWholeFrames)
{
    auto child = [&](const YString& name, int32_t x) {
        auto* c = new YControl(window, name);
        c->x = c->windowX = x;
        c->y = c->windowY = 5;
        c->width = c->height = 10;
        c->visibleRect = {0, 0, 9, 9};
        return c;
    };
    YControl* a = child(YString("a"), 5);
    YControl* b = child(YString("b"), 20);
    auto colours = [&](uint32_t w, uint32_t ca, uint32_t cb) {
        gui.style->SetColour(window, 0xFF000000u | w);
        gui.style->SetColour(a, 0xFF000000u | ca);
        gui.style->SetColour(b, 0xFF000000u | cb);
        window->InvalidateControl();
    };
    // Samples one point of the window, one of a and one of b, which lie side by side in the same
    // row.
    auto shown = [&] {
        const Win32Presenting::Surface surface = Win32Presenting::SurfaceOf(handle);
        return std::vector<uint32_t>{surface.pixels[2 * 40 + 2] & 0xFFFFFFu, surface.pixels[7 * 40 + 7] & 0xFFFFFFu,
                                     surface.pixels[7 * 40 + 22] & 0xFFFFFFu};
    };
    auto invalid = [&] {
        // Passing FALSE only asks; the invalid region is left for the paint to come.
        RECT update{};
        return GetUpdateRect(handle, &update, FALSE) != FALSE;
    };
    colours(0x112233, 0x445566, 0x778899);
    Drain();
    const std::vector<uint32_t> first{0x112233, 0x445566, 0x778899};
    ASSERT_EQ(shown(), first);

    colours(0x100000, 0x200000, 0x300000);
    gui.style->painted.clear();
    Win32Presenting::PumpThreadMessages(1, 0);
    EXPECT_EQ(gui.style->painted, (std::vector<YControl*>{window}));
    EXPECT_EQ(shown(), first);
    EXPECT_TRUE(invalid());
    // Asked for while the frame is open: painted now with the colour it has, and again after.
    gui.style->SetColour(a, 0xFF400000u);
    // The open frame has painted only the window so far. When a's turn comes in the next pass it
    // takes the new colour, and the request still leads to another paint later.
    a->InvalidateControl();
    Win32Presenting::PumpThreadMessages(1, 0);
    EXPECT_EQ(shown(), first);
    Win32Presenting::PumpThreadMessages(1, 0);
    EXPECT_EQ(gui.style->painted, (std::vector<YControl*>{window, a, b}));
    EXPECT_EQ(shown(), (std::vector<uint32_t>{0x100000, 0x400000, 0x300000}));
    // The frame is complete, but the request made for a while it was open is still to be served.
    EXPECT_TRUE(invalid());
    gui.style->painted.clear();
    Drain();
    // The follow-up frame paints just the control that was asked for, not its parent or sibling.
    EXPECT_EQ(gui.style->painted, (std::vector<YControl*>{a}));
    EXPECT_FALSE(invalid());

    colours(0x500000, 0x600000, 0x700000);
    Win32Presenting::PumpThreadMessages(1, 0);
    EXPECT_EQ(shown(), (std::vector<uint32_t>{0x100000, 0x400000, 0x300000}));
    UpdateWindow(handle);
    EXPECT_EQ(shown(), (std::vector<uint32_t>{0x500000, 0x600000, 0x700000}));
    EXPECT_FALSE(invalid());

    // A new back buffer has no whole frame to keep showing: its first frame comes whole.
    colours(0x800000, 0x900000, 0xA00000);
    // Leaves a frame open on purpose, so that the resize below comes in the middle of it.
    Win32Presenting::PumpThreadMessages(1, 0);
    window->width = 41;
    window->visibleRect = {0, 0, 40, 29};
    SetWindowPos(handle, nullptr, 0, 0, 41, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(handle, nullptr, FALSE);
    gui.style->painted.clear();
    // The resize may queue other messages ahead of the paint, so the loop runs until something is
    // painted. The bound of 20 ends the test with a failure instead of a hang.
    for (int i = 0; i < 20 && gui.style->painted.empty(); ++i)
        Win32Presenting::PumpThreadMessages(1, 0);
    EXPECT_EQ(gui.style->painted, (std::vector<YControl*>{window, a, b}));
    const Win32Presenting::Surface resized = Win32Presenting::SurfaceOf(handle);
    EXPECT_EQ(resized.pixels[2 * 41 + 2] & 0xFFFFFFu, 0x800000u);
    EXPECT_EQ(resized.pixels[7 * 41 + 22] & 0xFFFFFFu, 0xA00000u);
}

TEST_F(YWindowProcTest, ShowFromAWorkerWaitsForTheGuiThreadAndHideHoldsBackClicks)
{
    system->Hide(window);
    EXPECT_FALSE(system->IsVisible(window));
    // Can be compared exactly, since the test clock does not move between the two.
    EXPECT_EQ(gui.windows->hideTime.load(), GetTickCount64() + 100);
    std::thread worker([&] { system->Show(window); });
    // Nothing is pumped here, so the join returns only because Show does not block the worker
    // until the window is shown.
    worker.join();
    EXPECT_FALSE(system->IsVisible(window));
    EXPECT_EQ(system->loopCount, 0);
    Drain();
    EXPECT_TRUE(system->IsVisible(window));
}

TEST_F(YWindowProcTest, CopyWindowToBitmapRepaintsAtOnceAndCopiesTheBackBufferOpaque)
{
    gui.style->SetColour(window, 0x00ABCDEFu);
    YBitmap copy;
    // There is no Drain after the colour change: the copy itself has to bring the buffer up to
    // date.
    EXPECT_TRUE(system->CopyWindowToBitmap(window, &copy));
    ASSERT_EQ(copy.GetWidth(), 40);
    ASSERT_EQ(copy.GetHeight(), 30);
    // The colour was set with an alpha of 0, yet the copy reads 0xFF there.
    EXPECT_EQ(copy.PixelAt(39, 29).GetValue(), 0xFFABCDEFu);
}

TEST_F(YWindowProcTest, AShapedWindowKeepsItsRegionAndIsHitOnlyInsideIt)
{
    YAlphaMask mask;
    mask.SetSize(40, 30);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 20; ++x)
            mask.SetCoverage(x, y, 100);
    // One step short of the 100 used above, to test the limit: 100 belongs to the shape, 99 does
    // not.
    mask.SetCoverage(20, 0, 99);
    system->SetWindowShape(window, mask);
    // Less the window's corner these points are (5, 5) inside the covered left half, (25, 5)
    // outside it and (20, 0), the pixel with 99.
    EXPECT_EQ(WindowFromPoint(POINT{105, 105}), handle);
    EXPECT_NE(WindowFromPoint(POINT{125, 105}), handle);
    EXPECT_NE(WindowFromPoint(POINT{120, 100}), handle);
}

TEST_F(YWindowProcTest, DrawingTheSameDragFrameTwiceLeavesTheScreenUnchanged)
{
    const Win32Testing::GdiScreenView screen = Win32Testing::GdiScreen();
    ASSERT_NE(screen.pixels, nullptr);
    // The view refers to the live screen, so the pixels are copied before anything is drawn.
    const std::vector<uint32_t> before(screen.pixels, screen.pixels + screen.width * screen.height);
    system->DrawDragFrame(window, 300, 200, 50, 40, 0);
    const std::vector<uint32_t> framed(screen.pixels, screen.pixels + screen.width * screen.height);
    // Without this check a function that draws nothing would pass the test.
    EXPECT_NE(framed, before);
    // Drawing again is what erases the frame, so the rectangle must be exactly the same as before.
    system->DrawDragFrame(window, 300, 200, 50, 40, 1);
    const std::vector<uint32_t> after(screen.pixels, screen.pixels + screen.width * screen.height);
    EXPECT_EQ(after, before);
}

} // namespace
