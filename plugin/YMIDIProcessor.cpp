#include "plugin/YMIDIProcessor.h"

#include "core/YBoundary.h"

#include <atomic>

void YMIDIProcessorBase::AddSubProcessor(YMIDIProcessor* processor)
{
    if (processor != nullptr)
        subProcessors.Add(processor);
}

void YMIDIProcessorBase::RemoveSubProcessor(YMIDIProcessor* processor)
{
    for (int32_t i = subProcessors.GetCount() - 1; i >= 0; --i)
        if (subProcessors[i] == processor)
            subProcessors.RemoveAt(i);
}

template <class Call>
void YMIDIProcessor::Forward(int32_t channel, Call call)
{
    for (YMIDIProcessor* processor : subProcessors)
        if (processor->Listens(channel))
            call(*processor);
}

void YMIDIProcessor::ProcessNote(const YMIDINoteEvent& event)
{
    Forward(event.channel, [&](YMIDIProcessor& p) { p.ProcessNote(event); });
}

void YMIDIProcessor::ProcessAllNotesOff(int32_t sampleOffset, double position)
{
    YBoundary("YMIDIProcessor::ProcessAllNotesOff", [&] {
        // Every sub-processor, whatever its channels and enable byte.
        for (YMIDIProcessor* processor : subProcessors)
            processor->ProcessAllNotesOff(sampleOffset, position);
        for (int32_t channel = 0; channel < TrackedChannels; ++channel) {
            for (int32_t note = 0; note < NotesPerChannel; ++note) {
                const int32_t index = channel * NotesPerChannel + note;
                deferredNoteOffs[index] = 0;
                while (heldNotes[index] > 0)
                    SendNoteOff(sampleOffset, position, channel, note);
            }
        }
    });
}

void YMIDIProcessor::ProcessMonoModeOn(int32_t sampleOffset, double position, int32_t channel)
{
    Forward(channel, [&](YMIDIProcessor& p) { p.ProcessMonoModeOn(sampleOffset, position, channel); });
    ProcessAllNotesOff(sampleOffset, position);
}

void YMIDIProcessor::ProcessAftertouch(int32_t sampleOffset, double position, int32_t channel, int32_t note,
                                       double value)
{
    Forward(channel, [&](YMIDIProcessor& p) { p.ProcessAftertouch(sampleOffset, position, channel, note, value); });
}

void YMIDIProcessor::ForwardEvent(int32_t sampleOffset, double position, int32_t channel, int32_t program)
{
    Forward(channel, [&](YMIDIProcessor& p) { p.ForwardEvent(sampleOffset, position, channel, program); });
}

void YMIDIProcessor::ProcessVolume(int32_t sampleOffset, double position, int32_t channel, double value)
{
    volume = value;
    Forward(channel, [&](YMIDIProcessor& p) { p.ProcessVolume(sampleOffset, position, channel, value); });
}

void YMIDIProcessor::ProcessPan(int32_t sampleOffset, double position, int32_t channel, double value)
{
    pan = value;
    Forward(channel, [&](YMIDIProcessor& p) { p.ProcessPan(sampleOffset, position, channel, value); });
}

void YMIDIProcessor::ProcessPitchBend(int32_t sampleOffset, double position, int32_t channel, double value)
{
    pitchBend = value;
    Forward(channel, [&](YMIDIProcessor& p) { p.ProcessPitchBend(sampleOffset, position, channel, value); });
}

bool YMIDIProcessor::ProcessMIDIController(int32_t sampleOffset, double position, int32_t channel, int32_t controller,
                                           double value)
{
    return YBoundary("YMIDIProcessor::ProcessMIDIController", false, [&] {
        Forward(channel, [&](YMIDIProcessor& p) {
            p.ProcessMIDIController(sampleOffset, position, channel, controller, value);
        });
        switch (controller) {
        case 7:
            ProcessVolume(sampleOffset, position, channel, value);
            return true;
        case 10:
            ProcessPan(sampleOffset, position, channel, value * 2.0 - 1.0);
            return true;
        case 64:
            sustain = value >= 0.5 ? 1 : 0;
            if (sustain == 0)
                ReleaseSustained(sampleOffset, position, channel);
            return true;
        case 123:
            ProcessAllNotesOff(sampleOffset, position);
            return true;
        case 126:
            ProcessMonoModeOn(sampleOffset, position, channel);
            return true;
        default:
            return false;
        }
    });
}

