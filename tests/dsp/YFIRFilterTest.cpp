#include "dsp/YFIRFilter.h"

#include "support/YAllocationCounter.h"
#include "support/YSignalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

TEST(YFIRFilter, DesignsAKaiserWindowedSinc)
{
    YFIRFilter filter(513);
    filter.Design(0.49 * 44100.0, 88200.0, 512, 0.0, false);
    EXPECT_EQ(filter.tapCount, 513); // made odd
    const double fc = 0.49 * 44100.0 / 88200.0;
    EXPECT_FLOAT_EQ(filter.taps[256], static_cast<float>(2.0 * fc));
    for (int k : {1, 7, 100, 256}) {
        const double sinc = std::sin(k * 2.0 * std::numbers::pi * fc) / (k * std::numbers::pi);
        EXPECT_NEAR(filter.taps[256 + k], sinc * filter.window.values[256 + k], 1e-7);
        EXPECT_EQ(filter.taps[256 - k], filter.taps[256 + k]);
    }
    EXPECT_EQ(filter.window.type, YSignalWindow::Kaiser);
    EXPECT_EQ(filter.window.size, 513);
    // A low-pass of unit gain: the taps sum to about 1.
    double sum = 0.0;
    for (int i = 0; i < 513; ++i)
        sum += filter.taps[i];
    EXPECT_NEAR(sum, 1.0, 1e-4);
}

TEST(YFIRFilter, TapCountIsLimited)
{
    YFIRFilter filter(513);
    filter.Design(1000.0, 48000.0, 5000, 0.0, false);
    EXPECT_EQ(filter.tapCount, 513);
    // 180 / (2000 / 48000 * 14.357...) = 300.9: 300, made odd.
    filter.Design(1000.0, 48000.0, 513, 2000.0, false);
    EXPECT_EQ(filter.tapCount, 301);
    EXPECT_EQ(filter.window.size, 301);
    EXPECT_EQ(filter.taps[301], 0.0f);
}

// The filter's kernel spectrum is its taps zero-padded to n points, transformed, plus 1e-15.
void ExpectKernelSpectrum(const YFIRFilter& filter, int32_t n)
{
    ASSERT_EQ(filter.fft.size, n);
    std::vector<float> expected(static_cast<size_t>(n), 0.0f);
    std::copy(filter.taps.items, filter.taps.items + filter.tapCount, expected.begin());
    YFFT reference;
    reference.SetSize(n);
    reference.Forward(expected.data());
    for (int32_t i = 0; i < n; ++i)
        ASSERT_EQ(filter.spectrum[i], expected[static_cast<size_t>(i)] + 1e-15f) << i;
}

TEST(YFIRFilter, PreparedSpectrumIsTheTransformOfThePaddedKernel)
{
    YFIRFilter filter(513);
    filter.Design(10000.0, 88200.0, 513, 0.0, true);
    ExpectKernelSpectrum(filter, 1024);
}

TEST(YFIRFilter, BlockPreparationSizesTheWork)
{
    YFIRFilter filter(513);
    filter.Design(5000.0, 48000.0, 61, 0.0, false); // h = 30: direct
    EXPECT_EQ(filter.PrepareBlock(100), 160);
    EXPECT_GE(filter.work.count, 160);
    EXPECT_EQ(filter.fft.size, 0);

    filter.Design(5000.0, 48000.0, 63, 0.0, false); // h = 31: fast, a power of two
    EXPECT_EQ(filter.PrepareBlock(100), 256);
    EXPECT_GE(filter.work.count, 256);
    ExpectKernelSpectrum(filter, 256);
    IppsFFTSpec_R_32f* const spec = filter.fft.spec;
    EXPECT_EQ(filter.PrepareBlock(150), 256); // same transform: kept
    EXPECT_EQ(filter.fft.spec, spec);
    EXPECT_EQ(filter.PrepareBlock(300), 512);
}

// Direct convolution of x with the taps, delayed by d samples.
std::vector<float> Convolved(const YFIRFilter& filter, const std::vector<float>& x, size_t d)
{
    std::vector<float> y(x.size(), 0.0f);
    for (size_t i = d; i < x.size(); ++i) {
        double s = 0.0;
        for (int j = 0; j < filter.tapCount && static_cast<size_t>(j) <= i - d; ++j)
            s += static_cast<double>(filter.taps[j]) * x[i - d - j];
        y[i] = static_cast<float>(s);
    }
    return y;
}

class YConvolutionQueueSplits : public ::testing::TestWithParam<int32_t>
{};

// The block processor equals the direct convolution one block late, for any piece length.
TEST_P(YConvolutionQueueSplits, EqualsDirectConvolutionOneBlockLate)
{
    auto filter = std::make_unique<YFIRFilter>(513);
    filter->Design(8000.0, 44100.0, 513, 0.0, true);
    auto queue = std::make_unique<YConvolutionQueue<512>>();
    const std::vector<float> x = YTestNoise(3000, 3);
    const std::vector<float> expected = Convolved(*filter, x, 512);
    std::vector<float> y = x;
    const int32_t piece = GetParam();
    for (size_t at = 0; at < y.size(); at += static_cast<size_t>(piece))
        queue->Process(*filter, y.data() + at, static_cast<int32_t>(std::min<size_t>(piece, y.size() - at)));
    for (size_t i = 0; i < y.size(); ++i)
        ASSERT_NEAR(y[i], expected[i], 2e-5f) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Pieces, YConvolutionQueueSplits, ::testing::Values(1, 100, 512, 777, 3000));

TEST(YConvolutionQueue, LongBlocksDelayByTheirBlockAndResetClearsTheHistory)
{
    auto filter = std::make_unique<YFIRFilter>(2049);
    filter->Design(20000.0, 192000.0, 2049, 0.0, true);
    ASSERT_EQ(filter->fft.size, 4096);
    auto queue = std::make_unique<YConvolutionQueue<2048>>();
    std::vector<float> impulse(8192, 0.0f);
    impulse[0] = 1.0f;
    std::vector<float> y = impulse;
    queue->Process(*filter, y.data(), 8192);
    // The impulse response is the kernel, starting one block late.
    for (int i = 0; i < 2048; ++i)
        ASSERT_NEAR(y[i], 0.0f, 1e-6f);
    for (int j = 0; j < 2049; ++j)
        ASSERT_NEAR(y[2048 + j], filter->taps[j], 1e-6f) << j;
    queue->Reset();
    std::vector<float> again = impulse;
    queue->Process(*filter, again.data(), 8192);
    for (size_t i = 0; i < y.size(); ++i)
        ASSERT_EQ(again[i], y[i]);
}

TEST(YConvolutionQueue, SizedQueuesDoNotAllocate)
{
    auto filter = std::make_unique<YFIRFilter>(513);
    filter->Design(8000.0, 44100.0, 513, 0.0, true);
    auto queue = std::make_unique<YConvolutionQueue<512>>();
    queue->Reset(1000);
    std::vector<float> x = YTestNoise(1000, 4);
    YAllocationCounter::Scope scope;
    for (int32_t piece : {1000, 17, 999, 1000, 511, 1000})
        queue->Process(*filter, x.data(), piece);
    EXPECT_EQ(scope.Count(), 0);
}

} // namespace
