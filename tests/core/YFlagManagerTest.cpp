#include "core/YFlagManager.h"

#include <gtest/gtest.h>

TEST(YFlagManagerTest, BitsSetAndClearIndependentlyAcrossTheWord)
{
    YFlagManager<16> flags(0x0025);
    EXPECT_TRUE(flags.GetFlag(0));
    EXPECT_FALSE(flags.GetFlag(1));
    EXPECT_TRUE(flags.GetFlag(2));
    EXPECT_TRUE(flags.GetFlag(5));
    flags.SetFlag(15, true);
    flags.SetFlag(0, false);
    flags.SetFlag(2, true);
    EXPECT_EQ(flags.GetFlags(), 0x8024);

    YFlagManager<32> wide;
    wide.SetFlag(31, true);
    EXPECT_EQ(wide.GetFlags(), 0x80000000u);
    wide.SetFlag(31, false);
    EXPECT_EQ(wide.GetFlags(), 0u);
}

TEST(YFlagManagerTest, BitsOutsideTheWordAreIgnored)
{
    YFlagManager<16> flags(0xFFFF);
    for (int bit : {-1, 16, 40}) {
        EXPECT_FALSE(flags.GetFlag(bit)) << bit;
        flags.SetFlag(bit, false);
    }
    EXPECT_EQ(flags.GetFlags(), 0xFFFF);
}
