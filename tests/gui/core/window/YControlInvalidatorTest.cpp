/*
 * Drives YControlInvalidator by hand through its three stages: a request marks it, Process posts
 * an event for what is marked, and ProcessEvents turns that event into a native invalidation. The
 * fixture stops the background thread first, and the calls recorded by the test window system show
 * what reached the window. A separate test runs the real threads through two lifetimes of the GUI
 * instance.
 */
#include "gui/core/window/YControlInvalidator.h"

#include "gui/core/control/YControl.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The invalidation thread is held still so that the test runs every pass itself.
class YControlInvalidatorTest : public ::testing::Test
{
protected:
    YControlInvalidatorTest()
    {
        YControlInvalidatorThread& thread = YControlInvalidatorThread::Get();
        thread.RequestStop();
        // The thread must have ended before OnExited is called for it; otherwise its own passes
        // could mix with those the test makes.
        thread.Wait(-1);
        thread.OnExited();
        window = new YWindow(nullptr, YString("w"), YString("W"), 1);
        window->width = 100;
        window->height = 80;
        window->visibleRect = {0, 0, 99, 79};
        window->liveUpdate = 1;
        // Forgets whatever creating the window recorded, so that the tests see their own calls
        // alone.
        system.calls.clear();
    }

    YGuiEnvironment gui;
    YTestWindowSystem& system = *gui.TestSystem();
    YControl* window = nullptr;
};

TEST_F(YControlInvalidatorTest, ManyRequestsBetweenTwoPassesPostOnceAndInvalidateTheVisibleControlOnce)
{
    YControlInvalidator invalidator(window);
    EXPECT_TRUE(invalidator.IsAttached());
    for (int i = 0; i < 100; ++i)
        invalidator.InvalidateAll();
    invalidator.Process();
    YGlobalEventProcessor().ProcessEvents();
    // The visible rectangle 0 to 99 by 0 to 79 is inclusive, the native call excludes right and
    // bottom, hence 100 and 80.
    EXPECT_EQ(system.calls, (std::vector<std::string>{"invalidate 0 0 100 80"}));
    // Nothing pending: the next pass posts nothing.
    invalidator.Process();
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(system.calls.size(), 1u);
}

TEST_F(YControlInvalidatorTest, ADetachedOrDeadInvalidatorRepaintsNothing)
{
    YControlInvalidator detached(nullptr);
    detached.InvalidateAll();
    detached.Process();
    EXPECT_FALSE(detached.IsAttached());

    YControlInvalidator late(window);
    late.InvalidateAll();
    late.Process();
    // The event is already posted at this point, so the detachment has to be noticed when the
    // event runs. Destroying the invalidator below tests the same gap.
    late.Attach(nullptr);
    YGlobalEventProcessor().ProcessEvents();

    auto dying = std::make_unique<YControlInvalidator>(window);
    dying->InvalidateAll();
    dying->Process();
    dying.reset();
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_TRUE(system.calls.empty());
}

TEST(YControlInvalidatorLifeTest, TheGuiInstanceStartsAndEndsBothThreadsEachTime)
{
    // The second round shows that the shared thread object can be started again after it has
    // ended.
    for (int round = 0; round < 2; ++round) {
        YThread* force = nullptr;
        {
            YGuiEnvironment gui;
            // Points into the GUI instance, so it may be used only within this block.
            force = &gui.windows->forceThread;
            EXPECT_NE(YControlInvalidatorThread::Get().GetHandle(), nullptr);
            EXPECT_NE(force->GetHandle(), nullptr);
            gui.windows->RequestEventProcessing();
            // The wake arrives within the thread's period; wait for it without a clock.
            while (gui.TestSystem()->wakes.load() == 0)
                SwitchToThread();
        }
        EXPECT_EQ(YControlInvalidatorThread::Get().GetHandle(), nullptr);
    }
    // Requests made while no GUI instance exists change nothing.
    YControlInvalidator invalidator(nullptr);
    invalidator.InvalidateAll();
    EXPECT_FALSE(invalidator.IsAttached());
}

} // namespace
