#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dsp/YAudioSample.h"
#include "support/YAudioFixtures.h"
#include "support/YFailureMessage.h"
#include "system/YMemoryStream.h"

using namespace YAudioFixtures;

namespace {

using ReadFunction = void (YAudioSample::*)(YStream&);

void ReadBytes(YAudioSample& sample, ReadFunction read, const std::string& bytes)
{
    YMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, YStreamOrigin::Begin);
    (sample.*read)(stream);
}

// The contents error that reading the bytes gives (code 256, prefix removed).
std::string ContentsError(ReadFunction read, const std::string& bytes)
{
    YAudioSample sample;
    const std::string message = YExpectFailure(256, [&] { ReadBytes(sample, read, bytes); });
    const std::string prefix = "Invalid file contents. ";
    return message.compare(0, prefix.size(), prefix) == 0 ? message.substr(prefix.size()) : "(no prefix) " + message;
}

std::string Yaf1(int frames, const std::vector<int32_t>& samples, float scale = 1.0f)
{
    return Yaf(48000, 1, frames, scale, samples);
}

} // namespace

TEST(YAudioSampleYAF, ReadsScaledChannelsOneAfterTheOther)
{
    YAudioSample sample;
    ReadBytes(sample, &YAudioSample::ReadYAF, Yaf(32000, 2, 2, -0.5f, {1073741824, 0, -2147483647, 2147483647}));
    ASSERT_EQ(sample.length, 2);
    ASSERT_EQ(sample.channelCount, 2);
    EXPECT_DOUBLE_EQ(sample.sampleRate, 32000.0);
    EXPECT_EQ(sample.bitsPerSample, 32);
    EXPECT_EQ(sample.scale, -0.5f);
    EXPECT_NEAR(sample.channelData[0][0], -0.25, 1e-7);
    EXPECT_EQ(sample.channelData[0][1], 0.0f);
    EXPECT_NEAR(sample.channelData[1][0], 0.5, 1e-7);
    EXPECT_NEAR(sample.channelData[1][1], -0.5, 1e-7);

    ReadBytes(sample, &YAudioSample::ReadYAF, Yaf1(2, {5, 7}, 0.0f));
    EXPECT_EQ(sample.length, 2);
    EXPECT_EQ(sample.channelData[0][1], 0.0f);
}

TEST(YAudioSampleYAF, RejectsShortAndInvalidHeaders)
{
    const std::string valid = Yaf1(3, {1, 2, 3});
    EXPECT_EQ(ContentsError(&YAudioSample::ReadYAF, valid.substr(0, 59)), "No YAF header found.");
    EXPECT_EQ(ContentsError(&YAudioSample::ReadYAF, valid.substr(0, valid.size() - 4)), "Could not load samples.");
    // A length of a billion frames in a 64-byte file is refused before anything is allocated.
    EXPECT_EQ(ContentsError(&YAudioSample::ReadYAF, Yaf(48000, 8, 1 << 30, 1.0f, {1})), "Could not load samples.");
    for (const std::string& header : {Yaf(48000, 9, 1, 1.0f, {}), Yaf(48000, 0, 1, 1.0f, {}), Yaf(0, 1, 1, 1.0f, {}),
                                      Yaf(48000, 1, 0, 1.0f, {}), "YAF2" + valid.substr(4)})
        EXPECT_EQ(ContentsError(&YAudioSample::ReadYAF, header), "Invalid YAF header.");
}

TEST(YAudioSampleWAV, SkipsOtherChunksAndLongFormatChunks)
{
    const std::string data = Pcm16({16384, -16384, 32767});
    // A LIST chunk of odd size 5 takes 6 bytes with its pad byte.
    const std::string list = RiffChunk("LIST", "abcde");
    ASSERT_EQ(list.size(), 14u);
    for (int extra : {0, 2, 24}) {
        YAudioSample sample;
        ReadBytes(sample, &YAudioSample::ReadWAV,
                  Riff(list + RiffChunk("fmt ", FormatChunkData(1, 1, 44100, 16, extra)) + RiffChunk("data", data)));
        ASSERT_EQ(sample.length, 3) << extra;
        EXPECT_NEAR(sample.channelData[0][0], 0.5, 1e-4);
        EXPECT_NEAR(sample.channelData[0][1], -0.5, 1e-4);
        EXPECT_EQ(sample.bitsPerSample, 16);
        EXPECT_EQ(sample.isFloat, 0);
    }
}

