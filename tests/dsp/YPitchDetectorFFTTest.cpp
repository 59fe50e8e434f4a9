#include "dsp/YPitchDetectorFFT.h"

#include "support/YAllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Counts frames and remembers where in the stream each came.
class CountingReader : public YAudioFFTReader
{
public:
    void OnFrame(int32_t, float*) override { ++frames; }
    int frames = 0;
};

std::vector<float> Sine(double frequency, double rate, size_t n, double amplitude = 0.5)
{
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate));
    return x;
}

TEST(YAudioFFTReader, FramesStartSizeMinusOverlapApart)
{
    auto reader = std::make_unique<CountingReader>();
    reader->overlap = 0.5;
    reader->Reconfigure();
    EXPECT_EQ(reader->overlapSamples, 2048);
    const std::vector<float> x(6000, 0.25f);
    reader->Process(x.data(), 6000);
    EXPECT_EQ(reader->frames, 1);
    EXPECT_EQ(reader->buffered, 3952);
    reader->Process(x.data(), 143);
    EXPECT_EQ(reader->frames, 1);
    reader->Process(x.data(), 1);
    EXPECT_EQ(reader->frames, 2);
    EXPECT_EQ(reader->buffered, 2048);
}

TEST(YAudioFFTReader, PiecesOfAnyLengthGiveTheSameFrames)
{
    auto whole = std::make_unique<CountingReader>(), pieces = std::make_unique<CountingReader>();
    const std::vector<float> x = Sine(1000.0, 48000.0, 20000);
    whole->Process(x.data(), 20000);
    for (size_t at = 0, step = 1; at < x.size(); at += step, step = step * 3 % 1000 + 1)
        pieces->Process(x.data() + at, static_cast<int32_t>(std::min(step, x.size() - at)));
    EXPECT_EQ(whole->frames, 4);
    EXPECT_EQ(pieces->frames, whole->frames);
    EXPECT_EQ(pieces->buffered, whole->buffered);
}

TEST(YAudioFFTReader, FullOverlapAdvancesOneSample)
{
    auto reader = std::make_unique<CountingReader>();
    reader->size = 256;
    reader->overlap = 1.0;
    reader->Reconfigure();
    EXPECT_EQ(reader->overlapSamples, 255);
    const std::vector<float> x(266, 0.1f);
    reader->Process(x.data(), 266);
    EXPECT_EQ(reader->frames, 11);
}

TEST(YAudioFFTReader, RefusesSizesItsFramesCannotHold)
{
    auto reader = std::make_unique<CountingReader>();
    for (int32_t size : {65536, 3000, 0}) {
        reader->size = size;
        EXPECT_THROW(reader->Reconfigure(), YException) << size;
        EXPECT_EQ(reader->size, 4096);
    }
}

class YPitchDetectorFFTTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        detector = std::make_unique<YPitchDetectorFFT>();
        detector->SetSampleRate(44100.0);
    }

    void Feed(const std::vector<float>& x, int32_t piece = 1000)
    {
        for (size_t at = 0; at < x.size(); at += static_cast<size_t>(piece))
            detector->Process(x.data() + at, static_cast<int32_t>(std::min<size_t>(piece, x.size() - at)));
    }

    std::unique_ptr<YPitchDetectorFFT> detector;
};

TEST_F(YPitchDetectorFFTTest, SetsUpForItsSizeAndRate)
{
    EXPECT_EQ(detector->size, 4096);
    EXPECT_EQ(detector->overlapSamples, 2048);
    EXPECT_DOUBLE_EQ(detector->hopFactor, 2.0);
    EXPECT_EQ(detector->firstBin, 4);  // trunc(50 * 4096 / 44100)
    EXPECT_EQ(detector->lastBin, 185); // trunc(2000 * 4096 / 44100)
    EXPECT_NEAR(detector->binWidth, 10.7666, 1e-4);
    EXPECT_FALSE(detector->limitOn);
}

