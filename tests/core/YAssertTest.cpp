#include "core/YAssert.h"

#include <gtest/gtest.h>

#include "core/YList.h"

// Debug and sanitizer builds stop at an index outside the container; optimised builds do not
// check (the accessors trust their callers there).
TEST(YAssertDeathTest, UncheckedAccessorsStopOnABadIndexInCheckedBuilds)
{
#if defined(YOMBREL_ASSERTIONS)
    YArray<int> values;
    values.Add(7);
    EXPECT_EQ(values[0], 7);
    EXPECT_DEATH(static_cast<void>(values[1]), "assertion failed: index >= 0 && index < count");
    EXPECT_DEATH(values.Swap(0, -1), "assertion failed");
#else
    GTEST_SKIP() << "assertions are off in this build";
#endif
}
