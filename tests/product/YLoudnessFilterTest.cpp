/*
 * Checks a two-stage weighting filter, a high shelf followed by a high-pass, by its design
 * numbers, its measured gain and the agreement of its processing paths. Design fills the two
 * biquad designs, and a separate state object per channel carries the history, so one filter
 * serves several channels. The one-channel, two-channel and power forms run over the same noise in
 * uneven blocks and must agree bit for bit. Results therefore may not depend on how a signal is
 * cut up or on which kernel runs.
 */
#include "product/YLoudnessFilter.h"

#include "product/YWideKernelsTesting.h"

#include "platform/ipp/ipps.h"

#include "support/YAllocationCounter.h"
#include "support/YSignalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace {

// w0 back from the stored cos(w0) and alpha = sin(w0) / (2Q).
double W0(const YBiquadDesign& d)
{
    // Both sine and cosine go in because the cosine alone says little at low frequencies: for the
    // high-pass it lies within 1.3e-5 of 1, and acos would lose digits the test compares.
    return std::atan2(d.alpha * 2.0 * d.q, d.cosW0);
}

// Steady-state gain in dB of a sine at f through the filter.
double GainDB(double f, double rate)
{
    YLoudnessFilter filter;
    filter.Design(rate);
    YIIRFilterPair pair;
    // One second of signal, so that even the 10 Hz sine has five periods in the half that is
    // measured.
    const int32_t n = static_cast<int32_t>(rate);
    std::vector<float> x(n);
    for (int32_t i = 0; i < n; ++i)
        x[i] = static_cast<float>(std::sin(2.0 * M_PI * f * i / rate));
    std::vector<float> y(n);
    filter.Process(pair, x.data(), y.data(), n);
    double peak = 0.0;
    // The first half is skipped to let the start-up transient die away. The input's amplitude is
    // 1, so the peak is the gain itself.
    for (int32_t i = n / 2; i < n; ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(y[i])));
    return 20.0 * std::log10(peak);
}

TEST(YLoudnessFilter, DesignsTheShelfAndTheHighPass)
{
    YLoudnessFilter filter;
    EXPECT_EQ(2, filter.stageCount);
    EXPECT_EQ(0, filter.designs[0].changeCounter);
    filter.Design(48000.0);
    const YBiquadDesign& shelf = filter.designs[0];
    const YBiquadDesign& highPass = filter.designs[1];
    // The angles are 2 pi f / rate: 1501.5 Hz at 48000 gives 0.19654589, and 0.004980733 is a
    // corner near 38.05 Hz.
    EXPECT_NEAR(0.196545890, W0(shelf), 5e-10);
    EXPECT_NEAR(0.004980733, W0(highPass), 5e-10);
    EXPECT_EQ(YBiquadDesign::HighShelf, shelf.type);
    EXPECT_EQ(YBiquadDesign::HighPass, highPass.type);
    EXPECT_EQ(1501.5, shelf.frequency);
    EXPECT_EQ(0.5, highPass.q);
    EXPECT_EQ(4.0, shelf.gain);
    EXPECT_EQ(48000.0, highPass.sampleRate);
    // The high-pass taps carry the small level correction: b0 = (1 + c)/2 / a0 times 10^0.00216.
    const double c = highPass.cosW0;
    const double expectedB0 = ((1.0 + c) / 2.0 / (1.0 + highPass.alpha) + 1e-15) * std::pow(10.0, 0.00216);
    EXPECT_DOUBLE_EQ(expectedB0, highPass.b0);
    // A second-order high-pass has its numerator in the ratio 1, -2, 1, so the level correction
    // must scale b1 together with b0.
    EXPECT_NEAR(-2.0 * expectedB0, highPass.b1, 1e-14);
}

TEST(YLoudnessFilter, WeightsHighsUpAndCutsTheLowest)
{
    EXPECT_NEAR(4.0, GainDB(12000.0, 48000.0), 0.1);
    EXPECT_NEAR(0.0, GainDB(200.0, 48000.0), 0.4);
    EXPECT_LT(GainDB(10.0, 48000.0), -12.0);
}

