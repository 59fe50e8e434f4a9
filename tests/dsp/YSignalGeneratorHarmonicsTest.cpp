#include "dsp/YSignalGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "core/YSharedRandom.h"

namespace {

constexpr int H = YSignalGenerator::MaxHarmonics;
constexpr double Pi = std::numbers::pi;

std::unique_ptr<YSignalGenerator> Make()
{
    return std::make_unique<YSignalGenerator>();
}

void FillSine(YAudioSample& sample, int32_t length, double frequency, double rate = 44100.0)
{
    sample.Setup(1, rate, length, true);
    for (int32_t i = 0; i < length; ++i)
        sample.channelData[0][i] = static_cast<float>(0.8 * std::sin(2.0 * Pi * frequency * i / rate));
}

bool StartsWith(const YString& text, const char* prefix)
{
    return text.ToStdString().rfind(prefix, 0) == 0;
}

std::vector<float> Magnitudes(const YSignalGenerator& g)
{
    return std::vector<float>(g.harmonics.magnitudes, g.harmonics.magnitudes + H);
}

// Runs only the post-processing on a spectrum of the given levels (the rest 0).
std::vector<float> PostProcess(YSignalGenerator& g, std::vector<float> levels)
{
    std::fill(std::begin(g.harmonics.magnitudes), std::end(g.harmonics.magnitudes), 0.0f);
    std::copy(levels.begin(), levels.end(), g.harmonics.magnitudes);
    YHarmonicsRandom random(1);
    g.PostProcessHarmonics(random);
    return Magnitudes(g);
}

TEST(YSignalGeneratorHarmonics, TooShortSampleGeneratesFromTheSettings)
{
    auto g = Make();
    FillSine(g->harmonics.sample, 8000, 441.0);
    g->harmonics.seed = 1234;
    g->GenerateHarmonics();
    EXPECT_EQ(g->harmonics.analysisMessage, YString("Sample not loaded or too short."));
    EXPECT_EQ(g->mode, YSignalGenerator::Normal);
    EXPECT_EQ(g->harmonics.phases[0], 0.0f);
    // The other phases are the stream's uniform numbers: not all alike.
    const auto phases = std::minmax_element(g->harmonics.phases + 1, g->harmonics.phases + H);
    EXPECT_LT(*phases.first, 0.1f);
    EXPECT_GT(*phases.second, 0.9f);

    const std::vector<float> first = Magnitudes(*g);
    EXPECT_FLOAT_EQ(*std::max_element(first.begin(), first.end()), 1.0f);
    g->GenerateHarmonics();
    EXPECT_EQ(Magnitudes(*g), first);

    g->harmonics.seed = 1235;
    g->GenerateHarmonics();
    EXPECT_NE(Magnitudes(*g), first);
}

TEST(YSignalGeneratorHarmonics, FundamentalStartsAtItsMinimumBeforeNormalisation)
{
    // Slope 0, harmonicity 0, fullness 1: every harmonic is a plain draw, so the raw spectrum
    // is the stream itself, scaled by the peak.
    auto g = Make();
    g->harmonics.seed = 99;
    g->harmonics.harmonicity = 0.0;
    g->harmonics.slope = 0.0;
    g->harmonics.fullness = 1.0;
    g->harmonics.fundamentalMinimum = 0.75;
    g->GenerateHarmonics();

    YHarmonicsRandom random(99);
    std::vector<double> raw(H);
    raw[0] = 0.75 + random.Next() * 0.25;
    for (int k = 1; k < H; ++k) {
        const double phase = random.Next();
        EXPECT_FLOAT_EQ(g->harmonics.phases[k], static_cast<float>(phase)) << k;
        raw[k] = random.Next();
    }
    EXPECT_GE(raw[0], 0.75);
    const float peak = static_cast<float>(*std::max_element(raw.begin(), raw.end()));
    for (int k = 0; k < H; ++k)
        EXPECT_NEAR(g->harmonics.magnitudes[k], static_cast<float>(raw[k]) / peak, 1e-6) << k;
}

TEST(YSignalGeneratorHarmonics, IntervalWeightsFollowTheSemitonesAboveTheOctave)
{
    struct Case
    {
        int harmonic;
        double weight;
        double tolerance;
    };
    const Case cases[] = {
        {2, 1.0, 0.0}, {4, 1.0, 0.0}, {3, 0.8, 0.003}, {7, 0.06, 0.005}, {5, 0.225, 0.001},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(YHarmonicIntervalWeight(c.harmonic), c.weight, c.tolerance) << c.harmonic;
    // Far between two intervals the weight stops at 0.
    for (int harmonic = 2; harmonic <= H; ++harmonic)
        EXPECT_GE(YHarmonicIntervalWeight(harmonic), 0.0) << harmonic;
}

TEST(YSignalGeneratorHarmonics, SlopeWeighsTheFarEndOfTheSpectrum)
{
    // Slope -1: the top harmonic is weighted (1/256)^10; slope 1: harmonic 2 is.
    for (double slope : {-1.0, 1.0}) {
        auto g = Make();
        g->harmonics.slope = slope;
        g->harmonics.harmonicity = 0.0;
        g->harmonics.fullness = 1.0;
        g->GenerateHarmonics();
        const int k = slope < 0 ? H - 1 : 1;
        EXPECT_LT(g->harmonics.magnitudes[k], 1e-20f) << slope;
    }
}

TEST(YSignalGeneratorHarmonics, HarmonizeDoublesFromTheTopDown)
{
    auto g = Make();
    g->harmonics.harmonize = 1.0;
    const std::vector<float> full = PostProcess(*g, {1.0f});
    for (int k = 0; k < H; ++k) {
        const int harmonic = k + 1;
        const bool power = (harmonic & (harmonic - 1)) == 0;
        EXPECT_EQ(full[k], power ? 1.0f : 0.0f) << harmonic;
    }

    g->harmonics.harmonize = 0.5;
    const std::vector<float> half = PostProcess(*g, {1.0f});
    float expected = 1.0f;
    for (int harmonic = 2; harmonic <= H; harmonic *= 2) {
        expected *= 0.5f;
        EXPECT_FLOAT_EQ(half[harmonic - 1], expected) << harmonic;
    }
}

TEST(YSignalGeneratorHarmonics, CleanAndCompressMapLevels)
{
    struct Case
    {
        double clean;
        double compress;
        float in;
        float out;
        float tolerance;
    };
    // The peak stays 1 in every case, so the normalisation leaves the levels alone.
    const Case cases[] = {
        {0.5, 0.0, 0.44f, 0.0f, 0.0f},     {0.5, 0.0, 0.49f, 0.4f, 1e-5f},    {0.5, 0.0, 0.6f, 0.6f, 0.0f},
        {0.0, 1.0, 0.0005f, 0.5f, 0.001f}, {0.0, 1.0, 0.001f, 0.999f, 1e-6f}, {0.0, 1.0, 0.5f, 0.9995f, 1e-6f},
    };
    for (const Case& c : cases) {
        auto g = Make();
        g->harmonics.clean = c.clean;
        g->harmonics.compress = c.compress;
        const std::vector<float> out = PostProcess(*g, {1.0f, c.in});
        EXPECT_NEAR(out[1], c.out, c.tolerance) << c.clean << " " << c.compress << " " << c.in;
        EXPECT_FLOAT_EQ(out[0], 1.0f);
    }
}

TEST(YSignalGeneratorHarmonics, SharpenAndNoiseStayInRange)
{
    auto g = Make();
    g->harmonics.sharpen = 1.0;
    EXPECT_FLOAT_EQ(PostProcess(*g, {1.0f, 0.5f})[1], 0.0625f);
    g->harmonics.sharpen = 0.0;
    g->harmonics.noise = 1.0;
    const std::vector<float> noisy = PostProcess(*g, {1.0f, 0.5f});
    EXPECT_EQ(noisy[0], 1.0f); // the fundamental gets no noise
    for (float m : noisy) {
        EXPECT_GE(m, 0.0f);
        EXPECT_LE(m, 1.0f);
    }
    EXPECT_EQ(PostProcess(*g, {1.0f, 0.5f}), noisy);
}

TEST(YSignalGeneratorHarmonics, AnalysedSampleGivesTheSpectrumOfOnePeriod)
{
    auto g = Make();
    FillSine(g->harmonics.sample, 44100, 441.0);
    g->harmonics.sampleRatio = 1.0;
    g->GenerateHarmonics();
    const YString& message = g->harmonics.analysisMessage;
    EXPECT_TRUE(StartsWith(message, "Sample analyzed successfuly.\nDetected pitch 4")) << message.ToStdString();
    EXPECT_NE(message.ToStdString().find("length of a period "), std::string::npos);
    EXPECT_EQ(g->mode, YSignalGenerator::Harmonics);
    EXPECT_EQ(g->harmonics.samplePeriod.length, YSignalGenerator::TableSize);
    EXPECT_EQ(g->harmonics.samplePeriod.channelCount, 1);
    const std::vector<float> m = Magnitudes(*g);
    EXPECT_EQ(std::max_element(m.begin(), m.end()) - m.begin(), 0);
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_LT(m[1], 0.5f);

    // Ratio 0: generated alone; the mode still changes.
    auto h = Make();
    FillSine(h->harmonics.sample, 44100, 441.0);
    h->harmonics.sampleRatio = 0.0;
    h->harmonics.seed = 5;
    h->GenerateHarmonics();
    auto plain = Make();
    plain->harmonics.seed = 5;
    plain->GenerateHarmonics();
    EXPECT_EQ(h->mode, YSignalGenerator::Harmonics);
    EXPECT_EQ(Magnitudes(*h), Magnitudes(*plain));
}

TEST(YSignalGeneratorHarmonics, SilentSampleReportsNoPitch)
{
    auto g = Make();
    g->harmonics.sample.Setup(1, 44100.0, 20000, true);
    g->GenerateHarmonics();
    EXPECT_EQ(g->harmonics.analysisMessage, YString("Unable to detect sample pitch."));
    EXPECT_EQ(g->mode, YSignalGenerator::Normal);
    EXPECT_EQ(g->harmonics.samplePeriod.length, 0);
}

// Samples of 8192 to 16383 samples are analysed from their start, and no search reads past
// their end (the sanitizer build checks the reads).
TEST(YSignalGeneratorHarmonics, ShortAnalysableSamplesStayInsideTheSample)
{
    for (int32_t length : {8192, 10000, 16383}) {
        for (double position : {0.0, 0.9, 1.0}) {
            auto g = Make();
            FillSine(g->harmonics.sample, length, 441.0);
            g->harmonics.samplePosition = position;
            g->GenerateHarmonics();
            EXPECT_TRUE(StartsWith(g->harmonics.analysisMessage, "Sample analyzed successfuly."))
                << length << " " << position << " " << g->harmonics.analysisMessage.ToStdString();
        }
    }
}

TEST(YSignalGeneratorHarmonics, PeriodSearchIsBoundedByTheSamples)
{
    struct Case
    {
        const char* name;
        std::vector<float> samples;
        int32_t expected;
        int32_t start;
        int32_t length;
    };
    auto rising = [](int32_t n, int32_t period) {
        std::vector<float> v(n);
        for (int32_t i = 0; i < n; ++i)
            v[i] = static_cast<float>(std::sin(2.0 * Pi * (i + 0.5) / period + Pi));
        return v;
    };
    const Case cases[] = {
        // Crossings at 50, 150, ...: one period is 100 samples plus the first of the next.
        {"periodic", rising(8192, 100), 100, 50, 101},
        // No crossing at all: the period is what is left after the search, at most 8192.
        {"no crossing", std::vector<float>(8192, -1.0f), 100, 8192, 0},
        {"positive", std::vector<float>(9000, 1.0f), 100, 8192, 808},
        // A crossing at the very end and nothing after it.
        {"last sample",
         [] {
             std::vector<float> v(8192, -1.0f);
             v.back() = 1.0f;
             return v;
         }(),
         100, 8191, 1},
        // An expected period of 0 starts the search at the crossing itself.
        {"tiny expected", rising(8192, 100), 0, 50, 1},
    };
    for (const Case& c : cases) {
        // Exactly as many samples as are available, so that any read past them is caught.
        std::vector<float> exact(c.samples);
        const YSamplePeriodSpan span = YFindSamplePeriod(exact.data(), static_cast<int32_t>(exact.size()), c.expected);
        EXPECT_EQ(span.start, c.start) << c.name;
        EXPECT_EQ(span.length, c.length) << c.name;
        EXPECT_LE(static_cast<size_t>(span.start + span.length), exact.size()) << c.name;
    }
}

TEST(YSignalGeneratorHarmonics, RandomizeMovesOrDrawsTheSettings)
{
    auto g = Make();
    YSignalGenerator::HarmonicsSettings& h = g->harmonics;
    YSharedRandom::SetState(77);
    for (int run = 0; run < 50; ++run) {
        const double before[10] = {h.harmonicity, h.slope, h.fullness, h.fundamentalMinimum, h.sharpen,
                                   h.noise,       h.clean, h.compress, h.harmonize,          h.sampleRatio};
        const int64_t seed = h.seed;
        g->RandomizeHarmonics(0.1);
        const double after[10] = {h.harmonicity, h.slope, h.fullness, h.fundamentalMinimum, h.sharpen,
                                  h.noise,       h.clean, h.compress, h.harmonize,          h.sampleRatio};
        for (int i = 0; i < 10; ++i) {
            EXPECT_LE(std::fabs(after[i] - before[i]), 0.1 + 1e-12) << i;
            const double lo = (i == 0 || i == 1 || i == 4) ? -1.0 : 0.0;
            EXPECT_GE(after[i], lo);
            EXPECT_LE(after[i], 1.0);
        }
        EXPECT_EQ(h.seed, seed);
    }

    int sharpenAtMinus1 = 0;
    for (int run = 0; run < 200; ++run) {
        const int64_t seed = h.seed;
        g->RandomizeHarmonics(1.0);
        EXPECT_NE(h.seed, seed);
        sharpenAtMinus1 += h.sharpen == -1.0 ? 1 : 0;
        EXPECT_GE(h.fundamentalMinimum, 0.0);
        EXPECT_LE(h.fundamentalMinimum, 1.0);
    }
    EXPECT_GT(sharpenAtMinus1, 60);
    EXPECT_LT(sharpenAtMinus1, 140);
}

TEST(YSignalGeneratorHarmonics, CustomSampleIsOnePeriodAtPeakOne)
{
    struct Case
    {
        int32_t length;
        int32_t top; // the last source sample taken
    };
    // 4 samples repeat 2048 times each; 16384 are thinned to every second one.
    const Case cases[] = {{4, 3}, {8192, 8191}, {16384, 16382}};
    for (const Case& c : cases) {
        YAudioSample sample;
        sample.Setup(1, 44100.0, c.length, true);
        for (int32_t i = 0; i < c.length; ++i)
            sample.channelData[0][i] = -0.5f * static_cast<float>(i + 1);
        auto g = Make();
        g->SetCustomSample(sample);
        EXPECT_TRUE(g->hasCustomSample);
        for (int32_t i = 0; i < YSignalGenerator::TableSize; ++i) {
            const int64_t source = static_cast<int64_t>(i) * c.length / YSignalGenerator::TableSize;
            ASSERT_FLOAT_EQ(g->customSample[i], -static_cast<float>(source + 1) / static_cast<float>(c.top + 1))
                << c.length << " at " << i;
        }
    }
}

TEST(YSignalGeneratorHarmonics, CustomSampleEdgeCases)
{
    auto g = Make();
    YAudioSample empty;
    try {
        g->SetCustomSample(empty);
        FAIL() << "no exception";
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage(), YString("Specified sample is empty"));
        EXPECT_EQ(e.GetCode(), 0);
    }
    EXPECT_FALSE(g->hasCustomSample);

    YAudioSample zeros;
    zeros.Setup(1, 44100.0, 100, true);
    g->SetCustomSample(zeros);
    EXPECT_TRUE(g->hasCustomSample);
    EXPECT_EQ(*std::max_element(g->customSample, g->customSample + YSignalGenerator::TableSize), 0.0f);
}

} // namespace
