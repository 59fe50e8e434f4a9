#pragma once
// MIDI controllers: records that let a MIDI controller, aftertouch, pitch bend, note velocity
// or the played note move a parameter of the plug-in, the preset-switch trigger, the value
// mappings, and the lock-free hand-over of the records' settings to the MIDI thread.
//
// Threads: the records' plain fields (target, mode, channel, controller or note) are edited
// on the GUI and host threads under the edit lock and published as one snapshot; the MIDI
// thread reads only the latest published snapshot, so it sees a record either before or
// after an edit, never half of it, and never waits. The records' automatable values
// (Enabled, Value, MaxValue, Range, Invert) are parameters of the plug-in that the host may
// set from any thread: each is one relaxed atomic of its own.
#include <atomic>
#include <cstdint>

#include "core/YHashMap.h"
#include "core/YString.h"
#include "plugin/YPluginParameterRecord.h"
#include "system/YSync.h"

class YAudioPlugin;
struct YMIDINoteEvent;

// Source numbers beyond the 128 continuous controllers.
struct YMIDIControllerNumbers
{
    static constexpr int32_t Aftertouch = 128;
    static constexpr int32_t PitchBend = 129;
    static constexpr int32_t VelocityOnAndOff = 130;
    static constexpr int32_t VelocityOn = 131;
};

// Range modes of a controller record, in the order of their keyword table.
struct YMIDIRangeModes
{
    static constexpr int32_t UpAndDown = 0;
    static constexpr int32_t FullRange = 1;
    static constexpr int32_t UpOnly = 2;
    static constexpr int32_t DownOnly = 3;
    static constexpr int32_t Interval = 4;
    static constexpr int32_t Count = 5;
};

// Modes of a note controller record, in the order of their keyword table.
struct YMIDINoteControllerModes
{
    static constexpr int32_t Linear = 0;
    static constexpr int32_t Logarithmic = 1;
    static constexpr int32_t OnOff = 2;
    static constexpr int32_t OnOffAllOctaves = 3;
    static constexpr int32_t Switch = 4;
    static constexpr int32_t SwitchAllOctaves = 5;
    static constexpr int32_t Count = 6;
};

struct YMIDIControllerRecord
{
    YMIDIControllerRecord();
    YMIDIControllerRecord(const YMIDIControllerRecord&) = delete;
    YMIDIControllerRecord& operator=(const YMIDIControllerRecord&) = delete;

    YPluginParameterRecord enabled; // switch
    int32_t targetIndex = 0;
    YString targetName;              // the target's identifier, kept for storage
    YPluginParameterRecord value;    // the centre, or the minimum of an interval
    YPluginParameterRecord maxValue; // the maximum of an interval
    YPluginParameterRecord range;    // shown as "Depth"
    int32_t rangeMode = YMIDIRangeModes::Interval;
    YPluginParameterRecord invert; // switch
    int32_t channel = 0;           // 1..16, 0 any
    int32_t controller = 1;
    YAudioPlugin* plugin = nullptr; // not owned
};

struct YMIDINoteControllerRecord
{
    YMIDINoteControllerRecord();
    YMIDINoteControllerRecord(const YMIDINoteControllerRecord&) = delete;
    YMIDINoteControllerRecord& operator=(const YMIDINoteControllerRecord&) = delete;

    YPluginParameterRecord enabled;  // switch
    YPluginParameterRecord value;    // shown as "Min value"
    YPluginParameterRecord maxValue; // shown as "Max value"
    int32_t targetIndex = 0;
    YString targetName;
    int32_t mode = YMIDINoteControllerModes::Logarithmic;
    YAudioPlugin* plugin = nullptr; // not owned
    int32_t channel = 0;            // 1..16, 0 any
    int32_t note = 48;
};

// --- The value mappings (double precision; the target parameter clips the result) ---

// x in -1..1 to the parameter value, by the range mode; an unknown mode gives the value.
double MapControllerValue(double x, double value, double maxValue, double range, int32_t mode, bool invert);
double MapControllerValue(double x, const YMIDIControllerRecord& record);
// The note's frequency (pitch bend -1..1 is one semitone either way) placed between the
// record's two values: linear over 20 Hz..20 kHz, or logarithmic over the three decades.
double NoteFrequencyValue(int32_t note, double pitchBend, int32_t mode, double value, double maxValue);

// The trigger's step from its last value to the new one: -1 falling below 1/3, +1 rising to
// 2/3 or above, else 0. The last value takes the new one.
int32_t PresetTriggerStep(double& lastValue, double value);

// --- List texts of the MIDI settings window ---

