// Posting from other threads while the GUI thread drains: every post arrives once, on the
// draining thread, and each thread's posts keep their order.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "gui/core/events/YEvent.h"
#include "system/YThread.h"

namespace {

// Not a multiple of 64, so the count of notifications per thread has to round up.
constexpr int32_t PostsPerThread = 5000;

class Collector : public YEventTarget
{
public:
    // Runs inside ProcessEvents, and the test calls that from its own thread alone, so the
    // counters here are plain integers without a lock.
    void OnClick(YOnClickParams* params)
    {
        EXPECT_EQ(std::this_thread::get_id(), guiThread);
        ++received;
        // x names the posting thread, y counts its posts.
        int32_t& last = lastOf[params->x];
        EXPECT_EQ(params->y, last + 1);
        last = params->y;
    }
    std::thread::id guiThread = std::this_thread::get_id();
    int32_t received = 0;
    // Starting at -1 makes the first post, y = 0, satisfy the same last + 1 check as later ones. A
    // lost, doubled or reordered post breaks the chain.
    int32_t lastOf[2] = {-1, -1};
};

TEST(YEventThreads, TwoPostersAndADrainingGuiThread)
{
    YEventProcessor processor;
    Collector collector;
    YEvent<YOnClickParams> clicks;
    YEvent<YOnNotifyParams> notifications;
    int32_t notified = 0;
    struct NotifyCounter : YEventTarget
    {
        int32_t* count;
        void OnNotify(YOnNotifyParams*) { ++*count; }
    } notifyCounter;
    notifyCounter.count = &notified;
    clicks.Connect<&Collector::OnClick>(&collector);
    notifications.Connect<&NotifyCounter::OnNotify>(&notifyCounter);

    std::atomic<int32_t> finished{0};
    std::vector<std::thread> posters;
    for (int32_t t = 0; t < 2; ++t)
        posters.emplace_back([&, t] {
            // t is captured by value because the loop changes it while the thread runs. The rest
            // is captured by reference, so both threads must be joined before the test's locals go
            // away.
            for (int32_t i = 0; i < PostsPerThread; ++i) {
                EXPECT_TRUE(clicks.PostClick(&processor, nullptr, t, i));
                if (i % 64 == 0)
                    notifications.Post(&processor, YOnNotifyParams{});
            }
            // Comes after the thread's last post, so a count of 2 means that nothing more will be
            // queued.
            finished.fetch_add(1);
        });
    while (finished.load() < 2)
        processor.ProcessEvents();
    for (std::thread& poster : posters)
        poster.join();
    // The loop above can see both threads finished just after a drain that missed their last
    // posts. This call delivers what is left, and the totals hold only after it.
    processor.ProcessEvents();

    EXPECT_EQ(collector.received, 2 * PostsPerThread);
    EXPECT_EQ(collector.lastOf[0], PostsPerThread - 1);
    EXPECT_EQ(collector.lastOf[1], PostsPerThread - 1);
    // Posts happen at i = 0, 64, ..., 4992, which is 79 per thread: (5000 + 63) / 64 = 79 in
    // integer division, 158 in total.
    EXPECT_EQ(notified, 2 * ((PostsPerThread + 63) / 64));
    EXPECT_EQ(processor.GetQueueCount(), 0);
}

// Records its notifications and how many deliveries were queued at each.
class NotifiedProcessor : public YEventProcessor
{
public:
    void Notify() override
    {
        // Stored before the counter goes up, so whoever sees the new count also sees the matching
        // queue length.
        queuedAtNotify.store(GetQueueCount());
        notified.fetch_add(1);
    }
    std::atomic<int32_t> notified{0};
    std::atomic<int32_t> queuedAtNotify{-1};
};

class ShortThread : public YThread
{
public:
    ~ShortThread() override
    {
        // Stopping and waiting belong in this destructor: once it returns, the object is no longer
        // a ShortThread and its Thread override is gone.
        RequestStop();
        Wait(-1);
    }
    int32_t Thread() override { return 7; }
};

class FinishReceiver : public YEventTarget
{
public:
    void OnFinish(YOnThreadNotifyParams* params)
    {
        EXPECT_EQ(std::this_thread::get_id(), guiThread);
        sender = params->sender;
        processor = params->processor;
        ++received;
    }
    std::thread::id guiThread = std::this_thread::get_id();
    YObject* sender = nullptr;
    YEventProcessor* processor = nullptr;
    int32_t received = 0;
};

TEST(YEventThreads, AThreadsEndIsPostedThroughItsProcessorWhichIsThenNotified)
{
    NotifiedProcessor processor;
    FinishReceiver receiver;
    ShortThread thread;
    YGetThreadFinishEvent(thread).Connect<&FinishReceiver::OnFinish>(&receiver);
    // Both calls must return the same event object, or the connection made above would sit on an
    // event that is never raised.
    EXPECT_EQ(&YGetThreadFinishEvent(thread), &YGetThreadFinishEvent(thread));
    thread.SetEventProcessor(&processor);
    thread.Start();
    ASSERT_TRUE(thread.Wait(-1));
    EXPECT_EQ(processor.notified.load(), 1);
    // The post came first; its delivery waits for the GUI thread's drain.
    EXPECT_EQ(processor.queuedAtNotify.load(), 1);
    EXPECT_EQ(receiver.received, 0);
    processor.ProcessEvents();
    EXPECT_EQ(receiver.received, 1);
    EXPECT_EQ(receiver.sender, &thread);
    EXPECT_EQ(receiver.processor, &processor);

    // A thread with a processor and no finish event still notifies; one without a processor
    // announces nothing.
    ShortThread bare;
    bare.SetEventProcessor(&processor);
    bare.Start();
    ASSERT_TRUE(bare.Wait(-1));
    EXPECT_EQ(processor.notified.load(), 2);
    // The earlier drain emptied the queue and this thread posted nothing, so the count is 0 where
    // the first run had 1.
    EXPECT_EQ(processor.queuedAtNotify.load(), 0);
    // The receiver is still connected for this second run. Only the processor is missing, and both
    // totals stay as they were.
    thread.SetEventProcessor(nullptr);
    thread.Start();
    ASSERT_TRUE(thread.Wait(-1));
    EXPECT_EQ(processor.notified.load(), 2);
    processor.ProcessEvents();
    EXPECT_EQ(receiver.received, 1);
}

} // namespace
