#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "dsp/YAudioSample.h"
#include "dsp/YAudioSampleTesting.h"
#include "dsp/YMPEGInput.h"
#include "support/YAudioFixtures.h"
#include "support/YFailureMessage.h"
#include "system/YMemoryStream.h"

using namespace YAudioFixtures;

namespace {

void Fill(YMemoryStream& stream, const std::string& bytes)
{
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, YStreamOrigin::Begin);
}

void ReadMP3(YAudioSample& sample, const std::string& bytes)
{
    YMemoryStream stream;
    Fill(stream, bytes);
    sample.ReadMP3(stream);
}

const std::string& StereoFrames()
{
    static const std::string frames = Mp3(Sine16(22050, 2, 44100, 0.5), Mp3Options{});
    return frames;
}

void ExpectSameSamples(const YAudioSample& a, const YAudioSample& b)
{
    ASSERT_EQ(a.length, b.length);
    ASSERT_EQ(a.channelCount, b.channelCount);
    for (int c = 0; c < a.channelCount; ++c)
        for (int i = 0; i < a.length; ++i)
            ASSERT_EQ(a.channelData[c][i], b.channelData[c][i]) << c << " " << i;
}

float Peak(const YAudioSample& sample, int channel)
{
    float peak = 0.0f;
    for (int i = 0; i < sample.length; ++i)
        peak = std::max(peak, std::fabs(sample.channelData[channel][i]));
    return peak;
}

// The source that the container search hands the decoder: where it starts and how long it is.
struct Found
{
    int64_t start;
    int64_t length;
};

Found FindIn(const std::string& bytes)
{
    YMemoryStream stream;
    Fill(stream, bytes);
    YMPEG::binfileYStream file(stream);
    YMPEG::AudioSource found;
    YMPEG::FindAudio(file, found);
    if (!found.range)
        return {file.position(), -1};
    return {found.range->GetStart(), found.range->size()};
}

int FirstBitRate(const std::string& bytes)
{
    YMemoryStream stream;
    Fill(stream, bytes);
    YMPEG::binfileYStream file(stream);
    YMPEG::Decoder decoder;
    EXPECT_TRUE(decoder.Open(file));
    return decoder.GetBitRate();
}

std::string Id3v2(int size)
{
    std::string tag = "ID3";
    tag += std::string("\x03\x00\x00", 3);
    for (int shift : {21, 14, 7, 0})
        tag += static_cast<char>((size >> shift) & 0x7F);
    return tag + std::string(static_cast<size_t>(size), 'T');
}

std::string Id3v1()
{
    std::string tag = "TAG";
    tag.resize(128, 'x');
    return tag;
}

// An MPEG-2 program stream: pack headers, a system header, a video packet and padding around
// audio packets of stream 0xC0 (MPEG-2 and MPEG-1 packet headers in turn).
std::string ProgramStream(const std::string& audio, int audioStream = 0xC0)
{
    auto packet = [](int id, const std::string& body) {
        std::string p("\x00\x00\x01", 3);
        p += static_cast<char>(id);
        PutBE(p, body.size(), 2);
        return p + body;
    };
    const std::string pack = std::string("\x00\x00\x01\xBA\x44\x00\x04\x00\x04\x01\x01\x89\xC3\xF8", 14);
    std::string out = pack + packet(0xBB, std::string(12, '\x80')) + packet(0xE0, std::string(300, '\x00'));
    bool mpeg2 = true;
    for (size_t at = 0; at < audio.size(); at += 2000) {
        const std::string piece = audio.substr(at, 2000);
        std::string header = mpeg2 ? std::string("\x81\x80\x05\x21\x00\x01\x00\x01", 8)
                                   : std::string("\xFF\xFF\x40\x10\x21\x00\x01\x00\x01", 9);
        out += pack + packet(audioStream, header + piece) + packet(0xBE, std::string(40, '\xFF'));
        mpeg2 = !mpeg2;
    }
    return out + std::string("\x00\x00\x01\xB9", 4);
}

} // namespace

TEST(YAudioSampleMP3, DecodesBareFramesToTheEnd)
{
    YAudioSample sample;
    ReadMP3(sample, StereoFrames());
    EXPECT_DOUBLE_EQ(sample.sampleRate, 44100.0);
    EXPECT_EQ(sample.channelCount, 2);
    EXPECT_EQ(sample.bitsPerSample, 16);
    EXPECT_GE(sample.length, 22050);
    EXPECT_NEAR(Peak(sample, 0), 0.5, 0.05);
    EXPECT_NEAR(Peak(sample, 1), 0.5, 0.05);

    YAudioSample mono;
    ReadMP3(mono, Mp3(Sine16(8000, 1, 16000, 0.25), Mp3Options{1, 16000, 32}));
    EXPECT_EQ(mono.channelCount, 1);
    EXPECT_DOUBLE_EQ(mono.sampleRate, 16000.0);
    EXPECT_GE(mono.length, 8000);
    EXPECT_NEAR(Peak(mono, 0), 0.25, 0.05);
}

