#include <gtest/gtest.h>

#include "system/YPluginNotifyParams.h"

namespace {

class Counted : public YObject
{
public:
    explicit Counted(int& deaths) : deaths_(deaths) {}
    ~Counted() override { ++deaths_; }

private:
    int& deaths_;
};

TEST(YPluginNotifyParamsTest, EmptyAndValueRecords)
{
    YPluginNotifyParams empty;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(empty.GetKind(i), 0);
    // Cells hold whole pointer-sized values.
    const intptr_t wide = (static_cast<intptr_t>(1) << 40) + 3;
    YPluginNotifyParams values(wide, -1);
    EXPECT_EQ(values.GetKind(0), 1);
    EXPECT_EQ(values.GetKind(3), 1);
    EXPECT_EQ(values.GetValue(0), wide);
    EXPECT_EQ(values.GetInt(1), -1);
    EXPECT_EQ(values.GetValue(3), 0);
    int local = 0;
    YPluginNotifyParams pointers(1, &local, 1, nullptr, 1, "text", 0, nullptr);
    EXPECT_EQ(pointers.GetPointer(0), &local);
    EXPECT_EQ(pointers.GetPointer(1), nullptr);
}

TEST(YPluginNotifyParamsTest, OwnedObjectsDieWhenOverwrittenOrWithTheRecord)
{
    int deaths = 0;
    int borrowedDeaths = 0;
    Counted borrowed(borrowedDeaths);
    {
        YPluginNotifyParams params;
        params.SetOwned(0, new Counted(deaths));
        params.Set(1, YPluginNotifyParams::KindValue, YPluginNotifyParams::Value(&borrowed));
        params.SetOwned(2, new Counted(deaths));
        params.Set(0, YPluginNotifyParams::KindValue, 5);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(params.GetValue(0), 5);
    }
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(borrowedDeaths, 0);
}

} // namespace
