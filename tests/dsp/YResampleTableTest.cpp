#include "dsp/YResampleTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ResampleTableLinear, StretchesAndSqueezesBack)
{
    std::vector<float> v = {0.0f, 1.0f, 2.0f, 9.0f, 9.0f};
    ResampleTableLinear(v.data(), 3, 5);
    EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.0f, 1.5f, 2.0f}), v);
    ResampleTableLinear(v.data(), 5, 3);
    EXPECT_EQ(0.0f, v[0]);
    EXPECT_EQ(1.0f, v[1]);
    EXPECT_EQ(2.0f, v[2]);
}

TEST(ResampleTableLinear, KeepsARampLinearAtAnySize)
{
    for (int32_t from : {2, 7, 100}) {
        for (int32_t to : {3, 50, 257}) {
            std::vector<float> v(std::max(from, to), -1.0f);
            for (int32_t i = 0; i < from; ++i)
                v[i] = static_cast<float>(i) / static_cast<float>(from - 1);
            ResampleTableLinear(v.data(), from, to);
            for (int32_t i = 0; i < to; ++i)
                ASSERT_NEAR(static_cast<float>(i) / static_cast<float>(to - 1), v[i], 1e-6f)
                    << from << " -> " << to << " at " << i;
        }
    }
}

TEST(ResampleTableLinear, EdgeCounts)
{
    std::vector<float> v = {4.0f, 8.0f, 8.0f};
    ResampleTableLinear(v.data(), 1, 3); // one value fills the table
    EXPECT_EQ((std::vector<float>{4.0f, 4.0f, 4.0f}), v);
    v = {1.0f, 2.0f, 3.0f};
    ResampleTableLinear(v.data(), 0, 3);
    ResampleTableLinear(v.data(), 3, 1);
    ResampleTableLinear(v.data(), 3, 3);
    EXPECT_EQ((std::vector<float>{1.0f, 2.0f, 3.0f}), v);
}

} // namespace
