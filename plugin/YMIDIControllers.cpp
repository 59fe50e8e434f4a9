/*
 * Turns MIDI controllers, velocity and notes into parameter changes, and finds parameters by name.
 * Assignments such as target, channel and mode are read from a published snapshot, while switches
 * and values are read live from the records. An event passes the channel and source tests, is
 * mapped to a position and reaches the plug-in through SetTarget. Learn events take another path:
 * PostLearn queues them, a posted call delivers them to learnTarget, and the learn flags choose
 * which records receive the channel and number. An edit to the assignments takes effect for
 * processing only after PublishLocked.
 */
#include "plugin/YMIDIControllers.h"

#include <algorithm>
#include <cmath>

#include "plugin/YAudioPlugin.h"
#include "plugin/YMIDIProcessor.h"
#include "plugin/YPluginKeywordTables.h"
#include "plugin/YPluginWindowServices.h"

namespace {

void InitSwitch(YPluginParameterRecord& record, const YString& name)
{
    record.kind = YPluginParameterRecord::KindSwitch;
    record.name = name;
    record.switchValue.defaultValue = 0;
    record.switchValue.value = 0;
}

void InitUnit(YPluginParameterRecord& record, const YString& name, double defaultValue)
{
    record.InitFloat(name, YString(), YString(), 0.0, 1.0, defaultValue, YString());
}

// Channel 0 in a record accepts every channel; otherwise both sides must count alike, with the
// first channel as 1.
bool ChannelMatches(int32_t recordChannel, int32_t channel)
{
    return recordChannel == 0 || recordChannel == channel;
}

bool IsOn(YPluginParameterRecord& record)
{
    return YLoadRelaxed(record.switchValue.value) != 0;
}

// The relaxed load keeps one read whole but orders nothing: Value and MaxValue read for the same
// event may come from different moments of an edit.
double ValueOf(YPluginParameterRecord& record)
{
    return YLoadRelaxed(record.floatValue.value);
}

// A note number's pitch class; negative numbers (never sent, but loadable) stay in 0..11.
int32_t PitchClass(int32_t note)
{
    const int32_t r = note % 12;
    return r < 0 ? r + 12 : r;
}

// The lower end of the logarithmic note scale, log10(20); three decades above it is 20000 Hz.
constexpr double kLog10Of20 = 1.3010299956639813;
constexpr double kNote60Hz = 523.2511306011972;

} // namespace

YMIDIControllerRecord::YMIDIControllerRecord()
{
    InitSwitch(enabled, YString("Enabled"));
    InitUnit(value, YString("Value"), 0.0);
    InitUnit(maxValue, YString("MaxValue"), 1.0);
    InitUnit(range, YString("Range"), 1.0);
    InitSwitch(invert, YString("Invert"));
}

YMIDINoteControllerRecord::YMIDINoteControllerRecord()
{
    InitSwitch(enabled, YString("Enabled"));
    InitUnit(value, YString("Value"), 0.0);
    InitUnit(maxValue, YString("MaxValue"), 1.0);
}

// --- Mappings ---

double MapControllerValue(double x, double value, double maxValue, double range, int32_t mode, bool invert)
{
    // Flipping x before b is derived inverts every mode: x = 1 becomes -1, and b goes from 1 to 0.
    if (invert)
        x = -x;
    const double b = (x + 1.0) / 2.0;
    switch (mode) {
    case YMIDIRangeModes::UpAndDown:
        // The swing shrinks to the nearer limit so both sides stay equal. Value 0.8 with range 1
        // gives min(0.5, 0.8, 0.2) = 0.2, thus 0.6 to 1.0.
        return value + x * std::min({range / 2.0, value, 1.0 - value});
    case YMIDIRangeModes::FullRange: {
        // Here the centre moves and the width is kept. Value 0.9 with range 0.5 is centred at 0.75
        // and covers 0.5 to 1.0; value 0.1 is lifted to 0.25 and covers 0 to 0.5.
        const double c = std::min(value, 1.0 - range / 2.0);
        if (c < range / 2.0)
            return range / 2.0 + x * range / 2.0;
        return c + x * range / 2.0;
    }
    case YMIDIRangeModes::UpOnly:
        // The range is cut at the upper limit: value 0.7 with range 0.5 rises by at most 0.3.
        // DownOnly cuts at 0 in the same way.
        return value + b * std::min(range, 1.0 - value);
    case YMIDIRangeModes::DownOnly:
        return value - b * std::min(range, value);
    case YMIDIRangeModes::Interval:
        // MaxValue may lie below Value, which reverses the direction: from 0.8 to 0.2, b = 0.25
        // gives 0.65. Range plays no part in this mode.
        return value + b * (maxValue - value);
    default:
        return value;
    }
}

