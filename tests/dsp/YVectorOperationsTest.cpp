#include "dsp/YVectorOperations.h"
#include "core/YVectorClip.h"
#include "dsp/YCPUFeatures.h"
#include "dsp/YCPUFeaturesTesting.h"
#include "platform/ipp/ippcore.h"

#include <gtest/gtest.h>

#include <cpuid.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

class YVectorOperationsTest : public ::testing::Test
{
protected:
    void SetUp() override { YTesting::RestoreCPUFeatures(); }
    void TearDown() override { YTesting::RestoreCPUFeatures(); }
};

std::vector<float> Random(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.5f, 1.5f);
    std::vector<float> v(n);
    for (float& x : v)
        x = value(random);
    return v;
}

} // namespace

TEST_F(YVectorOperationsTest, DetectsTheSixFlagsFromCpuidLeaf1)
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    ASSERT_NE(__get_cpuid(1, &eax, &ebx, &ecx, &edx), 0);
    EXPECT_EQ(YProcessorFeatures::SSE, bool((edx >> 25) & 1));
    EXPECT_EQ(YProcessorFeatures::SSE2, bool((edx >> 26) & 1));
    EXPECT_EQ(YProcessorFeatures::SSE3, bool(ecx & 1));
    EXPECT_EQ(YProcessorFeatures::SSSE3, bool((ecx >> 9) & 1));
    EXPECT_EQ(YProcessorFeatures::SSE41, bool((ecx >> 19) & 1));
    EXPECT_EQ(YProcessorFeatures::SSE42, bool((ecx >> 20) & 1));
    EXPECT_TRUE(YProcessorFeatures::SSE && YProcessorFeatures::SSE2); // the x86-64 baseline

    YTesting::ClearSSEFeatures();
    EXPECT_FALSE(YProcessorFeatures::SSE || YProcessorFeatures::SSE2 || YProcessorFeatures::SSE3 ||
                 YProcessorFeatures::SSSE3 || YProcessorFeatures::SSE41 || YProcessorFeatures::SSE42);
    EXPECT_EQ(ippGetEnabledCpuFeatures() & ippCPUID_SSE2, 0u);
}

