#include "core/YRefCount.h"
#include "core/YString.h"
#include "system/YByteArray.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(YRefCount, DecrementAnswersTrueOnlyForTheLastHolder)
{
    YRefCount count;
    EXPECT_EQ(count.Get(), 1);
    count.Increment();
    count.Increment();
    EXPECT_FALSE(count.Decrement());
    EXPECT_FALSE(count.Decrement());
    EXPECT_TRUE(count.Decrement());
    count.Reset(1);
    EXPECT_EQ(count.Get(), 1);
}

TEST(YRefCount, BlocksSharedAcrossThreadsKeepTheirCountAndAreFreedOnce)
{
    // Strings and byte arrays share one counter type; copies made and dropped on several
    // threads at once must leave the count where it started (ASan sees a double free,
    // ThreadSanitizer a count that is not atomic).
    YString text = YString::CopyFromAnsi("shared text");
    YByteArray bytes = YByteArray::CopyOf("abc", 3);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                YString copy(text);
                YByteArray other(bytes);
                EXPECT_EQ(copy.GetLength(), 11);
                EXPECT_EQ(other.GetSize(), 3);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(text.GetRefCount(), 1);
    EXPECT_EQ(bytes.GetRefCount(), 1);
}