TEST(YAudioSampleWAV, ConvertsEightBitAndThirtyTwoBitSamples)
{
    YAudioSample sample;
    ReadBytes(sample, &YAudioSample::ReadWAV, Wav(1, 2, 8000, 8, std::string("\x7F\xFF\x00\x80", 4)));
    ASSERT_EQ(sample.length, 2);
    EXPECT_EQ(sample.channelData[0][0], 0.0f);
    EXPECT_NEAR(sample.channelData[1][0], 1.0079, 1e-4);
    EXPECT_FLOAT_EQ(sample.channelData[0][1], -1.0f);

    // The same waveform as 32-bit integers and as floats, mono and stereo.
    const std::vector<double> wave = {0.5, -0.25, 0.999, -1.0, 0.0, 0.125};
    std::string ints, floats;
    for (double v : wave) {
        PutLE(ints, static_cast<uint32_t>(static_cast<int32_t>(v * 2147483520.0)), 4);
        const float f = static_cast<float>(v);
        uint32_t u;
        std::memcpy(&u, &f, 4);
        PutLE(floats, u, 4);
    }
    for (int channels : {1, 2}) {
        YAudioSample a, b;
        ReadBytes(a, &YAudioSample::ReadWAV, Wav(1, channels, 8000, 32, ints));
        ReadBytes(b, &YAudioSample::ReadWAV, Wav(3, channels, 8000, 32, floats));
        ASSERT_EQ(a.length, 6 / channels);
        EXPECT_EQ(b.isFloat, 1);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < a.length; ++i) {
                EXPECT_NEAR(a.channelData[c][i], b.channelData[c][i], 1e-6) << channels << " " << i;
                EXPECT_FLOAT_EQ(b.channelData[c][i], static_cast<float>(wave[static_cast<size_t>(i * channels + c)]));
            }
    }
}