// Every operation once with the SSE kernels and once on the plain path.
TEST_F(YVectorOperationsTest, PlainPathGivesTheSameResults)
{
    using Op = std::function<std::vector<float>(int n)>;
    const std::vector<float> a = Random(40, 1), b = Random(40, 2);
    std::vector<int16_t> i16(40);
    std::vector<int32_t> i32(40);
    for (int i = 0; i < 40; ++i) {
        i16[i] = static_cast<int16_t>(a[i] * 20000);
        i32[i] = static_cast<int32_t>(b[i] * 2e9f);
    }
    const std::vector<std::pair<const char*, Op>> ops = {
        {"Sum", [&](int n) { return std::vector<float>{YVectorSum(a.data(), n)}; }},
        {"MaxAbs", [&](int n) { return std::vector<float>{YVectorMaxAbs(a.data(), n)}; }},
        {"Copy",
         [&](int n) {
             auto d = b;
             VectorCopy(d.data(), a.data() + 1, n);
             return d;
         }},
        {"MulC",
         [&](int n) {
             auto d = a;
             YVectorMulC(d.data() + 1, n, 0.3f);
             return d;
         }},
        {"MulCTo",
         [&](int n) {
             auto d = b;
             YVectorMulCTo(d.data() + 2, a.data(), n, -2.0f);
             return d;
         }},
        {"Mul",
         [&](int n) {
             auto d = b;
             YVectorMul(d.data(), a.data() + 3, b.data(), n);
             return d;
         }},
        {"AddProductC",
         [&](int n) {
             auto d = b;
             YVectorAddProductC(d.data() + 1, a.data(), n, 0.7f);
             return d;
         }},
        {"Mix",
         [&](int n) {
             auto d = b;
             YVectorMix(d.data(), a.data() + 1, 0.5f, b.data() + 2, -1.5f, n);
             return d;
         }},
        {"Int16ToFloat",
         [&](int n) {
             auto d = b;
             YVectorInt16ToFloat(d.data(), i16.data() + 1, n, 1.0f / 32768);
             return d;
         }},
        {"Int32ToFloat",
         [&](int n) {
             auto d = b;
             YVectorInt32ToFloat(d.data() + 1, i32.data(), n, 4.6566134e-10f);
             return d;
         }},
        {"MulRamp",
         [&](int n) {
             auto d = b;
             YVectorMulRamp(d.data(), a.data() + 1, n, 0.1f, 0.01f);
             return d;
         }},
        {"MulRampConstant",
         [&](int n) {
             auto d = b;
             YVectorMulRamp(d.data(), a.data() + 1, n, 2.0f, 0.0f);
             return d;
         }},
        {"AddProductRamp",
         [&](int n) {
             auto d = b;
             YVectorAddProductRamp(d.data(), a.data(), n, 1.0f, -0.02f);
             return d;
         }},
        {"ZeroStuff",
         [&](int n) {
             std::vector<float> d(4 * 40, 7.0f);
             YVectorZeroStuff(d.data(), a.data(), n / 4, 4);
             return d;
         }},
        {"MidSide",
         [&](int n) {
             std::vector<float> m(40), s(40), l(40), r(40);
             MidSideEncode(m.data(), s.data(), a.data(), b.data(), n);
             MidSideDecode(l.data(), r.data(), m.data(), s.data(), n);
             m.insert(m.end(), s.begin(), s.end());
             m.insert(m.end(), l.begin(), l.end());
             m.insert(m.end(), r.begin(), r.end());
             return m;
         }},
        {"Clip",
         [&](int n) {
             auto d = a;
             YVectorClip(d.data() + 1, n, -0.5f, 0.75f);
             return d;
         }},
    };
    for (const auto& [name, op] : ops) {
        for (int n : {0, 1, 3, 4, 7, 16, 17, 33}) {
            SCOPED_TRACE(std::string(name) + " n=" + std::to_string(n));
            YTesting::RestoreCPUFeatures();
            const std::vector<float> fast = op(n);
            YTesting::ClearSSEFeatures();
            const std::vector<float> plain = op(n);
            ASSERT_EQ(fast.size(), plain.size());
            for (size_t i = 0; i < fast.size(); ++i)
                EXPECT_NEAR(fast[i], plain[i], 1e-5f * (1 + std::fabs(plain[i]))) << i;
        }
    }
}

TEST_F(YVectorOperationsTest, MaxAbsCases)
{
    const float three[] = {-5, 1, 2};
    const float one[] = {-3};
    const float four[] = {1, -9, 2, 3};
    for (bool sse : {true, false}) {
        if (!sse)
            YTesting::ClearSSEFeatures();
        EXPECT_EQ(YVectorMaxAbs(three, 3), 5.0f);
        EXPECT_EQ(YVectorMaxAbs(one, 1), 3.0f);
        EXPECT_EQ(YVectorMaxAbs(four, 4), 9.0f);
        EXPECT_EQ(YVectorMaxAbs(one, 0), 0.0f);
        EXPECT_EQ(YVectorMaxAbs(one, -1), 0.0f);
        EXPECT_EQ(YVectorSum(one, 0), 0.0f);
    }
}

TEST_F(YVectorOperationsTest, MulRampGainsAndTheUntouchedCase)
{
    const float ones[] = {1, 1, 1, 1};
    float out[4];
    YVectorMulRamp(out, ones, 4, 0.0f, 0.25f);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));

    // b = 0, a = 1 in place: a NaN stays the very same bits, so nothing was written or scaled.
    float data[4] = {1.5f, std::nanf("0x123"), -2.0f, 3.0f};
    uint32_t before[4];
    std::memcpy(before, data, sizeof data);
    YVectorMulRamp(data, data, 4, 1.0f, 0.0f);
    EXPECT_EQ(std::memcmp(before, data, sizeof data), 0);

    YVectorMulRamp(out, ones, 4, 2.0f, 0.0f);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{2, 2, 2, 2}));
    YVectorMulRamp(out, ones, 4, 1.0f, 0.0f);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{1, 1, 1, 1}));
}