double MapControllerValue(double x, const YMIDIControllerRecord& record)
{
    // The cast is there because ValueOf and IsOn take non-const references; the record is only
    // read.
    auto& r = const_cast<YMIDIControllerRecord&>(record);
    return MapControllerValue(x, ValueOf(r.value), ValueOf(r.maxValue), ValueOf(r.range), r.rangeMode, IsOn(r.invert));
}

double NoteFrequencyValue(int32_t note, double pitchBend, int32_t mode, double value, double maxValue)
{
    const double f = kNote60Hz * std::pow(2.0, (note + pitchBend - 60.0) / 12.0);
    const double d =
        mode == YMIDINoteControllerModes::Logarithmic ? (std::log10(f) - kLog10Of20) / 3.0 : (f - 20.0) / 19980.0;
    return value + d * (maxValue - value);
}

// Steps only when a threshold is crossed outwards, so a control resting in the middle third does
// nothing. From 0.5 to 0.7 gives 1, on to 0.9 gives 0, back to 0.5 gives 0, and down to 0.2 gives
// -1. The last value is stored even when there is no step, since the next crossing is measured
// from it.
int32_t PresetTriggerStep(double& lastValue, double value)
{
    int32_t step = 0;
    if (lastValue >= 1.0 / 3.0 && value < 1.0 / 3.0)
        step = -1;
    else if (lastValue < 2.0 / 3.0 && value >= 2.0 / 3.0)
        step = 1;
    lastValue = value;
    return step;
}

// --- List texts ---

YString GetControllerSourceName(int32_t number)
{
    switch (number) {
    case YMIDIControllerNumbers::Aftertouch:
        return YString("Aftertouch");
    case YMIDIControllerNumbers::PitchBend:
        return YString("Pitch-bend");
    case YMIDIControllerNumbers::VelocityOnAndOff:
        return YString("Velocity (on & off)");
    case YMIDIControllerNumbers::VelocityOn:
        return YString("Velocity (on)");
    default:
        return number >= 0 && number < 128 ? YString::FromInt(number) : YString();
    }
}

YString GetRangeModeName(int32_t mode)
{
    return mode >= 0 && mode < YMIDIRangeModes::Count ? YRangeModeKeywords.NameAt(mode) : YString();
}

YString GetNoteControllerModeName(int32_t mode)
{
    return mode >= 0 && mode < YMIDINoteControllerModes::Count ? YNoteControllerModeKeywords.NameAt(mode) : YString();
}

// --- Lookup ---

void YParameterLookupTable::Clear()
{
    for (YArray<YKeyedValue<int32_t>>& bucket : map.buckets)
        bucket.Clear();
    map.count = 0;
}

int32_t YParameterLookupTable::Find(const YString& name)
{
    const YKeyedValue<int32_t>* record = map.Get(name);
    return record == nullptr ? -1 : record->value;
}

void YParameterLookupTable::Add(const YString& identifier, int32_t index)
{
    // The first index wins for a repeated identifier, which matters after normalizing, when
    // different identifiers can become equal.
    if (map.Find(identifier) >= 0)
        return;
    YKeyedValue<int32_t> record;
    record.key = identifier;
    record.value = index;
    map.Insert(record);
    ++map.count;
}

