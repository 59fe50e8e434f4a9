#include "dsp/YSignalWindow.h"

#include "core/YObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

struct WindowCase
{
    int32_t type;
    std::function<double(int i, int n)> formula;
};

TEST(YSignalWindow, EachTypeFollowsItsFormula)
{
    const WindowCase cases[] = {
        {YSignalWindow::Rectangular, [](int, int) { return 1.0; }},
        {YSignalWindow::Hamming, [](int i, int n) { return 0.53836 - 0.46164 * std::cos(2 * kPi * i / (n - 1)); }},
        {YSignalWindow::Hann, [](int i, int n) { return 0.5 - 0.5 * std::cos(2 * kPi * i / (n - 1)); }},
        {YSignalWindow::Blackman,
         [](int i, int n) {
             const double x = 2 * kPi * i / (n - 1);
             return 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
         }},
        {YSignalWindow::Sine, [](int i, int n) { return std::sin(kPi * i / (n - 1)); }},
        {YSignalWindow::Sinc,
         [](int i, int n) {
             const double u = 2.0 * i / (n - 1) - 1.0;
             return u == 0.0 ? 1.0 : std::sin(u) / u;
         }},
        // Triangular with zero at both ends.
        {YSignalWindow::Bartlett, [](int i, int n) { return 1.0 - std::fabs(2.0 * i / (n - 1) - 1.0); }},
        {YSignalWindow::Gaussian,
         [](int i, int n) {
             const double c = (n - 1) / 2.0, t = (i - c) / (0.4 * c);
             return std::exp(-0.5 * t * t);
         }},
    };
    for (int n : {9, 64}) {
        for (const WindowCase& c : cases) {
            YSignalWindow w;
            w.Create(n, c.type, false);
            ASSERT_EQ(w.values.count, n);
            double sum = 0.0, squares = 0.0;
            for (int i = 0; i < n; ++i) {
                const double expected = c.formula(i, n);
                EXPECT_NEAR(w.values[i], expected, 1e-6) << "type " << c.type << " n " << n << " i " << i;
                sum += expected;
                squares += expected * expected;
            }
            EXPECT_NEAR(w.sum, sum, 1e-4);
            EXPECT_NEAR(w.sumOfSquares, squares, 1e-4);
        }
    }
}

TEST(YSignalWindow, KaiserAttenuationSetsBeta)
{
    YSignalWindow low;
    low.kaiserAttenuation = 10.0; // below 20: beta 0
    low.Create(32, YSignalWindow::Kaiser, false);
    for (float v : low.values)
        EXPECT_EQ(v, 1.0f);

    // A = 170: beta = 0.1102 (170 - 8.7) = 17.77526. The first point of an even-length
    // window sits at the edge, where the value is 1 / I0(beta).
    EXPECT_NEAR(0.1102 * (170.0 - 8.7), 17.77526, 1e-9);
    YSignalWindow w;
    w.Create(64, YSignalWindow::Kaiser, false);
    EXPECT_FLOAT_EQ(w.values[0], static_cast<float>(1.0 / BesselI0(17.77526)));
    EXPECT_FLOAT_EQ(w.values[32], 1.0f);
    const double r = 1.0 - 4.0 * 10.0 * 10.0 / (64.0 * 64.0);
    EXPECT_FLOAT_EQ(w.values[42], static_cast<float>(BesselI0(17.77526 * std::sqrt(r)) / BesselI0(17.77526)));
}

TEST(YSignalWindow, BesselI0MatchesKnownValues)
{
    EXPECT_DOUBLE_EQ(BesselI0(0.0), 1.0);
    EXPECT_NEAR(BesselI0(1.0) / 1.2660658777520082, 1.0, 1e-7);
    EXPECT_NEAR(BesselI0(5.0) / 27.239871823604442, 1.0, 1e-7);
}

TEST(YSignalWindow, SincOfThreePoints)
{
    YSignalWindow w;
    w.Create(3, YSignalWindow::Sinc, false);
    EXPECT_FLOAT_EQ(w.values[0], static_cast<float>(std::sin(1.0)));
    EXPECT_EQ(w.values[1], 1.0f);
    EXPECT_FLOAT_EQ(w.values[2], static_cast<float>(std::sin(1.0)));
}

TEST(YSignalWindow, ComplementMirrorsTheSecondHalf)
{
    YSignalWindow plain, complement;
    plain.Create(16, YSignalWindow::Hann, false);
    complement.Create(16, YSignalWindow::Hann, true);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(complement.values[i], 1.0f - plain.values[i + 8]);
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(complement.values[i], plain.values[i]);
}

// Mended: the formulas divide by n - 1, which made every point of a one-point window NaN.
TEST(YSignalWindow, OnePointWindowIsOne)
{
    for (int32_t type = 0; type <= 8; ++type) {
        YSignalWindow w;
        w.Create(1, type, false);
        EXPECT_EQ(w.values[0], 1.0f) << "type " << type;
    }
}

TEST(YSignalWindow, RefusesUnknownTypesAndSizes)
{
    YSignalWindow w;
    w.Create(8, YSignalWindow::Hann, false);
    for (int32_t type : {9, -1}) {
        try {
            w.Create(8, type, false);
            FAIL() << "type " << type;
        } catch (const YException& e) {
            EXPECT_EQ(e.GetMessage(), YString("Unknown signal window type."));
        }
    }
    EXPECT_THROW(w.Create(-1, YSignalWindow::Hann, false), YException);
    EXPECT_EQ(w.type, YSignalWindow::Hann);
    EXPECT_EQ(w.size, 8);
}

} // namespace
