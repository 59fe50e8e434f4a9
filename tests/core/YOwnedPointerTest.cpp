#include "core/YOwnedPointer.h"

#include <gtest/gtest.h>

namespace {

struct Counted : YObject
{
    explicit Counted(int& deaths) : deaths_(deaths) {}
    ~Counted() override { ++deaths_; }
    int& deaths_;
};

TEST(YOwnedPointerTest, ResetDeletesOnlyAnOwnedObject)
{
    int deaths = 0;
    Counted kept(deaths);
    {
        YOwnedPointer borrowed(&kept, false);
        borrowed.Reset();
        EXPECT_EQ(borrowed.pointer, nullptr);
        EXPECT_EQ(deaths, 0);

        YOwnedPointer owned(new Counted(deaths), true);
        owned.Reset();
        EXPECT_EQ(owned.pointer, nullptr);
        EXPECT_EQ(deaths, 1);
        owned.Reset();
        EXPECT_EQ(deaths, 1);

        owned.Set(new Counted(deaths), true);
        owned.Set(&kept, false);
        EXPECT_EQ(deaths, 2);
        owned.Set(new Counted(deaths), true);
    }
    EXPECT_EQ(deaths, 3);
}

} // namespace
