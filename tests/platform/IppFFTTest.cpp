#include "platform/ipp/ippsFFT.h"
#include "platform/ipp/ippsIIR.h"

#include "support/YSignalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <thread>
#include <vector>

namespace {

// One transform length with its work buffer.
struct Transform
{
    Transform(int order, int flag)
    {
        EXPECT_EQ(ippsFFTInitAlloc_R_32f(&spec, order, flag, ippAlgHintFast), ippStsNoErr);
        int bytes = 0;
        EXPECT_EQ(ippsFFTGetBufSize_R_32f(spec, &bytes), ippStsNoErr);
        buffer = ippsMalloc_8u(bytes);
    }
    ~Transform()
    {
        ippsFFTFree_R_32f(spec);
        ippsFree(buffer);
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    IppsFFTSpec_R_32f* spec = nullptr;
    Ipp8u* buffer = nullptr;
};

// Bin k of the DFT of x, in double; the angle is reduced exactly before the cosine.
void NaiveBin(const std::vector<float>& x, size_t k, double& re, double& im)
{
    const size_t n = x.size();
    re = im = 0.0;
    for (size_t j = 0; j < n; ++j) {
        const double a = 2.0 * std::numbers::pi * static_cast<double>((k * j) % n) / static_cast<double>(n);
        re += x[j] * std::cos(a);
        im -= x[j] * std::sin(a);
    }
}

// The bins that a length-n comparison checks: all of them up to 1024 points, else the ends,
// the middle and a spread between.
std::vector<size_t> BinsToCheck(size_t n)
{
    std::vector<size_t> bins;
    const size_t step = n <= 1024 ? 1 : n / 256 + 1;
    for (size_t k = 0; k <= n / 2; k += step)
        bins.push_back(k);
    for (size_t k : {size_t{1}, n / 4, n / 2 - 1, n / 2})
        bins.push_back(k);
    return bins;
}

class IppFFTSizes : public ::testing::TestWithParam<std::tuple<int, int>>
{};

TEST_P(IppFFTSizes, MatchesNaiveDFTInPermPackingAndRoundTrips)
{
    const auto [order, flag] = GetParam();
    const size_t n = size_t{1} << order;
    const std::vector<float> x = YTestNoise(n, static_cast<unsigned>(order));
    Transform t(order, flag);
    std::vector<float> y = x;
    ASSERT_EQ(ippsFFTFwd_RToPerm_32f_I(y.data(), t.spec, t.buffer), ippStsNoErr);
    // Float rounding grows with the spectrum's size (about sqrt n) and the passes (order).
    const double tolerance = 2e-6 * std::sqrt(static_cast<double>(n)) * order;
    for (size_t k : BinsToCheck(n)) {
        double re = 0.0, im = 0.0;
        NaiveBin(x, k, re, im);
        if (k == 0) {
            EXPECT_NEAR(y[0], re, tolerance);
        } else if (k == n / 2) {
            EXPECT_NEAR(y[1], re, tolerance);
        } else {
            EXPECT_NEAR(y[2 * k], re, tolerance) << "re of bin " << k;
            EXPECT_NEAR(y[2 * k + 1], im, tolerance) << "im of bin " << k;
        }
    }
    ASSERT_EQ(ippsFFTInv_PermToR_32f_I(y.data(), t.spec, t.buffer), ippStsNoErr);
    const double gain = flag == IPP_FFT_DIV_INV_BY_N ? 1.0 : static_cast<double>(n);
    for (size_t i = 0; i < n; ++i)
        ASSERT_NEAR(y[i] / gain, x[i], 2e-6 * order) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Orders3To15, IppFFTSizes,
                         ::testing::Combine(::testing::Range(3, 16),
                                            ::testing::Values(IPP_FFT_NODIV_BY_ANY, IPP_FFT_DIV_INV_BY_N)));

TEST(IppFFT, OneAndTwoPointsFollowThePacking)
{
    Transform one(0, IPP_FFT_NODIV_BY_ANY);
    float a[1] = {3.5f};
    ippsFFTFwd_RToPerm_32f_I(a, one.spec, one.buffer);
    EXPECT_EQ(a[0], 3.5f);
    Transform two(1, IPP_FFT_DIV_INV_BY_N);
    float b[2] = {3.0f, 1.0f};
    ippsFFTFwd_RToPerm_32f_I(b, two.spec, two.buffer);
    EXPECT_FLOAT_EQ(b[0], 4.0f); // R0
    EXPECT_FLOAT_EQ(b[1], 2.0f); // R(n/2)
    ippsFFTInv_PermToR_32f_I(b, two.spec, two.buffer);
    EXPECT_FLOAT_EQ(b[0], 3.0f);
    EXPECT_FLOAT_EQ(b[1], 1.0f);
}

TEST(IppFFT, ScalingFlagsDivideTheirDirection)
{
    const std::vector<float> x = YTestNoise(64, 5);
    Transform plain(6, IPP_FFT_NODIV_BY_ANY), forwardDivided(6, IPP_FFT_DIV_FWD_BY_N), root(6, IPP_FFT_DIV_BY_SQRTN);
    std::vector<float> a = x, b = x, c = x;
    ippsFFTFwd_RToPerm_32f_I(a.data(), plain.spec, plain.buffer);
    ippsFFTFwd_RToPerm_32f_I(b.data(), forwardDivided.spec, forwardDivided.buffer);
    ippsFFTFwd_RToPerm_32f_I(c.data(), root.spec, root.buffer);
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(b[i], a[i] / 64.0f, 1e-6f);
        EXPECT_NEAR(c[i], a[i] / 8.0f, 1e-5f);
    }
    ippsFFTInv_PermToR_32f_I(b.data(), forwardDivided.spec, forwardDivided.buffer);
    ippsFFTInv_PermToR_32f_I(c.data(), root.spec, root.buffer);
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(b[i], x[i], 1e-5f);
        EXPECT_NEAR(c[i], x[i], 1e-5f);
    }
}

