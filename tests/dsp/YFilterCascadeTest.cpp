#include "dsp/YFilterCascade.h"

#include "core/YObject.h"

#include "support/YAllocationCounter.h"

#include "support/YSignalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

class YFilterCascadeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A 6th-order Butterworth low-pass as three sections.
        const double q[3] = {1.9318517, 0.7071068, 0.5176381};
        for (int k = 0; k < 3; ++k)
            cascade.sections[k].Design(YBiquadDesign::LowPass, 0.0, 4000.0, 48000.0, q[k]);
        cascade.sectionCount = 3;
    }

    std::vector<float> Run(YIIRFilterSet& set, std::vector<float> x)
    {
        cascade.Process(set.stages, x.data(), x.data(), static_cast<int32_t>(x.size()));
        return x;
    }

    YFilterCascade cascade;
};

TEST_F(YFilterCascadeTest, TwoBlocksEqualOneConcatenatedBlock)
{
    const std::vector<float> x = YTestNoise(700, 1);
    YIIRFilterSet whole;
    const std::vector<float> expected = Run(whole, x);

    YIIRFilterSet split;
    std::vector<float> first(x.begin(), x.begin() + 313);
    std::vector<float> second(x.begin() + 313, x.end());
    std::vector<float> y = Run(split, first);
    const std::vector<float> rest = Run(split, second);
    y.insert(y.end(), rest.begin(), rest.end());
    EXPECT_EQ(expected, y);
}

TEST_F(YFilterCascadeTest, AfterFreeTheOutputEqualsThatOfANewSet)
{
    const std::vector<float> x = YTestNoise(500, 2);
    YIIRFilterSet fresh;
    const std::vector<float> expected = Run(fresh, x);

    YIIRFilterSet used;
    Run(used, YTestNoise(200, 3));
    used.Free();
    EXPECT_EQ(expected, Run(used, x));
    used.Free();
    used.Free();
}

TEST_F(YFilterCascadeTest, OutOfPlaceLeavesTheInputAlone)
{
    const std::vector<float> x = YTestNoise(64, 4);
    YIIRFilterSet inPlaceSet;
    const std::vector<float> expected = Run(inPlaceSet, x);
    YIIRFilterSet set;
    std::vector<float> input = x;
    std::vector<float> output(x.size(), 0.0f);
    cascade.Process(set.stages, input.data(), output.data(), 64);
    EXPECT_EQ(x, input);
    EXPECT_EQ(expected, output);
}

TEST_F(YFilterCascadeTest, NoSectionCopiesTheInput)
{
    cascade.sectionCount = 0;
    const std::vector<float> x = YTestNoise(40, 5);
    YIIRFilterSet set;
    std::vector<float> output(x.size(), 7.0f);
    cascade.Process(set.stages, x.data(), output.data(), 40);
    EXPECT_EQ(x, output);
    EXPECT_EQ(x, Run(set, x));
    EXPECT_FALSE(set.stages[0].HasState());
}

TEST_F(YFilterCascadeTest, CountAboveTenRunsTheTenSections)
{
    for (int k = 3; k < YFilterCascade::MaxSections; ++k)
        cascade.sections[k].Design(YBiquadDesign::AllPass, 0.0, 1000.0 * k, 48000.0, 0.7);
    const std::vector<float> x = YTestNoise(128, 9);
    cascade.sectionCount = YFilterCascade::MaxSections;
    YIIRFilterSet ten;
    const std::vector<float> expected = Run(ten, x);
    cascade.sectionCount = 25;
    YIIRFilterSet set;
    EXPECT_EQ(expected, Run(set, x));
}

TEST_F(YFilterCascadeTest, EverySectionAddsTheDenormalGuard)
{
    for (int32_t sections = 1; sections <= 3; ++sections) {
        cascade.sectionCount = sections;
        YIIRFilterSet set;
        const std::vector<float> y = Run(set, std::vector<float>(4000, 0.0f));
        // Silence settles at the guard times the number of sections (unity DC gain).
        EXPECT_NEAR(sections * 1e-15, y.back(), 1e-17) << sections;
        if (sections == 1) {
            EXPECT_EQ(1e-15f, y[0]);
        }
    }
}