TEST(YLoudnessFilter, ProcessIsBothStagesInTurn)
{
    YLoudnessFilter filter;
    filter.Design(44100.0);
    std::vector<float> x(256);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>((i * 37) % 11) - 5.0f;
    YIIRFilterPair pair;
    std::vector<float> y(x.size());
    filter.Process(pair, x.data(), y.data(), 256);

    std::vector<float> expected = x;
    YBiquadFilter stages[2];
    for (int s = 0; s < 2; ++s) {
        stages[s].Update(filter.designs[s]);
        stages[s].Filter(expected.data(), expected.data(), 256);
        // The offset follows each stage, so the first one also passes through the second. It
        // vanishes in rounding for samples of ordinary size, but shows where the output is tiny,
        // and the comparison is exact.
        for (float& v : expected)
            v += 1e-15f;
    }
    EXPECT_EQ(expected, y);
}

// Two channels side by side give each channel's samples exactly, across blocks, design
// changes and a mix with the one-channel path on the same states.
TEST(YLoudnessFilter, TwoChannelsSideBySideMatchOneByOne)
{
    YLoudnessFilter filter;
    filter.Design(48000.0);
    YIIRFilterPair together[2], alone[2];
    const std::vector<float> x[2] = {YTestNoise(1000, 11, 0.7f), YTestNoise(1000, 12, 0.2f)};
    std::vector<float> a(1000), b(1000), ea(1000), eb(1000);
    int32_t at = 0;
    // The sizes add up to 1000, the length of the vectors; a changed size needs the others or the
    // vectors changed with it.
    for (int32_t n : {1, 3, 16, 200, 500, 280}) {
        if (at == 219)
            filter.Design(44100.0);
        // This block takes the one-channel path on states that ProcessTwo has used and will use
        // again, so both must leave the same history behind.
        if (n == 16) {
            filter.Process(together[0], x[0].data() + at, a.data() + at, n);
            filter.Process(together[1], x[1].data() + at, b.data() + at, n);
        } else {
            filter.ProcessTwo(together[0], together[1], x[0].data() + at, x[1].data() + at, a.data() + at,
                              b.data() + at, n);
        }
        filter.Process(alone[0], x[0].data() + at, ea.data() + at, n);
        filter.Process(alone[1], x[1].data() + at, eb.data() + at, n);
        at += n;
    }
    EXPECT_EQ(ea, a);
    EXPECT_EQ(eb, b);
}

// The power form gives the library's sum of the squared outputs bit for bit: a fresh sum, one
// accumulated onto it and scaled, and a one-stage design that goes through the outputs; with
// the four-lane kernel (blocks of 8 and more) and without it, mixed on the same states.
TEST(YLoudnessFilter, PowerOfTwoChannelsMatchesTheSquaredOutputs)
{
    for (const bool wide : {true, false})
        for (int32_t stages : {2, 1}) {
            YTesting::AllowWideKernels(wide);
            YLoudnessFilter filter;
            filter.Design(48000.0);
            // Set after Design, so the second design stays filled in but takes no part when the
            // count is 1.
            filter.stageCount = stages;
            YIIRFilterPair fused[4], plain[4];
            const std::vector<float> x[4] = {YTestNoise(717, 21, 0.9f), YTestNoise(717, 22, 0.3f),
                                             YTestNoise(717, 23, 0.5f), YTestNoise(717, 24, 0.05f)};
            std::vector<float> power(717), expected(717), a(717), b(717);
            int32_t at = 0;
            for (int32_t n : {1, 7, 8, 9, 32, 100, 560}) {
                filter.ProcessTwoPower(fused[0], fused[1], x[0].data() + at, x[1].data() + at, power.data() + at, n,
                                       false);
                // The scale applies to the whole sum, the first pair's share included, which is
                // why the expected value is multiplied once after all four channels are added.
                filter.ProcessTwoPower(fused[2], fused[3], x[2].data() + at, x[3].data() + at, power.data() + at, n,
                                       true, 0.25f);
                ippsZero_32f(expected.data() + at, n);
                for (int32_t pair = 0; pair < 4; pair += 2) {
                    // The channels are added in the order 0, 1, 2, 3. Float addition depends on
                    // the order, so another order could change the last bit.
                    filter.ProcessTwo(plain[pair], plain[pair + 1], x[pair].data() + at, x[pair + 1].data() + at,
                                      a.data(), b.data(), n);
                    ippsAddProduct_32f(a.data(), a.data(), expected.data() + at, n);
                    ippsAddProduct_32f(b.data(), b.data(), expected.data() + at, n);
                }
                ippsMulC_32f_I(0.25f, expected.data() + at, n);
                at += n;
            }
            EXPECT_EQ(expected, power) << stages << " stages, wide " << wide;
        }
    // The switch is global and outlives the test. The checks above are EXPECTs, which do not
    // return early, so this line is reached after a mismatch too.
    YTesting::AllowWideKernels(true);
}

