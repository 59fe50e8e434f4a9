#include "dsp/YSignalGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "dsp/YEnvelopeComputer.h"
#include "support/YKeywordTableCheck.h"

namespace {

constexpr int N = YSignalGenerator::TableSize;
constexpr double Pi = std::numbers::pi;

// Generators are large (six periods of floats): keep them off the stack.
std::unique_ptr<YSignalGenerator> Make()
{
    return std::make_unique<YSignalGenerator>();
}

const float* Sine()
{
    return YSignalGenerator::GetShapeTable(5);
}

float MaxAbs(const float* v, int n)
{
    float m = 0;
    for (int i = 0; i < n; ++i)
        m = std::max(m, std::fabs(v[i]));
    return m;
}

// The period normalised as the generator does: by its peak, or by 10 below 0.1.
std::vector<float> Normalised(std::vector<float> v)
{
    float peak = MaxAbs(v.data(), N);
    if (peak < 0.1f)
        peak = 0.1f;
    const float k = static_cast<float>(1.0 / peak);
    for (float& x : v)
        x *= k;
    return v;
}

void ExpectTable(const YSignalGenerator& g, const std::vector<float>& expected, double tolerance)
{
    for (int i = 0; i < N; ++i)
        ASSERT_NEAR(g.table[i], expected[i], tolerance) << i;
    EXPECT_EQ(g.table[N], g.table[0]);
}

std::vector<float> Shifted(const float* src, int delay)
{
    std::vector<float> v(N);
    for (int i = 0; i < N; ++i)
        v[i] = src[(i - delay + N) % N];
    return v;
}

TEST(YSignalGeneratorTest, KeywordTables)
{
    YCheckKeywordTables({
        {"SignalGeneratorMode", YSignalGeneratorModeKeywords, 2, 1},
        {"SignalGeneratorShape", YSignalGeneratorShapeKeywords, 16, 8},
    });
}

TEST(YSignalGeneratorTest, NewGeneratorHoldsTheSine)
{
    auto g = Make();
    for (int i = 0; i < N; ++i)
        ASSERT_EQ(g->table[i], Sine()[i]) << i;
    EXPECT_EQ(g->table[N], g->table[0]);
    EXPECT_EQ(g->mode, 0);
    EXPECT_EQ(g->shapePosition, 5.0);
    EXPECT_EQ(g->ratio, 1.0);
    EXPECT_EQ(g->stepsPerPeriod, 8192.0);
    EXPECT_EQ(g->stepCount, 8);
    EXPECT_EQ(g->stepValue[0], 1.0f);
    EXPECT_EQ(g->stepValue[1], -1.0f);
    EXPECT_EQ(g->stepValue[31], -1.0f);
    EXPECT_TRUE(g->stepBaseLowest);
    EXPECT_EQ(g->harmonics.count, 32);
    EXPECT_EQ(g->harmonics.magnitudes[0], 1.0f);
    EXPECT_EQ(g->harmonics.magnitudes[1], 0.0f);
    EXPECT_EQ(g->lock, &g->ownLock);
    EXPECT_EQ(g->presets.CurrentPreset, 0);

    // The shape envelope: four points, both ends fixed.
    ASSERT_EQ(g->envelope.GetCount(), 4);
    EXPECT_EQ(g->envelope.MinY, -1.0);
    const double xs[] = {0, 0.25, 0.75, 1}, ys[] = {0, 1, -1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g->envelope[i].x, xs[i]);
        EXPECT_EQ(g->envelope[i].y, ys[i]);
    }
    EXPECT_EQ(g->envelope[0].Flags & 3, 3);
    EXPECT_EQ(g->envelope[3].Flags & 3, 3);
    EXPECT_EQ(g->envelope[1].Flags & 3, 0);
    EXPECT_EQ(g->operations.amplitudeTransform[0].x, -1.0);
    EXPECT_EQ(g->operations.amplitudeTransform[0].y, -1.0);
    EXPECT_EQ(g->operations.transform[1].y, 1.0);
}

