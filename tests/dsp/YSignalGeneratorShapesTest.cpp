#include "dsp/YSignalGeneratorShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace YSignalGeneratorShapes;

constexpr double Pi = std::numbers::pi;

TEST(YSignalGeneratorShapesTest, MirroredShapesAreOddAndHalfWaveSymmetric)
{
    for (int32_t s : {0, 1, 2, 3, 4, 5, 9, 10}) {
        SCOPED_TRACE(s);
        const float* t = GetShape(s);
        EXPECT_EQ(t[0], 0.0f);
        EXPECT_EQ(t[4096], 0.0f);
        EXPECT_FLOAT_EQ(t[2048], 1.0f);
        EXPECT_FLOAT_EQ(t[6144], -1.0f);
        for (int32_t j = 1; j <= 2048; j += 97) {
            EXPECT_EQ(t[4096 - j], t[j]);
            EXPECT_EQ(t[4096 + j], -t[j]);
            EXPECT_EQ(t[8192 - j], -t[j]);
        }
    }
    // The quarter waves of a few shapes.
    EXPECT_FLOAT_EQ(GetShape(0)[1024], 0.0625f);
    EXPECT_FLOAT_EQ(GetShape(1)[512], 0.25f);
    EXPECT_FLOAT_EQ(GetShape(5)[1000], static_cast<float>(std::sin(Pi * 1000 / 4096)));
    EXPECT_FLOAT_EQ(GetShape(4)[1000], static_cast<float>(std::pow(std::sin(Pi * 1000 / 4096), 2)));
    EXPECT_FLOAT_EQ(GetShape(10)[1000], static_cast<float>(std::pow(std::sin(Pi * 1000 / 4096), 0.2)));
}

TEST(YSignalGeneratorShapesTest, FormulaShapes)
{
    const auto s = [](double k, int i) { return std::sin(2 * Pi * k * i / 8192); };
    const int i = 777;
    EXPECT_FLOAT_EQ(GetShape(6)[i], static_cast<float>(0.5 * s(1, i) + 0.3 * s(2, i) + 0.1 * s(4, i)));
    EXPECT_FLOAT_EQ(GetShape(7)[i], static_cast<float>(GetShape(6)[i] + 0.05 * s(8, i) + 0.02 * s(16, i)));
    const double dis = 0.3 * s(1, i) + 0.2 * s(1.1, i) + 0.2 * s(1.2, i) + 0.2 * s(1.3, i) + 0.1 * s(1.4, i);
    EXPECT_NEAR(GetShape(8)[i], dis * i / 1023.0, 1e-6);
    const int e = 8191 - 100;
    const double disEnd = 0.3 * s(1, e) + 0.2 * s(1.1, e) + 0.2 * s(1.2, e) + 0.2 * s(1.3, e) + 0.1 * s(1.4, e);
    EXPECT_NEAR(GetShape(8)[e], disEnd * 100 / 1023.0, 1e-6);
    EXPECT_EQ(GetShape(8)[0], 0.0f);
    EXPECT_EQ(GetShape(8)[8191], 0.0f);
    EXPECT_FLOAT_EQ(GetShape(8)[4000], static_cast<float>(0.3 * s(1, 4000) + 0.2 * s(1.1, 4000) + 0.2 * s(1.2, 4000) +
                                                          0.2 * s(1.3, 4000) + 0.1 * s(1.4, 4000)));

    // Saw falls from 1 to 1/8192 and never goes negative; the full saw reaches about -0.99976.
    EXPECT_EQ(GetShape(12)[0], 1.0f);
    EXPECT_FLOAT_EQ(GetShape(12)[8191], 1.0f / 8192);
    for (int k = 0; k < 8192; ++k)
        ASSERT_GT(GetShape(12)[k], 0.0f);
    EXPECT_EQ(GetShape(13)[0], 1.0f);
    EXPECT_NEAR(GetShape(13)[8191], -0.99976, 1e-5);
}

TEST(YSignalGeneratorShapesTest, RectangleRampsAtTheEdges)
{
    const float* r = GetShape(11);
    for (int k : {0, 4095, 4096, 8191})
        EXPECT_EQ(r[k], 0.0f) << k;
    EXPECT_EQ(r[15], 1.0f);
    EXPECT_EQ(r[4080], 1.0f);
    EXPECT_EQ(r[4111], -1.0f);
    EXPECT_FLOAT_EQ(r[5], 5.0f / 15);
    EXPECT_FLOAT_EQ(r[8186], -5.0f / 15);
    EXPECT_EQ(r[2000], 1.0f);
    EXPECT_EQ(r[6000], -1.0f);
}

