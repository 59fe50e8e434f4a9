// MIDI controller records: the value mappings, the trigger, the name lookup, the dispatch to
// parameters and the hand-over of edits to the MIDI thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "plugin/YAudioPlugin.h"
#include "plugin/YMIDIControllers.h"
#include "plugin/YMIDIProcessor.h"
#include "plugin/YWindowServicesTestSupport.h"
#include "support/YAllocationCounter.h"

namespace {

// One adapter of n parameters that keeps the values set on it.
class ValueAdapter : public YAudioPlugin::AutomationAdapter
{
public:
    explicit ValueAdapter(int32_t n) : values(n, 0.0), sets(n, 0) { parameterCount = n; }
    void SetParameter(int32_t index, double value, bool /*silent*/) override
    {
        values[index] = value;
        ++sets[index];
    }
    double GetValue(int32_t index) override { return values[index]; }
    std::vector<double> values;
    std::vector<int> sets;
};

struct ControllerRig
{
    ControllerRig()
    {
        adapter = new ValueAdapter(8);
        plugin.AddAutomationAdapter(adapter);
        plugin.RebuildParameterIndex();
        records.SetPlugin(&plugin);
    }
    YAudioPlugin plugin;
    ValueAdapter* adapter = nullptr; // owned by the plug-in
    YMIDIControllers records;
    std::atomic<int32_t> held{0};
    std::atomic<uint8_t> last{0};
    void Note(const YMIDINoteEvent& event)
    {
        records.ProcessNoteControllers(records.Acquire(), event, 0.0, held, last);
    }
    void Bend(int32_t channel, double bend)
    {
        records.RepeatFrequencyControllers(records.Acquire(), channel, bend, held, last);
    }
};

void SetUnit(YPluginParameterRecord& record, double value)
{
    YStoreRelaxed(record.floatValue.value, value);
}

void SetSwitch(YPluginParameterRecord& record, bool on)
{
    YStoreRelaxed(record.switchValue.value, static_cast<uint8_t>(on ? 1 : 0));
}

TEST(MapControllerValue, TheHelpTextExamples)
{
    struct Case
    {
        int32_t mode;
        double value, maxValue, range;
        bool invert;
        double atMinus1, atPlus1;
    };
    const Case cases[] = {
        {YMIDIRangeModes::UpAndDown, 0.1, 1.0, 1.0, false, 0.0, 0.2},
        {YMIDIRangeModes::FullRange, 0.1, 1.0, 0.5, false, 0.0, 0.5},
        {YMIDIRangeModes::FullRange, 0.5, 1.0, 0.5, false, 0.25, 0.75},
        {YMIDIRangeModes::FullRange, 0.9, 1.0, 0.5, false, 0.5, 1.0},
        {YMIDIRangeModes::UpOnly, 0.1, 1.0, 0.5, false, 0.1, 0.6},
        {YMIDIRangeModes::DownOnly, 0.3, 1.0, 0.5, false, 0.3, 0.0},
        {YMIDIRangeModes::Interval, 0.2, 0.7, 1.0, false, 0.2, 0.7},
        // Controller value 0 (x = -1) gives MaxValue, 1 gives Value.
        {YMIDIRangeModes::Interval, 0.2, 0.7, 1.0, true, 0.7, 0.2},
        // A loaded mode outside the table keeps the parameter at Value.
        {9, 0.4, 0.7, 1.0, false, 0.4, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " V " << c.value << " R " << c.range);
        EXPECT_NEAR(MapControllerValue(-1.0, c.value, c.maxValue, c.range, c.mode, c.invert), c.atMinus1, 1e-12);
        EXPECT_NEAR(MapControllerValue(1.0, c.value, c.maxValue, c.range, c.mode, c.invert), c.atPlus1, 1e-12);
    }
    const double x = 64.0 / 127.0 * 2.0 - 1.0;
    EXPECT_DOUBLE_EQ(MapControllerValue(x, 0.5, 1.0, 1.0, YMIDIRangeModes::UpAndDown, false),
                     0.5 + (128.0 / 127.0 - 1.0) * 0.5);
}

TEST(NoteFrequencyValue, LogarithmicAndLinear)
{
    EXPECT_NEAR(NoteFrequencyValue(60, 0.0, YMIDINoteControllerModes::Logarithmic, 0.0, 1.0), 0.4726, 5e-5);
    // A pitch bend of +1 is one semitone up.
    EXPECT_DOUBLE_EQ(NoteFrequencyValue(60, 1.0, YMIDINoteControllerModes::Linear, 0.0, 1.0),
                     NoteFrequencyValue(61, 0.0, YMIDINoteControllerModes::Linear, 0.0, 1.0));
    // Between the record's two values, unclamped.
    const double d = (523.2511306011972 - 20.0) / 19980.0;
    EXPECT_DOUBLE_EQ(NoteFrequencyValue(60, 0.0, YMIDINoteControllerModes::Linear, 0.2, 0.6), 0.2 + d * 0.4);
}

TEST(YMIDIControllers, TriggerOnController1)
{
    YMIDIControllers records;
    records.Edit([&] {
        records.triggerEnabled = 1;
        records.triggerController = 1;
    });
    const YMIDIControllerSnapshot& s = records.Acquire();
    EXPECT_EQ(records.ApplyPresetTrigger(s, 3, 1, 0.2), -1); // from 0.5
    EXPECT_EQ(records.ApplyPresetTrigger(s, 3, 1, 0.3), 0);
    EXPECT_EQ(records.ApplyPresetTrigger(s, 3, 1, 0.9), 1);
    EXPECT_EQ(records.ApplyPresetTrigger(s, 3, 1, 0.95), 0); // must fall below 2/3 first
    EXPECT_EQ(records.ApplyPresetTrigger(s, 3, 2, 0.0), 0);  // another controller
    EXPECT_DOUBLE_EQ(records.triggerLastValue, 0.95);
    records.Edit([&] { records.triggerChannel = 5; });
    EXPECT_EQ(records.ApplyPresetTrigger(records.Acquire(), 4, 1, 0.0), 0);
    EXPECT_EQ(records.ApplyPresetTrigger(records.Acquire(), 5, 1, 0.0), -1);
}

TEST(YMIDIControllers, VelocityTriggers)
{
    YMIDIControllers records;
    records.Edit([&] {
        records.triggerEnabled = 1;
        records.triggerController = YMIDIControllerNumbers::VelocityOn;
    });
    EXPECT_TRUE(records.VelocityTriggers(records.Acquire(), 1, true));
    EXPECT_FALSE(records.VelocityTriggers(records.Acquire(), 1, false));
    records.Edit([&] { records.triggerController = YMIDIControllerNumbers::VelocityOnAndOff; });
    EXPECT_TRUE(records.VelocityTriggers(records.Acquire(), 1, false));
    records.Edit([&] { records.triggerEnabled = 0; });
    EXPECT_FALSE(records.VelocityTriggers(records.Acquire(), 1, true));
}

TEST(YMIDIControllers, ApplyControllersSetsEnabledMatchingTargets)
{
    ControllerRig rig;
    YMIDIControllers& r = rig.records;
    SetSwitch(r.controllers[0].enabled, true);
    SetSwitch(r.controllers[1].enabled, true);
    SetSwitch(r.controllers[2].enabled, false);
    SetUnit(r.controllers[1].value, 0.1);
    r.Edit([&] {
        r.controllersEnabled = 1;
        r.controllers[0].targetIndex = 2; // interval 0..1, any channel, controller 1
        r.controllers[1].targetIndex = 3;
        r.controllers[1].channel = 4;
        r.controllers[1].rangeMode = YMIDIRangeModes::UpOnly;
        r.controllers[1].controller = YMIDIControllerNumbers::PitchBend;
        r.controllers[2].targetIndex = 4;
    });
    r.ApplyControllers(r.Acquire(), 7, 1, 0.25);
    EXPECT_DOUBLE_EQ(rig.adapter->values[2], 0.25);
    EXPECT_EQ(rig.adapter->sets[4], 0); // disabled record
    r.ApplyControllers(r.Acquire(), 3, YMIDIControllerNumbers::PitchBend, 1.0);
    EXPECT_EQ(rig.adapter->sets[3], 0); // wrong channel
    r.ApplyControllers(r.Acquire(), 4, YMIDIControllerNumbers::PitchBend, 1.0);
    EXPECT_DOUBLE_EQ(rig.adapter->values[3], 1.0); // 0.1 + min(1, 0.9)
    r.Edit([&] { r.controllersEnabled = 0; });
    r.ApplyControllers(r.Acquire(), 7, 1, 0.75);
    EXPECT_DOUBLE_EQ(rig.adapter->values[2], 0.25);
}

YMIDINoteEvent Note(int32_t channel, int32_t note, bool on, uint8_t sustain = 0)
{
    YMIDINoteEvent e;
    e.channel = static_cast<uint8_t>(channel);
    e.note = static_cast<uint8_t>(note);
    e.noteOn = on ? 1 : 0;
    e.velocity = 0.5;
    e.sustain = sustain;
    return e;
}

TEST(YMIDIControllers, NoteControllerModes)
{
    ControllerRig rig;
    YMIDIControllers& r = rig.records;
    for (int32_t i = 0; i < 3; ++i)
        SetSwitch(r.noteControllers[i].enabled, true);
    SetUnit(r.noteControllers[1].value, 0.2);
    SetUnit(r.noteControllers[1].maxValue, 0.9);
    r.Edit([&] {
        r.noteControllersEnabled = 1;
        r.noteControllers[0].targetIndex = 1; // logarithmic
        r.noteControllers[1].targetIndex = 2;
        r.noteControllers[1].mode = YMIDINoteControllerModes::Switch;
        r.noteControllers[1].note = 50;
        r.noteControllers[2].targetIndex = 3;
        r.noteControllers[2].mode = YMIDINoteControllerModes::OnOffAllOctaves;
        r.noteControllers[2].note = 50;
    });
    rig.Note(Note(0, 60, true));
    EXPECT_NEAR(rig.adapter->values[1], 0.4726, 5e-5);
    EXPECT_EQ(rig.last.load(), 60);
    // Switch: two note-ons toggle, note-offs do nothing.
    rig.Note(Note(0, 50, true));
    EXPECT_DOUBLE_EQ(rig.adapter->values[2], 0.9);
    rig.Note(Note(0, 50, false));
    EXPECT_DOUBLE_EQ(rig.adapter->values[2], 0.9);
    rig.Note(Note(0, 50, true));
    EXPECT_DOUBLE_EQ(rig.adapter->values[2], 0.2);
    // On/Off in every octave: note 62 = 50 + 12.
    rig.Note(Note(0, 62, true));
    EXPECT_DOUBLE_EQ(rig.adapter->values[3], 1.0);
    rig.Note(Note(0, 62, false));
    EXPECT_DOUBLE_EQ(rig.adapter->values[3], 0.0);
    // Pitch bend while a note is held sets the frequency target again from the last note-on.
    EXPECT_EQ(rig.last.load(), 62);
    rig.Bend(1, 1.0);
    EXPECT_DOUBLE_EQ(rig.adapter->values[1],
                     NoteFrequencyValue(63, 0.0, YMIDINoteControllerModes::Logarithmic, 0.0, 1.0));
}

TEST(YMIDIControllers, HeldNotesCountASustainedReleaseOnce)
{
    ControllerRig rig;
    YMIDIControllers& r = rig.records;
    r.Edit([&] { r.noteControllersEnabled = 1; });
    rig.Note(Note(0, 60, true));
    rig.Note(Note(0, 60, false, 1)); // key up, pedal down
    EXPECT_EQ(rig.held.load(), 1);
    rig.Note(Note(0, 60, false, 0)); // pedal up
    EXPECT_EQ(rig.held.load(), 0);
    rig.Note(Note(0, 61, true));
    rig.held = 0;
    rig.Note(Note(0, 61, false));
    EXPECT_EQ(rig.held.load(), 0);
    // No held note: pitch bend does not touch the frequency targets.
    SetSwitch(r.noteControllers[0].enabled, true);
    r.Edit([&] { r.noteControllers[0].targetIndex = 5; });
    rig.Bend(1, 0.5);
    EXPECT_EQ(rig.adapter->sets[5], 0);
}

TEST(YMIDIControllers, ListTexts)
{
    EXPECT_EQ(GetControllerSourceName(128), YString("Aftertouch"));
    EXPECT_EQ(GetControllerSourceName(129), YString("Pitch-bend"));
    EXPECT_EQ(GetControllerSourceName(130), YString("Velocity (on & off)"));
    EXPECT_EQ(GetControllerSourceName(131), YString("Velocity (on)"));
    EXPECT_EQ(GetControllerSourceName(7), YString("7"));
    EXPECT_EQ(GetControllerSourceName(132), YString());
    EXPECT_EQ(GetRangeModeName(0), YString("Up and down"));
    EXPECT_EQ(GetRangeModeName(4), YString("Interval"));
    EXPECT_EQ(GetRangeModeName(5), YString());
    EXPECT_EQ(GetRangeModeName(-1), YString());
    EXPECT_EQ(GetNoteControllerModeName(5), YString("Switch (all octaves)"));
    EXPECT_EQ(GetNoteControllerModeName(6), YString());
}

TEST(YMIDIControllers, RecordsAtConstruction)
{
    YMIDIControllerRecord c;
    EXPECT_EQ(c.enabled.kind, YPluginParameterRecord::KindSwitch);
    EXPECT_EQ(c.enabled.name, YString("Enabled"));
    EXPECT_EQ(c.range.name, YString("Range"));
    EXPECT_DOUBLE_EQ(c.maxValue.floatValue.value, 1.0);
    EXPECT_DOUBLE_EQ(c.range.floatValue.value, 1.0);
    EXPECT_EQ(c.rangeMode, YMIDIRangeModes::Interval);
    EXPECT_EQ(c.controller, 1);
    EXPECT_TRUE(c.value.IsRandomizable());
    YMIDINoteControllerRecord n;
    EXPECT_EQ(n.mode, YMIDINoteControllerModes::Logarithmic);
    EXPECT_EQ(n.note, 48);
    EXPECT_EQ(n.maxValue.name, YString("MaxValue"));
}

// --- Lookup by name ---

class NameList : public YParameterIdentifiers
{
public:
    explicit NameList(std::vector<const char*> list) : names(std::move(list)) {}
    int32_t GetIdentifierCount() override { return static_cast<int32_t>(names.size()); }
    YString GetIdentifier(int32_t index) override { return YString::CopyFromAnsi(names[index]); }
    std::vector<const char*> names;
};

struct Lookup
{
    int32_t Find(NameList& list, const YString& name, YString* field = nullptr)
    {
        return FindParameterByName(list, exact, exactBuilt, normalized, normalizedBuilt, name, field);
    }
    YParameterLookupTable exact, normalized;
    uint8_t exactBuilt = 0, normalizedBuilt = 0;
};

TEST(FindParameterByName, Cases)
{
    NameList list(
        {"General - Input gain", "Band 1 - Gain", "Band 2 Gain", "Band 1 Freq", "Osc - Shape - Shape", "Output level"});
    struct Case
    {
        const char* name;
        int32_t index;
        const char* field; // null: the field is not changed
    };
    const Case cases[] = {
        {"Gain (Band 2)", 2, "Band 2 Gain"},
        {"", 0, nullptr},
        {"Nothing Alike", 0, nullptr},
        {"output LEVEL", 5, nullptr},          // exact, without regard to case
        {"Freq", 3, nullptr},                  // "Band 1 " + name
        {"Gain (Band 1)", 1, "Band 1 - Gain"}, // normalised identifier
        {"Osc Shape", 4, "Osc - Shape - Shape"},
        {"Gain", 1, "Band 1 - Gain"}, // "Band 1 " + normalised name
    };
    Lookup lookup;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YString field("unchanged");
        EXPECT_EQ(lookup.Find(list, YString::CopyFromAnsi(c.name), &field), c.index);
        EXPECT_EQ(field, c.field == nullptr ? YString("unchanged") : YString::CopyFromAnsi(c.field));
    }
}

