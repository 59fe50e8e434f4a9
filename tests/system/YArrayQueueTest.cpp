#include "system/YArrayQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

std::vector<float> Drain(YArrayQueue<float>& queue)
{
    std::vector<float> out(static_cast<size_t>(queue.size));
    queue.Read(out.data(), queue.size);
    return out;
}

void ExpectMessage(const YException& e, const YString& message)
{
    EXPECT_EQ(e.GetMessage(), message);
    EXPECT_TRUE(e.GetContext().IsEmpty());
    EXPECT_EQ(e.GetCode(), 0);
}

} // namespace

TEST(YArrayQueueTest, NewQueueIsEmptyAndReadingNothingSucceeds)
{
    YArrayQueue<float> queue;
    EXPECT_EQ(queue.size, 0);
    EXPECT_EQ(queue.GetStoreCapacity(), 0);
    EXPECT_EQ(queue.GetStoreItems(), nullptr);
    float dummy = 7.0f;
    queue.Read(&dummy, 0);
    EXPECT_EQ(dummy, 7.0f);
    EXPECT_EQ(queue.size, 0);
}

TEST(YArrayQueueTest, KeepsOrderAcrossWritesAndReads)
{
    YArrayQueue<float> queue;
    const float first[] = {1, 2, 3, 4, 5};
    queue.Write(first, 5);
    float two[2];
    queue.Read(two, 2);
    EXPECT_EQ(two[0], 1.0f);
    EXPECT_EQ(two[1], 2.0f);
    const float six = 6;
    queue.Write(&six, 1);

    EXPECT_EQ(queue.size, 4);
    // The store keeps its high-water mark of 5 and its capacity.
    EXPECT_EQ(queue.GetStoreCount(), 5);
    EXPECT_EQ(queue.GetStoreCapacity(), 8);
    EXPECT_EQ(Drain(queue), (std::vector<float>{3, 4, 5, 6}));
}

TEST(YArrayQueueTest, ReadingMoreThanQueuedThrowsAndKeepsTheSamples)
{
    YArrayQueue<float> queue;
    const float samples[] = {1, 2, 3};
    queue.Write(samples, 3);
    float out[5] = {};
    try {
        queue.Read(out, 5);
        FAIL() << "no exception";
    } catch (const YException& e) {
        ExpectMessage(e, "Not enough data in the queue.");
    }
    EXPECT_EQ(queue.size, 3);
    EXPECT_EQ(Drain(queue), (std::vector<float>{1, 2, 3}));
}

TEST(YArrayQueueTest, PushFillMakesADelayAndDiscardDropsTheOldest)
{
    YArrayQueue<float> queue;
    queue.PushFill(0.0f, 2048);
    EXPECT_EQ(queue.size, 2048);
    EXPECT_EQ(queue.GetStoreCapacity(), 2048);

    YArrayQueue<float> small;
    const float samples[] = {1, 2, 3, 4};
    small.Write(samples, 4);
    small.DiscardFront(3);
    small.PushFill(9.0f, 2);
    EXPECT_EQ(Drain(small), (std::vector<float>{4, 9, 9}));
    // Discarding more than queued empties the queue.
    small.Write(samples, 2);
    small.DiscardFront(10);
    EXPECT_EQ(small.size, 0);
}

TEST(YArrayQueueTest, PushFillTakesAValueFromInsideTheQueueSafely)
{
    YArrayQueue<float> queue;
    const float samples[] = {5, 6, 7};
    queue.Write(samples, 3);
    // The reference points into the store, which the growth reallocates.
    queue.PushFill(*(queue.GetStoreItems() + 1), 100);
    std::vector<float> out = Drain(queue);
    ASSERT_EQ(out.size(), 103u);
    EXPECT_EQ(out[2], 7.0f);
    EXPECT_EQ(out[3], 6.0f);
    EXPECT_EQ(out[102], 6.0f);
}

