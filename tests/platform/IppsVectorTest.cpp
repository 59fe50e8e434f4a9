#include "platform/ipp/ippsVector.h"
#include "platform/ipp/ippcore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

class IppsVectorTest : public ::testing::Test
{
protected:
    void SetUp() override { ippInit(); }
    void TearDown() override { ippInit(); }
};

// Distance in units in the last place of float, measured against a double reference.
double UlpError(float got, double want)
{
    if (std::isnan(want))
        return std::isnan(got) ? 0 : 1e9;
    if (std::isinf(want) || std::isinf(got))
        return got == want ? 0 : 1e9;
    const double aw = std::fabs(want);
    int e;
    std::frexp(aw < std::numeric_limits<float>::min() ? std::numeric_limits<float>::min() : aw, &e);
    const double ulp = std::ldexp(1.0, e - 24);
    return std::fabs(got - want) / ulp;
}

float FromBits(uint32_t b)
{
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

} // namespace

TEST_F(IppsVectorTest, StatusCodes)
{
    float v[4] = {1, 2, 3, 4};
    EXPECT_EQ(ippsCopy_32f(nullptr, v, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsCopy_32f(v, v, 0), ippStsSizeErr);
    EXPECT_EQ(ippsAdd_32f(v, nullptr, v, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsMulC_32f_I(2.0f, v, -1), ippStsSizeErr);
    EXPECT_EQ(ippsWinHann_32f_I(v, 2), ippStsSizeErr);
    EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{1, 2, 3, 4})); // untouched
    EXPECT_EQ(ippsMulC_32f_I(2.0f, v, 4), ippStsNoErr);
    float zeroNeg[2] = {0, 1};
    EXPECT_EQ(ippsLn_32f_I(zeroNeg, 2), ippStsLnZeroArg);
    float neg[2] = {0, -1};
    EXPECT_EQ(ippsLn_32f_I(neg, 2), ippStsLnNegArg);
    EXPECT_TRUE(std::isinf(neg[0]) && neg[0] < 0 && std::isnan(neg[1]));
    float root[2] = {4, -4};
    EXPECT_EQ(ippsSqrt_32f_I(root, 2), ippStsSqrtNegArg);
    EXPECT_EQ(root[0], 2.0f);
    EXPECT_TRUE(std::isnan(root[1]));
}

TEST_F(IppsVectorTest, ArgumentOrders)
{
    const float a[5] = {1, 2, 3, 4, 5}, b[5] = {10, 20, 30, 40, 50};
    float d[5];
    ippsSub_32f(a, b, d, 5); // b - a
    EXPECT_EQ(std::vector<float>(d, d + 5), (std::vector<float>{9, 18, 27, 36, 45}));
    std::copy(b, b + 5, d);
    ippsSub_32f_I(a, d, 5); // d - a
    EXPECT_EQ(d[4], 45.0f);
    ippsAddProductC_32f(a, 2.0f, d, 5);
    EXPECT_EQ(d[4], 55.0f);
    ippsAddProduct_32f(a, a, d, 5);
    EXPECT_EQ(d[4], 80.0f);
    ippsThreshold_LT_32f(b, d, 5, 25.0f);
    EXPECT_EQ(std::vector<float>(d, d + 5), (std::vector<float>{25, 25, 30, 40, 50}));
    float dp = 0;
    ippsDotProd_32f(a, b, 5, &dp);
    EXPECT_EQ(dp, 550.0f);
    double d64[3];
    ippsSet_64f(2.5, d64, 3);
    EXPECT_EQ(d64[2], 2.5);
    ippsZero_64f(d64, 3);
    EXPECT_EQ(d64[1], 0.0);
}

TEST_F(IppsVectorTest, MinMaxAndFirstMaximumIndex)
{
    const float x[9] = {1, -4, 7, 2, 7, -9, 3, 0, 5};
    for (Ipp64u features : {ippGetEnabledCpuFeatures(), Ipp64u{0}}) {
        ippSetCpuFeatures(features);
        float lo = 0, hi = 0;
        int index = -1;
        ippsMinMax_32f(x, 9, &lo, &hi);
        EXPECT_EQ(lo, -9.0f);
        EXPECT_EQ(hi, 7.0f);
        ippsMaxIndx_32f(x, 9, &hi, &index);
        EXPECT_EQ(index, 2);
        ippsMin_32f(x, 1, &lo);
        EXPECT_EQ(lo, 1.0f);
    }
}

