#include "dsp/YFFT.h"

#include "core/YObject.h"

#include "support/YSignalTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(YFFT, RoundTripInBothScalingModes)
{
    const std::vector<float> x = YTestNoise(256, 1);
    for (bool normalise : {false, true}) {
        YFFT fft;
        fft.normaliseInverse = normalise;
        fft.SetSize(256);
        EXPECT_EQ(fft.order, 8);
        std::vector<float> y = x;
        fft.Forward(y.data());
        fft.Inverse(y.data());
        const float gain = normalise ? 1.0f : 256.0f;
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(y[i], gain * x[i], 1e-5f * gain);
    }
}

TEST(YFFT, ScaleMultipliesTheInverse)
{
    const std::vector<float> x = YTestNoise(64, 2);
    YFFT fft;
    fft.normaliseInverse = true;
    fft.scale = 0.5f;
    fft.SetSize(64);
    std::vector<float> y = x;
    fft.Forward(y.data());
    fft.Inverse(y.data());
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(y[i], 0.5f * x[i], 1e-6f);
}

TEST(YFFT, ResizesOnlyOnChangeAndRefusesOtherLengths)
{
    YFFT fft;
    fft.SetSize(1024);
    IppsFFTSpec_R_32f* const spec = fft.spec;
    fft.SetSize(1024);
    EXPECT_EQ(fft.spec, spec);
    for (int32_t n : {0, -4, 1000}) {
        try {
            fft.SetSize(n);
            FAIL() << n;
        } catch (const YException& e) {
            EXPECT_EQ(e.GetMessage(), YString("The FFT size must be a power of two."));
            EXPECT_EQ(e.GetCode(), 2);
        }
    }
    EXPECT_EQ(fft.size, 1024);
    EXPECT_EQ(fft.spec, spec);
    fft.SetSize(1);
    EXPECT_EQ(fft.order, 0);
}

} // namespace
