#include "dsp/YBiquadFilter.h"

#include "core/YObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr double kBelow = -999.0; // expected far below: under -40 dB

// Magnitude in dB of the design's transfer function at frequency f.
double ResponseDB(const YBiquadDesign& d, double f)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * f / kRate);
    const std::complex<double> num = d.b0 + d.b1 * z1 + d.b2 * z1 * z1;
    const std::complex<double> den = 1.0 - d.negA1 * z1 - d.negA2 * z1 * z1;
    return 20.0 * std::log10(std::abs(num / den));
}

struct ResponseCase
{
    int32_t type;
    double dc, atF0, nyquist;
};

// 1 kHz, Q 0.7071, gain +6 dB.
const ResponseCase kCases[] = {
    {YBiquadDesign::Peaking, 0.0, 6.0, 0.0},
    {YBiquadDesign::LowShelf, 6.0, 3.0, 0.0},
    {YBiquadDesign::HighShelf, 0.0, 3.0, 6.0},
    {YBiquadDesign::LowPass, 0.0, -3.0103, kBelow},
    {YBiquadDesign::HighPass, kBelow, -3.0103, 0.0},
    {YBiquadDesign::OnePoleLowPass, 0.0, NAN, NAN},
    {YBiquadDesign::OnePoleHighPass, kBelow, NAN, 0.0},
    {YBiquadDesign::BandPass, kBelow, 0.0, kBelow},
    {YBiquadDesign::Notch, 0.0, kBelow, 0.0},
    {YBiquadDesign::AllPass, 0.0, 0.0, 0.0},
    {YBiquadDesign::OnePoleAllPass, 0.0, 0.0, 0.0},
};

void ExpectLevel(double expected, double actual, const char* where, int32_t type)
{
    if (std::isnan(expected))
        return;
    if (expected == kBelow)
        EXPECT_LT(actual, -40.0) << where << " of type " << type;
    else
        EXPECT_NEAR(expected, actual, 0.02) << where << " of type " << type;
}

TEST(YBiquadDesign, EachTypeHasItsResponse)
{
    for (const ResponseCase& c : kCases) {
        YBiquadDesign d;
        d.Design(c.type, 6.0, 1000.0, kRate, 0.70710678);
        ExpectLevel(c.dc, ResponseDB(d, 0.0), "DC", c.type);
        ExpectLevel(c.atF0, ResponseDB(d, 1000.0), "f0", c.type);
        ExpectLevel(c.nyquist, ResponseDB(d, kRate / 2), "Nyquist", c.type);
        EXPECT_EQ(1, d.changeCounter) << c.type;
    }
}

TEST(YBiquadDesign, InvalidTypeThrowsAfterTheCounterMoved)
{
    for (int32_t type : {11, -1}) {
        YBiquadDesign d;
        try {
            d.Design(type, 0.0, 1000.0, kRate, 0.7);
            FAIL() << "no exception for type " << type;
        } catch (const YException& e) {
            EXPECT_EQ(YString("Invalid filter type."), e.GetMessage());
            EXPECT_EQ(2, e.GetCode());
            EXPECT_TRUE(e.GetContext().IsEmpty());
        }
        EXPECT_EQ(1, d.changeCounter);
    }
}

std::vector<float> Filtered(YBiquadFilter& stage, const YBiquadDesign& d, std::vector<float> x)
{
    stage.Update(d);
    stage.Filter(x.data(), x.data(), static_cast<int32_t>(x.size()));
    return x;
}

TEST(YBiquadFilter, DesignChangeKeepsTheHistory)
{
    YBiquadDesign d;
    d.Design(YBiquadDesign::LowPass, 0.0, 500.0, kRate, 0.7071);
    YBiquadFilter stage;
    Filtered(stage, d, std::vector<float>(4000, 1.0f)); // settles at the DC gain of 1
    d.Design(YBiquadDesign::LowPass, 0.0, 2000.0, kRate, 0.7071);
    const std::vector<float> y = Filtered(stage, d, std::vector<float>(4, 1.0f));
    EXPECT_NEAR(1.0f, y[0], 1e-4f);
    EXPECT_EQ(d.changeCounter, stage.changeCounter);
}

TEST(YBiquadFilter, FreeStartsAgainFromSilence)
{
    YBiquadDesign d;
    d.Design(YBiquadDesign::Peaking, 9.0, 3000.0, kRate, 2.0);
    std::vector<float> x(300);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = std::sin(0.37f * static_cast<float>(i));

    YBiquadFilter fresh;
    const std::vector<float> expected = Filtered(fresh, d, x);
    YBiquadFilter used;
    Filtered(used, d, x);
    used.history[2] = 5.0;
    used.Free();
    EXPECT_FALSE(used.HasState());
    EXPECT_EQ(d.changeCounter, used.changeCounter);
    EXPECT_EQ(0.0, used.history[2]);
    used.Free(); // twice is harmless
    EXPECT_EQ(expected, Filtered(used, d, x));

    YBiquadFilter neverUsed;
    neverUsed.Free();
    EXPECT_FALSE(neverUsed.HasState());
    EXPECT_EQ(-1, neverUsed.changeCounter);
}

TEST(YIIRFilterPair, FreeEmptiesBothStages)
{
    YBiquadDesign d;
    d.Design(YBiquadDesign::HighPass, 0.0, 40.0, kRate, 0.5);
    YIIRFilterPair pair;
    float x[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (YBiquadFilter& stage : pair.stages) {
        stage.Update(d);
        stage.Filter(x, x, 8);
    }
    pair.Free();
    EXPECT_FALSE(pair.stages[0].HasState());
    EXPECT_FALSE(pair.stages[1].HasState());
    pair.Free();
    EXPECT_FALSE(pair.stages[1].HasState());
}

} // namespace