TEST(YAudioSampleMP3, VariableAndFreeFormatRatesAreDecodedCompletely)
{
    // Silence first: the first frame's rate is far below the average.
    std::vector<int16_t> samples(2 * 44100, 0);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-20000, 20000);
    for (int i = 0; i < 3 * 2 * 44100; ++i)
        samples.push_back(static_cast<int16_t>(noise(random)));
    Mp3Options vbr;
    vbr.vbr = true;
    const std::string vbrFrames = Mp3(samples, vbr);
    EXPECT_LT(FirstBitRate(vbrFrames) * 1000 * 4, static_cast<int64_t>(vbrFrames.size()) * 8 / 2);
    YAudioSample sample;
    ReadMP3(sample, vbrFrames);
    EXPECT_GE(sample.length, 4 * 44100);

    Mp3Options freeFormat;
    freeFormat.bitRate = 400;
    freeFormat.freeFormat = true;
    const std::string frames = Mp3(Sine16(11025, 2, 44100, 0.5), freeFormat);
    EXPECT_EQ(FirstBitRate(frames), 0);
    YAudioSample free;
    ReadMP3(free, frames);
    EXPECT_GE(free.length, 11025);
}

TEST(YAudioSampleMP3, FindsTheFramesInsideContainersAndBehindTags)
{
    YAudioSample bare;
    ReadMP3(bare, StereoFrames());

    const std::string riff = Riff(RiffChunk("fmt ", FormatChunkData(0x55, 2, 44100, 0)) + RiffChunk("LIST", "abcd") +
                                  RiffChunk("data", StereoFrames()));
    const std::string tagged = Id3v2(4096) + StereoFrames() + Id3v1();
    for (const std::string& wrapped : {riff, tagged, StereoFrames() + Id3v1(), ProgramStream(StereoFrames())}) {
        YAudioSample sample;
        ReadMP3(sample, wrapped);
        ExpectSameSamples(sample, bare);
    }

    // Behind an ID3v2 tag the rest of the file goes to the decoder, the ID3v1 tag included;
    // without one, the ID3v1 tag is cut off.
    const Found behindTag = FindIn(tagged);
    EXPECT_EQ(behindTag.start, 4106);
    EXPECT_EQ(behindTag.length, static_cast<int64_t>(tagged.size()) - 4106);
    const std::string untagged = std::string(100, '\0') + StereoFrames() + Id3v1();
    const Found cut = FindIn(untagged);
    EXPECT_EQ(cut.start, 100);
    EXPECT_EQ(cut.length, static_cast<int64_t>(untagged.size()) - 100 - 128);
    // The sync search gives up after 1024 bytes.
    EXPECT_EQ(FindIn(std::string(2000, '\0') + StereoFrames()).start, 1024);
    const Found riffData = FindIn(riff);
    EXPECT_EQ(riffData.length, static_cast<int64_t>(StereoFrames().size()));
}

TEST(YAudioSampleMP3, ReportsMissingAudio)
{
    const auto error = [](const std::string& bytes) {
        YAudioSample sample;
        return YExpectFailure(256, [&] { ReadMP3(sample, bytes); });
    };
    EXPECT_EQ(error(ProgramStream(StereoFrames(), 0xC1)), "Invalid file contents. MPEG stream header error.");
    EXPECT_EQ(error(Riff(RiffChunk("fmt ", FormatChunkData(0x55, 2, 44100, 0)))),
              "Invalid file contents. Invalid MPEG header in WAVe file.");
    EXPECT_EQ(error(Riff("LIST" + std::string("\xF0\xFF\xFF\xFF", 4))),
              "Invalid file contents. Invalid MPEG header in WAVe file.");
    EXPECT_EQ(error(std::string(5000, 'z')), "Invalid file contents. Error initializing MPEG decoder.");

    YTesting::SetAudioSampleMaximumLength(1000);
    EXPECT_EQ(error(StereoFrames()), "Invalid file contents. Too many samples.");
    YTesting::SetAudioSampleMaximumLength(0);
}
