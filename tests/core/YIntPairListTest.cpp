// The sorted integer pair list: equal keys go in front, searches find the first of them, and
// values hold whole pointers.
#include "core/YIntPairList.h"

#include <gtest/gtest.h>

TEST(YIntPairListTest, InsertsInKeyOrderWithEqualKeysInFrontAndFindsTheFirst)
{
    YIntPairList list;
    int object = 0;
    const intptr_t pointer = reinterpret_cast<intptr_t>(&object);
    EXPECT_EQ(list.BinarySearch(3), -1);
    EXPECT_EQ(list.InsertSorted(5, 50), 0);
    EXPECT_EQ(list.InsertSorted(1, 10), 0);
    EXPECT_EQ(list.InsertSorted(9, 90), 2);
    EXPECT_EQ(list.InsertSorted(5, pointer), 1);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list[1].value, pointer);
    EXPECT_EQ(list[2].value, 50);
    for (const auto& [key, index] : {std::pair{1, 0}, std::pair{5, 1}, std::pair{9, 3}, std::pair{0, -1},
                                     std::pair{6, -1}, std::pair{10, -1}})
        EXPECT_EQ(list.BinarySearch(key), index) << key;
}