TEST(YSignalGeneratorTest, ShapePositionMorphs)
{
    auto g = Make();
    g->shapePosition = 15.0;
    g->GenerateTable();
    EXPECT_EQ(g->shapeFraction, 1.0);
    const float* mess = YSignalGenerator::GetShapeTable(15);
    ExpectTable(*g, Normalised(std::vector<float>(mess, mess + N)), 0.0);

    g->shapePosition = -3.0;
    g->GenerateTable();
    EXPECT_EQ(g->shapePosition, 0.0);
    const float* expo = YSignalGenerator::GetShapeTable(0);
    ExpectTable(*g, std::vector<float>(expo, expo + N), 0.0);

    g->shapePosition = 5.5;
    g->GenerateTable();
    EXPECT_EQ(g->shapeFraction, 0.5);
    std::vector<float> mix(N);
    for (int i = 0; i < N; ++i)
        mix[i] = 0.5f * Sine()[i] + 0.5f * YSignalGenerator::GetShapeTable(6)[i];
    ExpectTable(*g, Normalised(mix), 1e-6);
}

TEST(YSignalGeneratorTest, SplitShapePositionAndModeNames)
{
    struct Case
    {
        double position;
        int index;
        double fraction;
    };
    for (const Case& c : {Case{-0.5, 0, 0.0}, Case{0.0, 0, 0.0}, Case{7.25, 7, 0.25}, Case{14.999, 14, 0.999},
                          Case{15.0, 14, 1.0}, Case{99.0, 14, 1.0}, Case{std::nan(""), 0, 0.0}}) {
        int32_t index = -1;
        double fraction = -1;
        YSignalGenerator::SplitShapePosition(c.position, index, fraction);
        EXPECT_EQ(index, c.index) << c.position;
        EXPECT_NEAR(fraction, c.fraction, 1e-12) << c.position;
    }
    EXPECT_EQ(YSignalGenerator::GetModeName(0), YString("Normal"));
    EXPECT_EQ(YSignalGenerator::GetModeName(1), YString("Harmonics"));
    EXPECT_TRUE(YSignalGenerator::GetModeName(2).IsEmpty());
    EXPECT_TRUE(YSignalGenerator::GetModeName(-1).IsEmpty());
}

TEST(YSignalGeneratorTest, EnvelopeDepthThresholds)
{
    auto g = Make();
    g->envelopeDepth = 0.000009;
    g->GenerateTable();
    ExpectTable(*g, std::vector<float>(Sine(), Sine() + N), 0.0);

    g->envelopeDepth = 0.99999;
    g->GenerateTable();
    std::vector<float> drawn(N);
    YEnvelopeComputer computer(g->envelope);
    computer.RenderFloat(drawn.data(), 0.0, 1.0 / N, N);
    ExpectTable(*g, Normalised(drawn), 0.0);
    EXPECT_NEAR(g->table[2048], 1.0f, 1e-6);
    EXPECT_NEAR(g->table[6144], -1.0f, 1e-6);

    // Half and half.
    g->envelopeDepth = 0.5;
    g->GenerateTable();
    std::vector<float> mix(N);
    for (int i = 0; i < N; ++i)
        mix[i] = Sine()[i] * 0.5f + drawn[i] * 0.5f;
    ExpectTable(*g, Normalised(mix), 1e-6);
}