// Lanes kept from block to block give the library path's power bit for bit: wide and narrow
// blocks (and those that cross the wide kernel's chunks) on the same lanes, a design change
// and a reset between them, fresh and accumulated sums, two stages, one and none.
TEST(YLoudnessFilter, LanesMatchTheLibraryPathAcrossBlocks)
{
    const int32_t blocks[] = {1, 3, 7, 8, 9, 12, 32, 5, 64, 65, 2, 130, 560};
    int32_t length = 0;
    for (int32_t n : blocks)
        length += n;
    const std::vector<float> x[4] = {YTestNoise(length, 31, 0.9f), YTestNoise(length, 32, 0.3f),
                                     YTestNoise(length, 33, 0.5f), YTestNoise(length, 34, 0.05f)};
    for (const bool wide : {true, false})
        for (int32_t stages : {2, 1, 0}) {
            YTesting::AllowWideKernels(wide);
            YLoudnessFilter filter;
            filter.Design(48000.0);
            filter.stageCount = stages;
            YLoudnessFilterLanes lanes[2];
            YIIRFilterPair plain[4];
            std::vector<float> power(length), expected(length), y(length);
            int32_t at = 0;
            for (size_t b = 0; b < std::size(blocks); ++b) {
                const int32_t n = blocks[b];
                // Block 4 starts at sample 19, in the middle of the signal, so the lanes must take
                // new coefficients without losing their history.
                if (b == 4)
                    filter.Design(44100.0);
                // Both sides drop their history at the same sample, 72. Clearing one alone would
                // leave the other ringing from earlier input, and the sums would differ.
                if (b == 7) {
                    lanes[0].Reset();
                    lanes[1].Reset();
                    for (YIIRFilterPair& pair : plain)
                        pair.Free();
                }
                filter.ProcessTwoPower(lanes[0], x[0].data() + at, x[1].data() + at, power.data() + at, n, false);
                filter.ProcessTwoPower(lanes[1], x[2].data() + at, x[3].data() + at, power.data() + at, n, true, 0.25f);
                ippsZero_32f(expected.data() + at, n);
                for (int32_t c = 0; c < 4; ++c) {
                    filter.Process(plain[c], x[c].data() + at, y.data(), n);
                    ippsAddProduct_32f(y.data(), y.data(), expected.data() + at, n);
                }
                ippsMulC_32f_I(0.25f, expected.data() + at, n);
                at += n;
            }
            EXPECT_EQ(expected, power) << stages << " stages, wide " << wide;
        }
    YTesting::AllowWideKernels(true);
}

TEST(YLoudnessFilter, NoAllocationAfterFree)
{
    YLoudnessFilter filter;
    filter.Design(48000.0);
    YIIRFilterPair pairs[2];
    std::vector<float> block(480, 0.25f), out(480);
    for (YIIRFilterPair& pair : pairs)
        filter.Process(pair, block.data(), out.data(), 480); // warm-up
    YAllocationCounter::Scope scope;
    for (int round = 0; round < 3; ++round) {
        filter.Design(round == 1 ? 96000.0 : 48000.0);
        for (YIIRFilterPair& pair : pairs) {
            // Free clears a pair for a new start, but the count of 0 requires that the next
            // Process, even after a design for another rate, finds the memory it needs without the
            // heap.
            pair.Free();
            filter.Process(pair, block.data(), out.data(), 480);
            filter.Process(pair, out.data(), out.data(), 480);
        }
    }
    EXPECT_EQ(0, scope.Count());
}

} // namespace