TEST_F(YPitchDetectorFFTTest, FindsA440HzSine)
{
    Feed(Sine(440.0, 44100.0, 44100));
    EXPECT_NEAR(detector->pitch, 440.0, 1.0);
}

TEST_F(YPitchDetectorFFTTest, StrongSecondHarmonicIsReportedAtTheFundamental)
{
    std::vector<float> x = Sine(220.0, 44100.0, 44100, 0.1);
    const std::vector<float> second = Sine(440.0, 44100.0, 44100, 0.5);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] += second[i];
    Feed(x);
    EXPECT_NEAR(detector->pitch, 220.0, 1.0);
}

TEST_F(YPitchDetectorFFTTest, SilenceAndQuietFramesLeaveThePitch)
{
    Feed(std::vector<float>(20000, 0.0f));
    EXPECT_EQ(detector->pitch, 0.0);
    detector->threshold = 0.5; // far above a sine of amplitude 0.01
    Feed(Sine(440.0, 44100.0, 20000, 0.01));
    EXPECT_EQ(detector->pitch, 0.0);
}

TEST_F(YPitchDetectorFFTTest, StabilityConfirmsANewPitchOnTheSecondFollowingFrame)
{
    detector->stabilityTime = 0.1;
    detector->SetSampleRate(44100.0);
    EXPECT_EQ(detector->confirmationFrames, 2); // round(44100 / 2048 * 0.1)
    const std::vector<float> x = Sine(440.0, 44100.0, 4096 + 2048 * 3);
    detector->Process(x.data(), 4096); // frame 1: the candidate
    EXPECT_EQ(detector->pitch, 0.0);
    detector->Process(x.data() + 4096, 2048); // frame 2: one confirmation
    EXPECT_EQ(detector->pitch, 0.0);
    detector->Process(x.data() + 6144, 2048); // frame 3: applied
    EXPECT_NEAR(detector->pitch, 440.0, 1.0);
}

TEST_F(YPitchDetectorFFTTest, SpeedLimitsTheChangePerFrame)
{
    detector->speed = 0.0;
    detector->SetSampleRate(44100.0);
    const double limit = 2048.0 / 44100.0 * 0.01;
    EXPECT_TRUE(detector->limitOn);
    EXPECT_NEAR(detector->changeLimit, limit, 1e-15);
    const std::vector<float> low = Sine(440.0, 44100.0, 4096);
    detector->Process(low.data(), 4096); // the first pitch is taken as it is
    const double first = detector->pitch;
    ASSERT_GT(first, 400.0);
    const std::vector<float> high = Sine(880.0, 44100.0, 2048 * 8);
    for (int frame = 0; frame < 8; ++frame) {
        const double before = detector->pitch;
        detector->Process(high.data() + 2048 * frame, 2048);
        const double step = std::log10(detector->pitch / before);
        EXPECT_LE(std::fabs(step), limit + 1e-12) << "frame " << frame;
        if (frame >= 2) { // the frames hold only the new tone: full steps up
            EXPECT_NEAR(step, limit, 1e-12) << "frame " << frame;
        }
    }
}

TEST_F(YPitchDetectorFFTTest, RefusesSizesAboveItsArrays)
{
    detector->size = 8192;
    try {
        detector->Reconfigure();
        FAIL();
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage(), YString("The pitch detector's FFT size must be a power of two up to 4096."));
        EXPECT_EQ(e.GetCode(), 2);
    }
    EXPECT_EQ(detector->size, 4096);
    Feed(Sine(440.0, 44100.0, 44100));
    EXPECT_NEAR(detector->pitch, 440.0, 1.0);
    detector->size = 2048;
    detector->Reconfigure();
    EXPECT_EQ(detector->lastBin, 92);
    EXPECT_THROW(detector->SetSampleRate(0.0), YException);
}

TEST_F(YPitchDetectorFFTTest, FeedingAllocatesNothing)
{
    const std::vector<float> x = Sine(440.0, 44100.0, 20000);
    Feed(x);
    YAllocationCounter::Scope scope;
    Feed(x, 512);
    EXPECT_EQ(scope.Count(), 0);
}

} // namespace
