#include "plugin/YOversampler.h"

#include "support/YAllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

std::unique_ptr<YOversampler> Configured(int32_t factor, double rate, bool fir, int32_t largestBlock = 0)
{
    auto o = std::make_unique<YOversampler>();
    o->factor = factor;
    o->baseSampleRate = rate;
    o->firMode = fir;
    o->SetMaximumBlockSize(largestBlock);
    o->Reset();
    return o;
}

// Up- and downsamples x in blocks of the given length, the effect in between passing the
// upsampled signal unchanged.
std::vector<float> RoundTrip(YOversampler& o, const std::vector<float>& x, int32_t block)
{
    std::vector<float> y(x.size());
    for (size_t at = 0; at < x.size(); at += static_cast<size_t>(block)) {
        const int32_t n = static_cast<int32_t>(std::min<size_t>(block, x.size() - at));
        o.Upsample(x.data() + at, n);
        std::copy(o.upsampledInput.items, o.upsampledInput.items + o.factor * n, o.upsampledOutput.items);
        o.Downsample(y.data() + at, n, false);
    }
    return y;
}

std::vector<float> Sine(double frequency, double rate, size_t n)
{
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * frequency * i / rate));
    return x;
}

// The level in dB of y against x delayed by d, from sample `from` on.
double ResidualDB(const std::vector<float>& x, const std::vector<float>& y, size_t d, size_t from)
{
    double e = 0.0, s = 0.0;
    for (size_t i = from; i < y.size(); ++i) {
        const double diff = static_cast<double>(y[i]) - x[i - d];
        e += diff * diff;
        s += static_cast<double>(x[i - d]) * x[i - d];
    }
    return 10.0 * std::log10(e / s);
}

struct LatencyCase
{
    int32_t factor;
    double rate;
    bool fir;
    int32_t latency;
    bool longFIR;
};

TEST(YOversampler, LatencyFollowsTheFilterInUse)
{
    const LatencyCase cases[] = {
        {2, 44100.0, true, 768, false},                                // r = 88200: the short filter
        {2, 96000.0, true, 768, false},                                // r = 192000: still short
        {4, 96000.0, true, 1536, true},                                // r = 384000: the long filter
        {8, 48000.0, true, 768, true},  {2, 44100.0, false, 0, false}, // IIR
        {1, 44100.0, true, 0, false},
    };
    for (const LatencyCase& c : cases) {
        auto o = Configured(c.factor, c.rate, c.fir);
        EXPECT_EQ(o->GetLatency(), c.latency) << c.factor << " x " << c.rate;
        EXPECT_EQ(o->longFIR, c.longFIR) << c.factor << " x " << c.rate;
    }
}

TEST(YOversampler, FactorOneResetDoesNothing)
{
    auto o = Configured(1, 44100.0, true);
    EXPECT_EQ(o->shortFilter.tapCount, 0);
    EXPECT_EQ(o->shortFilter.fft.size, 0);
    EXPECT_EQ(o->iirDesign.sections[0].sampleRate, 0.0);
    // Blocks pass unfiltered.
    const std::vector<float> x = Sine(1000.0, 44100.0, 300);
    const std::vector<float> y = RoundTrip(*o, x, 100);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(y[i], x[i], 1e-6f);
}

TEST(YOversampler, HighQualityOffDesignsOnlyTheIIRCascade)
{
    auto o = Configured(2, 44100.0, false);
    EXPECT_EQ(o->shortFilter.tapCount, 0);
    EXPECT_EQ(o->longFilter.tapCount, 0);
    EXPECT_EQ(o->iirDesign.sectionCount, 10);
    EXPECT_NEAR(o->iirDesign.sections[0].frequency, 20000.0, 1e-9);
    EXPECT_EQ(o->iirDesign.sections[0].sampleRate, 88200.0);
    EXPECT_NEAR(o->iirDesign.sections[0].q, 6.372747, 1e-6);
    // A 1 kHz sine keeps its level through both low-passes.
    const std::vector<float> x = Sine(1000.0, 44100.0, 20000);
    const std::vector<float> y = RoundTrip(*o, x, 256);
    float peak = 0.0f;
    for (size_t i = 10000; i < y.size(); ++i)
        peak = std::max(peak, std::fabs(y[i]));
    EXPECT_NEAR(20.0 * std::log10(peak / 0.5), 0.0, 0.05);
}

