#include "platform/ipp/ippcore.h"
#include "platform/ipp/ippsIIR.h"

#include "support/YSignalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Two sections: a resonant low-pass and a high shelf, un-normalised (a0 != 1).
const Ipp64f kTwoSections[12] = {0.02, 0.04, 0.02, 1.1, -1.8, 0.85, 1.6, -2.5, 1.0, 1.2, -1.7, 0.7};

// Straight from the difference equation, in double.
std::vector<float> Reference(const std::vector<float>& x, const Ipp64f* taps, int numBq)
{
    std::vector<double> signal(x.begin(), x.end());
    for (int s = 0; s < numBq; ++s) {
        const Ipp64f* t = taps + 6 * s;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : signal) {
            const double y = (t[0] * v + t[1] * x1 + t[2] * x2 - t[4] * y1 - t[5] * y2) / t[3];
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = static_cast<float>(y);
        }
    }
    return std::vector<float>(signal.begin(), signal.end());
}

class Filter
{
public:
    explicit Filter(const Ipp64f* taps, int numBq)
    {
        int size = 0;
        EXPECT_EQ(ippStsNoErr, ippsIIRGetStateSize64f_BiQuad_32f(numBq, &size));
        memory = ippsMalloc_8u(size);
        EXPECT_EQ(ippStsNoErr, ippsIIRInit64f_BiQuad_32f(&state, taps, numBq, nullptr, memory));
    }
    ~Filter() { ippsFree(memory); }
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    Ipp8u* memory = nullptr;
    IppsIIRState64f_32f* state = nullptr;
};

class IppIIRPaths : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { ippSetCpuFeatures(GetParam() ? 0 : ippCPUID_SSE | ippCPUID_SSE2); }
    void TearDown() override { ippInit(); }
};

TEST_P(IppIIRPaths, MatchesTheDifferenceEquationAcrossBlockSplits)
{
    const std::vector<float> x = YTestNoise(1001, 7);
    const std::vector<float> expected = Reference(x, kTwoSections, 2);
    for (int split : {1, 2, 3, 7, 64, 1001}) {
        Filter filter(kTwoSections, 2);
        std::vector<float> y(x.size());
        for (size_t done = 0; done < x.size(); done += split) {
            const int part = static_cast<int>(std::min<size_t>(split, x.size() - done));
            ippsIIR64f_32f(x.data() + done, y.data() + done, part, filter.state);
        }
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(expected[i], y[i], 1e-5f * (1.0f + std::fabs(expected[i]))) << "split " << split << " at " << i;
    }
}

TEST_P(IppIIRPaths, InPlaceEqualsOutOfPlace)
{
    const std::vector<float> x = YTestNoise(333, 3);
    Filter a(kTwoSections, 2);
    Filter b(kTwoSections, 2);
    std::vector<float> out(x.size());
    std::vector<float> inPlace = x;
    ippsIIR64f_32f(x.data(), out.data(), 333, a.state);
    ippsIIR64f_32f_I(inPlace.data(), 333, b.state);
    EXPECT_EQ(0, std::memcmp(out.data(), inPlace.data(), out.size() * sizeof(float)));
}

INSTANTIATE_TEST_SUITE_P(PlainAndSse2, IppIIRPaths, ::testing::Values(false, true));

TEST(IppIIR, Sse2KernelGivesTheSameSamplesAsThePlainLoop)
{
    const std::vector<float> x = YTestNoise(4099, 11);
    std::vector<float> results[2];
    for (int plain = 0; plain < 2; ++plain) {
        ippSetCpuFeatures(plain != 0 ? 0 : ippCPUID_SSE | ippCPUID_SSE2);
        Filter filter(kTwoSections, 2);
        results[plain].resize(x.size());
        // Odd block lengths move the pair boundary across calls.
        size_t done = 0;
        for (int part : {5, 1, 128, 3, 2000, 1962}) {
            ippsIIR64f_32f(x.data() + done, results[plain].data() + done, part, filter.state);
            done += part;
        }
        ASSERT_EQ(x.size(), done);
    }
    ippInit();
    EXPECT_EQ(0, std::memcmp(results[0].data(), results[1].data(), x.size() * sizeof(float)));
}

