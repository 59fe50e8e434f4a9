// A value bound to a variable that another thread reads, as a knob bound to a parameter
// record's field while the audio thread processes: turns and reads never race (ThreadSanitizer).
#include "core/YValueNumber.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(YValueBindingThreadsTest, StepsOnABoundFieldDoNotRaceAReaderOnAnotherThread)
{
    using Double = YValueNumber<double, double, 0, 0>;
    double field = 0.0;
    Double value(&field, 0.0, 1000.0);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        double last = 0.0;
        while (!stop.load(std::memory_order_relaxed)) {
            const double now = std::atomic_ref<double>(field).load(std::memory_order_relaxed);
            EXPECT_GE(now, last);
            last = now;
        }
    });
    for (int i = 0; i < 900; ++i)
        value.Step(1, 0);
    stop.store(true);
    reader.join();
    EXPECT_EQ(std::atomic_ref<double>(field).load(), 900.0);
    EXPECT_EQ(value.GetValue(), std::atomic_ref<double>(field).load());
}
