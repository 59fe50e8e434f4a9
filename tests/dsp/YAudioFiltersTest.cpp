#include "dsp/YAudioFilters.h"

#include "support/YAllocationCounter.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using Delay = YAudioFilters::Delay<float>;

std::vector<float> Ramp(int32_t n, float first = 1.0f)
{
    std::vector<float> x(n);
    std::iota(x.begin(), x.end(), first);
    return x;
}

// Feeds x through the delay in blocks of `split` samples.
std::vector<float> Feed(Delay& delay, std::vector<float> x, int32_t split)
{
    for (size_t done = 0; done < x.size(); done += split) {
        const int32_t part = static_cast<int32_t>(std::min<size_t>(split, x.size() - done));
        delay.Process(x.data() + done, part);
    }
    return x;
}

TEST(Delay, GivesLengthZerosThenTheInputForEverySplit)
{
    for (int32_t length : {4, 20, 200}) {
        std::vector<float> expected(length, 0.0f);
        const std::vector<float> ramp = Ramp(3000 - length);
        expected.insert(expected.end(), ramp.begin(), ramp.end());
        for (int32_t split : {1, 3, 16, 128, 1000}) {
            Delay delay;
            EXPECT_TRUE(delay.SetLength(length));
            EXPECT_EQ(expected, Feed(delay, Ramp(3000), split)) << "length " << length << ", split " << split;
        }
    }
}

TEST(Delay, GrowingStretchesTheStoredSamples)
{
    Delay delay;
    delay.SetLength(4);
    Feed(delay, {1, 2, 3, 4, 5, 6}, 1); // ring holds 3, 4, 5, 6 (oldest first), position 2
    EXPECT_TRUE(delay.SetLength(7));
    EXPECT_EQ(0, delay.GetPosition());
    std::vector<float> out = Feed(delay, std::vector<float>(7, 0.0f), 1);
    EXPECT_EQ((std::vector<float>{3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f}), out);
    // ... and squeezing back keeps the ends.
    Feed(delay, {10, 20, 30, 40, 50, 60, 70}, 7);
    EXPECT_TRUE(delay.SetLength(4));
    EXPECT_EQ((std::vector<float>{10.0f, 30.0f, 50.0f, 70.0f}), Feed(delay, std::vector<float>(4, 0.0f), 4));
}

TEST(Delay, LengthRules)
{
    Delay delay;
    EXPECT_TRUE(delay.SetLength(0));
    EXPECT_EQ(1, delay.GetLength());
    EXPECT_FALSE(delay.SetLength(-5));
    EXPECT_TRUE(delay.SetLength(5));
    EXPECT_FALSE(delay.SetLength(5));
    // Shrinking keeps the storage (it is cut only for very long delays).
    delay.SetLength(1000);
    delay.SetLength(10);
    EXPECT_EQ(1000, delay.GetStorage().GetCount());
}

TEST(Delay, NeverSizedPassesSamplesThrough)
{
    Delay delay;
    std::vector<float> x = Ramp(50);
    delay.Process(x.data(), 50);
    EXPECT_EQ(Ramp(50), x);
    float peeked[3] = {7, 7, 7};
    delay.Peek(peeked, 3);
    delay.Write(peeked, 3);
    EXPECT_EQ(7.0f, peeked[0]);
}

TEST(Delay, LinearizePutsTheRingInTimeOrder)
{
    Delay delay;
    delay.SetLength(5);
    Feed(delay, Ramp(7), 1); // ring: 6 7 3 4 5, position 2
    ASSERT_EQ(2, delay.GetPosition());
    delay.Linearize();
    EXPECT_EQ(0, delay.GetPosition());
    EXPECT_GE(delay.GetStorage().GetCount(), 7);
    const float* ring = delay.GetStorage().items;
    EXPECT_EQ((std::vector<float>{3, 4, 5, 6, 7}), std::vector<float>(ring, ring + 5));
    delay.Linearize();
    EXPECT_EQ(3.0f, ring[0]);
}

TEST(Delay, PeekAndWriteWrapAtTheLength)
{
    Delay delay;
    delay.SetLength(3);
    const float in[5] = {1, 2, 3, 4, 5};
    delay.Write(in, 5); // 4 5 3, position 2
    EXPECT_EQ(2, delay.GetPosition());
    float out[4] = {};
    delay.Peek(out, 4);
    EXPECT_EQ((std::vector<float>{3, 4, 5, 3}), std::vector<float>(out, out + 4));
    EXPECT_EQ(2, delay.GetPosition());
    delay.AppendFill(2, 9.0f);
    EXPECT_EQ(5, delay.GetStorage().GetCount());
    EXPECT_EQ(9.0f, delay.GetStorage().items[4]);
}

TEST(Delay, ReservedDelayDoesNotAllocate)
{
    const int32_t largest = 1920;
    Delay delay;
    delay.Reserve(2 * largest);
    delay.SetLength(largest);
    std::vector<float> block = Ramp(512);
    delay.Process(block.data(), 512); // warm-up
    YAllocationCounter::Scope scope;
    for (int32_t length : {1000, 37, largest, 600, 5, largest}) {
        delay.Process(block.data(), 300);
        delay.SetLength(length);
        delay.Process(block.data(), 512);
    }
    EXPECT_EQ(0, scope.Count());
}

} // namespace