TEST_F(IppsVectorTest, ConvertSaturatesAndRounds)
{
    const float src[7] = {1.5f, 2.5f, -2.5f, 40000, -1e10f, 3.7f, std::nanf("")};
    Ipp16s d[7];
    ippsConvert_32f16s_Sfs(src, d, 7, ippRndNear, 0);
    EXPECT_EQ(std::vector<Ipp16s>(d, d + 7), (std::vector<Ipp16s>{2, 2, -2, 32767, -32768, 4, -32768}));
    ippsConvert_32f16s_Sfs(src, d, 7, ippRndZero, 0);
    EXPECT_EQ(std::vector<Ipp16s>(d, d + 6), (std::vector<Ipp16s>{1, 2, -2, 32767, -32768, 3}));
    ippsConvert_32f16s_Sfs(src, d, 3, ippRndFinancial, 0);
    EXPECT_EQ(std::vector<Ipp16s>(d, d + 3), (std::vector<Ipp16s>{2, 3, -3}));
    ippsConvert_32f16s_Sfs(src, d, 1, ippRndNear, -2); // times 4
    EXPECT_EQ(d[0], 6);
    Ipp32s d32[5];
    const float big[5] = {3e9f, -3e9f, 2147483520.0f, -0.5f, 1e3f};
    ippsConvert_32f32s_Sfs(big, d32, 5, ippRndNear, 1); // halved
    EXPECT_EQ(std::vector<Ipp32s>(d32, d32 + 5), (std::vector<Ipp32s>{1500000000, -1500000000, 1073741760, 0, 500}));
    ippsConvert_32f32s_Sfs(big, d32, 2, ippRndNear, 0);
    EXPECT_EQ(d32[0], std::numeric_limits<Ipp32s>::max());
    EXPECT_EQ(d32[1], std::numeric_limits<Ipp32s>::min());

    const Ipp16s s16[5] = {-32768, -1, 0, 1, 32767};
    float f[5];
    ippsConvert_16s32f(s16, f, 5);
    EXPECT_EQ(std::vector<float>(f, f + 5), (std::vector<float>{-32768, -1, 0, 1, 32767}));
    const Ipp32s s32[5] = {std::numeric_limits<Ipp32s>::min(), -7, 0, 16777217, 5};
    ippsConvert_32s32f(s32, f, 5);
    EXPECT_EQ(std::vector<float>(f, f + 5), (std::vector<float>{-2147483648.0f, -7, 0, 16777216.0f, 5}));
}

// ln and exp within 1 ulp over every float exponent, bit for bit the same on both paths.
TEST_F(IppsVectorTest, LnAndExpAreAccurateOverTheWholeRange)
{
    std::vector<float> xs;
    for (uint32_t b = 1; b < 0x7F800000u; b += 0x1F3F1u) // subnormals to the largest float
        xs.push_back(FromBits(b));
    std::vector<float> ln(xs.size()), lnPlain(xs.size());
    ippsLn_32f(xs.data(), ln.data(), static_cast<int>(xs.size()));
    double worst = 0;
    for (size_t i = 0; i < xs.size(); ++i)
        worst = std::max(worst, UlpError(ln[i], std::log(static_cast<double>(xs[i]))));
    EXPECT_LE(worst, 1.0) << "ln";
    RecordProperty("LnWorstUlp", std::to_string(worst));

    std::vector<float> es;
    for (float x = -104.0f; x < 88.72f; x += 0.0371f)
        es.push_back(x);
    for (float x : {-1e-30f, 0.0f, 1e-30f, 88.72f, -87.0f, -100.0f, -103.0f})
        es.push_back(x);
    std::vector<float> ex(es.size()), exPlain(es.size());
    ippsExp_32f(es.data(), ex.data(), static_cast<int>(es.size()));
    worst = 0;
    for (size_t i = 0; i < es.size(); ++i) {
        const double want = std::exp(static_cast<double>(es[i]));
        // Subnormal results carry fewer bits: judge them by the smallest subnormal step.
        const double err = want < std::numeric_limits<float>::min() ? std::fabs(ex[i] - want) / std::ldexp(1.0, -149)
                                                                    : UlpError(ex[i], want);
        EXPECT_LE(err, 1.0) << es[i];
        worst = std::max(worst, err);
    }
    EXPECT_LE(worst, 1.0) << "exp";
    RecordProperty("ExpWorstUlp", std::to_string(worst));

    ippSetCpuFeatures(0);
    ippsLn_32f(xs.data(), lnPlain.data(), static_cast<int>(xs.size()));
    ippsExp_32f(es.data(), exPlain.data(), static_cast<int>(es.size()));
    EXPECT_EQ(std::memcmp(ln.data(), lnPlain.data(), ln.size() * 4), 0);
    EXPECT_EQ(std::memcmp(ex.data(), exPlain.data(), ex.size() * 4), 0);
}