TEST(YArrayQueueTest, AudioCyclesDoNotReallocateOnceGrown)
{
    YArrayQueue<float> queue;
    std::vector<float> block(512, 0.25f);
    std::vector<float> out(512);
    // Warm up to the high-water mark of a delay of 300 plus one block.
    queue.PushFill(0.0f, 300);
    queue.Write(block.data(), 512);
    queue.Read(out.data(), 512);
    const float* store = queue.GetStoreItems();
    const int32_t capacity = queue.GetStoreCapacity();
    const int32_t count = queue.GetStoreCount();

    for (int cycle = 0; cycle < 1000; ++cycle) {
        const int32_t n = 1 + (cycle * 37) % 512;
        queue.Write(block.data(), n);
        queue.Read(out.data(), n);
        ASSERT_EQ(queue.GetStoreItems(), store);
        ASSERT_EQ(queue.GetStoreCapacity(), capacity);
        ASSERT_EQ(queue.GetStoreCount(), count);
    }
    EXPECT_EQ(queue.size, 300);
}

TEST(YArrayQueueTest, FailedGrowthThrowsOutOfMemoryAndKeepsTheData)
{
    YArrayQueue<float> queue;
    const float samples[] = {1, 2, 3};
    queue.Write(samples, 3);
    // A growth past what the store can count cannot succeed.
    try {
        queue.Write(samples, INT32_MAX);
        FAIL() << "no exception";
    } catch (const YException& e) {
        ExpectMessage(e, "Out of memory.");
    }
    try {
        queue.PushFill(0.0f, INT32_MAX - 1);
        FAIL() << "no exception";
    } catch (const YException& e) {
        ExpectMessage(e, "Out of memory.");
    }
    EXPECT_EQ(queue.size, 3);
    EXPECT_EQ(Drain(queue), (std::vector<float>{1, 2, 3}));
}

TEST(YArrayQueueTest, RingKeepsOrderForAnyBlockSizesAndLinearizesOnRequest)
{
    // Writes and reads of uneven sizes wrap the ring at every possible place.
    YArrayQueue<float> queue;
    std::vector<float> expected;
    size_t head = 0;
    float next = 0;
    const int32_t writes[] = {7, 1, 13, 5, 0, 9, 3, 11};
    const int32_t reads[] = {3, 6, 2, 10, 0, 4, 12, 5};
    std::vector<float> out(16);
    for (int round = 0; round < 40; ++round) {
        const int32_t w = writes[round % 8];
        const int32_t r = std::min<int32_t>(reads[(round * 3) % 8], queue.size + w);
        std::vector<float> in(static_cast<size_t>(w));
        for (float& sample : in)
            expected.push_back(sample = next++);
        queue.Write(in.data(), w);
        queue.Read(out.data(), r);
        for (int32_t i = 0; i < r; ++i)
            ASSERT_EQ(out[static_cast<size_t>(i)], expected[head++]) << "round " << round;
        if (round % 7 == 3 && queue.size > 0) {
            queue.DiscardFront(1);
            ++head;
        }
        ASSERT_EQ(queue.size, static_cast<int32_t>(expected.size() - head));
    }
    // Linearize puts the held samples in time order at the start of the store.
    queue.Linearize();
    for (int32_t i = 0; i < queue.size; ++i)
        ASSERT_EQ(queue.GetStoreItems()[i], expected[head + static_cast<size_t>(i)]);
    EXPECT_EQ(Drain(queue), std::vector<float>(expected.begin() + static_cast<std::ptrdiff_t>(head), expected.end()));
}

TEST(YArrayQueueTest, LongDelayDelaysExactlyWithoutTouchingTheStore)
{
    // One second of look-ahead at 48 kHz in blocks of 64, as the audio path runs it.
    YArrayQueue<float> queue;
    queue.PushFill(0.0f, 48000);
    std::vector<float> in(64);
    std::vector<float> out(64);
    const float* items = nullptr;
    for (int block = 0; block < 2000; ++block) {
        for (int i = 0; i < 64; ++i)
            in[static_cast<size_t>(i)] = static_cast<float>(block * 64 + i + 1);
        queue.Write(in.data(), 64);
        if (block == 0)
            items = queue.GetStoreItems();
        queue.Read(out.data(), 64);
        for (int i = 0; i < 64; ++i) {
            const int t = block * 64 + i;
            ASSERT_EQ(out[static_cast<size_t>(i)], t < 48000 ? 0.0f : static_cast<float>(t - 48000 + 1));
        }
        ASSERT_EQ(queue.GetStoreItems(), items);
        ASSERT_EQ(queue.GetStoreCount(), 48064);
    }
}