TEST(IppIIR, SetTapsKeepsTheDelayLine)
{
    const Ipp64f passThrough[6] = {1, 0, 0, 1, 0, 0};
    const Ipp64f twoSampleDelay[6] = {0, 0, 2, 2, 0, 0};
    Filter filter(passThrough, 1);
    float x[2] = {3.0f, 5.0f};
    ippsIIR64f_32f_I(x, 2, filter.state);
    EXPECT_EQ(ippStsNoErr, ippsIIRSetTaps64f_32f(twoSampleDelay, filter.state));
    float y[3] = {0.0f, 0.0f, 0.0f};
    ippsIIR64f_32f_I(y, 3, filter.state);
    EXPECT_FLOAT_EQ(3.0f, y[0]);
    EXPECT_FLOAT_EQ(5.0f, y[1]);
    EXPECT_FLOAT_EQ(0.0f, y[2]);
}

// A delay line read from one state and set into another continues the same signal.
TEST(IppIIR, DelayLineMovesBetweenStates)
{
    const std::vector<float> x = YTestNoise(300, 4);
    Filter whole(kTwoSections, 2), first(kTwoSections, 2), second(kTwoSections, 2);
    std::vector<float> expected(x.size()), y(x.size());
    ippsIIR64f_32f(x.data(), expected.data(), 300, whole.state);
    ippsIIR64f_32f(x.data(), y.data(), 120, first.state);
    Ipp64f line[8];
    EXPECT_EQ(ippStsNoErr, ippsIIRGetDlyLine64f_32f(first.state, line));
    EXPECT_EQ(ippStsNoErr, ippsIIRSetDlyLine64f_32f(second.state, line));
    ippsIIR64f_32f(x.data() + 120, y.data() + 120, 180, second.state);
    EXPECT_EQ(expected, y);
    // A null delay line clears the history.
    EXPECT_EQ(ippStsNoErr, ippsIIRSetDlyLine64f_32f(second.state, nullptr));
    ippsIIRGetDlyLine64f_32f(second.state, line);
    for (Ipp64f v : line)
        EXPECT_EQ(0.0, v);
    EXPECT_EQ(ippStsNullPtrErr, ippsIIRGetDlyLine64f_32f(nullptr, line));
    EXPECT_EQ(ippStsNullPtrErr, ippsIIRGetDlyLine64f_32f(first.state, nullptr));
    EXPECT_EQ(ippStsNullPtrErr, ippsIIRSetDlyLine64f_32f(nullptr, line));
}

TEST(IppIIR, RefusesBadArguments)
{
    int size = 0;
    EXPECT_EQ(ippStsIIROrderErr, ippsIIRGetStateSize64f_BiQuad_32f(0, &size));
    EXPECT_EQ(ippStsNullPtrErr, ippsIIRGetStateSize64f_BiQuad_32f(1, nullptr));
    ASSERT_EQ(ippStsNoErr, ippsIIRGetStateSize64f_BiQuad_32f(1, &size));
    Ipp8u* memory = ippsMalloc_8u(size);
    IppsIIRState64f_32f* state = nullptr;
    const Ipp64f zeroA0[6] = {1, 0, 0, 0, 0, 0};
    EXPECT_EQ(ippStsDivByZeroErr, ippsIIRInit64f_BiQuad_32f(&state, zeroA0, 1, nullptr, memory));
    EXPECT_EQ(nullptr, state);
    const Ipp64f delay[2] = {0, 0};
    EXPECT_EQ(ippStsBadArgErr, ippsIIRInit64f_BiQuad_32f(&state, kTwoSections, 1, delay, memory));
    EXPECT_EQ(ippStsNullPtrErr, ippsIIRInit64f_BiQuad_32f(&state, kTwoSections, 1, nullptr, nullptr));
    ASSERT_EQ(ippStsNoErr, ippsIIRInit64f_BiQuad_32f(&state, kTwoSections, 1, nullptr, memory));
    // A refused tap set leaves the old taps in place.
    EXPECT_EQ(ippStsDivByZeroErr, ippsIIRSetTaps64f_32f(zeroA0, state));
    float x = 1.0f;
    EXPECT_EQ(ippStsSizeErr, ippsIIR64f_32f_I(&x, 0, state));
    EXPECT_EQ(1.0f, x);
    EXPECT_EQ(ippStsNoErr, ippsIIR64f_32f_I(&x, 1, state));
    EXPECT_NEAR(0.02 / 1.1, x, 1e-7);
    ippsFree(memory);
    ippsFree(nullptr);
    EXPECT_EQ(nullptr, ippsMalloc_8u(0));
}

} // namespace