TEST_F(YFilterCascadeTest, EachSetKeepsItsOwnHistory)
{
    const std::vector<float> a = YTestNoise(256, 6);
    const std::vector<float> b = YTestNoise(256, 7);
    YIIRFilterSet aloneA, aloneB;
    const std::vector<float> expectedA = Run(aloneA, a);
    const std::vector<float> expectedB = Run(aloneB, b);

    YIIRFilterSet setA, setB;
    std::vector<float> yA, yB;
    for (size_t i = 0; i < 256; i += 64) {
        const std::vector<float> partA = Run(setA, std::vector<float>(a.begin() + i, a.begin() + i + 64));
        const std::vector<float> partB = Run(setB, std::vector<float>(b.begin() + i, b.begin() + i + 64));
        yA.insert(yA.end(), partA.begin(), partA.end());
        yB.insert(yB.end(), partB.begin(), partB.end());
    }
    EXPECT_EQ(expectedA, yA);
    EXPECT_EQ(expectedB, yB);
}

TEST_F(YFilterCascadeTest, ProcessingAndFreeDoNotAllocate)
{
    std::vector<float> block = YTestNoise(512, 8);
    YIIRFilterSet set;
    cascade.Process(set.stages, block.data(), block.data(), 512); // warm-up
    YAllocationCounter::Scope scope;
    for (int i = 0; i < 4; ++i) {
        cascade.Process(set.stages, block.data(), block.data(), 512);
        cascade.sections[1].Design(YBiquadDesign::LowPass, 0.0, 3000.0 + i, 48000.0, 0.7);
        set.Free();
    }
    cascade.Process(set.stages, block.data(), block.data(), 512);
    EXPECT_EQ(0, scope.Count());
}

TEST(YAllocationCounter, SeesAnAllocation)
{
    YAllocationCounter::Scope scope;
    std::vector<float>* v = new std::vector<float>(100);
    const int64_t seen = scope.Count();
    delete v;
    EXPECT_GE(seen, 2);
}

} // namespace

namespace {

TEST(YFilterCascadeDesign, ButterworthQualityFactorsHighestFirst)
{
    YFilterCascade cascade;
    cascade.Design(YBiquadDesign::LowPass, 20000.0, 88200.0, 10);
    EXPECT_EQ(cascade.sectionCount, 10);
    EXPECT_NEAR(cascade.sections[0].q, 6.372747, 1e-6);
    EXPECT_NEAR(cascade.sections[9].q, 0.501546, 1e-6);
    for (int k = 0; k < 10; ++k) {
        EXPECT_NEAR(cascade.sections[k].q, 1.0 / (2.0 * std::cos((2.0 * (9 - k) + 1.0) * std::numbers::pi / 40.0)),
                    1e-12);
        EXPECT_EQ(cascade.sections[k].type, YBiquadDesign::LowPass);
        EXPECT_EQ(cascade.sections[k].frequency, 20000.0);
        EXPECT_EQ(cascade.sections[k].sampleRate, 88200.0);
    }
    cascade.Design(YBiquadDesign::HighPass, 100.0, 48000.0, 1);
    EXPECT_EQ(cascade.sectionCount, 1);
    EXPECT_NEAR(cascade.sections[0].q, 0.707107, 1e-6);
    cascade.Design(YBiquadDesign::LowPass, 1000.0, 48000.0, 3);
    EXPECT_NEAR(cascade.sections[0].q, 1.9318517, 1e-6);
    EXPECT_NEAR(cascade.sections[2].q, 0.5176381, 1e-6);
}

TEST(YFilterCascadeDesign, TwentiethOrderLowPassResponse)
{
    YFilterCascade cascade;
    cascade.Design(YBiquadDesign::LowPass, 20000.0, 88200.0, 10);
    // The gain of a sine after settling: flat in the pass band, -3 dB at the corner, steep after.
    auto gain = [&](double f) {
        YIIRFilterSet set;
        std::vector<float> x(20000);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * f * i / 88200.0));
        cascade.Process(set.stages, x.data(), x.data(), static_cast<int32_t>(x.size()));
        float peak = 0.0f;
        for (size_t i = 10000; i < x.size(); ++i)
            peak = std::max(peak, std::fabs(x[i]));
        return 20.0 * std::log10(peak);
    };
    EXPECT_NEAR(gain(1000.0), 0.0, 0.01);
    EXPECT_NEAR(gain(20000.0), -3.0, 0.1);
    EXPECT_LT(gain(30000.0), -60.0);
}

TEST(YFilterCascadeDesign, RefusesSectionCountsOutsideOneToTen)
{
    YFilterCascade cascade;
    cascade.Design(YBiquadDesign::LowPass, 1000.0, 48000.0, 4);
    for (int32_t count : {0, 11}) {
        try {
            cascade.Design(YBiquadDesign::LowPass, 1000.0, 48000.0, count);
            FAIL() << count;
        } catch (const YException& e) {
            EXPECT_EQ(e.GetMessage(), YString("Invalid section count."));
            EXPECT_EQ(e.GetCode(), 2);
        }
    }
    EXPECT_EQ(cascade.sectionCount, 4);
}

} // namespace
