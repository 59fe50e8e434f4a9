// Events: posts wait in the global processor until the GUI thread drains it; cancelled posts,
// destroyed events and destroyed targets leave nothing behind.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "gui/core/YEvent.h"

namespace {

class CountingTarget : public YEventTarget
{
public:
    static void Count(YEventTarget* target, intptr_t context, YOnNotifyParams* params)
    {
        auto* self = static_cast<CountingTarget*>(target);
        ++self->calls;
        self->lastContext = context;
        self->lastPosted = params->processor != nullptr;
        self->lastSender = params->sender;
    }
    YHandlerNoAdditionals Handler(intptr_t context = 0)
    {
        YHandlerNoAdditionals handler;
        handler.target = this;
        handler.context = context;
        handler.function = &Count;
        return handler;
    }
    int calls = 0;
    intptr_t lastContext = 0;
    bool lastPosted = false;
    YObject* lastSender = nullptr;
};

TEST(YEvent, PostRunsOnlyWhenTheQueueIsDrained)
{
    YEventProcessor processor;
    CountingTarget target;
    YEvent event;
    YObject sender;
    EXPECT_FALSE(event.Post(&processor, &sender));
    event.Connect(target.Handler(7));
    EXPECT_EQ(target.GetConnectionCount(), 1);

    std::thread poster([&] { EXPECT_TRUE(event.Post(&processor, &sender)); });
    poster.join();
    EXPECT_EQ(target.calls, 0);
    EXPECT_EQ(processor.GetQueueCount(), 1);
    processor.ProcessEvents();
    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(target.lastContext, 7);
    EXPECT_TRUE(target.lastPosted);
    EXPECT_EQ(target.lastSender, &sender);

    EXPECT_TRUE(event.FireNow(YOnNotifyParams()));
    EXPECT_EQ(target.calls, 2);
    EXPECT_FALSE(target.lastPosted);
}

TEST(YEvent, CancelledAndDestroyedPostsNeverRun)
{
    YEventProcessor processor;
    CountingTarget target;
    YEvent event;
    event.Connect(target.Handler());
    event.Post(&processor, nullptr);
    event.Post(&processor, nullptr);
    EXPECT_EQ(event.GetPendingCount(), 2);
    event.CancelPosts();
    EXPECT_EQ(processor.GetQueueCount(), 0);
    processor.ProcessEvents();
    EXPECT_EQ(target.calls, 0);

    {
        YEvent doomed;
        doomed.Connect(target.Handler());
        doomed.Post(&processor, nullptr);
        EXPECT_EQ(target.GetConnectionCount(), 2);
    }
    EXPECT_EQ(processor.GetQueueCount(), 0);
    EXPECT_EQ(target.GetConnectionCount(), 1);
}

TEST(YEvent, ADestroyedTargetIsDisconnected)
{
    YEventProcessor processor;
    YEvent event;
    {
        CountingTarget target;
        event.Connect(target.Handler());
    }
    EXPECT_FALSE(event.Post(&processor, nullptr));
    EXPECT_FALSE(event.FireNow(YOnNotifyParams()));
}

TEST(YEvent, AQueueEntryWithoutARecordThrows)
{
    YEventProcessor processor;
    CountingTarget target;
    YEvent event;
    event.Connect(target.Handler());
    processor.Enqueue(&event);
    EXPECT_THROW(processor.ProcessEvents(), YException);
    EXPECT_EQ(processor.GetQueueCount(), 0);
}

} // namespace
