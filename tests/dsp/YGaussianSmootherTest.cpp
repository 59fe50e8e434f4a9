#include "dsp/YGaussianSmoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/YFFT.h"

namespace {

std::vector<float> Noise(int n, uint32_t seed)
{
    std::vector<float> v(n);
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        v[i] = static_cast<float>((seed >> 8) * (2.0 / 16777216.0) - 1.0);
    }
    return v;
}

// out[i] = sum over m of kernel[r + m] * in[(i + m) mod n], in double.
std::vector<double> Circular(const YGaussianSmoother& s, const std::vector<float>& in)
{
    const int n = static_cast<int>(in.size());
    const int r = s.radius;
    std::vector<double> out(n);
    for (int i = 0; i < n; ++i) {
        double sum = 0;
        for (int m = -r; m <= r; ++m)
            sum += s.kernel[r + m] * static_cast<double>(in[((i + m) % n + n) % n]);
        out[i] = sum;
    }
    return out;
}

template <class A, class B>
void ExpectClose(const A& actual, const B& expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR(actual[i], expected[i], tolerance) << i;
}

TEST(YGaussianSmootherTest, KernelOfRadiusTwoAndAHalf)
{
    YGaussianSmoother s;
    s.SetRadius(2.5);
    EXPECT_EQ(s.radius, 3);
    ASSERT_EQ(s.kernel.size(), 7u);
    EXPECT_NEAR(s.norm, 1.0 + 2.0 * (std::exp(-0.64) + std::exp(-2.56) + std::exp(-5.76)), 1e-6);
    EXPECT_NEAR(s.norm, 2.2155, 1e-4);
    EXPECT_NEAR(s.kernel[3], 0.45137, 1e-5);
    EXPECT_NEAR(s.kernel[2] / s.kernel[3], 0.52729, 1e-5);
    EXPECT_NEAR(s.kernel[1] / s.kernel[3], 0.0773, 1e-4);
    EXPECT_NEAR(s.kernel[0] / s.kernel[3], 0.00315, 1e-5);
    EXPECT_EQ(s.kernel[1], s.kernel[5]);
    // The same integer radius keeps the kernel, whatever the width asked for.
    s.SetRadius(2.1);
    EXPECT_NEAR(s.kernel[3], 0.45137, 1e-5);
}

TEST(YGaussianSmootherTest, DirectSumUpToThirtyThenFft)
{
    const std::vector<float> in = Noise(8192, 7);
    for (double radius : {2.5, 30.0, 31.0, 100.0, 256.0}) {
        SCOPED_TRACE(radius);
        YGaussianSmoother s;
        s.SetRadius(radius);
        std::vector<float> out(8192);
        s.Process(out.data(), in.data(), 8192, true);
        const bool fft = radius > 30.0;
        EXPECT_EQ(s.preparedSize, fft ? 16384 : 0);
        EXPECT_EQ(s.fft != nullptr, fft);
        ExpectClose(out, Circular(s, in), 1e-5);
    }
}

TEST(YGaussianSmootherTest, FftPathAgreesWithTheDirectSum)
{
    const std::vector<float> in = Noise(8192, 11);
    YGaussianSmoother s;
    s.SetRadius(31.0);
    std::vector<float> viaFft(8192);
    std::vector<float> direct(8192);
    s.Process(viaFft.data(), in.data(), 8192, true);
    s.Process(direct.data(), in.data(), 8192, false);
    EXPECT_EQ(s.fft->size, 16384);
    ExpectClose(viaFft, direct, 1e-5);
}

TEST(YGaussianSmootherTest, SpectrumRemadeOnlyAfterARadiusChange)
{
    const std::vector<float> in = Noise(8192, 3);
    YGaussianSmoother s;
    s.SetRadius(40.0);
    std::vector<float> out(8192);
    s.Process(out.data(), in.data(), 8192, true);
    const std::vector<float> spectrum = s.kernelSpectrum;
    s.SetRadius(39.5); // still radius 40
    EXPECT_EQ(s.preparedSize, 16384);
    s.SetRadius(50.0);
    EXPECT_EQ(s.preparedSize, 0);
    s.Process(out.data(), in.data(), 8192, true);
    EXPECT_EQ(s.preparedSize, 16384);
    EXPECT_NE(s.kernelSpectrum, spectrum);
}

TEST(YGaussianSmootherTest, InPlaceAndSmallRadii)
{
    // A new smoother already has a kernel: widths up to 1 smooth without a design of their own.
    YGaussianSmoother s;
    EXPECT_EQ(s.radius, 1);
    s.SetRadius(0.256);
    std::vector<float> data = Noise(8192, 5);
    const std::vector<double> expected = Circular(s, data);
    s.Process(data.data(), data.data(), 8192, true);
    ExpectClose(data, expected, 1e-6);

    // Radius 0 (also from a negative width) leaves the data as it is.
    s.SetRadius(-3.0);
    EXPECT_EQ(s.radius, 0);
    std::vector<float> copy = data;
    s.Process(data.data(), data.data(), 8192, true);
    EXPECT_EQ(data, copy);
}

TEST(YGaussianSmootherTest, RadiusBeyondThePeriodWrapsAround)
{
    const std::vector<float> in = Noise(16, 9);
    YGaussianSmoother s;
    s.SetRadius(40.0);
    for (bool fft : {false, true}) {
        std::vector<float> out(16);
        s.Process(out.data(), in.data(), 16, fft);
        SCOPED_TRACE(fft);
        ExpectClose(out, Circular(s, in), 1e-5);
    }
}

TEST(YGaussianSmootherTest, ClearFreesEverything)
{
    YGaussianSmoother s;
    s.SetRadius(64.0);
    std::vector<float> data = Noise(8192, 1);
    s.Process(data.data(), data.data(), 8192, true);
    s.Clear();
    EXPECT_EQ(s.radius, 0);
    EXPECT_EQ(s.preparedSize, 0);
    EXPECT_TRUE(s.kernel.empty());
    EXPECT_TRUE(s.kernelSpectrum.empty());
    EXPECT_EQ(s.fft, nullptr);
    // Usable again after a new radius.
    s.SetRadius(2.5);
    s.Process(data.data(), data.data(), 8192, true);
    EXPECT_EQ(s.radius, 3);
}

} // namespace