// Moves each parenthesized part in front of the last capitalized word before it: "Low Frequency
// (Band 2)" becomes "Low Band 2 Frequency". Each pass removes one closed pair, so the loop ends;
// an unclosed parenthesis stays in the text.
YString NormalizeParameterName(const YString& name)
{
    YString text = name;
    for (;;) {
        const int32_t open = text.Find(u'(');
        if (open < 0)
            return text;
        const int32_t close = text.Find(u')', open + 1);
        if (close < 0)
            return text;
        const YString inside = text.Mid(open + 1, close - open - 1);
        // The blank before the parenthesis goes with it.
        const int32_t from = open > 0 ? open - 1 : 0;
        text.Delete(from, close - from + 1);
        int32_t at = from < text.GetLength() ? from : text.GetLength();
        // Walks back to a capital letter that follows a blank or control character, or to the
        // start of the text when there is none.
        while (at > 0 && !(text[at] >= u'A' && text[at] <= u'Z' && text[at - 1] <= 32))
            --at;
        text.Insert(at, inside + YString(" "));
    }
}

YString NormalizeParameterIdentifier(const YString& identifier)
{
    YString text = identifier;
    // Must run before the general replacement, which would turn the dashes into blanks and leave
    // "Shape Shape". "Band 1 - Shape - Shape" becomes "Band 1 Shape".
    text.ReplaceAllNoCase(YString("- Shape - Shape"), YString("Shape"));
    text.ReplaceAllNoCase(YString(" - "), YString(" "));
    return text;
}

// Tries the exact name, then the normalized name, each also with the first band's prefix, and last
// the best word score. An empty or unknown name answers 0, which a caller cannot tell from a match
// on parameter 0. nameField is written only when the exact lookup failed and a later one
// succeeded.
int32_t FindParameterByName(YParameterIdentifiers& identifiers, YParameterLookupTable& exact, uint8_t& exactBuilt,
                            YParameterLookupTable& normalized, uint8_t& normalizedBuilt, const YString& name,
                            YString* nameField)
{
    if (name.IsEmpty())
        return 0;
    const int32_t count = identifiers.GetIdentifierCount();
    const YString band("Band 1 ");
    // The table is built on first use and reused while the flag is set, so the flag has to be
    // cleared whenever the identifiers change.
    if (exactBuilt == 0) {
        exact.Clear();
        for (int32_t i = 0; i < count; ++i)
            exact.Add(identifiers.GetIdentifier(i), i);
        exactBuilt = 1;
    }
    int32_t found = exact.Find(name);
    if (found < 0)
        found = exact.Find(band + name);
    if (found >= 0)
        return found;

    if (normalizedBuilt == 0) {
        normalized.Clear();
        for (int32_t i = 0; i < count; ++i)
            normalized.Add(NormalizeParameterIdentifier(identifiers.GetIdentifier(i)), i);
        normalizedBuilt = 1;
    }
    const YString wanted = NormalizeParameterName(name);
    found = normalized.Find(wanted);
    if (found < 0)
        found = normalized.Find(band + wanted);
    if (found < 0) {
        // Starts at 1 because 0 is the answer for no match anyway. A score must beat the best so
        // far, so the lowest index wins a tie and a score of 0 never matches.
        int32_t best = 0;
        for (int32_t i = 1; i < count; ++i) {
            const int32_t score = identifiers.GetIdentifier(i).MatchWordsScore(wanted);
            if (score > best) {
                best = score;
                found = i;
            }
        }
    }
    if (found < 0)
        return 0;
    if (nameField != nullptr)
        *nameField = identifiers.GetIdentifier(found);
    return found;
}

// --- The record set ---

YMIDIControllers::YMIDIControllers(YAudioPlugin* owner)
{
    SetPlugin(owner);
    // Every slot starts as the construction state, so the first read needs no publish.
    for (int32_t i = 0; i < 3; ++i)
        PublishLocked();
}

YMIDIControllers::~YMIDIControllers()
{
    // A delivery still posted would run on a destroyed object; the function and context pair is
    // the same one PostLearn posts.
    if (YThePluginWindowServices != nullptr)
        YThePluginWindowServices->CancelPostedCalls(YPluginPostedCall{&RunLearnDelivery, this});
}

