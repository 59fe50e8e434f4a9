#include "product/YGainKernels.h"

#include "dsp/YCPUFeaturesTesting.h"
#include "platform/ipp/ipps.h"
#include "product/YWideKernelsTesting.h"

#include <gtest/gtest.h>

#include <bit>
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

// Values beyond the short form take the library's, alone in a group of ordinary ones.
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
}

// The plain path is the library's logarithm in dB, bit for bit, which the short form is not.
TEST(YGainKernels, WithoutSSEItIsTheLibrarysFunction)
{
    const std::vector<float> x = Powers();
    std::vector<float> plain = x, library = x, fast = x;
    YTesting::ClearSSEFeatures();
    YGainKernels::PowerToDecibels(plain.data(), static_cast<int32_t>(plain.size()));
    ippsLn_32f_I(library.data(), static_cast<int32_t>(library.size()));
    ippsMulC_32f_I(4.3429446f, library.data(), static_cast<int32_t>(library.size()));
    YTesting::RestoreCPUFeatures();
    YGainKernels::PowerToDecibels(fast.data(), static_cast<int32_t>(fast.size()));
    EXPECT_EQ(library, plain);
    EXPECT_NE(library, fast);
}

// The eight-lane form gives the four-lane form's bits, in pieces of every length and with
// unusual values among ordinary ones.
TEST(YGainKernels, WideFormGivesTheSameBits)
{
    std::vector<float> x = Powers();
    const float unusual[] = {0.0f, -2.0f, 1e-40f, std::numeric_limits<float>::infinity(), NAN};
    for (size_t i = 0; i < x.size(); i += 97)
        x[i] = unusual[i % 5];
    std::vector<float> wide = x, narrow = x;
    InPieces(wide, YGainKernels::PowerToDecibels);
    YTesting::AllowWideKernels(false);
    InPieces(narrow, YGainKernels::PowerToDecibels);
    YTesting::AllowWideKernels(true);
    ASSERT_EQ(wide.size(), narrow.size());
    for (size_t i = 0; i < wide.size(); ++i)
        ASSERT_TRUE(std::bit_cast<uint32_t>(narrow[i]) == std::bit_cast<uint32_t>(wide[i]) ||
                    (std::isnan(narrow[i]) && std::isnan(wide[i])))
            << i << " " << x[i];
}

} // namespace
