#include "dsp/YAudioSample.h"

#include <gtest/gtest.h>

#include <string>

#include "support/YAudioFixtures.h"
#include "support/YFailureMessage.h"
#include "support/YScratchFolder.h"

using namespace YAudioFixtures;

namespace {

YString Path(const YScratchFolder& folder, const std::string& name)
{
    return YString::CopyFromAnsi(folder.Windows(name).c_str());
}

std::string MonoWav16(const std::vector<int16_t>& samples)
{
    return Wav(1, 1, 22050, 16, Pcm16(samples));
}

} // namespace

TEST(YAudioSample, AllocateKeepsSamplesOfTheSameShapeAndGuardsBothEnds)
{
    YAudioSample sample;
    EXPECT_EQ(sample.length, 0);
    EXPECT_EQ(sample.channelCount, 1);
    EXPECT_DOUBLE_EQ(sample.sampleRate, 44100.0);
    sample.Allocate(2, 3);
    ASSERT_NE(sample.channelData[1], nullptr);
    sample.channelData[1][2] = 0.25f;
    sample.Allocate(2, 3);
    EXPECT_EQ(sample.channelData[1][2], 0.25f);
    EXPECT_EQ(sample.channelData[0][-1], 0.0f);
    EXPECT_EQ(sample.channelData[0][3], 0.0f);
    EXPECT_EQ(sample.capacity, 3);

    sample.Setup(2, 48000.0, 3, true);
    EXPECT_EQ(sample.channelData[1][2], 0.0f);
    EXPECT_DOUBLE_EQ(sample.sampleRate, 48000.0);

    YAudioSample copy;
    sample.channelData[0][1] = -0.5f;
    copy = sample;
    EXPECT_EQ(copy.channelCount, 2);
    EXPECT_EQ(copy.channelData[0][1], -0.5f);
    EXPECT_NE(copy.channelData[0], sample.channelData[0]);

    sample.Clear();
    EXPECT_EQ(sample.length, 0);
    EXPECT_EQ(sample.channelData[0], nullptr);
}

TEST(YAudioSample, SetFromInterleavedConvertsEachDepth)
{
    YAudioSample sample;
    const uint8_t bytes8[] = {127, 0, 255};
    sample.SetFromInterleaved(bytes8, 3, 8, 1, false);
    ASSERT_EQ(sample.length, 3);
    EXPECT_EQ(sample.channelData[0][0], 0.0f);
    EXPECT_FLOAT_EQ(sample.channelData[0][1], -1.0f);
    EXPECT_NEAR(sample.channelData[0][2], 1.0079, 1e-4);

    const std::string s16 = Pcm16({16384, -32767, 32767, 0});
    sample.SetFromInterleaved(s16.data(), 8, 16, 2, false);
    ASSERT_EQ(sample.length, 2);
    EXPECT_FLOAT_EQ(sample.channelData[0][0], 16384.0f / 32767.0f);
    EXPECT_FLOAT_EQ(sample.channelData[1][0], -1.0f);
    EXPECT_FLOAT_EQ(sample.channelData[0][1], 1.0f);

    const uint8_t s24[] = {0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x80};
    sample.SetFromInterleaved(s24, 6, 24, 1, false);
    EXPECT_FLOAT_EQ(sample.channelData[0][0], 1.0f);
    EXPECT_FLOAT_EQ(sample.channelData[0][1], -8388607.0f / 8388607.0f);

    std::string s32;
    PutLE(s32, 0x40000000u, 4);
    PutLE(s32, 0x40000000u, 4);
    sample.SetFromInterleaved(s32.data(), 8, 32, 1, false);
    EXPECT_NEAR(sample.channelData[0][0], 0.5, 1e-6);
    sample.SetFromInterleaved(s32.data(), 8, 32, 2, false);
    EXPECT_NEAR(sample.channelData[1][0], 0.5, 1e-6);
    const float f = -0.75f;
    sample.SetFromInterleaved(&f, 4, 32, 1, true);
    EXPECT_EQ(sample.channelData[0][0], -0.75f);

    EXPECT_EQ(YFailureMessage([&] { sample.SetFromInterleaved(bytes8, 3, 12, 1, false); }), "Invalid source bitrate.");
    EXPECT_EQ(YExpectFailure(256, [&] { sample.SetFromInterleaved(bytes8, 3, 8, 0, false); }),
              "Invalid file contents. Invalid channel count.");
}

TEST(YAudioSample, LoadChoosesTheReaderByExtensionOrTriesThemAll)
{
    YScratchFolder folder;
    const std::string wav = MonoWav16({1000, -1000, 2000});
    folder.Write("x.WAV", wav);
    folder.Write("x.wave", wav);
    folder.Write("x.aiffx", Form(CommonChunk(1, 2, 16, 8000.0) + SoundChunk(std::string("\x40\x00\xC0\x00", 4))));
    folder.Write("x.bin", "neither of the five");
    folder.Write("wav-as.aif", wav);
    folder.Write("empty.yaf", "");

    for (const char* name : {"x.WAV", "x.wave"}) {
        YAudioSample sample;
        sample.Load(Path(folder, name));
        EXPECT_EQ(sample.length, 3) << name;
        EXPECT_DOUBLE_EQ(sample.sampleRate, 22050.0) << name;
    }
    YAudioSample aiff;
    aiff.Load(Path(folder, "x.aiffx"));
    ASSERT_EQ(aiff.length, 2);
    EXPECT_NEAR(aiff.channelData[0][0], 0.5, 1e-4);
    EXPECT_DOUBLE_EQ(aiff.sampleRate, 8000.0);

    YAudioSample sample;
    const YString bin = Path(folder, "x.bin");
    // The message shows the path as users know it.
    EXPECT_EQ(YFailureMessage([&] { sample.Load(bin); }), "Unknown audio format " + folder.Posix("x.bin") + ".");
    // A chosen reader's own error passes out unchanged.
    EXPECT_EQ(YExpectFailure(256, [&] { sample.Load(Path(folder, "wav-as.aif")); }),
              "Invalid file contents. The stream is not an AIFF standard file.");
    EXPECT_EQ(YExpectFailure(256, [&] { sample.Load(Path(folder, "empty.yaf")); }),
              "Invalid file contents. No YAF header found.");
}

TEST(YAudioSample, ReaderWithoutSamplesIsAnEmptyFile)
{
    YScratchFolder folder;
    // One byte of data: less than one 16-bit frame.
    folder.Write("short.wav", Wav(1, 1, 8000, 16, std::string(1, '\x01')));
    YAudioSample sample;
    EXPECT_EQ(YFailureMessage([&] { sample.Load(Path(folder, "short.wav")); }), "Empty audio file.");
}