TEST_F(IppsVectorTest, LnAndExpSpecialValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (Ipp64u features : {ippGetEnabledCpuFeatures(), Ipp64u{0}}) {
        ippSetCpuFeatures(features);
        float l[8] = {1, inf, 0, -0.0f, -1, std::nanf(""), std::numeric_limits<float>::denorm_min(), 0.01f};
        ippsLn_32f_I(l, 8);
        EXPECT_EQ(l[0], 0.0f);
        EXPECT_EQ(l[1], inf);
        EXPECT_EQ(l[2], -inf);
        EXPECT_EQ(l[3], -inf);
        EXPECT_TRUE(std::isnan(l[4]) && std::isnan(l[5]));
        EXPECT_NEAR(l[6], -103.27893f, 1e-4f);
        EXPECT_NEAR(l[7] * 4.3429446f, -20.0f, 1e-5f); // the level path's dB
        float e[8] = {0, -inf, inf, 100, -200, std::nanf(""), 1, -103.0f};
        ippsExp_32f_I(e, 8);
        EXPECT_EQ(e[0], 1.0f);
        EXPECT_EQ(e[1], 0.0f);
        EXPECT_EQ(e[2], inf);
        EXPECT_EQ(e[3], inf);
        EXPECT_EQ(e[4], 0.0f);
        EXPECT_TRUE(std::isnan(e[5]));
        EXPECT_EQ(e[6], static_cast<float>(std::exp(1.0)));
        EXPECT_GT(e[7], 0.0f); // subnormal, not flushed
    }
}

TEST_F(IppsVectorTest, PowSqrtTrigAndComplex)
{
    const float x[4] = {4, 9, 0.25f, 2};
    const float y[4] = {0.5f, 2, -1, 10};
    float d[4];
    ippsPow_32f_A24(x, y, d, 4);
    EXPECT_EQ(std::vector<float>(d, d + 4), (std::vector<float>{2, 81, 4, 1024}));
    ippsPowx_32f_A24(x, 0.5f, d, 4);
    EXPECT_EQ(d[1], 3.0f);
    ippsSqrt_32f(x, d, 4);
    EXPECT_EQ(d[0], 2.0f);
    const float angles[2] = {0, 1.5707964f};
    ippsSin_32f_A24(angles, d, 2);
    EXPECT_EQ(d[0], 0.0f);
    EXPECT_EQ(d[1], 1.0f);
    ippsCos_32f_A24(angles, d, 2);
    EXPECT_EQ(d[0], 1.0f);

    const Ipp32fc a[3] = {{3, 4}, {0, -2}, {1e30f, 1e30f}}, b[3] = {{1, 1}, {0, 1}, {1, 0}};
    Ipp32fc p[3];
    ippsMul_32fc(a, b, p, 2);
    EXPECT_EQ(p[0].re, -1.0f);
    EXPECT_EQ(p[0].im, 7.0f);
    EXPECT_EQ(p[1].re, 2.0f);
    for (Ipp64u features : {ippGetEnabledCpuFeatures(), Ipp64u{0}}) {
        ippSetCpuFeatures(features);
        float m[3];
        ippsMagnitude_32fc(a, m, 3);
        EXPECT_EQ(m[0], 5.0f);
        EXPECT_EQ(m[1], 2.0f);
        EXPECT_FLOAT_EQ(m[2], 1.4142135e30f); // no overflow of the squares
    }
    float ph[2];
    ippsPhase_32fc(a, ph, 2);
    EXPECT_FLOAT_EQ(ph[0], std::atan2(4.0f, 3.0f));
    EXPECT_FLOAT_EQ(ph[1], -1.5707964f);
}

