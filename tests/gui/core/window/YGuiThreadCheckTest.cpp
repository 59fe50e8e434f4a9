// Calls on a native window from other threads: those meant for any thread pass unnoticed, a
// host that moved the window's tree to its own thread calls it freely from there, and in
// checked builds any other call stops the process.
#include "gui/core/window/YGuiThreadCheck.h"

#include "gui/core/control/YControl.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "platform/win32/presenting.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Opens the window's tree lock to the test.
class Probe : public YControl
{
public:
    using YControl::LockExclusive;
    using YControl::LockShared;
    using YControl::YControl;
};

class YGuiThreadCheckTest : public ::testing::Test
{
protected:
    YGuiThreadCheckTest()
    {
        window = new Probe(nullptr, YString("w"));
        window->InitializeWindow(nullptr, YString("W"), 1, {100, 100}, {40, 30}, 0);
        child = new Probe(window, YString("c"));
        handle = system->GetNativeHandle(window);
    }

    void Drain()
    {
        while (system->ProcessPendingMessages(0) > 0) {
        }
    }

    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YWindowSystemMSWindows* system = static_cast<YWindowSystemMSWindows*>(gui.windowSystem);
    Probe* window = nullptr;
    Probe* child = nullptr;
    HWND handle = nullptr;
};

TEST_F(YGuiThreadCheckTest, ShowingHidingWakingAndRepaintRequestsFromAWorkerDoNotCount)
{
    const uint64_t before = YForeignGuiThreadCalls();
    std::thread worker([&] {
        system->Show(window);
        system->Hide(window);
        system->InvalidateNative(child, RECT{0, 0, 5, 5}, 1);
        system->InvalidateNative(child, RECT{0, 0, 5, 5}, 0);
        system->WakeGuiThread();
        PostMessageW(handle, WM_USER + 1, 0, 0);
        InvalidateRect(handle, nullptr, FALSE);
    });
    worker.join();
    Drain();
    EXPECT_EQ(YForeignGuiThreadCalls(), before);
}

TEST_F(YGuiThreadCheckTest, AHostThatMovedTheTreeToItsThreadCallsTheWindowFromThere)
{
    const uint64_t before = YForeignGuiThreadCalls();
    std::thread host([&] {
        ASSERT_TRUE(Win32Presenting::RebindWindowTree(handle));
        {
            auto guard = child->LockShared();
        }
        system->Move(window, 10, 20);
        YRectangle placed;
        system->GetWindowRect(window, placed);
        EXPECT_EQ(placed.left, 10);
        EXPECT_EQ(placed.top, 20);
    });
    host.join();
    // Back to this thread, which destroys it.
    ASSERT_TRUE(Win32Presenting::RebindWindowTree(handle));
    EXPECT_EQ(YForeignGuiThreadCalls(), before);
}

#if defined(YOMBREL_ASSERTIONS)
using YGuiThreadCheckDeathTest = YGuiThreadCheckTest;

TEST_F(YGuiThreadCheckDeathTest, ATreeLockOrASlotTakenOnAnotherThreadStopsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([&] { auto guard = child->LockExclusive(); }).join(),
                 "GUI call off the window's thread \\(window \"w\"\\)");
    EXPECT_DEATH(std::thread([&] { system->IsMaximized(window); }).join(), "GUI call off the window's thread");
}
#endif

} // namespace
