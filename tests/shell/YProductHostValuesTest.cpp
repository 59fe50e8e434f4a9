// Values a host sends the product are held to 0..1 and a value that is not a number changes
// nothing, through either format: the output stays finite and at the level the held value
// gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "YProductHosts.h"

namespace {

using namespace yproducthosts;

class YProductHostValues : public testing::TestWithParam<bool>
{};

TEST_P(YProductHostValues, OutOfRangeAndNonFiniteValuesNeverReachTheLevel)
{
    const std::unique_ptr<Host> host = MakeHost(GetParam());
    ASSERT_TRUE(host->Ready());
    constexpr int n = 256;
    host->Prepare(48000.0, n);
    const int32_t outputGain = host->ParameterIndex(YString("General - Output gain"));
    ASSERT_GE(outputGain, 0);
    std::vector<std::vector<float>> in(4, std::vector<float>(n, 0.0f)), out(2, std::vector<float>(n));
    float* inputs[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double given;
        double kept; // below 0: the value before
    };
    for (const Case& c :
         {Case{std::nan(""), -1.0}, Case{inf, -1.0}, Case{-inf, -1.0}, Case{2.0, 1.0}, Case{-3.0, 0.0}}) {
        SCOPED_TRACE(c.given);
        host->Automate(outputGain, 0.5);
        host->Process(inputs, outputs, n);
        const double before = host->Plugin().GetParameter(outputGain);
        host->Automate(outputGain, c.given);
        for (int b = 0; b < 8; ++b) {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    in[ch][i] = 0.1f * std::sin(0.05f * static_cast<float>(b * n + i));
            host->Process(inputs, outputs, n);
            for (const auto& channel : out)
                for (float y : channel)
                    ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 10.0f) << y;
        }
        EXPECT_EQ(host->Plugin().GetParameter(outputGain), c.kept < 0.0 ? before : c.kept);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, YProductHostValues, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& format) { return format.param ? "Vst3" : "Vst2"; });

} // namespace