TEST(YSignalGeneratorShapesTest, NoiseAndMessFollowTheirGenerators)
{
    // The first step from state 0 is 2531011; bits 16..30 give 38.
    EXPECT_FLOAT_EQ(GetShape(14)[0], static_cast<float>(38 * (2.0 / 32767) - 1));
    const uint32_t u = 5u * 1111917978u;
    EXPECT_FLOAT_EQ(GetShape(15)[5], static_cast<float>(((u ^ 0xCCDD1122u) % 1000000u) * 0.000002 - 1));
    for (int k = 0; k < 8192; ++k) {
        ASSERT_GE(GetShape(14)[k], -1.0f);
        ASSERT_LE(GetShape(14)[k], 1.0f);
        ASSERT_GE(GetShape(15)[k], -1.0f);
        ASSERT_LT(GetShape(15)[k], 1.0f);
    }
}

TEST(YSignalGeneratorShapesTest, StepTypes)
{
    EXPECT_EQ(GetStepType(0)[500], 1.0f);
    EXPECT_FLOAT_EQ(GetStepType(1)[1023], 1.0f);
    EXPECT_FLOAT_EQ(GetStepType(3)[511], static_cast<float>(std::pow(511 / 1023.0, 2)));
    EXPECT_FLOAT_EQ(GetStepType(9)[100], static_cast<float>(std::pow(100 / 1023.0, 0.25)));
    // Every odd type below 17 and the wobbles are reversed by their partner.
    const std::vector<std::pair<int, int>> reversed = {{2, 1},   {4, 3},   {6, 5},   {8, 7},   {10, 9},  {12, 11},
                                                       {14, 13}, {16, 15}, {29, 21}, {32, 24}, {33, 25}, {36, 28}};
    for (const auto& [type, from] : reversed)
        for (int k = 0; k < 1024; k += 31)
            ASSERT_EQ(GetStepType(type)[k], GetStepType(from)[1023 - k]) << type;
    // The smooth steps are one symmetric bump.
    for (int k = 0; k < 1024; ++k)
        ASSERT_NEAR(GetStepType(13)[k], GetStepType(14)[k], 1e-6);
    EXPECT_EQ(GetStepType(15)[511], 0.0f);
    EXPECT_EQ(GetStepType(15)[512], 1.0f);
    EXPECT_EQ(GetStepType(16)[511], 1.0f);
    EXPECT_FLOAT_EQ(GetStepType(17)[0], 0.0f);
    EXPECT_NEAR(GetStepType(17)[511], 1.0, 0.002);
    EXPECT_FLOAT_EQ(GetStepType(18)[0], 1.0f);
    EXPECT_FLOAT_EQ(GetStepType(20)[0], 1.0f);
    const double t = 700 / 1023.0;
    EXPECT_FLOAT_EQ(GetStepType(23)[700], static_cast<float>(std::pow(std::fmod(3 * t, 1.0), 1.6) * (0.8 + 0.2 * t)));
    EXPECT_FLOAT_EQ(GetStepType(27)[700], static_cast<float>(std::pow(std::fmod(3 * t, 1.0), 0.625) * (0.8 + 0.2 * t)));
}

TEST(YSignalGeneratorShapesTest, ResampleLinear)
{
    std::vector<float> src(4096);
    for (int i = 0; i < 4096; ++i)
        src[i] = static_cast<float>(i);
    float two[2] = {};
    YResampleLinear(two, 2, src.data(), 4096);
    EXPECT_EQ(two[0], 0.0f);
    EXPECT_EQ(two[1], 4095.0f);

    // A ramp stays a ramp at every length, and keeps both end samples exactly.
    for (int n : {3, 7, 4095, 4097, 8190}) {
        std::vector<float> dst(n);
        YResampleLinear(dst.data(), n, src.data(), 4096);
        EXPECT_EQ(dst[0], 0.0f);
        EXPECT_EQ(dst[n - 1], 4095.0f);
        for (int i = 1; i < n - 1; ++i)
            ASSERT_NEAR(dst[i], i * 4095.0 / (n - 1), 2e-3) << n << " " << i;
    }

    float one = 0;
    YResampleLinear(&one, 1, src.data() + 9, 4096);
    EXPECT_EQ(one, 9.0f);
    std::vector<float> fill(5, -1.0f);
    YResampleLinear(fill.data(), 5, src.data() + 3, 1);
    for (float v : fill)
        EXPECT_EQ(v, 3.0f);
}

TEST(YSignalGeneratorShapesTest, NormalizeToUnitRange)
{
    float a[3] = {2, 4, 3};
    YNormalizeToUnitRange(a, a, 3);
    EXPECT_EQ(a[0], 0.0f);
    EXPECT_EQ(a[1], 1.0f);
    EXPECT_EQ(a[2], 0.5f);

    const float flat[3] = {5, 5, 5};
    float out[3] = {7, 8, 9};
    YNormalizeToUnitRange(flat, out, 3);
    EXPECT_EQ(out[0], 7.0f);
    EXPECT_EQ(out[2], 9.0f);
}

} // namespace
