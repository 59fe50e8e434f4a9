#include "product/YGainKernels.h"

#include "dsp/YCPUFeaturesTesting.h"
#include "dsp/YVectorOperations.h"
#include "platform/ipp/ipps.h"
#include "product/YWideKernelsTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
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

bool SameBits(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Samples of every kind: ordinary, signed zeros, subnormals, at and past the limit, infinite, NaN.
std::vector<float> Samples(size_t n)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float special[] = {0.0f, -0.0f, 1e-40f, -1e-40f, 1e15f, -1e15f, 3e38f, -3e38f, inf, -inf, NAN, 0.5f};
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = i % 5 == 3 ? special[(i / 5) % 12] : std::sin(static_cast<float>(i)) * std::ldexp(1.0f, i % 60 - 10);
    return x;
}

// The limit of one, two and three channels, every length around the vector widths and every
// start offset, wide against the vector operation bit for bit, in place and not.
TEST(YGainKernels, TheWideLimitGivesTheVectorOperationsBits)
{
    const std::vector<float> source = Samples(1000);
    for (int32_t channels = 1; channels <= 3; ++channels)
        for (int32_t n = 1; n <= 41; ++n)
            for (const bool inPlace : {false, true}) {
                const size_t offset = static_cast<size_t>(n % 7);
                std::vector<std::vector<float>> in(3), out(3);
                const float* sources[3];
                float* outputs[3];
                for (int32_t c = 0; c < channels; ++c) {
                    in[c].assign(source.begin() + offset + 97 * c, source.begin() + offset + 97 * c + n);
                    out[c] = inPlace ? in[c] : std::vector<float>(static_cast<size_t>(n), 7.0f);
                    sources[c] = inPlace ? out[c].data() : in[c].data();
                    outputs[c] = out[c].data();
                }
                YGainKernels::LimitFinite(outputs, sources, channels, n, 1e15f);
                for (int32_t c = 0; c < channels; ++c) {
                    std::vector<float> expected(static_cast<size_t>(n));
                    YVectorLimitFinite(expected.data(), in[c].data(), n, 1e15f);
                    for (int32_t i = 0; i < n; ++i)
                        ASSERT_TRUE(SameBits(expected[i], out[c][i]))
                            << channels << " " << n << " " << inPlace << " " << c << " " << i << " " << in[c][i];
                }
            }
}

// The gain's exponential and multiply, wide against narrow (the library's exponential and the
// vector multiply) bit for bit: gains in and beyond the short form's range, with non-finite
// ones among them, in blocks of every length around the vector widths.
TEST(YGainKernels, TheWideExponentialGainGivesTheNarrowBits)
{
    std::vector<float> gains;
    for (float x = -110.0f; x <= 95.0f; x += 0.37f)
        gains.push_back(x);
    const float odd[] = {NAN, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         87.0f, -87.0f, std::nextafter(87.0f, 100.0f), 0.0f, -0.0f};
    for (size_t i = 0; i < gains.size(); i += 13)
        gains[i] = odd[(i / 13) % 8];
    const std::vector<float> signal = Samples(gains.size());
    for (int32_t channels = 1; channels <= 3; ++channels)
        for (int32_t n = 1; n <= 41; ++n) {
            std::vector<float> result[2][4];
            for (int32_t wide = 0; wide < 2; ++wide) {
                YTesting::AllowWideKernels(wide != 0);
                for (size_t at = 0; at + static_cast<size_t>(n) <= gains.size(); at += static_cast<size_t>(n)) {
                    std::vector<float> g(gains.begin() + at, gains.begin() + at + n);
                    std::vector<float> y[3];
                    float* outputs[3];
                    for (int32_t c = 0; c < channels; ++c) {
                        y[c].assign(signal.begin() + at, signal.begin() + at + n);
                        std::rotate(y[c].begin(), y[c].begin() + c % n, y[c].end());
                        outputs[c] = y[c].data();
                    }
                    YGainKernels::ApplyExpGain(g.data(), outputs, channels, n);
                    result[wide][0].insert(result[wide][0].end(), g.begin(), g.end());
                    for (int32_t c = 0; c < channels; ++c)
                        result[wide][c + 1].insert(result[wide][c + 1].end(), y[c].begin(), y[c].end());
                }
            }
            YTesting::AllowWideKernels(true);
            for (int32_t k = 0; k <= channels; ++k) {
                ASSERT_EQ(result[0][k].size(), result[1][k].size());
                for (size_t i = 0; i < result[0][k].size(); ++i)
                    ASSERT_TRUE(SameBits(result[0][k][i], result[1][k][i]) ||
                                (std::isnan(result[0][k][i]) && std::isnan(result[1][k][i])))
                        << channels << " " << n << " " << k << " " << i;
            }
        }
}

} // namespace