TEST(YOversampler, FIRRoundTripIsTheInputDelayedByTheLatency)
{
    for (const auto& [factor, rate] : {std::pair{2, 44100.0}, std::pair{4, 96000.0}}) {
        auto o = Configured(factor, rate, true, 512);
        const size_t latency = static_cast<size_t>(o->GetLatency());
        const std::vector<float> x = Sine(1000.0, rate, 20000);
        for (int32_t block : {512, 100, 333}) {
            o->Reset();
            const std::vector<float> y = RoundTrip(*o, x, block);
            EXPECT_LT(ResidualDB(x, y, latency, latency + 4000), -60.0) << factor << " block " << block;
            // Until the kernels' leading taps reach the first sample, the queues' zeros come
            // out: the two kernels reach (N - 1) upsampled samples ahead of their centres.
            const size_t ahead = static_cast<size_t>((o->longFIR ? 2048 : 512) / factor);
            for (size_t i = 0; i < latency - ahead; ++i)
                ASSERT_NEAR(y[i], 0.0f, 1e-5f) << "sample " << i;
        }
    }
}

// One infinite or NaN input sample is taken as silence: the filters' history stays finite and
// the round trip goes on as it would have, a filter length after the sample.
TEST(YOversampler, ANonFiniteSampleLeavesTheFiltersFinite)
{
    for (bool fir : {true, false})
        for (float bad : {NAN, INFINITY, 3e38f}) {
            auto o = Configured(2, 48000.0, fir, 512);
            auto clean = Configured(2, 48000.0, fir, 512);
            std::vector<float> x = Sine(1000.0, 48000.0, 48000);
            const std::vector<float> reference = RoundTrip(*clean, x, 512);
            x[10000] = bad;
            const std::vector<float> y = RoundTrip(*o, x, 512);
            for (size_t i = 0; i < y.size(); ++i)
                ASSERT_TRUE(std::isfinite(y[i])) << fir << " " << bad << " " << i;
            double worst = 0.0;
            for (size_t i = 20000; i < y.size(); ++i)
                worst = std::max(worst, static_cast<double>(std::fabs(y[i] - reference[i])));
            EXPECT_LT(worst, 1e-4) << (fir ? "FIR " : "IIR ") << bad;
        }
}

// The audio thread allocates nothing once the resampler is sized for the largest block and
// one block of that size ran.
TEST(YOversampler, BlocksAllocateNothingAfterOneWarmUpBlock)
{
    const struct
    {
        int32_t factor;
        double rate;
        bool fir;
    } cases[] = {{2, 44100.0, true}, {4, 96000.0, true}, {2, 48000.0, false}, {4, 48000.0, false}};
    for (const auto& c : cases) {
        auto o = Configured(c.factor, c.rate, c.fir, 1024);
        std::vector<float> x = Sine(1000.0, c.rate, 1024), y(1024);
        o->Upsample(x.data(), 1024);
        o->Downsample(y.data(), 1024, false);
        YAllocationCounter::Scope scope;
        for (int32_t n : {1024, 1, 100, 1023, 512, 1024, 7, 1024}) {
            o->Upsample(x.data(), n);
            o->Downsample(y.data(), n, true);
        }
        EXPECT_EQ(scope.Count(), 0) << c.factor << (c.fir ? " FIR" : " IIR");
    }
}

TEST(YOversampler, ResetAfterAChangeDesignsAgainAndClearsTheHistory)
{
    auto o = Configured(2, 44100.0, true, 256);
    const std::vector<float> x = Sine(3000.0, 44100.0, 4000);
    const std::vector<float> first = RoundTrip(*o, x, 256);
    o->factor = 4;
    o->baseSampleRate = 96000.0;
    o->Reset();
    EXPECT_TRUE(o->longFIR);
    o->factor = 2;
    o->baseSampleRate = 44100.0;
    o->Reset();
    EXPECT_FALSE(o->longFIR);
    const std::vector<float> again = RoundTrip(*o, x, 256);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(again[i], first[i]) << i;
}

} // namespace