TEST(YSignalGeneratorTest, StepsCoverTheirShareOfThePeriod)
{
    auto g = Make();
    g->stepCount = 3;
    std::vector<float> out(N, 9.0f);
    g->RenderSteps(out.data(), 0.5);
    for (int i = 0; i < N; ++i) {
        const float expected = i < 2730 ? 0.5f : i < 5461 ? -0.5f : 0.5f;
        ASSERT_EQ(out[i], expected) << i;
    }

    // Type 0 ignores the base; type 1 rises from -1 to its level.
    g->stepCount = 2;
    g->stepValue[0] = 0.8f;
    g->stepValue[1] = 0.6f;
    g->stepType[1] = 1;
    g->RenderSteps(out.data(), 1.0);
    EXPECT_EQ(out[0], 0.8f);
    EXPECT_EQ(out[4095], 0.8f);
    EXPECT_EQ(out[4096], -1.0f);
    EXPECT_NEAR(out[8191], 0.6, 0.002);
    const float t = YSignalGenerator::GetStepTable(1)[(2048 * 1024) / 4096];
    EXPECT_EQ(out[4096 + 2048], static_cast<float>(static_cast<float>(t * (0.6f + 1.0)) - 1.0));
    g->stepBaseLowest = false;
    g->RenderSteps(out.data(), 1.0);
    EXPECT_EQ(out[4096], 0.0f);
    EXPECT_EQ(out[4096 + 2048], static_cast<float>(t * static_cast<double>(0.6f)));

    // Full steps become the table; a stored type outside the table plays as "Default".
    g->stepCount = 2;
    g->stepType[0] = 100;
    g->stepType[1] = -5;
    g->stepDepth = 1.0;
    g->GenerateTable();
    EXPECT_FLOAT_EQ(g->table[0], 1.0f);
    EXPECT_FLOAT_EQ(g->table[8191], 0.75f);
}

TEST(YSignalGeneratorTest, PhaseDelaysThePeriod)
{
    auto g = Make();
    struct Case
    {
        double phase;
        int delay;
    };
    for (const Case& c :
         {Case{0.25, 2048}, Case{-0.25, 6144}, Case{1.0, 0}, Case{0.5 / 8192, 1}, Case{0.4 / 8192, 0}}) {
        SCOPED_TRACE(c.phase);
        g->operations.phase = c.phase;
        g->GenerateTable();
        ExpectTable(*g, Shifted(Sine(), c.delay), 0.0);
    }
}

TEST(YSignalGeneratorTest, HalveMovesTheMiddle)
{
    auto g = Make();
    g->operations.halve = 1.0;
    g->GenerateTable();
    // First half into 8190 samples, the second into 2.
    EXPECT_EQ(g->table[0], Sine()[0]);
    EXPECT_NEAR(g->table[8189], Sine()[4095], 1e-9);
    EXPECT_EQ(g->table[8190], Sine()[4096]);
    EXPECT_NEAR(g->table[8191], Sine()[8191], 1e-9);
    EXPECT_NEAR(g->table[4094], Sine()[2047], 1e-3);

    g->operations.halve = 0.0001;
    g->GenerateTable();
    ExpectTable(*g, std::vector<float>(Sine(), Sine() + N), 0.0);

    // Beyond 1 it is limited like 1.
    auto h = Make();
    h->operations.halve = 1.0;
    g->operations.halve = 5.0;
    g->GenerateTable();
    h->GenerateTable();
    ExpectTable(*g, std::vector<float>(h->table, h->table + N), 0.0);
}

TEST(YSignalGeneratorTest, ShapeHarmonics)
{
    auto g = Make();
    g->operations.harmonic[0] = 0.5; // harmonic 2
    g->GenerateTable();
    std::vector<float> sum(N);
    for (int i = 0; i < N; ++i)
        sum[i] = Sine()[i] + 0.5f * Sine()[(2 * i) % N];
    ExpectTable(*g, Normalised(sum), 1e-6);

    // A phase of 1.25 is a phase of 0.25.
    g->operations.harmonicPhase[0] = 0.25;
    g->GenerateTable();
    const std::vector<float> quarter(g->table, g->table + N);
    for (int i = 0; i < N; ++i)
        sum[i] = Sine()[i] + 0.5f * Sine()[(2048 + 2 * i) % N];
    ExpectTable(*g, Normalised(sum), 1e-6);
    g->operations.harmonicPhase[0] = 1.25;
    g->GenerateTable();
    ExpectTable(*g, quarter, 0.0);

    // An amplitude below 1e-50 is no harmonic.
    g->operations.harmonic[0] = 1e-51;
    g->GenerateTable();
    ExpectTable(*g, std::vector<float>(Sine(), Sine() + N), 0.0);
}