void YMIDIControllers::SetPlugin(YAudioPlugin* owner)
{
    plugin_ = owner;
    for (YMIDIControllerRecord& record : controllers)
        record.plugin = owner;
    for (YMIDINoteControllerRecord& record : noteControllers)
        record.plugin = owner;
}

// Copies all assignment fields each time, because the back slot is reused and may hold an older
// state. A new assignment field must be copied here too, or processing will not see it.
void YMIDIControllers::PublishLocked()
{
    YMIDIControllerSnapshot& s = snapshot_.Back();
    for (int32_t i = 0; i < ControllerCount; ++i) {
        s.controllers[i].targetIndex = controllers[i].targetIndex;
        s.controllers[i].rangeMode = controllers[i].rangeMode;
        s.controllers[i].channel = controllers[i].channel;
        s.controllers[i].controller = controllers[i].controller;
    }
    for (int32_t i = 0; i < NoteControllerCount; ++i) {
        s.noteControllers[i].targetIndex = noteControllers[i].targetIndex;
        s.noteControllers[i].mode = noteControllers[i].mode;
        s.noteControllers[i].channel = noteControllers[i].channel;
        s.noteControllers[i].note = noteControllers[i].note;
    }
    s.controllersEnabled = controllersEnabled;
    s.noteControllersEnabled = noteControllersEnabled;
    s.triggerEnabled = triggerEnabled;
    s.triggerController = triggerController;
    s.triggerChannel = triggerChannel;
    snapshot_.Publish();
}

void YMIDIControllers::SetTarget(int32_t index, double value)
{
    // Parameter values are positions 0..1; a mapping may leave them (a note above 20 kHz, a
    // loaded Value above 1), and the target's record must stay inside its own range.
    if (plugin_ == nullptr)
        return;
    plugin_->SetParameter(index, std::clamp(value, 0.0, 1.0), false);
    // The host's view of the value must follow the plug-in's.
    plugin_->ReportParameterChange(index, plugin_->GetParameter(index));
}

template <class Matches>
void YMIDIControllers::ApplyMatching(const YMIDIControllerSnapshot& s, int32_t channel, double value, Matches matches)
{
    if (s.controllersEnabled == 0)
        return;
    // Maps 0..1 to -1..1, so a control at 0.5 gives x = 0 and leaves the target at Value in
    // UpAndDown mode.
    const double x = value * 2.0 - 1.0;
    for (int32_t i = 0; i < ControllerCount; ++i) {
        const YMIDIControllerSnapshot::Controller& c = s.controllers[i];
        YMIDIControllerRecord& record = controllers[i];
        if (!IsOn(record.enabled) || !ChannelMatches(c.channel, channel) || !matches(c.controller))
            continue;
        // Several records may match one event; they run in index order, so the last one wins on a
        // shared target.
        SetTarget(c.targetIndex, MapControllerValue(x, ValueOf(record.value), ValueOf(record.maxValue),
                                                    ValueOf(record.range), c.rangeMode, IsOn(record.invert)));
    }
}

void YMIDIControllers::ApplyControllers(const YMIDIControllerSnapshot& s, int32_t channel, int32_t number, double value)
{
    ApplyMatching(s, channel, value, [&](int32_t controller) { return controller == number; });
}

void YMIDIControllers::ApplyVelocity(const YMIDIControllerSnapshot& s, int32_t channel, double velocity, bool noteOn)
{
    ApplyMatching(s, channel, velocity, [&](int32_t controller) {
        return controller == YMIDIControllerNumbers::VelocityOnAndOff ||
               (noteOn && controller == YMIDIControllerNumbers::VelocityOn);
    });
}

int32_t YMIDIControllers::ApplyPresetTrigger(const YMIDIControllerSnapshot& s, int32_t channel, int32_t number,
                                             double value)
{
    // triggerLastValue moves only on events from the assigned source, so other controllers cannot
    // cause a false crossing.
    if (s.triggerEnabled == 0 || !ChannelMatches(s.triggerChannel, channel) || s.triggerController != number)
        return 0;
    return PresetTriggerStep(triggerLastValue, value);
}

