/*
 * Checks a running mean over a ring of floats whose length can change while values arrive. Push
 * overwrites the oldest entry and keeps a sum up to date, Reset empties the ring, and SetLength
 * resamples the history to the new length. The tests compare the mean with hand-worked values, a
 * naive mean and a fresh sum of the ring. PushScaled, the block form, must match Push bit for bit.
 */
#include "product/YMovingAverage.h"

#include "product/YWideKernelsTesting.h"

#include "support/YAllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Adds the ring up afresh in double, as a check on the sum that the class keeps by adding and
// subtracting.
double RingSum(const YMovingAverage& average)
{
    return std::accumulate(average.GetRing(), average.GetRing() + average.GetLength(), 0.0);
}

TEST(YMovingAverage, StartsAndResetsEmpty)
{
    YMovingAverage average;
    EXPECT_EQ(1, average.GetLength());
    EXPECT_EQ(3.0, average.Push(3.0f));
    average.Reset(4.9);
    EXPECT_EQ(4, average.GetLength());
    EXPECT_EQ(0.0, average.GetSum());
    // The mean divides by the full length from the start, with zeros for values not yet pushed: 8
    // / 4 = 2.
    EXPECT_EQ(2.0, average.Push(8.0f));
    average.Reset(-3.0);
    EXPECT_EQ(1, average.GetLength());
}

TEST(YMovingAverage, LengthOneGivesTheLastValue)
{
    YMovingAverage average;
    average.Reset(10.0);
    for (float v : {1.0f, 5.0f, -2.0f})
        average.Push(v);
    average.SetLength(1.0);
    EXPECT_EQ(1, average.GetLength());
    EXPECT_FLOAT_EQ(7.5f, static_cast<float>(average.Push(7.5f)));
    EXPECT_FLOAT_EQ(-1.0f, static_cast<float>(average.Push(-1.0f)));
    average.SetLength(0.3); // below 2 is one
    EXPECT_EQ(1, average.GetLength());
}

TEST(YMovingAverage, SameLengthChangesNothing)
{
    YMovingAverage average;
    average.Reset(5.0);
    for (float v : {1.0f, 2.0f, 3.0f})
        average.Push(v);
    // 5.7 is cut to 5, the present length. A resampling would have moved the position to 0, so
    // position 3 shows that the ring was left alone.
    average.SetLength(5.7);
    EXPECT_EQ(3, average.GetPosition());
    EXPECT_EQ(6.0, average.GetSum());
}

TEST(YMovingAverage, ChangeOfLengthStretchesTheHistoryInTimeOrder)
{
    YMovingAverage average;
    average.Reset(4.0);
    // Nine pushes into four places leave the oldest value, 4, at index 1, so reading from index 0
    // would give the wrong time order.
    for (float v : {9.0f, 9.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f})
        average.Push(v); // window 4 5 6 7, written around the ring
    // Seven points over the three gaps between 4 and 7 lie 0.5 apart. The oldest lands at index 0,
    // which is also the next to be overwritten.
    average.SetLength(7.0);
    const float* ring = average.GetRing();
    EXPECT_EQ((std::vector<float>{4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f, 7.0f}), std::vector<float>(ring, ring + 7));
    EXPECT_EQ(0, average.GetPosition());
    EXPECT_DOUBLE_EQ(38.5, average.GetSum());
}

TEST(YMovingAverage, TracksTheNaiveMeanAcrossLengthChanges)
{
    std::mt19937 random(12);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::uniform_int_distribution<int> lengthOf(1, 400);
    YMovingAverage average;
    average.Reset(100.0);
    std::deque<float> recent;
    int32_t length = 100;
    int32_t sinceChange = 0;
    for (int i = 0; i < 10000; ++i) {
        // Changes come 700 values apart and lengths stop at 400, so each window fills with real
        // values before the next change.
        if (i % 700 == 699) {
            length = lengthOf(random);
            average.SetLength(length);
            ASSERT_EQ(length, average.GetLength());
            ASSERT_NEAR(RingSum(average), average.GetSum(), 1e-4) << "after the change at " << i;
            sinceChange = 0;
        }
        const float v = value(random);
        const double mean = average.Push(v);
        recent.push_back(v);
        ++sinceChange;
        // Until then the window still holds stretched history, which the plain mean of recent
        // values cannot reproduce.
        if (sinceChange >= length) {
            const double naive = std::accumulate(recent.end() - length, recent.end(), 0.0) / length;
            ASSERT_NEAR(naive, mean, 1e-5) << "at " << i << ", length " << length;
        }
    }
}

TEST(YMovingAverage, ReservedWindowDoesNotAllocate)
{
    YMovingAverage average;
    average.Reset(1200.0);
    // 1920 is the longest window used below, so every change of length has to fit in the reserved
    // memory.
    average.Reserve(1920);
    for (int i = 0; i < 2000; ++i)
        average.Push(0.5f); // warm-up
    YAllocationCounter::Scope scope;
    for (double length : {480.0, 1920.0, 2.0, 1200.0, 1.0, 1919.0}) {
        average.SetLength(length);
        for (int i = 0; i < 300; ++i)
            average.Push(0.25f);
    }
    EXPECT_EQ(0, scope.Count());
}

// The block form gives Push's bits: means, the ring, the sum and the position, for windows
// shorter and longer than a block, runs across the ring's end, and in place.
// In both forms (the AVX one, where the processor has it, and the SSE one), across ring wraps.
TEST(YMovingAverage, PushScaledMatchesPushOneByOne)
{
    for (const bool wide : {true, false}) {
        YTesting::AllowWideKernels(wide);
        std::mt19937 random(17);
        std::uniform_real_distribution<float> value(-30.0f, 10.0f);
        for (int32_t length : {1, 3, 64, 100, 1441}) {
            YMovingAverage block, single;
            block.Reset(length);
            single.Reset(length);
            for (int32_t n : {1, 5, 63, 64, 65, 200, 2000, 7, 8, 9, 15, 16, 17, 31}) {
                std::vector<float> in(static_cast<size_t>(n)), out(static_cast<size_t>(n));
                for (float& v : in)
                    v = value(random);
                const bool inPlace = n == 200;
                if (inPlace)
                    out = in;
                // The outputs are scaled, while the returned value is the last mean unscaled, as
                // the comparison with `mean` below shows.
                const float last = block.PushScaled(inPlace ? out.data() : in.data(), out.data(), n, 0.115129255f);
                float mean = 0.0f;
                for (int32_t i = 0; i < n; ++i) {
                    mean = static_cast<float>(single.Push(in[static_cast<size_t>(i)]));
                    // The mean is rounded to float before it is scaled. Scaling in double first
                    // could round to other bits.
                    ASSERT_EQ(mean * 0.115129255f, out[static_cast<size_t>(i)])
                        << wide << " " << length << " " << n << " " << i;
                }
                EXPECT_EQ(mean, last);
                EXPECT_EQ(single.GetSum(), block.GetSum());
                EXPECT_EQ(single.GetPosition(), block.GetPosition());
                EXPECT_TRUE(std::equal(single.GetRing(), single.GetRing() + length, block.GetRing()));
            }
        }
    }
    YTesting::AllowWideKernels(true);
}

} // namespace
