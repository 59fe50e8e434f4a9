// Deleting a window whose handler still runs waits for the handler and the next drain of the
// event queue; an idle window goes at once.
#include "gui/core/control/YDeferredDeletion.h"

#include <gtest/gtest.h>

namespace {

// Reports its destruction through a flag owned by the test, which stays readable after the control
// is gone.
class Watched : public YControl
{
public:
    explicit Watched(bool* deleted) : YControl(nullptr, YString("watched")), deleted_(deleted) {}
    ~Watched() override { *deleted_ = true; }

private:
    bool* deleted_;
};

void Drain()
{
    YGlobalEventProcessor().ProcessEvents();
}

} // namespace

TEST(YDeferredDeletion, AnIdleControlIsDeletedAtOnce)
{
    bool deleted = false;
    YDeleteWhenIdle(new Watched(&deleted));
    EXPECT_TRUE(deleted);
    // Null is accepted and ignored.
    YDeleteWhenIdle(nullptr);
}

TEST(YDeferredDeletion, ABusyControlWaitsForItsLastHandlerAndTheNextDrain)
{
    bool deleted = false;
    auto* control = new Watched(&deleted);
    {
        YBusyScope outer(control);
        {
            YBusyScope inner(control);
            // Scopes nest by counting, so the inner one ending leaves the control busy.
            EXPECT_EQ(YGetBusyCount(control), 2);
            YDeleteWhenIdle(control);
            YDeleteWhenIdle(control); // asking again changes nothing
            EXPECT_TRUE(YIsDeletionPending(control));
        }
        // Drains too early on purpose: the count is still 1, so the request must survive this
        // drain without being carried out.
        Drain();
        EXPECT_FALSE(deleted) << "the outer handler still runs";
        EXPECT_EQ(YGetBusyCount(control), 1);
    }
    EXPECT_FALSE(deleted) << "not before the drain";
    Drain();
    EXPECT_TRUE(deleted);
}

TEST(YDeferredDeletion, AScopeThatEndsWithoutADeletionLeavesTheControlAlone)
{
    bool deleted = false;
    auto* control = new Watched(&deleted);
    {
        YBusyScope busy(control);
    }
    // No deletion was requested, so the scope's end must have queued nothing for this drain.
    Drain();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(YGetBusyCount(control), 0);
    EXPECT_FALSE(YIsDeletionPending(control));
    // The count is back at 0, so the deletion happens at once, without a drain.
    YDeleteWhenIdle(control);
    EXPECT_TRUE(deleted);
}
