#pragma once
// The MIDI processor chain: the MIDI state of a plug-in (volume, pan, pitch bend, transport,
// held notes and sustain) and the tree of sub-processors that every event is forwarded to.
// Everything runs on the thread that delivers MIDI (the audio thread) and takes no lock.
#include <atomic>
#include <cstdint>

#include "core/YList.h"

class YMIDIProcessor;

// One note as every processor sees it.
struct YMIDINoteEvent
{
    int32_t sampleOffset = 0;
    double position = 0.0; // in quarter notes
    uint8_t channel = 0;   // from 0
    uint8_t note = 0;
    double velocity = 0.0; // 0..1
    uint8_t noteOn = 0;
    int32_t noteCount = 0;    // held count of this note after the event
    int32_t channelCount = 0; // held count of the channel after the event
    uint8_t sustain = 0;      // the pedal at the time of the event
};

// What a processor remembers of the MIDI it received and of the host's transport.
struct YMIDIState
{
    static constexpr int32_t TrackedChannels = 17;
    static constexpr int32_t NotesPerChannel = 128;

    double volume = 0.5;    // controller 7, 0..1
    double pan = 0.0;       // controller 10, -1..1
    double pitchBend = 0.0; // -1..1

    // Transport: the host adapters refresh it every block; the sample rate is the processing rate.
    double tempo = 120.0;      // beats per minute
    double songPosition = 0.0; // in quarter notes
    double barStart = 0.0;     // position of the last bar start in quarter notes
    int32_t numerator = 4;
    int32_t denominator = 4;
    double sampleRate = 44100.0;
    double cycleStart = -1.0; // quarter notes; -1: no cycle
    double cycleEnd = -1.0;

    uint8_t sustain = 0; // the pedal (controller 64) is down

    // Indexed channel x 128 + note.
    int32_t deferredNoteOffs[TrackedChannels * NotesPerChannel] = {};
    int32_t heldNotes[TrackedChannels * NotesPerChannel] = {};
    int32_t heldPerChannel[TrackedChannels] = {};
};

// The chain part: the sub-processors (not owned), the channels listened to and the enable byte.
class YMIDIProcessorBase : public YMIDIState
{
public:
    YMIDIProcessorBase() = default;
    virtual ~YMIDIProcessorBase() = default;
    YMIDIProcessorBase(const YMIDIProcessorBase&) = delete;
    YMIDIProcessorBase& operator=(const YMIDIProcessorBase&) = delete;

    // Appends a sub-processor (not owned; it must outlive its registration). Not on the
    // audio thread: the array may grow.
    void AddSubProcessor(YMIDIProcessor* processor);
    void RemoveSubProcessor(YMIDIProcessor* processor);
    int32_t GetSubProcessorCount() const { return subProcessors.GetCount(); }

    // Bit n: the processor listens on channel n (from 0).
    uint32_t channelMask = 0xFFFFFFFFu;
    // When set and 0, the processor receives nothing from its parent. Several threads read
    // and write the byte, hence the atomic.
    const std::atomic<uint8_t>* enable = nullptr;

    // Whether a parent passes an event of the channel on to this processor.
    bool Listens(int32_t channel) const
    {
        if (enable != nullptr && enable->load(std::memory_order_relaxed) == 0)
            return false;
        return channel >= 0 && channel < 32 && (channelMask & (1u << channel)) != 0;
    }

protected:
    YArray<YMIDIProcessor*> subProcessors;
};

class YMIDIProcessor : public YMIDIProcessorBase
{
public:
    YMIDIProcessor() = default;
    ~YMIDIProcessor() override = default;

    // The virtual operations, in slot order; each event call takes the sample offset and the
    // position in quarter notes first.
    virtual void ProcessNote(const YMIDINoteEvent& event);
    virtual void ProcessAllNotesOff(int32_t sampleOffset, double position);
    virtual void ProcessMonoModeOn(int32_t sampleOffset, double position, int32_t channel);
    // note -1: channel pressure.
    virtual void ProcessAftertouch(int32_t sampleOffset, double position, int32_t channel, int32_t note, double value);
    // A program change.
    virtual void ForwardEvent(int32_t sampleOffset, double position, int32_t channel, int32_t program);
    virtual void ProcessVolume(int32_t sampleOffset, double position, int32_t channel, double value);
    virtual void ProcessPan(int32_t sampleOffset, double position, int32_t channel, double value);
    virtual void ProcessPitchBend(int32_t sampleOffset, double position, int32_t channel, double value);
    // True for the controllers handled here: 7, 10, 64, 123 and 126.
    virtual bool ProcessMIDIController(int32_t sampleOffset, double position, int32_t channel, int32_t controller,
                                       double value);
    // Decodes one short raw message; answers whether it was handled.
    virtual bool ProcessMIDIEvent(int32_t sampleOffset, const uint8_t bytes[4]);
    virtual void SendNote(int32_t sampleOffset, int32_t channel, int32_t note, double velocity, bool noteOn);
    virtual void SendMIDIEvent(int32_t /*sampleOffset*/, const uint8_t /*bytes*/[4]) {}

    // The entry for notes: counts held notes and sustained note-offs, then ProcessNote. A
    // note-off of a note that is not held is dropped.
    void ProcessNotePerform(YMIDINoteEvent& event);

private:
    // Releases every deferred note-off of the channel (the pedal went up).
    void ReleaseSustained(int32_t sampleOffset, double position, int32_t channel);
    void SendNoteOff(int32_t sampleOffset, double position, int32_t channel, int32_t note);
    // Calls the operation on every sub-processor that listens on the channel, in order.
    template <class Call>
    void Forward(int32_t channel, Call call);
};