TEST(IppFFT, UnalignedDataGivesTheSameSpectrum)
{
    const std::vector<float> x = YTestNoise(1024, 6);
    Transform t(10, IPP_FFT_DIV_INV_BY_N);
    std::vector<float> aligned = x, shifted(x.size() + 1);
    std::copy(x.begin(), x.end(), shifted.begin() + 1);
    ippsFFTFwd_RToPerm_32f_I(aligned.data(), t.spec, t.buffer);
    ippsFFTFwd_RToPerm_32f_I(shifted.data() + 1, t.spec, t.buffer + 4); // buffer moved too
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(aligned[i], shifted[i + 1]);
    ippsFFTInv_PermToR_32f_I(shifted.data() + 1, t.spec, t.buffer + 4);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(shifted[i + 1], x[i], 1e-5f);
}

TEST(IppFFT, RefusesBadArguments)
{
    IppsFFTSpec_R_32f* spec = nullptr;
    EXPECT_EQ(ippsFFTInitAlloc_R_32f(&spec, -1, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone), ippStsFftOrderErr);
    EXPECT_EQ(ippsFFTInitAlloc_R_32f(&spec, 28, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone), ippStsFftOrderErr);
    EXPECT_EQ(ippsFFTInitAlloc_R_32f(&spec, 4, 3, ippAlgHintNone), ippStsFftFlagErr);
    EXPECT_EQ(spec, nullptr);
    EXPECT_EQ(ippsFFTInitAlloc_R_32f(nullptr, 4, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone), ippStsNullPtrErr);
    Transform t(4, IPP_FFT_NODIV_BY_ANY);
    float x[16] = {};
    int bytes = 0;
    EXPECT_EQ(ippsFFTFwd_RToPerm_32f_I(x, t.spec, nullptr), ippStsNullPtrErr);
    EXPECT_EQ(ippsFFTInv_PermToR_32f_I(x, nullptr, t.buffer), ippStsNullPtrErr);
    EXPECT_EQ(ippsFFTGetBufSize_R_32f(nullptr, &bytes), ippStsNullPtrErr);
    EXPECT_EQ(ippsFFTFree_R_32f(nullptr), ippStsNullPtrErr);
}

TEST(IppFFT, SpectrumProductIsCircularConvolution)
{
    const int n = 16;
    const std::vector<float> x = YTestNoise(n, 7), h = YTestNoise(n, 8);
    std::vector<float> expected(n, 0.0f);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            expected[(i + j) % n] += x[i] * h[j];
    Transform t(4, IPP_FFT_DIV_INV_BY_N);
    std::vector<float> a = x, b = h;
    ippsFFTFwd_RToPerm_32f_I(a.data(), t.spec, t.buffer);
    ippsFFTFwd_RToPerm_32f_I(b.data(), t.spec, t.buffer);
    EXPECT_EQ(ippsMulPerm_32f_I(b.data(), a.data(), n), ippStsNoErr);
    ippsFFTInv_PermToR_32f_I(a.data(), t.spec, t.buffer);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(a[i], expected[i], 1e-5f);
    EXPECT_EQ(ippsMulPerm_32f_I(b.data(), a.data(), 0), ippStsSizeErr);
}

// The planner runs under one lock: specifications made and freed on several threads at once
// all transform correctly.
TEST(IppFFT, SpecificationsAreMadeSafelyOnSeveralThreads)
{
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < 20; ++round) {
                const int order = 4 + (round + t) % 9;
                const std::vector<float> x = YTestNoise(size_t{1} << order, static_cast<unsigned>(round));
                IppsFFTSpec_R_32f* spec = nullptr;
                ippsFFTInitAlloc_R_32f(&spec, order, IPP_FFT_DIV_INV_BY_N, ippAlgHintFast);
                int bytes = 0;
                ippsFFTGetBufSize_R_32f(spec, &bytes);
                std::vector<Ipp8u> buffer(static_cast<size_t>(bytes));
                std::vector<float> y = x;
                ippsFFTFwd_RToPerm_32f_I(y.data(), spec, buffer.data());
                ippsFFTInv_PermToR_32f_I(y.data(), spec, buffer.data());
                for (size_t i = 0; i < x.size(); ++i)
                    if (std::fabs(y[i] - x[i]) > 1e-4f)
                        ++failures[t];
                ippsFFTFree_R_32f(spec);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}

} // namespace