// "Aftertouch", "Pitch-bend", "Velocity (on & off)", "Velocity (on)" for 128..131; the
// number itself for the continuous controllers; empty for anything else.
YString GetControllerSourceName(int32_t number);
// The mode's name; empty for a mode outside the table (a loaded number is kept as it was).
YString GetRangeModeName(int32_t mode);
YString GetNoteControllerModeName(int32_t mode);

// --- Finding a parameter by its identifier text ---

// The identifiers of the parameters to look in, by index.
class YParameterIdentifiers
{
public:
    virtual ~YParameterIdentifiers() = default;
    virtual int32_t GetIdentifierCount() = 0;
    virtual YString GetIdentifier(int32_t index) = 0;
};

// Identifier to index, 32 buckets by the case-insensitive hash; built on first use.
struct YParameterLookupTable
{
    YStringHashMap<YKeyedValue<int32_t>> map;

    void Clear();
    // The index of the name, -1 when absent.
    int32_t Find(const YString& name);
    // The first index of an identifier wins.
    void Add(const YString& identifier, int32_t index);
};

// "Gain (Band 1)" becomes "Band 1 Gain": a parenthesised part moves before the capitalised
// word it followed.
YString NormalizeParameterName(const YString& name);
// "- Shape - Shape" becomes "Shape", then " - " becomes " ".
YString NormalizeParameterIdentifier(const YString& identifier);

// Exact identifier, then "Band 1 " + identifier, then both on normalised texts, then the best
// word match from index 1; 0 when nothing matches or the name is empty. The built flags are
// cleared by whoever changes the parameter set. nameField (optional) receives the identifier
// found by the normalised or the word match.
int32_t FindParameterByName(YParameterIdentifiers& identifiers, YParameterLookupTable& exact, uint8_t& exactBuilt,
                            YParameterLookupTable& normalized, uint8_t& normalizedBuilt, const YString& name,
                            YString* nameField);

// --- Hand-over of the plain fields to the MIDI thread ---

// Latest-value exchange between one writer and one reader at a time (triple buffer): the
// reader always gets a whole published value and neither side waits or allocates.
template <class T>
class YSnapshotExchange
{
public:
    YSnapshotExchange() = default;
    YSnapshotExchange(const YSnapshotExchange&) = delete;
    YSnapshotExchange& operator=(const YSnapshotExchange&) = delete;

    // Writer: the slot to fill before Publish.
    T& Back() { return slots_[back_]; }
    // Writer: makes the back slot the latest value.
    void Publish() { back_ = static_cast<uint8_t>(state_.exchange(back_ | Fresh, std::memory_order_acq_rel) & Index); }
    // Reader: the latest published value (the previous one while nothing new came).
    const T& Acquire()
    {
        if ((state_.load(std::memory_order_relaxed) & Fresh) != 0)
            front_ = static_cast<uint8_t>(state_.exchange(front_, std::memory_order_acq_rel) & Index);
        return slots_[front_];
    }

private:
    static constexpr uint8_t Index = 3;
    static constexpr uint8_t Fresh = 4;
    T slots_[3]{};
    std::atomic<uint8_t> state_{1};
    uint8_t back_ = 0;
    uint8_t front_ = 2;
};

// What the MIDI thread reads of the records besides their automatable values.
struct YMIDIControllerSnapshot
{
    struct Controller
    {
        int32_t targetIndex = 0;
        int32_t rangeMode = YMIDIRangeModes::Interval;
        int32_t channel = 0;
        int32_t controller = 1;
    };
    struct NoteController
    {
        int32_t targetIndex = 0;
        int32_t mode = YMIDINoteControllerModes::Logarithmic;
        int32_t channel = 0;
        int32_t note = 48;
    };
    Controller controllers[32];
    NoteController noteControllers[32];
    uint8_t controllersEnabled = 0;
    uint8_t noteControllersEnabled = 0;
    uint8_t triggerEnabled = 0;
    int32_t triggerController = 0;
    int32_t triggerChannel = 0;
};

// One learn event on its way to the GUI thread: a controller number or a note, on a channel.
struct YMIDILearnEvent
{
    uint8_t note = 0; // 1: note-learn, 0: controller-learn
    uint8_t channel = 0;
    int16_t number = 0;
};

// Receives the learn events on the GUI thread (the MIDI settings window).
class YMIDILearnTarget
{
public:
    virtual ~YMIDILearnTarget() = default;
    virtual void OnControllerLearn(int32_t channel, int32_t number) = 0;
    virtual void OnNoteLearn(int32_t channel, int32_t note) = 0;
};

// The records, the switches and the trigger of the adapter, and what the MIDI entries do
// with them.
class YMIDIControllers
{
public:
    static constexpr int32_t ControllerCount = 32;
    static constexpr int32_t NoteControllerCount = 32;
    static constexpr int32_t LearnQueueSize = 64;

