/*
 * Checks how several MessageLoopCounter objects share one window system. A counting object raises
 * loopCount for its lifetime and leaves its thread in loopThread. A check-only object, made with
 * true, throws when another thread is running a loop. Nested counters are released in reverse
 * order by their scopes.
 */
#include "gui/core/window/MessageLoopCounter.h"

#include "core/YObject.h"
#include "gui/core/window/YWindowSystemMSWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Runs a check-only counter on another thread; answers the message it threw, or "".
std::string CheckOnOtherThread(YWindowSystem& system)
{
    std::string message;
    std::thread other([&] {
        try {
            MessageLoopCounter check(&system, true);
        } catch (const YException& e) {
            message = e.GetMessage().ToStdString();
        }
    });
    // The lambda writes the local message by reference, so it may be read only after the join.
    other.join();
    return message;
}

} // namespace

TEST(MessageLoopCounterTest, CheckOnlyRefusesWhileAnotherThreadRunsALoop)
{
    YWindowSystemMSWindows system;
    EXPECT_EQ(CheckOnOtherThread(system), "");
    {
        MessageLoopCounter loop(&system, false);
        EXPECT_EQ(system.loopCount, 1);
        // The loop's own thread may go on.
        EXPECT_NO_THROW(MessageLoopCounter(&system, true));
        EXPECT_EQ(CheckOnOtherThread(system), "MessageLoopCounter not available.");
        {
            MessageLoopCounter nested(&system, false);
            EXPECT_EQ(system.loopCount, 2);
        }
        EXPECT_EQ(system.loopCount, 1);
    }
    EXPECT_EQ(system.loopCount, 0);
    EXPECT_EQ(CheckOnOtherThread(system), "");
}

TEST(MessageLoopCounterTest, LeavingGivesTheOwnerThreadBackThatHeldTheCounterBefore)
{
    YWindowSystemMSWindows system;
    MessageLoopCounter outer(&system, false);
    const DWORD gui = system.loopThread;
    // The inner counter lives and dies on the other thread while the outer one still counts, so
    // its destructor must restore the earlier owner and not clear it.
    std::thread([&] { MessageLoopCounter inner(&system, false); }).join();
    EXPECT_EQ(system.loopThread, gui);
    EXPECT_EQ(system.loopCount, 1);
    EXPECT_NO_THROW(MessageLoopCounter(&system, true));
}
