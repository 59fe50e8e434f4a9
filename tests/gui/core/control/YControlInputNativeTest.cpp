// Input routing through the native window system: input fed at desktop points, the window
// procedure, capture and the posted click events.
#include "gui/core/window/YWindowSystemMSWindows.h"

#include "gui/core/control/YControl.h"
#include "gui/core/events/YSystemEvent.h"
#include "platform/win32/presenting.h"
#include "platform/win32/testing.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the button events it gets (hover changes left out).
class Button : public YControl
{
public:
    using YControl::YControl;
    bool OnEvent(YSystemEvent* event) override
    {
        // Relies on the order of the type values: LeftDown and LeftUp lie within the bound, while
        // the moves that also arrive under the capture lie above it.
        if (event->type <= YSystemEvent::MiddleUp)
            types.push_back(event->type);
        return false;
    }
    std::vector<int32_t> types;
};

void CountClick(YEventTarget*, intptr_t context, void*)
{
    // The context is the address of an int, so the counter has to outlive any event still posted.
    ++*reinterpret_cast<int*>(context);
}

// A shown 100 x 80 window at (100, 100) holding a 30 x 20 button at (10, 10).
class YControlInputNativeTest : public ::testing::Test
{
protected:
    YControlInputNativeTest()
    {
        // The clock stands still during a test; the destructor goes back to the steady one, or
        // later tests would inherit it.
        Win32Testing::SetTestClock(1000);
        window = new YControl(nullptr, YString("w"));
        window->InitializeWindow(nullptr, YString("W"), 1, {100, 100}, {100, 80}, 0);
        window->liveUpdate = 1;
        // Right and bottom edges are inclusive, so 100 x 80 ends at 99 and 79.
        window->visibleRect = {0, 0, 99, 79};
        button = new Button(window, YString("b"));
        button->x = button->y = button->windowX = button->windowY = 10;
        button->width = 30;
        button->height = 20;
        button->visibleRect = button->contentRect = {0, 0, 29, 19};
        button->onLeftClick.Connect(YHandlerNoAdditionals{window, reinterpret_cast<intptr_t>(&clicks), &CountClick});
        ShowWindow(system->GetNativeHandle(window), SW_SHOWNORMAL);
        Drain();
    }
    ~YControlInputNativeTest() override { Win32Testing::UseSteadyClock(); }

    void Drain()
    {
        // Tests read the click count right after Feed, so posted clicks have to run in this loop
        // as well.
        while (system->ProcessPendingMessages(0) > 0) {
        }
    }
    void Feed(int32_t x, int32_t y, bool down)
    {
        // Takes window coordinates: (20, 20) becomes desktop (120, 120), which is (10, 10) inside
        // the button.
        Win32Presenting::FeedButton(POINT{100 + x, 100 + y}, VK_LBUTTON, down);
        Drain();
    }

    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YWindowSystemMSWindows* system = static_cast<YWindowSystemMSWindows*>(gui.windowSystem);
    YControl* window = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(YControlInputNativeTest, AReleaseOutsideTheButtonReachesItThroughTheCaptureButClicksNothing)
{
    Feed(20, 20, true);
    EXPECT_EQ(window->capturedChild, button);
    EXPECT_EQ(GetCapture(), system->GetNativeHandle(window));
    // Window point (90, 70): still in the window but past the button, which ends at (39, 29).
    Win32Presenting::FeedPointerMove(POINT{190, 170});
    Drain();
    Feed(90, 70, false);
    EXPECT_EQ(button->types, (std::vector<int32_t>{YSystemEvent::LeftDown, YSystemEvent::LeftUp}));
    EXPECT_EQ(window->capturedChild, nullptr);
    EXPECT_EQ(clicks, 0);

    // A second press shows that the first capture was fully released.
    Feed(20, 20, true);
    Feed(25, 22, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(YControlInputNativeTest, MovingOverTheButtonHoversItAndLeavingTheWindowEndsTheHover)
{
    Win32Presenting::FeedPointerMove(POINT{115, 115});
    Drain();
    EXPECT_TRUE(window->mouseOver);
    EXPECT_EQ(window->hoveredChild, button);
    EXPECT_TRUE(button->mouseOver);
    // Window point (60, 60) is off the button but in the window, so just the button's hover ends.
    Win32Presenting::FeedPointerMove(POINT{160, 160});
    Drain();
    EXPECT_EQ(window->hoveredChild, nullptr);
    EXPECT_FALSE(button->mouseOver);
    Win32Presenting::FeedPointerMove(POINT{500, 500});
    Drain();
    EXPECT_FALSE(window->mouseOver);
}

} // namespace