bool YMIDIControllers::VelocityTriggers(const YMIDIControllerSnapshot& s, int32_t channel, bool noteOn) const
{
    return s.triggerEnabled != 0 && ChannelMatches(s.triggerChannel, channel) &&
           (s.triggerController == YMIDIControllerNumbers::VelocityOnAndOff ||
            (noteOn && s.triggerController == YMIDIControllerNumbers::VelocityOn));
}

void YMIDIControllers::ProcessNoteControllers(const YMIDIControllerSnapshot& s, const YMIDINoteEvent& event,
                                              double pitchBend, std::atomic<int32_t>& heldNotes,
                                              std::atomic<uint8_t>& lastNote)
{
    if (s.noteControllersEnabled == 0)
        return;
    const bool on = event.noteOn != 0;
    // A note released under the sustain pedal comes twice as a note-off; only the one with
    // the pedal up counts. The count never goes below 0 (InitProcessing may clear it while
    // notes are held).
    if (on)
        heldNotes.fetch_add(1, std::memory_order_relaxed);
    else if (event.sustain == 0 && heldNotes.load(std::memory_order_relaxed) > 0)
        heldNotes.fetch_sub(1, std::memory_order_relaxed);

    // Events count channels from 0 and records from 1, since 0 stands for any channel there.
    const int32_t channel = event.channel + 1;
    const int32_t note = event.note;
    for (int32_t i = 0; i < NoteControllerCount; ++i) {
        const YMIDIControllerSnapshot::NoteController& c = s.noteControllers[i];
        YMIDINoteControllerRecord& record = noteControllers[i];
        if (!IsOn(record.enabled) || !ChannelMatches(c.channel, channel))
            continue;
        const double low = ValueOf(record.value);
        const double high = ValueOf(record.maxValue);
        switch (c.mode) {
        case YMIDINoteControllerModes::Linear:
        case YMIDINoteControllerModes::Logarithmic:
            if (on) {
                SetTarget(c.targetIndex, NoteFrequencyValue(note, pitchBend, c.mode, low, high));
                // Remembered for RepeatFrequencyControllers, which recomputes the target from this
                // note when the bend changes.
                lastNote.store(event.note, std::memory_order_relaxed);
            }
            break;
        case YMIDINoteControllerModes::OnOff:
        case YMIDINoteControllerModes::OnOffAllOctaves: {
            // With all octaves, only the pitch class counts: notes 49 and 61 both give 1 and
            // match.
            const bool match =
                c.mode == YMIDINoteControllerModes::OnOff ? note == c.note : PitchClass(note) == PitchClass(c.note);
            if (match)
                SetTarget(c.targetIndex, on ? high : low);
            break;
        }
        case YMIDINoteControllerModes::Switch:
        case YMIDINoteControllerModes::SwitchAllOctaves: {
            const bool match =
                c.mode == YMIDINoteControllerModes::Switch ? note == c.note : PitchClass(note) == PitchClass(c.note);
            // Toggles from the target's present value, not from a stored state, so a change made
            // elsewhere is respected. With Value 0.2 and MaxValue 0.9, a target at 0.2 goes to
            // 0.9, and the next note returns it.
            if (on && match && plugin_ != nullptr)
                SetTarget(c.targetIndex, plugin_->GetParameter(c.targetIndex) < 0.5 ? high : low);
            break;
        }
        default:
            break;
        }
    }
}

// Applies a new bend to the last note while notes are held. The channel is compared as passed, so
// it must already count from 1.
void YMIDIControllers::RepeatFrequencyControllers(const YMIDIControllerSnapshot& s, int32_t channel, double pitchBend,
                                                  int32_t heldNotes, int32_t lastNote)
{
    if (s.noteControllersEnabled == 0 || heldNotes <= 0)
        return;
    for (int32_t i = 0; i < NoteControllerCount; ++i) {
        const YMIDIControllerSnapshot::NoteController& c = s.noteControllers[i];
        YMIDINoteControllerRecord& record = noteControllers[i];
        if (!IsOn(record.enabled) || !ChannelMatches(c.channel, channel))
            continue;
        if (c.mode == YMIDINoteControllerModes::Linear || c.mode == YMIDINoteControllerModes::Logarithmic)
            SetTarget(c.targetIndex,
                      NoteFrequencyValue(lastNote, pitchBend, c.mode, ValueOf(record.value), ValueOf(record.maxValue)));
    }
}