bool YMIDIProcessor::ProcessMIDIEvent(int32_t sampleOffset, const uint8_t bytes[4])
{
    return YBoundary("YMIDIProcessor::ProcessMIDIEvent", false, [&] {
        if (sampleOffset > 0)
            --sampleOffset;
        // The rate changes on another thread when a loaded state sets processing up again.
        const double rate = std::atomic_ref<double>(sampleRate).load(std::memory_order_relaxed);
        const double at = songPosition + sampleOffset * tempo / (rate * 60.0);
        const int32_t channel = bytes[0] & 0x0F;
        switch (bytes[0] & 0xF0) {
        case 0x80:
        case 0x90: {
            int32_t velocity = bytes[2] & 0x7F;
            if (velocity > 0)
                --velocity;
            YMIDINoteEvent event;
            event.sampleOffset = sampleOffset;
            event.position = at;
            event.channel = static_cast<uint8_t>(channel);
            event.note = bytes[1] & 0x7F;
            event.velocity = velocity / 127.0;
            event.noteOn = (bytes[0] & 0xF0) == 0x90 && bytes[2] != 0 ? 1 : 0;
            ProcessNotePerform(event);
            return true;
        }
        case 0xA0:
            ProcessAftertouch(sampleOffset, at, channel, bytes[1], (bytes[2] & 0x7F) / 127.0);
            return true;
        case 0xB0:
            return ProcessMIDIController(sampleOffset, at, channel, bytes[1], (bytes[2] & 0x7F) / 127.0);
        case 0xC0:
            ForwardEvent(sampleOffset, at, channel, bytes[1]);
            return false;
        case 0xD0:
            ProcessAftertouch(sampleOffset, at, channel, -1, (bytes[1] & 0x7F) / 127.0);
            return true;
        case 0xE0:
            ProcessPitchBend(sampleOffset, at, channel, ((bytes[2] << 7) | bytes[1]) * 2.0 / 16383.0 - 1.0);
            return true;
        default:
            return false;
        }
    });
}

void YMIDIProcessor::SendNote(int32_t sampleOffset, int32_t channel, int32_t note, double velocity, bool noteOn)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>((noteOn ? 0x90 : 0x80) | (channel & 0x0F)),
                              static_cast<uint8_t>(note), static_cast<uint8_t>(static_cast<int32_t>(velocity * 127.0)),
                              1};
    SendMIDIEvent(sampleOffset, bytes);
}

void YMIDIProcessor::ProcessNotePerform(YMIDINoteEvent& event)
{
    YBoundary("YMIDIProcessor::ProcessNotePerform", [&] {
        if (event.channel >= TrackedChannels || event.note >= NotesPerChannel)
            return; // outside the tracking arrays: never produced by the decoders
        const int32_t index = event.channel * NotesPerChannel + event.note;
        if (event.noteOn != 0) {
            ++heldNotes[index];
            ++heldPerChannel[event.channel];
        } else {
            if (heldNotes[index] < 1)
                return;
            if (sustain != 0) {
                ++deferredNoteOffs[index];
            } else {
                --heldNotes[index];
                --heldPerChannel[event.channel];
            }
        }
        event.noteCount = heldNotes[index];
        event.channelCount = heldPerChannel[event.channel];
        event.sustain = sustain;
        ProcessNote(event);
    });
}

void YMIDIProcessor::ReleaseSustained(int32_t sampleOffset, double position, int32_t channel)
{
    if (channel < 0 || channel >= TrackedChannels)
        return;
    for (int32_t note = 0; note < NotesPerChannel; ++note) {
        const int32_t index = channel * NotesPerChannel + note;
        // A repeated note-off under the pedal defers one more release than there are holds;
        // those extras release nothing, so that the counts never fall below 0.
        while (deferredNoteOffs[index] > 0) {
            --deferredNoteOffs[index];
            if (heldNotes[index] > 0)
                SendNoteOff(sampleOffset, position, channel, note);
        }
    }
}

void YMIDIProcessor::SendNoteOff(int32_t sampleOffset, double position, int32_t channel, int32_t note)
{
    const int32_t index = channel * NotesPerChannel + note;
    --heldNotes[index];
    --heldPerChannel[channel];
    YMIDINoteEvent event;
    event.sampleOffset = sampleOffset;
    event.position = position;
    event.channel = static_cast<uint8_t>(channel);
    event.note = static_cast<uint8_t>(note);
    event.velocity = 0.0;
    event.noteOn = 0;
    event.noteCount = heldNotes[index];
    event.channelCount = heldPerChannel[channel];
    event.sustain = 0;
    ProcessNote(event);
}
