// Feeding the meters on one thread while the display step reads them on another.
#include "YPeakMeterFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(YPeakMeterThreadsTest, FeedingAndTheDisplayStepRunAtOnce)
{
    YPeakMeterFixture f;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int32_t i = 0; i < 400; ++i)
            f.FeedSine(0.5, 1);
        done = true;
    });
    int32_t frames = 0;
    while (!done.load() || frames == 0) {
        f.group.Update();
        ++frames;
    }
    audio.join();
    f.group.Update();
    EXPECT_EQ(YString("-6.02"), dynamic_cast<YPeakMeterRow*>(f.peaks[0])->bars[0]->valueText->GetContent().GetText());
}