TEST(YSignalGeneratorTest, TimeBends)
{
    auto g = Make();
    g->operations.fullSkew = 1.0;
    g->GenerateTable();
    const auto read = [](double p) {
        const int j = static_cast<int>(p);
        const double r = p - j;
        return Sine()[j % N] * (1 - r) + Sine()[(j + 1) % N] * r;
    };
    EXPECT_NEAR(g->table[4095], read(std::pow(4095 / 8191.0, 10.0) * 8191), 1e-6);
    EXPECT_NEAR(g->table[8191], Sine()[8191], 1e-9);
    g->operations.fullSkew = -1.0;
    g->GenerateTable();
    EXPECT_NEAR(g->table[100], read((1 - std::pow(1 - 100 / 8191.0, 10.0)) * 8191), 1e-6);

    g->operations.fullSkew = 0.0;
    g->operations.skew = 1.0; // slope 3 at both ends
    g->GenerateTable();
    const double x = 1000 / 8191.0;
    const double y = 4 * x * x * x - 6 * x * x + 3 * x;
    EXPECT_NEAR(g->table[1000], read(static_cast<float>(y) * 8191.0), 1e-5);

    // The identity time transform reads position i * 8192 / 8191.
    g->operations.skew = 0.0;
    g->operations.transformEnable = true;
    g->GenerateTable();
    EXPECT_NEAR(g->table[4000], read(4000 * 8192.0 / 8191), 1e-5);
}

TEST(YSignalGeneratorTest, AmplitudeTransformMapsEachValue)
{
    auto g = Make();
    g->operations.amplitudeTransformEnable = true;
    g->operations.amplitudeTransform[0].y = 1.0;
    g->operations.amplitudeTransform[1].y = -1.0;
    g->GenerateTable();
    for (int i = 0; i < N; i += 7)
        ASSERT_NEAR(g->table[i], -Sine()[i], 1e-6) << i;
}

TEST(YSignalGeneratorTest, QuietPeriodScaledByTen)
{
    auto g = Make();
    for (int i = 0; i < N; ++i)
        g->customSample[i] = 0.05f * Sine()[i];
    g->hasCustomSample = true;
    g->customSampleDepth = 1.0;
    g->GenerateTable();
    EXPECT_NEAR(MaxAbs(g->table, N), 0.5f, 1e-6);
    EXPECT_EQ(g->table[2048], 0.05f * 10.0f);

    // Without the flag, the sample's depth is cleared and the shape plays.
    g->hasCustomSample = false;
    g->GenerateTable();
    EXPECT_EQ(g->customSampleDepth, 0.0);
    EXPECT_EQ(g->table[2048], 1.0f);
}

TEST(YSignalGeneratorTest, SmoothingTakesTheFftFromRadius31)
{
    auto g = Make();
    g->shapePosition = 11.0; // rectangle
    g->smoothness = 30.0 / 256;
    g->GenerateTable();
    EXPECT_EQ(g->smoother.radius, 30);
    EXPECT_EQ(g->smoother.preparedSize, 0);
    EXPECT_LT(g->table[0], 0.5f);
    g->smoothness = 31.0 / 256;
    g->GenerateTable();
    EXPECT_EQ(g->smoother.radius, 31);
    EXPECT_EQ(g->smoother.preparedSize, 16384);
    EXPECT_NEAR(MaxAbs(g->table, N), 1.0f, 1e-6);
}