TEST(FindParameterByName, WordMatchAndRebuild)
{
    NameList list({"Input gain", "Band 2 Low cut", "Band 2 High cut", "Mix"});
    Lookup lookup;
    YString field;
    EXPECT_EQ(lookup.Find(list, YString("High cut level"), &field), 2);
    EXPECT_EQ(field, YString("Band 2 High cut"));
    // A name like only index 0 is matched by nothing.
    EXPECT_EQ(lookup.Find(list, YString("Input"), nullptr), 0);
    // The tables see a changed parameter set only once their flags are cleared.
    list.names[3] = "Blend";
    EXPECT_EQ(lookup.Find(list, YString("Mix")), 3);
    lookup.exactBuilt = 0;
    lookup.normalizedBuilt = 0;
    EXPECT_EQ(lookup.Find(list, YString("Mix")), 0);
    EXPECT_EQ(lookup.Find(list, YString("Blend")), 3);
}

TEST(NormalizeParameterName, Cases)
{
    const char* const cases[][2] = {
        {"Gain (Band 1)", "Band 1 Gain"}, {"Low Cut Freq (Band 2)", "Low Cut Band 2 Freq"},
        {"gain (Band 3)", "Band 3 gain"}, {"(Solo)", "Solo "},
        {"A (x) B (y)", "x A y B"},       {"No parens", "No parens"},
        {"Open ( only", "Open ( only"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeParameterName(YString::CopyFromAnsi(c[0])), YString::CopyFromAnsi(c[1])) << c[0];
    EXPECT_EQ(NormalizeParameterIdentifier(YString("Osc - Shape - Shape - Mix")), YString("Osc Shape Mix"));
}

// --- Learn ---

class LearnRecorder : public YMIDILearnTarget
{
public:
    void OnControllerLearn(int32_t channel, int32_t number) override { seen.push_back({0, channel, number}); }
    void OnNoteLearn(int32_t channel, int32_t note) override { seen.push_back({1, channel, note}); }
    std::vector<std::vector<int32_t>> seen;
};

TEST(YMIDIControllers, LearnEventsReachTheGUIThreadInOrder)
{
    QueuingWindowServices services;
    ScopedWindowServices scope(&services);
    YMIDIControllers records;
    LearnRecorder recorder;
    records.learnTarget = &recorder;
    services.calls.reserve(4);
    {
        YAllocationCounter::Scope counting;
        records.PostLearn(false, 3, 7);
        records.PostLearn(true, 3, 60);
        EXPECT_EQ(counting.Count(), 0);
    }
    EXPECT_EQ(services.calls.size(), 1u);
    services.RunAll();
    EXPECT_EQ(recorder.seen, (std::vector<std::vector<int32_t>>{{0, 3, 7}, {1, 3, 60}}));
    records.PostLearn(false, 1, 129);
    EXPECT_EQ(services.calls.size(), 1u);
    services.gui = false;
    records.PostLearn(false, 1, 1); // no GUI instance: nothing queued
    services.RunAll();
    EXPECT_EQ(recorder.seen.size(), 3u);
}

TEST(YMIDILearnFlags, FlaggedRecordsTakeTheSource)
{
    YMIDIControllers records;
    YMIDILearnFlags flags;
    EXPECT_FALSE(flags.LearnController(records, 2, 11));
    flags.controllers[4] = 1;
    flags.trigger = 1;
    EXPECT_TRUE(flags.LearnController(records, 2, 11));
    EXPECT_FALSE(flags.LearnController(records, 2, 11));
    EXPECT_EQ(records.controllers[4].channel, 2);
    EXPECT_EQ(records.controllers[4].controller, 11);
    EXPECT_EQ(records.controllers[3].controller, 1);
    EXPECT_EQ(records.triggerController, 11);
    EXPECT_EQ(records.Acquire().controllers[4].controller, 11);
    flags.noteControllers[0] = 1;
    EXPECT_TRUE(flags.LearnNote(records, 9, 72));
    EXPECT_EQ(records.noteControllers[0].note, 72);
    EXPECT_EQ(records.Acquire().noteControllers[0].channel, 9);
}

// --- The MIDI thread against an editing thread ---

TEST(YMIDIControllers, TheMIDIThreadSeesWholeEditsWithoutAllocating)
{
    ControllerRig rig;
    YMIDIControllers& r = rig.records;
    for (YMIDIControllerRecord& record : r.controllers)
        SetSwitch(record.enabled, true);
    // Learn-like edits: every record gets channel, controller and target of one step.
    auto step = [&](int32_t k) {
        for (YMIDIControllerRecord& record : r.controllers) {
            record.channel = 1 + k % 16;
            record.controller = k % 128;
            record.targetIndex = k % 8;
        }
    };
    r.Edit([&] {
        r.controllersEnabled = 1;
        step(0);
    });
    constexpr int32_t kEdits = 20000;
    std::atomic<bool> go{false};
    std::atomic<bool> done{false};
    std::atomic<int32_t> torn{0};
    std::thread editor([&] {
        while (!go.load())
            std::this_thread::yield();
        for (int32_t k = 1; k <= kEdits; ++k)
            r.Edit([&] { step(k); });
        done.store(true);
    });
    int32_t events = 0;
    // The MIDI thread's own allocations: the editing thread may allocate as it likes.
    YAllocationCounter::ThreadScope counting;
    go.store(true);
    while (!done.load() || events < 1000) {
        const YMIDIControllerSnapshot& s = r.Acquire();
        const YMIDIControllerSnapshot::Controller& first = s.controllers[0];
        for (const YMIDIControllerSnapshot::Controller& c : s.controllers)
            if (c.channel != first.channel || c.controller != first.controller || c.targetIndex != first.targetIndex ||
                (c.channel - 1) % 16 != c.controller % 16 || c.targetIndex != c.controller % 8)
                torn.fetch_add(1);
        // Every event is handled, whatever the editor does meanwhile.
        r.ApplyControllers(s, first.channel, first.controller, 0.5);
        ++events;
    }
    const int64_t allocations = counting.Count();
    editor.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(allocations, 0);
    // The last edit is what the MIDI thread reads now.
    EXPECT_EQ(r.Acquire().controllers[31].controller, kEdits % 128);
    int total = 0;
    for (int n : rig.adapter->sets)
        total += n;
    EXPECT_EQ(total, events * YMIDIControllers::ControllerCount);
}

} // namespace