    // owner: the plug-in whose parameters the records set (null: none yet).
    explicit YMIDIControllers(YAudioPlugin* owner = nullptr);
    ~YMIDIControllers();
    YMIDIControllers(const YMIDIControllers&) = delete;
    YMIDIControllers& operator=(const YMIDIControllers&) = delete;

    // Sets every record's back pointer.
    void SetPlugin(YAudioPlugin* owner);

    // --- GUI and host threads ---
    // Runs the change under the edit lock, then publishes the plain fields to the MIDI thread.
    template <class Change>
    void Edit(Change change)
    {
        YLockGuard guard(editLock, -1);
        change();
        editCount.fetch_add(1, std::memory_order_relaxed);
        PublishLocked();
    }
    // Runs the look under the edit lock; answers the edit count it saw.
    template <class Look>
    uint64_t Inspect(Look look)
    {
        YLockGuard guard(editLock, -1);
        look();
        return editCount.load(std::memory_order_relaxed);
    }
    uint64_t GetEditCount() const { return editCount.load(std::memory_order_relaxed); }
    YLock editLock;
    // Counts the edits, so that a reader can tell whether the fields changed since it looked.
    std::atomic<uint64_t> editCount{0};

    // The live records and switches; their plain fields change only inside Edit.
    YMIDIControllerRecord controllers[ControllerCount];
    YMIDINoteControllerRecord noteControllers[NoteControllerCount];
    uint8_t controllersEnabled = 0;
    uint8_t noteControllersEnabled = 0;
    uint8_t triggerEnabled = 0;
    int32_t triggerController = 0;
    int32_t triggerChannel = 0; // 0 any

    // --- MIDI thread ---
    const YMIDIControllerSnapshot& Acquire() { return snapshot_.Acquire(); }
    // channel 1..16. Sets the targets of the enabled records of the source and channel.
    void ApplyControllers(const YMIDIControllerSnapshot& s, int32_t channel, int32_t number, double value);
    // The records of the two velocity sources: 130 always, 131 for a note-on.
    void ApplyVelocity(const YMIDIControllerSnapshot& s, int32_t channel, double velocity, bool noteOn);
    // -1, 0 or +1: the preset step the trigger asks for.
    int32_t ApplyPresetTrigger(const YMIDIControllerSnapshot& s, int32_t channel, int32_t number, double value);
    // Whether the trigger switches to the next preset on this note event (velocity sources).
    bool VelocityTriggers(const YMIDIControllerSnapshot& s, int32_t channel, bool noteOn) const;
    // Counts held notes (heldNotes) and runs the note controllers for the event (channel from
    // 0); a frequency-mode record makes the note the last note-on (lastNote).
    void ProcessNoteControllers(const YMIDIControllerSnapshot& s, const YMIDINoteEvent& event, double pitchBend,
                                std::atomic<int32_t>& heldNotes, std::atomic<uint8_t>& lastNote);
    // Sets the frequency-mode targets again from the last note-on and the new pitch bend while
    // a note is held.
    void RepeatFrequencyControllers(const YMIDIControllerSnapshot& s, int32_t channel, double pitchBend,
                                    int32_t heldNotes, int32_t lastNote);
    // Queues a learn event and asks the GUI thread to deliver it (nothing without a GUI
    // instance; a full queue drops the event).
    void PostLearn(bool note, int32_t channel, int32_t number);
    // The trigger's last value (MIDI thread state).
    double triggerLastValue = 0.5;

    // --- GUI thread ---
    // Delivers the queued learn events to the target (null: they are dropped).
    void DeliverLearnEvents();
    YMIDILearnTarget* learnTarget = nullptr;

private:
    void PublishLocked();
    void SetTarget(int32_t index, double value);
    template <class Matches>
    void ApplyMatching(const YMIDIControllerSnapshot& s, int32_t channel, double value, Matches matches);
    static void RunLearnDelivery(void* context);

    YSnapshotExchange<YMIDIControllerSnapshot> snapshot_;
    YAudioPlugin* plugin_ = nullptr;
    // Single producer (MIDI thread), single consumer (GUI thread).
    YMIDILearnEvent learnQueue_[LearnQueueSize];
    std::atomic<uint32_t> learnHead_{0};
    std::atomic<uint32_t> learnTail_{0};
    std::atomic<bool> learnPosted_{false};
};

// The learn flags of the MIDI settings window: one per record and one for the trigger. The
// learn events write the source into every flagged record; they answer whether anything
// changed.
struct YMIDILearnFlags
{
    uint8_t controllers[YMIDIControllers::ControllerCount] = {};
    uint8_t noteControllers[YMIDIControllers::NoteControllerCount] = {};
    uint8_t trigger = 0;

    bool LearnController(YMIDIControllers& records, int32_t channel, int32_t number) const;
    bool LearnNote(YMIDIControllers& records, int32_t channel, int32_t note) const;
};
