#include "plugin/YMIDIProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/YAllocationCounter.h"

namespace {

// Records what reaches it.
class RecordingProcessor : public YMIDIProcessor
{
public:
    void ProcessNote(const YMIDINoteEvent& event) override
    {
        notes.push_back(event);
        YMIDIProcessor::ProcessNote(event);
    }
    void ForwardEvent(int32_t sampleOffset, double at, int32_t channel, int32_t program) override
    {
        calls.push_back("program " + std::to_string(program) + " @" + std::to_string(sampleOffset));
        YMIDIProcessor::ForwardEvent(sampleOffset, at, channel, program);
    }
    void ProcessPitchBend(int32_t sampleOffset, double at, int32_t channel, double value) override
    {
        bends.push_back(value);
        YMIDIProcessor::ProcessPitchBend(sampleOffset, at, channel, value);
    }
    void ProcessAftertouch(int32_t sampleOffset, double at, int32_t channel, int32_t note, double value) override
    {
        calls.push_back("aftertouch " + std::to_string(note) + " " + std::to_string(value));
        YMIDIProcessor::ProcessAftertouch(sampleOffset, at, channel, note, value);
    }
    void ProcessAllNotesOff(int32_t sampleOffset, double at) override
    {
        calls.push_back("all notes off");
        YMIDIProcessor::ProcessAllNotesOff(sampleOffset, at);
    }
    void SendMIDIEvent(int32_t sampleOffset, const uint8_t bytes[4]) override
    {
        sent.push_back({sampleOffset, bytes[0], bytes[1], bytes[2], bytes[3]});
    }