TEST_F(YVectorOperationsTest, ZeroStuffFillsWithTheGuard)
{
    const float g = 1e-15f;
    const float src[] = {1, 2};
    float dst[6] = {};
    YVectorZeroStuff(dst, src, 2, 3);
    EXPECT_EQ(std::vector<float>(dst, dst + 6), (std::vector<float>{3 * (1 + g), g, g, 3 * (2 + g), g, g}));
    for (int factor : {2, 4}) {
        std::vector<float> out(2 * factor, 0.0f);
        YVectorZeroStuff(out.data(), src, 2, factor);
        EXPECT_EQ(out[0], factor * (1 + g));
        EXPECT_EQ(out[factor], factor * (2 + g));
        for (int k = 1; k < factor; ++k)
            EXPECT_EQ(out[k], g);
    }
}

TEST_F(YVectorOperationsTest, MidSideInPlaceRoundTrip)
{
    const std::vector<float> left = Random(17, 5), right = Random(17, 6);
    std::vector<float> l = left, r = right;
    MidSideEncode(l.data(), r.data(), l.data(), r.data(), 17);
    EXPECT_FLOAT_EQ(l[3], (left[3] + right[3]) * 0.5f);
    EXPECT_FLOAT_EQ(r[3], (left[3] - right[3]) * 0.5f);
    MidSideDecode(l.data(), r.data(), l.data(), r.data(), 17);
    for (int i = 0; i < 17; ++i) {
        EXPECT_NEAR(l[i], left[i], 1e-6f);
        EXPECT_NEAR(r[i], right[i], 1e-6f);
    }
}

TEST_F(YVectorOperationsTest, CopyChannelsSkipsASharedBuffer)
{
    std::vector<float> s0 = {1, 2}, s1 = {3, 4}, d0 = {0, 0}, unused = {9, 9};
    float* source[] = {s0.data(), s1.data(), unused.data()};
    float* destination[] = {d0.data(), s1.data(), unused.data()};
    // Two channels: the third pointer pair is not looked at.
    CopyChannels(YChannelPointers{2, source, destination}, 2);
    EXPECT_EQ(d0, s0);
    EXPECT_EQ(s1, (std::vector<float>{3, 4}));
}

TEST_F(YVectorOperationsTest, SseClipGivesTheLowBoundForNaN)
{
    std::vector<float> data = {2, -3, 0.5f, std::nanf(""), 7, -7, 0.25f, 1};
    YVectorClip(data.data(), 8, -1, 1);
    EXPECT_EQ(data, (std::vector<float>{1, -1, 0.5f, -1, 1, -1, 0.25f, 1}));
    YTesting::ClearSSEFeatures();
    std::vector<float> plain = {std::nanf("")};
    YVectorClip(plain.data(), 1, -1, 1);
    EXPECT_TRUE(std::isnan(plain[0]));
}

TEST_F(YVectorOperationsTest, LimitFiniteZeroesWhatIsNotANumberAndHoldsTheRest)
{
    const float inf = INFINITY, nan = std::nanf(""), big = 3.4028235e38f;
    const std::vector<float> source = {0.5f, nan, -inf, inf, 2e15f, -2e15f, big, -big, -0.0f, 1e-40f, -1e15f, 3.0f};
    const std::vector<float> expected = {0.5f, 0, 0, 0, 1e15f, -1e15f, 1e15f, -1e15f, -0.0f, 1e-40f, -1e15f, 3.0f};
    for (bool sse : {true, false}) {
        if (!sse)
            YTesting::ClearSSEFeatures();
        // Every length and offset, so that the unaligned heads and the tails take each case.
        for (size_t offset = 0; offset < 4; ++offset) {
            std::vector<float> padded(4 + source.size() * 3);
            for (size_t i = 0; i < source.size() * 3; ++i)
                padded[offset + i] = source[i % source.size()];
            const int32_t n = static_cast<int32_t>(source.size() * 3);
            std::vector<float> out(padded.size(), 7.0f);
            YVectorLimitFinite(out.data() + offset, padded.data() + offset, n, 1e15f);
            YVectorLimitFinite(padded.data() + offset, padded.data() + offset, n, 1e15f); // in place
            for (int32_t i = 0; i < n; ++i) {
                ASSERT_EQ(std::memcmp(&expected[i % source.size()], &out[offset + i], 4), 0) << sse << " " << i;
                ASSERT_EQ(std::memcmp(&out[offset + i], &padded[offset + i], 4), 0) << sse << " " << i;
            }
            EXPECT_EQ(out[offset + n], 7.0f);
        }
    }
}