TEST_F(IppsVectorTest, Windows)
{
    struct Case
    {
        IppStatus (*window)(Ipp32f*, int);
        std::vector<float> want;
    };
    const Case cases[] = {
        {ippsWinBartlett_32f_I, {0, 0.5f, 1, 0.5f, 0}},
        {ippsWinBartlett_32f_I, {0, 2.0f / 3, 2.0f / 3, 0}},
        {ippsWinHann_32f_I, {0, 0.5f, 1, 0.5f, 0}},
        {ippsWinBlackmanStd_32f_I, {0, 0.34f, 1, 0.34f, 0}},
    };
    for (const Case& c : cases) {
        std::vector<float> v(c.want.size(), 2.0f);
        EXPECT_EQ(c.window(v.data(), static_cast<int>(v.size())), ippStsNoErr);
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(v[i], 2 * c.want[i], 1e-6f) << i;
    }
}

// The element-wise functions give the same bits on the plain path.
TEST_F(IppsVectorTest, PlainPathGivesTheSameBits)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-3, 3);
    std::vector<float> a(37), b(37);
    for (int i = 0; i < 37; ++i)
        a[i] = value(random), b[i] = value(random);
    using Op = std::function<void(float*, int)>;
    const std::vector<std::pair<const char*, Op>> ops = {
        {"Add", [&](float* d, int n) { ippsAdd_32f(a.data(), b.data(), d, n); }},
        {"Sub", [&](float* d, int n) { ippsSub_32f(a.data(), b.data(), d, n); }},
        {"Mul", [&](float* d, int n) { ippsMul_32f(a.data(), b.data(), d, n); }},
        {"MulC", [&](float* d, int n) { ippsMulC_32f(a.data(), 0.3f, d, n); }},
        {"AddC", [&](float* d, int n) { ippsAddC_32f(a.data(), 0.3f, d, n); }},
        {"AddProductC", [&](float* d, int n) { ippsAddProductC_32f(a.data(), 0.3f, d, n); }},
        {"AddProduct", [&](float* d, int n) { ippsAddProduct_32f(a.data(), b.data(), d, n); }},
        {"Sqr", [&](float* d, int n) { ippsSqr_32f(a.data(), d, n); }},
        {"Threshold", [&](float* d, int n) { ippsThreshold_LT_32f(a.data(), d, n, 0.1f); }},
        {"Ln",
         [&](float* d, int n) {
             ippsSqr_32f(a.data(), d, n);
             ippsLn_32f_I(d, n);
         }},
        {"Exp", [&](float* d, int n) { ippsExp_32f(a.data(), d, n); }},
        {"Sqrt",
         [&](float* d, int n) {
             ippsSqr_32f(a.data(), d, n);
             ippsSqrt_32f_I(d, n);
         }},
        {"Convert16s",
         [&](float* d, int n) {
             std::vector<Ipp16s> s(n + 1);
             ippsConvert_32f16s_Sfs(a.data(), s.data(), n, ippRndNear, -13);
             ippsConvert_16s32f(s.data(), d, n);
         }},
        {"Convert32s",
         [&](float* d, int n) {
             std::vector<Ipp32s> s(n + 1);
             ippsConvert_32f32s_Sfs(a.data(), s.data(), n, ippRndNear, -20);
             ippsConvert_32s32f(s.data(), d, n);
         }},
        {"Reductions",
         [&](float* d, int n) {
             int index = 0;
             ippsMin_32f(a.data(), n, d);
             ippsMax_32f(a.data(), n, d + 1);
             ippsMaxIndx_32f(a.data(), n, d + 2, &index);
             d[3] = static_cast<float>(index);
             ippsDotProd_32f(a.data(), b.data(), n, d + 4);
         }},
    };
    const Ipp64u all = ippGetEnabledCpuFeatures();
    for (const auto& [name, op] : ops) {
        for (int n : {1, 3, 4, 7, 16, 17, 33}) {
            SCOPED_TRACE(std::string(name) + " n=" + std::to_string(n));
            std::vector<float> fast(40, 1.0f), plain(40, 1.0f);
            ippSetCpuFeatures(all);
            op(fast.data(), n);
            ippSetCpuFeatures(0);
            op(plain.data(), n);
            for (int i = 0; i < 40; ++i) {
                if (std::string(name) == "Reductions" && i == 4)
                    EXPECT_NEAR(fast[i], plain[i], 1e-5f * (1 + std::fabs(plain[i]))); // summation order
                else
                    EXPECT_EQ(Bits(fast[i]), Bits(plain[i])) << i;
            }
        }
    }
}