    std::vector<YMIDINoteEvent> notes;
    std::vector<double> bends;
    std::vector<std::string> calls;
    std::vector<std::vector<int>> sent;
};

bool Raw(YMIDIProcessor& p, int32_t offset, uint8_t status, uint8_t data1, uint8_t data2)
{
    const uint8_t bytes[4] = {status, data1, data2, 0};
    return p.ProcessMIDIEvent(offset, bytes);
}

TEST(YMIDIProcessor, PitchBendScalesBy16383)
{
    struct Case
    {
        uint8_t low, high;
        double expected;
    } cases[] = {{0x00, 0x40, 1.0 / 16383.0}, {0x7F, 0x7F, 1.0}, {0x00, 0x00, -1.0}};
    for (const Case& c : cases) {
        RecordingProcessor p;
        EXPECT_TRUE(Raw(p, 0, 0xE0, c.low, c.high));
        ASSERT_EQ(p.bends.size(), 1u);
        // 16384 / 16383 - 1 rounds in its last bits.
        EXPECT_NEAR(p.bends[0], c.expected, 1e-15);
        EXPECT_EQ(p.pitchBend, p.bends[0]);
    }
}

TEST(YMIDIProcessor, RawNotesOffsetsAndAnswers)
{
    RecordingProcessor p;
    // Note-on with velocity 0 and nothing held: a note-off that is dropped.
    EXPECT_TRUE(Raw(p, 0, 0x90, 60, 0));
    EXPECT_TRUE(p.notes.empty());

    EXPECT_TRUE(Raw(p, 10, 0x93, 60, 127));
    ASSERT_EQ(p.notes.size(), 1u);
    EXPECT_EQ(p.notes[0].sampleOffset, 9);
    EXPECT_EQ(p.notes[0].channel, 3);
    EXPECT_EQ(p.notes[0].noteOn, 1);
    EXPECT_DOUBLE_EQ(p.notes[0].velocity, 126.0 / 127.0);
    EXPECT_EQ(p.notes[0].noteCount, 1);

    EXPECT_TRUE(Raw(p, 0, 0x83, 60, 64));
    ASSERT_EQ(p.notes.size(), 2u);
    EXPECT_EQ(p.notes[1].sampleOffset, 0);
    EXPECT_EQ(p.notes[1].noteOn, 0);
    EXPECT_EQ(p.notes[1].noteCount, 0);

    // A program change is forwarded (the override sees it) but not handled.
    EXPECT_FALSE(Raw(p, 5, 0xC0, 12, 0));
    ASSERT_EQ(p.calls.size(), 1u);
    EXPECT_EQ(p.calls[0], "program 12 @4");

    EXPECT_TRUE(Raw(p, 0, 0xD0, 127, 0));
    EXPECT_EQ(p.calls.back(), "aftertouch -1 " + std::to_string(1.0));
    EXPECT_FALSE(Raw(p, 0, 0xF0, 0, 0));
    // Controllers answer whether they are handled here.
    EXPECT_TRUE(Raw(p, 0, 0xB0, 7, 127));
    EXPECT_DOUBLE_EQ(p.volume, 1.0);
    EXPECT_TRUE(Raw(p, 0, 0xB0, 10, 0));
    EXPECT_DOUBLE_EQ(p.pan, -1.0);
    EXPECT_FALSE(Raw(p, 0, 0xB0, 1, 64));
}

TEST(YMIDIProcessor, PositionFollowsTheOffsetAtTheTempo)
{
    RecordingProcessor p;
    p.songPosition = 8.0;
    p.tempo = 120.0;
    p.sampleRate = 48000.0;
    Raw(p, 24001, 0x90, 60, 100);
    ASSERT_EQ(p.notes.size(), 1u);
    EXPECT_DOUBLE_EQ(p.notes[0].position, 9.0); // half a second at two beats a second
}

TEST(YMIDIProcessor, SustainDefersNoteOffsUntilThePedalLifts)
{
    RecordingProcessor p;
    Raw(p, 0, 0x90, 60, 100);
    // 64 (= 0.504 after scaling) presses the pedal.
    EXPECT_TRUE(Raw(p, 0, 0xB0, 64, 64));
    EXPECT_EQ(p.sustain, 1);
    Raw(p, 0, 0x80, 60, 0);
    ASSERT_EQ(p.notes.size(), 2u);
    EXPECT_EQ(p.notes[1].noteOn, 0);
    EXPECT_EQ(p.notes[1].sustain, 1);
    EXPECT_EQ(p.notes[1].noteCount, 1);
    EXPECT_EQ(p.notes[1].channelCount, 1);

    EXPECT_TRUE(Raw(p, 0, 0xB0, 64, 63));
    EXPECT_EQ(p.sustain, 0);
    ASSERT_EQ(p.notes.size(), 3u);
    EXPECT_EQ(p.notes[2].noteOn, 0);
    EXPECT_EQ(p.notes[2].sustain, 0);
    EXPECT_EQ(p.notes[2].noteCount, 0);
    EXPECT_EQ(p.notes[2].channelCount, 0);
}

TEST(YMIDIProcessor, ControllerHalfPressesThePedal)
{
    YMIDIProcessor p;
    EXPECT_TRUE(p.ProcessMIDIController(0, 0.0, 0, 64, 0.5));
    EXPECT_EQ(p.sustain, 1);
    EXPECT_TRUE(p.ProcessMIDIController(0, 0.0, 0, 64, 0.4999));
    EXPECT_EQ(p.sustain, 0);
}

TEST(YMIDIProcessor, RepeatedNoteOffUnderThePedalNeverDrivesCountsNegative)
{
    RecordingProcessor p;
    Raw(p, 0, 0x90, 60, 100);
    Raw(p, 0, 0xB0, 64, 127);
    Raw(p, 0, 0x80, 60, 0);
    Raw(p, 0, 0x80, 60, 0);
    Raw(p, 0, 0xB0, 64, 0);
    ASSERT_EQ(p.notes.size(), 4u); // on, two deferred offs, one release
    EXPECT_EQ(p.notes.back().noteCount, 0);
    EXPECT_EQ(p.heldNotes[60], 0);
    EXPECT_EQ(p.heldPerChannel[0], 0);
    // The note is not held: a later note-off is dropped.
    Raw(p, 0, 0x80, 60, 0);
    EXPECT_EQ(p.notes.size(), 4u);
}

TEST(YMIDIProcessor, AllNotesOffReleasesEveryHold)
{
    RecordingProcessor p;
    Raw(p, 0, 0x90, 60, 100);
    Raw(p, 0, 0x90, 60, 100);
    EXPECT_EQ(p.notes.back().noteCount, 2);
    Raw(p, 0, 0x80, 60, 0);
    EXPECT_EQ(p.notes.back().noteCount, 1);
    p.notes.clear();
    EXPECT_TRUE(Raw(p, 3, 0xB0, 123, 0));
    ASSERT_EQ(p.notes.size(), 1u);
    EXPECT_EQ(p.notes[0].noteOn, 0);
    EXPECT_EQ(p.notes[0].noteCount, 0);
    EXPECT_EQ(p.notes[0].sampleOffset, 2);

    // Mono mode: forwarded, then all notes off.
    p.calls.clear();
    EXPECT_TRUE(Raw(p, 0, 0xB0, 126, 0));
    EXPECT_EQ(p.calls, std::vector<std::string>{"all notes off"});
}

TEST(YMIDIProcessor, ForwardsByChannelMaskAndEnableByte)
{
    YMIDIProcessor head;
    RecordingProcessor all, channelTwo, disabled;
    channelTwo.channelMask = 1u << 2;
    std::atomic<uint8_t> enable{0};
    disabled.enable = &enable;
    head.AddSubProcessor(&all);
    head.AddSubProcessor(&channelTwo);
    head.AddSubProcessor(&disabled);

    Raw(head, 0, 0xE1, 0, 0x40);
    Raw(head, 0, 0xE2, 0, 0x40);
    EXPECT_EQ(all.bends.size(), 2u);
    EXPECT_EQ(channelTwo.bends.size(), 1u);
    EXPECT_TRUE(disabled.bends.empty());
    enable.store(1);
    Raw(head, 0, 0xE2, 0, 0x40);
    EXPECT_EQ(disabled.bends.size(), 1u);

    // Sub-processors see the counted note through their ProcessNote.
    Raw(head, 0, 0x92, 61, 50);
    ASSERT_EQ(channelTwo.notes.size(), 1u);
    EXPECT_EQ(channelTwo.notes[0].noteCount, 1);

    // All notes off reaches every sub-processor, whatever its channels or enable byte.
    enable.store(0);
    head.ProcessAllNotesOff(0, 0.0);
    EXPECT_EQ(all.calls.back(), "all notes off");
    EXPECT_EQ(channelTwo.calls.back(), "all notes off");
    EXPECT_EQ(disabled.calls.back(), "all notes off");

    head.RemoveSubProcessor(&all);
    EXPECT_EQ(head.GetSubProcessorCount(), 2);
}

TEST(YMIDIProcessor, SendNoteBuildsRawBytes)
{
    RecordingProcessor p;
    p.SendNote(7, 5, 64, 1.0, true);
    p.SendNote(8, 5, 64, 0.5, false);
    ASSERT_EQ(p.sent.size(), 2u);
    EXPECT_EQ(p.sent[0], (std::vector<int>{7, 0x95, 64, 127, 1}));
    EXPECT_EQ(p.sent[1], (std::vector<int>{8, 0x85, 64, 63, 1}));
}

TEST(YMIDIProcessor, DecodingAllocatesNothing)
{
    YMIDIProcessor head;
    YMIDIProcessor sub;
    head.AddSubProcessor(&sub);
    YAllocationCounter::Scope scope;
    for (uint8_t status : {0x90, 0x80, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0})
        Raw(head, 3, status, 64, 100);
    head.ProcessAllNotesOff(0, 0.0);
    EXPECT_EQ(scope.Count(), 0);
}

} // namespace
