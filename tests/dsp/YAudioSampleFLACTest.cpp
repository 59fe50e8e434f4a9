#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dsp/YAudioSample.h"
#include "dsp/YAudioSampleTesting.h"
#include "support/YAudioFixtures.h"
#include "support/YFailureMessage.h"
#include "system/YMemoryStream.h"

using namespace YAudioFixtures;

namespace {

void ReadFLAC(YAudioSample& sample, const std::string& bytes)
{
    YMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, YStreamOrigin::Begin);
    sample.ReadFLAC(stream);
}

std::string FlacError(const std::string& bytes)
{
    YAudioSample sample;
    return YFailureMessage([&] { ReadFLAC(sample, bytes); });
}

// Half of full scale at the given depth, then its negative, per channel.
std::vector<int32_t> HalfScale(int frames, int channels, int bits)
{
    std::vector<int32_t> out;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back((i % 2 ? -1 : 1) * (1 << (bits - 2)) / (c + 1));
    return out;
}

} // namespace

TEST(YAudioSampleFLAC, ScalesEveryDepthToTheTopOfThirtyTwoBits)
{
    // 12- and 20-bit streams play at their true level like the others.
    for (int bits : {8, 12, 16, 20, 24, 32}) {
        YAudioSample sample;
        ReadFLAC(sample, Flac(HalfScale(1000, 2, bits), 2, bits, 44100));
        ASSERT_EQ(sample.length, 1000) << bits;
        EXPECT_EQ(sample.channelCount, 2);
        EXPECT_EQ(sample.bitsPerSample, bits);
        EXPECT_DOUBLE_EQ(sample.sampleRate, 44100.0);
        EXPECT_NEAR(sample.channelData[0][0], 0.5, 1e-6) << bits;
        EXPECT_NEAR(sample.channelData[0][1], -0.5, 1e-6) << bits;
        EXPECT_NEAR(sample.channelData[1][0], 0.25, 1e-6) << bits;
    }
    YAudioSample sample;
    ReadFLAC(sample, Flac(std::vector<int32_t>(10, 16384), 1, 16, 11025));
    EXPECT_NEAR(sample.channelData[0][9], 16384.0 * 65536.0 * 4.6566134e-10, 1e-7);
    ReadFLAC(sample, Flac(HalfScale(100, 8, 16), 8, 16, 96000));
    EXPECT_EQ(sample.channelCount, 8);
}

TEST(YAudioSampleFLAC, RefusesBrokenAndOutOfRangeStreams)
{
    const std::string good = Flac(HalfScale(4096, 1, 16), 1, 16, 44100);
    // The MD5 signature sits in the last 16 bytes of the stream information block.
    std::string signature = good;
    signature[30] ^= 0x01;
    EXPECT_EQ(FlacError(signature), "Could not load flac file.");
    std::string samples = good;
    samples[samples.size() - 40] ^= 0x10;
    EXPECT_EQ(FlacError(samples), "Could not load flac file.");
    EXPECT_EQ(FlacError(Flac(HalfScale(100, 1, 16), 1, 16, 8000)), "Could not load flac file.");
    EXPECT_EQ(FlacError(good.substr(0, 30)), "Could not load flac file.");
    EXPECT_EQ(FlacError("RIFF and more"), "Could not load flac file.");

    YTesting::SetAudioSampleMaximumLength(1000);
    EXPECT_EQ(FlacError(good), "Could not load flac file.");
    YTesting::SetAudioSampleMaximumLength(0);
    EXPECT_EQ(FlacError(good), "(no exception)");
}