TEST(YAudioSampleWAV, ReportsEachBrokenPart)
{
    const std::string fmt = RiffChunk("fmt ", FormatChunkData(1, 1, 8000, 16));
    const std::string data = RiffChunk("data", Pcm16({1, 2}));
    const struct
    {
        std::string bytes;
        const char* error;
    } cases[] = {
        {"RIFF\0\0\0\0WAV", "No WAVe header found."},
        {"RIFX" + Riff(fmt).substr(4), "The stream is not a RIFF standard file."},
        {Riff(fmt + data, "WAVX"), "Note a WAVe file."},
        {Riff(fmt), "No chunk identifier found."},
        {Riff(fmt.substr(0, 20)), "No format chunk found."},
        {Riff(RiffChunk("fmt ", FormatChunkData(0xFFFE, 1, 8000, 16)) + data),
         "Invalid WAVe file format tag contents."},
        {Riff(fmt + "LIST"), "No unknown chunk length found."},
        {Riff(fmt + "data"), "No data chunk length found."},
        {Riff(fmt + RiffChunk("data", "")), "Invalid data chunk length."},
        {Riff(fmt + "data" + std::string("\xFF\xFF\xFF\xFF", 4)), "Invalid data chunk length."},
        // A data chunk that claims more than the file holds.
        {Riff(fmt + "data" + std::string("\x00\x00\x00\x40", 4) + Pcm16({1, 2})), "Could not load WAV samples."},
        // Hostile layouts: no format before the data, channel counts outside 1..8, a format
        // chunk too short to hold a bit depth.
        {Riff(data + fmt), "Data chunk found before the format chunk."},
        {Riff(RiffChunk("fmt ", FormatChunkData(1, 0, 8000, 16)) + data), "Invalid channel count."},
        {Riff(RiffChunk("fmt ", FormatChunkData(1, 9, 8000, 16)) + data), "Invalid channel count."},
        {Riff(RiffChunk("fmt ", FormatChunkData(1, 1, 8000, 16).substr(0, 14)) + data), "Invalid format chunk length."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentsError(&YAudioSample::ReadWAV, c.bytes), c.error) << c.error;

    // Bit depths outside 8, 16, 24 and 32, and floats of other than 32 bits, are caught before
    // the frame size divides anything.
    for (const auto& [tag, bits] : {std::pair{1, 0}, std::pair{1, 12}, std::pair{3, 16}, std::pair{3, 64}}) {
        YAudioSample sample;
        EXPECT_EQ(YFailureMessage([&] {
                      ReadBytes(sample, &YAudioSample::ReadWAV,
                                Riff(RiffChunk("fmt ", FormatChunkData(tag, 1, 8000, bits)) + data));
                  }),
                  "Invalid source bitrate.")
            << bits;
    }
}

TEST(YAudioSampleAIFF, ReadsBigEndianSamplesAndRoundsTheRate)
{
    const struct
    {
        double stored;
        double rate;
    } rates[] = {{44100.0, 44100.0}, {22050.4, 22050.0}, {22050.5, 22051.0}};
    for (const auto& r : rates) {
        YAudioSample sample;
        ReadBytes(sample, &YAudioSample::ReadAIFF,
                  Form(AiffChunk("NAME", "odd") + CommonChunk(2, 1, 16, r.stored) +
                       SoundChunk(std::string("\x40\x00\xC0\x01", 4), 3)));
        EXPECT_DOUBLE_EQ(sample.sampleRate, r.rate) << r.stored;
        ASSERT_EQ(sample.length, 1);
        EXPECT_NEAR(sample.channelData[0][0], 0.5, 1e-4);
        EXPECT_NEAR(sample.channelData[1][0], -16383.0 / 32767.0, 1e-6);
    }

    YAudioSample sample;
    ReadBytes(sample, &YAudioSample::ReadAIFF,
              Form(CommonChunk(1, 3, 8, 8000.0) + SoundChunk(std::string("\x80\x00\x7F", 3))));
    ASSERT_EQ(sample.length, 3);
    EXPECT_FLOAT_EQ(sample.channelData[0][0], -1.0f);
    EXPECT_NEAR(sample.channelData[0][1], 0.0079, 1e-4);
    EXPECT_NEAR(sample.channelData[0][2], 1.0079, 1e-4); // 0x7F is the unsigned 255

    const std::string s24("\x7F\xFF\xFF\x00\x00\x01", 6), s32("\xC0\x00\x00\x00", 4);
    ReadBytes(sample, &YAudioSample::ReadAIFF, Form(CommonChunk(2, 1, 24, 8000.0) + SoundChunk(s24)));
    EXPECT_FLOAT_EQ(sample.channelData[0][0], 1.0f);
    EXPECT_FLOAT_EQ(sample.channelData[1][0], 1.0f / 8388607.0f);
    ReadBytes(sample, &YAudioSample::ReadAIFF, Form(CommonChunk(1, 1, 32, 8000.0) + SoundChunk(s32)));
    EXPECT_NEAR(sample.channelData[0][0], -0.5, 1e-6);
}

TEST(YAudioSampleAIFF, ReportsEachBrokenPart)
{
    const std::string comm = CommonChunk(1, 2, 16, 8000.0);
    const std::string ssnd = SoundChunk(std::string("\x00\x01\x00\x02", 4));
    EXPECT_EQ(ContentsError(&YAudioSample::ReadAIFF, Form(comm + ssnd, "AIFC")),
              "The stream is not an AIFF standard file.");
    EXPECT_EQ(ContentsError(&YAudioSample::ReadAIFF, "RIFF" + Form(comm + ssnd).substr(4)),
              "The stream is not an AIFF standard file.");
    std::string tooLong = Form(comm + ssnd);
    tooLong[tooLong.size() - 13] = 12 + 64; // the sound chunk's size grows by 64 bytes
    EXPECT_EQ(ContentsError(&YAudioSample::ReadAIFF, tooLong), "Could not load AIFF samples.");
    // The offset must leave the offset and block size fields inside the chunk.
    std::string offset = Form(comm + ssnd);
    offset[offset.size() - 9] = 5;
    EXPECT_EQ(ContentsError(&YAudioSample::ReadAIFF, offset), "Invalid sound data offset.");
    EXPECT_EQ(ContentsError(&YAudioSample::ReadAIFF, Form(ssnd + comm)), "Sound data found before the common chunk.");
    EXPECT_EQ(ContentsError(&YAudioSample::ReadAIFF, Form(CommonChunk(0, 2, 16, 8000.0) + ssnd)),
              "Invalid channel count.");
    EXPECT_EQ(ContentsError(&YAudioSample::ReadAIFF, Form(CommonChunk(9, 2, 16, 8000.0) + ssnd)),
              "Invalid channel count.");
    EXPECT_EQ(ContentsError(&YAudioSample::ReadAIFF, Form(AiffChunk("COMM", std::string(6, '\1')) + ssnd)),
              "Invalid common chunk length.");

    YAudioSample sample;
    EXPECT_EQ(YFailureMessage(
                  [&] { ReadBytes(sample, &YAudioSample::ReadAIFF, Form(CommonChunk(1, 2, 12, 8000.0) + ssnd)); }),
              "Invalid source bitrate.");
    for (const std::string& shortFile : {std::string("FOR"), Form(comm), Form(comm).substr(0, 20)})
        EXPECT_EQ(YExpectFailure(256, [&] { ReadBytes(sample, &YAudioSample::ReadAIFF, shortFile); }),
                  "Could not read required data from stream.");
}
