// The adapter's MIDI controllers end to end: registration of their parameters, raw MIDI
// through the adapter's entries to the target parameter, the preset trigger, learn through
// the MIDI settings window's part, and a MIDI path that never allocates.
#include <gtest/gtest.h>

#include <vector>

#include "plugin/YAdapterControllerEditor.h"
#include "plugin/YEffectAdapterTestSupport.h"
#include "plugin/YWindowServicesTestSupport.h"
#include "support/YAllocationCounter.h"

namespace {

// Delivers one short MIDI message on the calling thread, so a test can read its effect on the next
// line. The low four bits of the status are the channel counted from 0, while the records count
// from 1: 0xB2 is the records' channel 3.
void Send(YAudioPlugin& plugin, uint8_t status, uint8_t first, uint8_t second)
{
    const uint8_t bytes[4] = {status, first, second, 0};
    plugin.ProcessMIDIEvent(0, bytes);
}

constexpr int32_t kLevel = AdapterTestEffect::RecordLevel; // global index 1

double Level(CountingAdapter& adapter)
{
    return adapter.GetParameter(kLevel);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, RegistersTheControllerParametersAfterTheEffects)
{
    CountingAdapter adapter;
    Initialize(adapter);
    // The effect's own two parameters take indices 0 and 1. The 258 that follow are 32 controllers
    // of 5 fields (160), 32 note controllers of 3 (96) and the two preset triggers.
    ASSERT_EQ(adapter.GetParameterCount(), 2 + 258);
    int keyed = 0;
    for (int32_t i = 0; i < adapter.GetAutomationAdapterCount(); ++i)
        keyed += adapter.GetAutomationAdapter(i)->orderKey == 73;
    EXPECT_EQ(keyed, 258);
    struct Case
    {
        int32_t index;
        const char* id;
    };
    // The fields of one record lie side by side, so record i of the controllers starts at 2 + 5 *
    // i. The first and last entries of each block pin its borders: 161 ends the controllers, 162
    // to 257 are the note controllers, 258 and 259 the triggers. The names count from 1, the
    // arrays from 0.
    const Case cases[] = {
        {2, "MIDI controllers - Controller 1 Enabled"},
        {5, "MIDI controllers - Controller 1 Range"},
        {2 + 5 * 32 - 1, "MIDI controllers - Controller 32 Invert"},
        {2 + 5 * 32, "MIDI note controllers - Note controller 1 Enabled"},
        {2 + 5 * 32 + 3 * 32 - 1, "MIDI note controllers - Note controller 32 MaxValue"},
        {2 + 256, "Preset trigger - previous"},
        {2 + 257, "Preset trigger - next"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adapter.GetParameterID(c.index), YString::CopyFromAnsi(c.id)) << c.index;
    EXPECT_EQ(adapter.GetParameterName(5), YString("Controller 1 Range"));
    // The records are the parameters: automation reaches the MIDI thread's reading.
    adapter.SetParameter(5, 0.25, false);
    EXPECT_DOUBLE_EQ(adapter.midiControllers.controllers[0].range.floatValue.value, 0.25);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, RawMIDIMovesTheTargetParameter)
{
    CountingAdapter adapter;
    Initialize(adapter);
    YMIDIControllers& m = adapter.midiControllers;
    struct Case
    {
        const char* what;
        int32_t number;
        uint8_t status, first, second;
        double level;
    };
    // Numbers from 128 up select sources that are not control changes. Both kinds of pressure
    // share 128, but channel pressure carries its value in the first data byte and polyphonic
    // pressure in the second. Velocities map from 1 upwards, (v - 1) / 127, so 64 gives 63/127 and
    // not 64/127.
    const Case cases[] = {
        {"controller 1 at 127", 1, 0xB0, 1, 127, 1.0},
        {"controller 1 at 0", 1, 0xB0, 1, 0, 0.0},
        {"channel pressure", 128, 0xD0, 64, 0, 64.0 / 127.0},
        {"polyphonic pressure", 128, 0xA0, 60, 127, 1.0},
        {"pitch bend down", 129, 0xE0, 0, 0, 0.0},
        {"pitch bend up", 129, 0xE0, 0x7F, 0x7F, 1.0},
        {"velocity of a note-on", 131, 0x90, 60, 64, 63.0 / 127.0},
        {"velocity of a note-off", 130, 0x80, 60, 101, 100.0 / 127.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The enabled switch is itself a registered parameter, so it is stored directly as an
        // atomic value; the plain fields below change inside Edit.
        YStoreRelaxed(m.controllers[0].enabled.switchValue.value, uint8_t{1});
        m.Edit([&] {
            m.controllersEnabled = 1;
            m.controllers[0].targetIndex = kLevel;
            m.controllers[0].controller = c.number;
        });
        // Puts the level where no case expects it, so a message that is ignored fails. Even the
        // nearest results, 63/127 and 64/127, are about 0.004 away, far beyond the tolerance.
        adapter.SetParameter(kLevel, 0.5, false);
        // Velocity 1 and not 0, since MIDI treats a note-on with velocity 0 as a note-off.
        if (c.number == 130)
            Send(adapter, 0x90, 60, 1); // a held note for the note-off
        Send(adapter, c.status, c.first, c.second);
        EXPECT_NEAR(Level(adapter), c.level, 1e-12);
    }
    // Another channel than the record's does nothing.
    m.Edit([&] {
        m.controllers[0].controller = 7;
        m.controllers[0].channel = 2;
    });
    adapter.SetParameter(kLevel, 0.5, false);
    Send(adapter, 0xB0, 7, 0);
    EXPECT_DOUBLE_EQ(Level(adapter), 0.5);
    // Status 0xB1 is channel 2, which matches the record. Only the channel differs from the
    // message before, so the channel alone decides.
    Send(adapter, 0xB1, 7, 0);
    EXPECT_DOUBLE_EQ(Level(adapter), 0.0);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, ATriggerOnController1SwitchesPresets)
{
    CountingAdapter adapter;
    Initialize(adapter);
    // With the update thread stopped and joined, the test takes each request itself, and the
    // result of RunPendingRequest tells whether the message just sent made one.
    adapter.GetAutomationUpdateThread()->RequestStop();
    adapter.GetAutomationUpdateThread()->Wait(-1);
    YMIDIControllers& m = adapter.midiControllers;
    m.Edit([&] {
        m.triggerEnabled = 1;
        m.triggerController = 1;
    });
    // The trigger compares each value with the one before, so these messages depend on their
    // order; adding or moving one changes what the later ones do.
    Send(adapter, 0xB0, 1, 64); // 0.5 from the start value 0.5: nothing
    EXPECT_FALSE(adapter.RunPendingRequest());
    Send(adapter, 0xB0, 1, 25); // 0.5 -> 0.2: previous
    EXPECT_TRUE(adapter.RunPendingRequest());
    // One total tells the directions apart: a step back counts -1000 and a step forward +1, hence
    // -1000, then -999, then -998.
    EXPECT_EQ(adapter.manager->steps.load(), -1000);
    Send(adapter, 0xB0, 1, 38); // 0.2 -> 0.3: nothing
    EXPECT_FALSE(adapter.RunPendingRequest());
    Send(adapter, 0xB0, 1, 114); // 0.3 -> 0.9: next
    EXPECT_TRUE(adapter.RunPendingRequest());
    EXPECT_EQ(adapter.manager->steps.load(), -999);
    // A velocity trigger always steps forward.
    m.Edit([&] { m.triggerController = YMIDIControllerNumbers::VelocityOn; });
    Send(adapter, 0x90, 60, 100);
    EXPECT_TRUE(adapter.RunPendingRequest());
    EXPECT_EQ(adapter.manager->steps.load(), -998);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, NoteControllersAndTheHeldNoteCount)
{
    CountingAdapter adapter;
    Initialize(adapter);
    YMIDIControllers& m = adapter.midiControllers;
    YStoreRelaxed(m.noteControllers[0].enabled.switchValue.value, uint8_t{1});
    m.Edit([&] {
        m.noteControllersEnabled = 1;
        m.noteControllers[0].targetIndex = kLevel;
    });
    Send(adapter, 0x90, 60, 100);
    // The value follows the pitch of the note, not its velocity. The tolerance matches the four
    // decimals of the constant.
    EXPECT_NEAR(Level(adapter), 0.4726, 5e-5);
    EXPECT_EQ(adapter.heldNoteCount.load(), 1);
    Send(adapter, 0xE0, 0x7F, 0x7F); // one semitone up while held
    EXPECT_DOUBLE_EQ(Level(adapter), NoteFrequencyValue(61, 0.0, YMIDINoteControllerModes::Logarithmic, 0.0, 1.0));
    // Sustained: the key's note-off does not count, the pedal's does.
    Send(adapter, 0xB0, 64, 127);
    Send(adapter, 0x80, 60, 0);
    EXPECT_EQ(adapter.heldNoteCount.load(), 1);
    Send(adapter, 0xB0, 64, 0);
    EXPECT_EQ(adapter.heldNoteCount.load(), 0);
    Send(adapter, 0x90, 62, 100);
    // Note 62 never gets a note-off, so only the reset in InitProcessing can bring the count back
    // to 0.
    adapter.InitProcessing();
    EXPECT_EQ(adapter.heldNoteCount.load(), 0);
}

// Takes the place of the visible window and records the calls it receives. Constructing it
// registers it with the adapter, and destroying it unregisters it, so it must not outlive the
// adapter.
class CountingWindow : public YAudioEffectPluginToAudioPluginAdapter::ControllerEditor
{
public:
    using ControllerEditor::ControllerEditor;
    void UpdateControls() override { ++updates; }
    void RepaintContents() override { ++repaints; }
    // Packs panel and state into one number: panel 0 switched on gives 1, panel 2 switched off
    // gives 20.
    void EnablePanel(Panel panel, bool on) override { enabled.push_back(panel * 10 + (on ? 1 : 0)); }
    int updates = 0;
    int repaints = 0;
    std::vector<int> enabled;
};

TEST(YAudioEffectPluginToAudioPluginAdapter, LearnThroughTheMIDISettingsWindow)
{
    QueuingWindowServices services;
    ScopedWindowServices scope(&services);
    CountingAdapter adapter;
    Initialize(adapter);
    // Drops the calls queued during set-up, so that RunAll below runs only what is queued from
    // here on.
    services.calls.clear();
    YMIDIControllers& m = adapter.midiControllers;
    {
        // The inner block destroys the window while the adapter still lives, so the checks after
        // it can see what the adapter is left holding.
        CountingWindow window(adapter);
        EXPECT_EQ(adapter.controllerEditor, &window);
        // Arms the third controller row and the sixth note row. The controller row stays armed
        // after its first message, so the note-on replaces what controller 7 taught it.
        window.learnFlags.controllers[2] = 1;
        window.learnFlags.noteControllers[5] = 1;
        Send(adapter, 0xB2, 7, 100);  // channel 3, controller 7
        Send(adapter, 0x93, 65, 100); // channel 4, note 65
        services.RunAll();
        EXPECT_EQ(m.controllers[2].channel, 4); // the note-on's velocity learn came last
        EXPECT_EQ(m.controllers[2].controller, YMIDIControllerNumbers::VelocityOn);
        EXPECT_EQ(m.noteControllers[5].channel, 4);
        EXPECT_EQ(m.noteControllers[5].note, 65);
        // A row that was not armed keeps its controller number.
        EXPECT_EQ(m.controllers[1].controller, 1);
        EXPECT_GT(window.updates, 0);

        // The parameter button: the selection shows every parameter, split at " - ".
        services.answer = kLevel;
        EXPECT_TRUE(window.ChooseControllerTarget(nullptr, 4));
        EXPECT_EQ(services.shown, adapter.GetParameterCount());
        EXPECT_EQ(services.caption, YString("Select parameter"));
        // The third entry is global index 2, the first parameter after the effect's two. Its ID is
        // split into the path before the separator and the text after it.
        EXPECT_EQ(services.thirdText, YString("Controller 1 Enabled"));
        EXPECT_EQ(services.thirdPath, YString("MIDI controllers"));
        EXPECT_EQ(m.controllers[4].targetIndex, kLevel);
        EXPECT_EQ(window.GetControllerRowText(4), YString("Level"));
        // An answer of -1 stands for no choice, which the call reports as false.
        services.answer = -1;
        EXPECT_FALSE(window.ChooseNoteControllerTarget(nullptr, 0));
        EXPECT_EQ(services.current, 0);

        // Value fields in the target's units; an empty text keeps the value.
        EXPECT_EQ(window.ParseValueText(kLevel, YString(), 0.3), 0.3);
        // A number past the upper end becomes 1.0, the top of the normalized range; the fallback
        // 0.3 is not used for it.
        EXPECT_EQ(window.ParseValueText(kLevel, YString("7"), 0.3), 1.0);

        window.SetControllersEnabled(true);
        window.SetTriggerEnabled(false);
        // Reads through Acquire rather than the field, which shows that the window's setter also
        // published its change to readers.
        EXPECT_EQ(m.Acquire().controllersEnabled, 1);
        EXPECT_EQ(window.enabled, (std::vector<int>{1, 20}));
        // Earlier calls may have repainted already, so only the difference counts.
        const int before = window.repaints;
        adapter.OnControllerParameterChanged();
        EXPECT_EQ(window.repaints, before + 1);
    }
    // Both pointers must be cleared with the window, or a later parameter change or learned
    // message would reach a destroyed object.
    EXPECT_EQ(adapter.controllerEditor, nullptr);
    EXPECT_EQ(m.learnTarget, nullptr);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, TheMIDIEntriesAllocateNothing)
{
    CountingAdapter adapter;
    Initialize(adapter);
    YMIDIControllers& m = adapter.midiControllers;
    // Every row is switched on, so each message has to pass through all the records.
    for (int32_t i = 0; i < 32; ++i) {
        YStoreRelaxed(m.controllers[i].enabled.switchValue.value, uint8_t{1});
        YStoreRelaxed(m.noteControllers[i].enabled.switchValue.value, uint8_t{1});
    }
    m.Edit([&] {
        m.controllersEnabled = 1;
        m.noteControllersEnabled = 1;
        m.triggerEnabled = 1;
        for (int32_t i = 0; i < 32; ++i) {
            // Targets cycle through 0, 1 and 2. Index 2 is the enabled switch of controller 1, so
            // the messages also write to one of the MIDI records themselves.
            m.controllers[i].targetIndex = i % 3;
            m.noteControllers[i].targetIndex = i % 3;
            // Takes the modes 0 to 5 in turn, each on at least five rows.
            m.noteControllers[i].mode = i % 6;
        }
    });
    // This thread's allocations only: the automation-update thread runs meanwhile.
    YAllocationCounter::ThreadScope counting;
    // Nothing is checked inside the loop, because an assertion could allocate on this thread and
    // be counted. The controller values 0, 40, 80 and 120 stay within MIDI's seven bits.
    for (int k = 0; k < 4; ++k) {
        Send(adapter, 0x90, 60, 100);
        Send(adapter, 0xB0, 1, static_cast<uint8_t>(k * 40));
        Send(adapter, 0xE0, 0, 0x50);
        Send(adapter, 0xD0, 30, 0);
        Send(adapter, 0x80, 60, 0);
    }
    EXPECT_EQ(counting.Count(), 0);
}

} // namespace
