#include "product/YGainKernels.h"

#include "dsp/YCPUFeaturesTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Every exponent of the ordinary floats with a fine grid of mantissas (which passes the
// sqrt(2) split of each octave), in blocks of odd lengths so that the short tails run too.
std::vector<float> Powers()
{
    std::vector<float> x;
    for (int32_t e = -126; e <= 127; ++e)
        for (int32_t k = 0; k < 512; ++k)
            x.push_back(std::ldexp(1.0f + static_cast<float>(k) / 512.0f, e));
    x.push_back(std::nextafter(std::sqrt(2.0f), 0.0f));
    x.push_back(std::sqrt(0.5f));
    x.push_back(std::numeric_limits<float>::max());
    return x;
}

template <class Kernel>
void InPieces(std::vector<float>& x, Kernel kernel)
{
    for (size_t at = 0, piece = 1; at < x.size(); at += piece, piece = piece % 37 + 2)
        kernel(x.data() + at, static_cast<int32_t>(std::min(piece, x.size() - at)));
}

TEST(YGainKernels, DecibelsOfOrdinaryPowersStayWithinTheStatedError)
{
    const std::vector<float> x = Powers();
    std::vector<float> y = x;
    InPieces(y, YGainKernels::PowerToDecibels);
    double worst = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
        worst = std::max(worst, std::fabs(y[i] - 10.0 * std::log10(static_cast<double>(x[i]))));
    EXPECT_LT(worst, YGainKernels::DecibelsError);
}

TEST(YGainKernels, ExponentialsStayWithinTheStatedRelativeError)
{
    std::vector<float> x;
    for (float v = -87.0f; v <= 87.0f; v += 0.0037f)
        x.push_back(v);
    std::vector<float> y = x;
    InPieces(y, YGainKernels::Exp);
    double worst = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double exact = std::exp(static_cast<double>(x[i]));
        worst = std::max(worst, std::fabs(y[i] - exact) / exact);
    }
    EXPECT_LT(worst, YGainKernels::ExpRelativeError);
}

// Values beyond the short forms take the library's, alone in a group of ordinary ones.
TEST(YGainKernels, UnusualValuesGetTheLibrarysAnswer)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float x;
        float decibels; // NaN: expect NaN
    };
    for (const Case& c : {Case{0.0f, -inf}, Case{inf, inf}, Case{-1.0f, NAN}, Case{NAN, NAN},
                          Case{1e-40f, static_cast<float>(10.0 * std::log10(1e-40))}}) {
        float x[8] = {1.0f, 10.0f, c.x, 100.0f, 0.5f, 2.0f, 4.0f, 8.0f};
        YGainKernels::PowerToDecibels(x, 8);
        if (std::isnan(c.decibels))
            EXPECT_TRUE(std::isnan(x[2])) << c.x;
        else if (std::isinf(c.decibels))
            EXPECT_EQ(c.decibels, x[2]) << c.x;
        else
            EXPECT_NEAR(c.decibels, x[2], 1e-3) << c.x;
        EXPECT_NEAR(10.0f, x[1], 1e-5);
        EXPECT_NEAR(20.0f, x[3], 1e-5);
    }
    float e[8] = {0.0f, 1.0f, NAN, 100.0f, -200.0f, -1.0f, 88.0f, 2.0f};
    YGainKernels::Exp(e, 8);
    EXPECT_EQ(1.0f, e[0]);
    EXPECT_NEAR(std::exp(1.0f), e[1], 1e-5);
    EXPECT_TRUE(std::isnan(e[2]));
    EXPECT_EQ(inf, e[3]);
    EXPECT_EQ(0.0f, e[4]);
    EXPECT_NEAR(std::exp(-1.0f), e[5], 1e-6);
    EXPECT_NEAR(std::exp(88.0), e[6], std::exp(88.0) * 1e-6);
    EXPECT_NEAR(std::exp(2.0f), e[7], 1e-5);
}

TEST(YGainKernels, WithoutSSEBothAreTheLibrarysFunctions)
{
    std::vector<float> x = {0.001f, 0.5f, 1.0f, 3.0f, 1e10f}, y = x;
    YTesting::ClearSSEFeatures();
    YGainKernels::PowerToDecibels(x.data(), 5);
    YGainKernels::Exp(y.data(), 5);
    YTesting::RestoreCPUFeatures();
    const float ln[5] = {-6.9077554f, -0.6931472f, 0.0f, 1.0986123f, 23.02585f};
    const double exp[4] = {1.0010005, 1.6487213, 2.7182818, 20.085537};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_NEAR(ln[i] * 4.3429446f, x[i], std::fabs(ln[i]) * 1e-6 + 1e-7) << i;
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NEAR(exp[i], y[i], exp[i] * 1e-6) << i;
    EXPECT_EQ(std::numeric_limits<float>::infinity(), y[4]);
}

} // namespace