TEST(YSignalGeneratorTest, HarmonicsMode)
{
    auto g = Make();
    g->mode = 1;
    g->harmonics.count = 1;
    g->GenerateTable();
    for (int i = 0; i < N; ++i)
        ASSERT_NEAR(g->table[i], std::sin(2 * Pi * i / N), 1e-5) << i;
    EXPECT_EQ(g->table[N], g->table[0]);
    g->harmonics.phases[0] = 0.25f;
    g->GenerateTable();
    for (int i = 0; i < N; ++i)
        ASSERT_NEAR(g->table[i], std::cos(2 * Pi * i / N), 1e-5) << i;

    // Magnitudes are squared: harmonic 2 at 0.5 sounds at a quarter.
    g->harmonics.phases[0] = 0.0f;
    g->harmonics.count = 2;
    g->harmonics.magnitudes[1] = 0.5f;
    g->GenerateTable();
    std::vector<double> sum(N);
    double m = 0;
    for (int i = 0; i < N; ++i) {
        sum[i] = std::sin(2 * Pi * i / N) + 0.25 * std::sin(4 * Pi * i / N);
        m = std::max(m, std::fabs(sum[i]));
    }
    for (int i = 0; i < N; i += 5)
        ASSERT_NEAR(g->table[i], sum[i] / m, 1e-5) << i;

    // Silence stays unscaled; a stored count beyond the arrays is limited to them.
    g->harmonics.count = 0;
    g->GenerateTable();
    EXPECT_EQ(MaxAbs(g->table, N), 0.0f);
    g->harmonics.count = 100000;
    g->GenerateTable();
    g->harmonics.count = -7;
    g->GenerateTable();
    EXPECT_EQ(MaxAbs(g->table, N), 0.0f);

    // Mode 1 leaves the shape settings alone: switching back restores the shape.
    g->mode = 0;
    g->GenerateTable();
    ExpectTable(*g, std::vector<float>(Sine(), Sine() + N), 0.0);
}

TEST(YSignalGeneratorTest, HarmonicsFromWave)
{
    auto g = Make();
    g->SetHarmonicsFromWave(Sine());
    EXPECT_EQ(g->mode, 1);
    EXPECT_EQ(g->harmonics.count, 32);
    EXPECT_FLOAT_EQ(g->harmonics.magnitudes[0], 1.0f);
    for (int k = 1; k < 256; ++k)
        ASSERT_LT(g->harmonics.magnitudes[k], g->harmonics.magnitudes[0]) << k;
    EXPECT_NEAR(g->harmonics.phases[0], 0.0, 1e-4);
    for (int i = 0; i < N; i += 3)
        ASSERT_NEAR(g->table[i], Sine()[i], 1e-3) << i;

    // A cosine comes back with phase 0.25.
    std::vector<float> cosine(N);
    for (int i = 0; i < N; ++i)
        cosine[i] = static_cast<float>(std::cos(2 * Pi * i / N));
    g->SetHarmonicsFromWave(cosine.data());
    EXPECT_NEAR(g->harmonics.phases[0], 0.25, 1e-4);
}

TEST(YSignalGeneratorTest, UnknownModeKeepsTheTable)
{
    auto g = Make();
    g->table[0] = 0.125f;
    g->mode = 7;
    g->scaleA = 2.0;
    g->GenerateTable();
    EXPECT_EQ(g->table[1], Sine()[1]);
    EXPECT_EQ(g->table[N], 0.125f);
    EXPECT_EQ(g->ratio, 0.5);
    EXPECT_EQ(g->stepsPerPeriod, 16384.0);
}

TEST(YSignalGeneratorTest, SampleTable)
{
    auto g = Make();
    EXPECT_EQ(g->SampleTable(0.25), 1.0f);
    EXPECT_EQ(g->SampleTable(1.25), 1.0f);
    EXPECT_EQ(g->SampleTable(-0.75), 1.0f);
    // Between sample 8191 and the guard copy of sample 0.
    const double p = 0.99999 * N;
    const float r = static_cast<float>(p - 8191);
    EXPECT_EQ(g->SampleTable(0.99999), static_cast<float>(g->table[8191] * (1.0f - r) + r * g->table[0]));
    // A tiny negative phase rounds to a whole period and reads sample 0, not past the table.
    EXPECT_EQ(g->SampleTable(-1e-20), g->table[0]);
    EXPECT_EQ(g->SampleTable(std::nan("")), g->table[0]);
}