void YMIDIControllers::PostLearn(bool note, int32_t channel, int32_t number)
{
    if (YThePluginWindowServices == nullptr || !YThePluginWindowServices->HasGUIInstance())
        return;
    // Head and tail run freely and their unsigned difference survives a wrap. Only one thread at a
    // time may post, since head is advanced without a compare. A full queue drops the new event.
    const uint32_t head = learnHead_.load(std::memory_order_relaxed);
    if (head - learnTail_.load(std::memory_order_acquire) >= LearnQueueSize)
        return;
    YMIDILearnEvent& event = learnQueue_[head % LearnQueueSize];
    event.note = note ? 1 : 0;
    event.channel = static_cast<uint8_t>(channel);
    event.number = static_cast<int16_t>(number);
    // The release store comes after the event is filled, so the reader that sees the new head also
    // sees its contents.
    learnHead_.store(head + 1, std::memory_order_release);
    // One delivery call waits at a time; it takes everything queued when it runs.
    if (!learnPosted_.exchange(true, std::memory_order_acq_rel) &&
        !YThePluginWindowServices->PostCall(YPluginPostedCall{&RunLearnDelivery, this}))
        learnPosted_.store(false, std::memory_order_release);
}

void YMIDIControllers::RunLearnDelivery(void* context)
{
    static_cast<YMIDIControllers*>(context)->DeliverLearnEvents();
}

void YMIDIControllers::DeliverLearnEvents()
{
    // Cleared before the queue is drained: an event arriving after the last check then posts a new
    // call instead of waiting for a later event.
    learnPosted_.store(false, std::memory_order_release);
    uint32_t tail = learnTail_.load(std::memory_order_relaxed);
    while (tail != learnHead_.load(std::memory_order_acquire)) {
        // Copied before tail advances, because the slot may be overwritten from then on.
        const YMIDILearnEvent event = learnQueue_[tail % LearnQueueSize];
        learnTail_.store(++tail, std::memory_order_release);
        // Without a target the events are still consumed, so old ones do not reach a target set
        // later.
        if (learnTarget == nullptr)
            continue;
        if (event.note != 0)
            learnTarget->OnNoteLearn(event.channel, event.number);
        else
            learnTarget->OnControllerLearn(event.channel, event.number);
    }
}

// --- Learn flags ---

bool YMIDILearnFlags::LearnController(YMIDIControllers& records, int32_t channel, int32_t number) const
{
    bool changed = false;
    // All flagged records change within one Edit, and the comparison precedes each write, so
    // learning the same source again answers false.
    records.Edit([&] {
        for (int32_t i = 0; i < YMIDIControllers::ControllerCount; ++i) {
            if (controllers[i] == 0)
                continue;
            YMIDIControllerRecord& record = records.controllers[i];
            changed = changed || record.channel != channel || record.controller != number;
            record.channel = channel;
            record.controller = number;
        }
        if (trigger != 0) {
            changed = changed || records.triggerChannel != channel || records.triggerController != number;
            records.triggerChannel = channel;
            records.triggerController = number;
        }
    });
    return changed;
}

bool YMIDILearnFlags::LearnNote(YMIDIControllers& records, int32_t channel, int32_t note) const
{
    bool changed = false;
    // Only channel and note are learned; the mode stays, so a record in a frequency mode keeps the
    // note without using it.
    records.Edit([&] {
        for (int32_t i = 0; i < YMIDIControllers::NoteControllerCount; ++i) {
            if (noteControllers[i] == 0)
                continue;
            YMIDINoteControllerRecord& record = records.noteControllers[i];
            changed = changed || record.channel != channel || record.note != note;
            record.channel = channel;
            record.note = note;
        }
    });
    return changed;
}
