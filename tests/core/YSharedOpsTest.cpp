#include "core/YEventHandler.h"
#include "core/YRect.h"
#include "core/YVectorClip.h"

#include <gtest/gtest.h>

#include <vector>

TEST(YSharedOpsTest, VectorClip)
{
    std::vector<float> data = {2.0f, -3.0f, 0.5f};
    YVectorClip(data.data(), 3, -1.0f, 1.0f);
    EXPECT_EQ(data, (std::vector<float>{1.0f, -1.0f, 0.5f}));

    std::vector<float> five = {5, -5, 0.25f, 9, -9};
    YVectorClip(five.data(), 0, -1, 1);
    EXPECT_EQ(five[0], 5.0f);
    YVectorClip(five.data(), 5, -1, 1);
    EXPECT_EQ(five, (std::vector<float>{1, -1, 0.25f, 1, -1}));
}

TEST(YSharedOpsTest, RectIntersectAndContains)
{
    const YRect a{0, 0, 9, 9};
    const YRect b{5, -2, 20, 4};
    const YRect i = a.Intersect(b);
    EXPECT_EQ(i.left, 5);
    EXPECT_EQ(i.top, 0);
    EXPECT_EQ(i.right, 9);
    EXPECT_EQ(i.bottom, 4);
    // Disjoint rectangles give an empty result that is left as computed.
    const YRect far = a.Intersect(YRect{20, 20, 30, 30});
    EXPECT_EQ(far.left, 20);
    EXPECT_EQ(far.right, 9);

    EXPECT_TRUE(a.Contains(0, 0));
    EXPECT_TRUE(a.Contains(9, 9));
    EXPECT_FALSE(a.Contains(10, 5));
    EXPECT_FALSE(a.Contains(5, -1));
    EXPECT_FALSE((YRect{0, 0, -1, -1}).Contains(0, 0));
}

namespace {

class Target : public YObject
{
public:
    int OnEvent(void* params)
    {
        last = params;
        return 42;
    }
    void* last = nullptr;
};

} // namespace

TEST(YSharedOpsTest, EventHandlerInvokeCallsTheMethodOnItsTarget)
{
    Target target;
    int params = 0;
    const YEventHandlerMethod method = static_cast<YEventHandlerMethod>(&Target::OnEvent);
    EXPECT_EQ(YEventHandlerInvoke(&target, method, &params), 42);
    EXPECT_EQ(target.last, &params);
}