TEST(YSignalGeneratorTest, ResetKeepsShapeAndSteps)
{
    auto g = Make();
    g->shapePosition = 3.0;
    g->stepCount = 5;
    g->stepValue[0] = 0.25f;
    g->envelopeDepth = 0.5;
    g->smoothness = 0.5;
    g->mode = 1;
    g->operations.phase = 0.5;
    g->operations.harmonic[3] = 1.0;
    g->operations.transformEnable = true;
    g->harmonics.count = 3;
    g->harmonics.magnitudes[2] = 0.7f;
    g->harmonics.sharpen = 0.3;
    g->harmonics.sampleFilePath = YString("x.wav");
    const int64_t seed = g->harmonics.seed;
    g->Reset();
    EXPECT_EQ(g->shapePosition, 3.0);
    EXPECT_EQ(g->stepCount, 5);
    EXPECT_EQ(g->stepValue[0], 0.25f);
    EXPECT_EQ(g->envelopeDepth, 0.0);
    EXPECT_EQ(g->smoothness, 0.0);
    EXPECT_EQ(g->mode, 0);
    EXPECT_EQ(g->operations.phase, 0.0);
    EXPECT_EQ(g->operations.harmonic[3], 0.0);
    EXPECT_FALSE(g->operations.transformEnable);
    EXPECT_EQ(g->harmonics.count, 32);
    EXPECT_EQ(g->harmonics.magnitudes[2], 0.0f);
    EXPECT_EQ(g->harmonics.sharpen, 0.0);
    EXPECT_EQ(g->harmonics.sampleFilePath, YString("x.wav"));
    EXPECT_NE(g->harmonics.seed, seed);
    const float* shape3 = YSignalGenerator::GetShapeTable(3);
    ExpectTable(*g, std::vector<float>(shape3, shape3 + N), 0.0);
}

TEST(YSignalGeneratorTest, CopyGeneratesUnderTheSourceLock)
{
    auto source = Make();
    source->shapePosition = 12.0;
    source->envelope[1].y = 0.5;
    source->operations.transform[1].y = 0.5;
    source->harmonics.magnitudes[4] = 0.5f;
    source->harmonics.fft.SetSize(N);
    source->presets.CurrentPreset = 4;
    source->GenerateTable();
    auto copy = Make();
    *copy = *source;
    EXPECT_EQ(copy->lock, &source->ownLock);
    EXPECT_EQ(copy->presets.CurrentPreset, 0);
    EXPECT_EQ(copy->presets.Target, copy.get());
    EXPECT_EQ(copy->shapePosition, 12.0);
    EXPECT_EQ(copy->envelope[1].y, 0.5);
    EXPECT_EQ(copy->harmonics.magnitudes[4], 0.5f);
    EXPECT_EQ(copy->harmonics.fft.size, N);
    EXPECT_EQ(copy->table[100], source->table[100]);
    // The copy's points are its own.
    copy->envelope[1].y = -0.25;
    copy->operations.transform[1].y = 0.75;
    EXPECT_EQ(source->envelope[1].y, 0.5);
    EXPECT_EQ(source->operations.transform[1].y, 0.5);

    // While another thread holds the source's lock, the copy cannot generate.
    ASSERT_EQ(source->ownLock.Lock(-1), 0);
    bool acquired = true;
    std::thread other([&] {
        acquired = copy->lock->Lock(0) == 0;
        if (acquired)
            copy->lock->Unlock();
    });
    other.join();
    source->ownLock.Unlock();
    EXPECT_FALSE(acquired);
    copy->GenerateTable();
}

} // namespace
