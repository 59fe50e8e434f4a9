#include "core/YSharedRandom.h"

#include <gtest/gtest.h>

#include <thread>

TEST(YSharedRandomTest, SharedRandomSteps)
{
    const uint32_t saved = YSharedRandom::GetState();
    YSharedRandom::SetState(0);
    EXPECT_EQ(YSharedRandom::Next(), 38u);
    EXPECT_EQ(YSharedRandom::GetState(), 2531011u);
    const uint32_t s = 0x12345678u;
    YSharedRandom::SetState(s);
    EXPECT_EQ(YSharedRandom::NextHigh(), (s * 214013u + 2531011u) >> 16);
    YSharedRandom::SetState(s);
    EXPECT_EQ(YSharedRandom::Next(), ((s * 214013u + 2531011u) >> 16) & 0x7FFFu);
    YSharedRandom::SetState(saved);
}

TEST(YSharedRandomTest, GeneratorSeedSourceSteps)
{
    const uint64_t saved = YGeneratorSeedSource::GetState();
    YGeneratorSeedSource::SetState(0);
    EXPECT_EQ(YGeneratorSeedSource::NextSeed(), 2531011u);
    const uint64_t big = 0xFFFFFFFFFFFFull << 16;
    YGeneratorSeedSource::SetState(big);
    EXPECT_EQ(YGeneratorSeedSource::NextSeed(), big * 214013u + 2531011u);
    YGeneratorSeedSource::SetState(saved);
}

TEST(YSharedRandomTest, StepsAreIndivisibleAcrossThreads)
{
    const uint32_t saved = YSharedRandom::GetState();
    YSharedRandom::SetState(7);
    constexpr int kSteps = 20000;
    std::thread a([] {
        for (int i = 0; i < kSteps; ++i)
            YSharedRandom::Next();
    });
    std::thread b([] {
        for (int i = 0; i < kSteps; ++i)
            YSharedRandom::Next();
    });
    a.join();
    b.join();
    uint32_t expected = 7;
    for (int i = 0; i < 2 * kSteps; ++i)
        expected = expected * 214013u + 2531011u;
    EXPECT_EQ(YSharedRandom::GetState(), expected);
    YSharedRandom::SetState(saved);
}
