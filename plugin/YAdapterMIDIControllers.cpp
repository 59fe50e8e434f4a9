// The MIDI controllers, the note controllers and the preset-switch trigger of the adapter.
#include <algorithm>

#include "core/YBoundary.h"
#include "core/YStoreContext.h"
#include "core/YTranslate.h"
#include "plugin/YAdapterControllerEditor.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginPresetManager.h"

namespace {

// The identifiers of the plug-in's parameters.
class PluginIdentifiers : public YParameterIdentifiers
{
public:
    // The object only borrows the plug-in, so it must not outlive it. FindParameterByName makes
    // one on the stack for the length of a single lookup.
    explicit PluginIdentifiers(YAudioPlugin& plugin) : plugin_(plugin) {}
    int32_t GetIdentifierCount() override { return plugin_.GetParameterCount(); }
    YString GetIdentifier(int32_t index) override { return plugin_.GetParameterID(index); }

private:
    YAudioPlugin& plugin_;
};

// The context is the adapter that RegisterControllerParameters passes as `this`. The sender is
// ignored: whichever record value changed, the whole window is repainted.
void RunControllerParameterChanged(void* context, ParameterBaseCustom* /*sender*/)
{
    static_cast<YAudioEffectPluginToAudioPluginAdapter*>(context)->OnControllerParameterChanged();
}

} // namespace

// --- MIDI entries ---

void YAudioEffectPluginToAudioPluginAdapter::ProcessNote(const YMIDINoteEvent& event)
{
    YBoundary("YAudioEffectPluginToAudioPluginAdapter::ProcessNote", [&] {
        YAudioPlugin::ProcessNote(event);
        // One snapshot serves every step of the event, so the velocity, trigger and note
        // controller steps all work from the same record settings. The other MIDI entries follow
        // the same pattern.
        const YMIDIControllerSnapshot& s = midiControllers.Acquire();
        // Events count channels from 0, while the controller code is given them from 1: event
        // channel 0 is passed as 1, and 15 as 16. An event on a non-negative channel is thus never
        // passed as 0, the channel a record gets when the settings hold none.
        const int32_t channel = event.channel + 1;
        const bool on = event.noteOn != 0;
        midiControllers.ApplyVelocity(s, channel, event.velocity, on);
        // Velocity can only step forward. The other entries take the step, with its direction,
        // from ApplyPresetTrigger.
        if (midiControllers.VelocityTriggers(s, channel, on))
            SwitchPreset(+1);
        midiControllers.PostLearn(false, channel, YMIDIControllerNumbers::VelocityOn);
        midiControllers.ProcessNoteControllers(s, event, pitchBend, heldNoteCount, lastNoteOn);
        // A note event is offered to learning twice: above as the velocity controller (first
        // argument false) and here as a note number (true).
        midiControllers.PostLearn(true, channel, event.note);
    });
}

// Aftertouch is handled as one more controller under its reserved number. The note reaches only
// the base class; the controller records are given the channel, the number and the value, so they
// do not tell one key's aftertouch from another's.
void YAudioEffectPluginToAudioPluginAdapter::ProcessAftertouch(int32_t sampleOffset, double position, int32_t channel,
                                                               int32_t note, double value)
{
    YBoundary("YAudioEffectPluginToAudioPluginAdapter::ProcessAftertouch", [&] {
        YAudioPlugin::ProcessAftertouch(sampleOffset, position, channel, note, value);
        const YMIDIControllerSnapshot& s = midiControllers.Acquire();
        const int32_t number = YMIDIControllerNumbers::Aftertouch;
        midiControllers.ApplyControllers(s, channel + 1, number, value);
        // A step of 0 means that the trigger did not fire; anything else goes to SwitchPreset as
        // it is.
        if (const int32_t step = midiControllers.ApplyPresetTrigger(s, channel + 1, number, value))
            SwitchPreset(step);
        midiControllers.PostLearn(false, channel + 1, number);
    });
}

void YAudioEffectPluginToAudioPluginAdapter::ProcessPitchBend(int32_t sampleOffset, double position, int32_t channel,
                                                              double value)
{
    YBoundary("YAudioEffectPluginToAudioPluginAdapter::ProcessPitchBend", [&] {
        YAudioPlugin::ProcessPitchBend(sampleOffset, position, channel, value);
        const YMIDIControllerSnapshot& s = midiControllers.Acquire();
        const int32_t number = YMIDIControllerNumbers::PitchBend;
        // The bend comes as -1..1, whereas controller values run 0..1: -1 becomes 0, the centre 0
        // becomes 0.5 and 1 stays 1.
        const double unit = (value + 1.0) * 0.5;
        midiControllers.ApplyControllers(s, channel + 1, number, unit);
        if (const int32_t step = midiControllers.ApplyPresetTrigger(s, channel + 1, number, unit))
            SwitchPreset(step);
        // This call takes the raw bend, not the 0..1 value. A bend event carries no note, so the
        // held note count and the last note-on are handed over with it.
        midiControllers.RepeatFrequencyControllers(s, channel + 1, value, heldNoteCount.load(std::memory_order_relaxed),
                                                   lastNoteOn.load(std::memory_order_relaxed));
        midiControllers.PostLearn(false, channel + 1, number);
    });
}

// The controller number and value go through unchanged, and only the channel is shifted. The
// lambda answers true for every controller that it handles to the end, whether or not a record is
// assigned to it.
bool YAudioEffectPluginToAudioPluginAdapter::ProcessMIDIController(int32_t sampleOffset, double position,
                                                                   int32_t channel, int32_t controller, double value)
{
    return YBoundary("YAudioEffectPluginToAudioPluginAdapter::ProcessMIDIController", false, [&] {
        YAudioPlugin::ProcessMIDIController(sampleOffset, position, channel, controller, value);
        const YMIDIControllerSnapshot& s = midiControllers.Acquire();
        midiControllers.ApplyControllers(s, channel + 1, controller, value);
        if (const int32_t step = midiControllers.ApplyPresetTrigger(s, channel + 1, controller, value))
            SwitchPreset(step);
        midiControllers.PostLearn(false, channel + 1, controller);
        return true;
    });
}

// --- Parameters ---

void YAudioEffectPluginToAudioPluginAdapter::RegisterControllerParameters()
{
    midiControllers.SetPlugin(this);
    // The name is set before the parameter is created on the record's address. With i = 0 and
    // "Value" the record is named "Controller 1 Value". Each parameter wrapped here gets the same
    // change handler, so automation of a record repaints an open window.
    auto wrap = [&](YPluginParameterRecord& record, const YString& prefix, const char* ownName, const YString& group) {
        record.name = prefix + YString::CopyFromAnsi(ownName);
        CreateCustomParameter(&record, group, 73)->AddChangeHandler(&RunControllerParameterChanged, this);
    };
    const YString controllersGroup("MIDI controllers");
    for (int32_t i = 0; i < YMIDIControllers::ControllerCount; ++i) {
        YMIDIControllerRecord& r = midiControllers.controllers[i];
        // The names shown count from 1, but the elements in the settings count from 0: "Controller
        // 1 ..." is stored as "Controller0".
        const YString prefix = YString("Controller ") + YString::FromInt(i + 1) + YString(" ");
        wrap(r.enabled, prefix, "Enabled", controllersGroup);
        wrap(r.value, prefix, "Value", controllersGroup);
        wrap(r.maxValue, prefix, "MaxValue", controllersGroup);
        wrap(r.range, prefix, "Range", controllersGroup);
        wrap(r.invert, prefix, "Invert", controllersGroup);
    }
    const YString notesGroup("MIDI note controllers");
    for (int32_t i = 0; i < YMIDIControllers::NoteControllerCount; ++i) {
        YMIDINoteControllerRecord& r = midiControllers.noteControllers[i];
        const YString prefix = YString("Note controller ") + YString::FromInt(i + 1) + YString(" ");
        wrap(r.enabled, prefix, "Enabled", notesGroup);
        wrap(r.value, prefix, "Value", notesGroup);
        wrap(r.maxValue, prefix, "MaxValue", notesGroup);
    }
    // The two trigger parameters are created without the change handler, so their changes do not
    // repaint the settings window.
    CreateCustomParameter(&presetTriggerPrevious, YString(), 73);
    CreateCustomParameter(&presetTriggerNext, YString(), 73);
}

// The lookup tables and their built flags are members, so they last from one call to the next. The
// `::` is needed: without it the name would find this method instead of the free function. Callers
// may pass the same string as name and as nameField, as FindControllerTargets does.
int32_t YAudioEffectPluginToAudioPluginAdapter::FindParameterByName(const YString& name, YString* nameField)
{
    PluginIdentifiers identifiers(*this);
    return ::FindParameterByName(identifiers, controllerLookup, controllerLookupBuilt, noteControllerLookup,
                                 noteControllerLookupBuilt, name, nameField);
}

void YAudioEffectPluginToAudioPluginAdapter::FindControllerTargets()
{
    // The stored name is what identifies a target; the index is worked out from it again for the
    // current parameter list. One edit covers all records, so the pass counts as a single change.
    midiControllers.Edit([&] {
        for (YMIDIControllerRecord& r : midiControllers.controllers)
            r.targetIndex = FindParameterByName(r.targetName, &r.targetName);
        for (YMIDINoteControllerRecord& r : midiControllers.noteControllers)
            r.targetIndex = FindParameterByName(r.targetName, &r.targetName);
    });
}

// Returns the index of the chosen parameter. A negative result means that nothing was chosen,
// which is also the answer when there are no window services to show the tree.
int32_t YAudioEffectPluginToAudioPluginAdapter::SelectParameter(YControl* /*window*/, int32_t currentIndex)
{
    YPluginTreeSelection selection;
    selection.name = YString("ParameterSelector");
    selection.caption = YTranslate(YString("Select parameter"));
    selection.rootText = YTranslate(YString("Global"));
    selection.currentValue = currentIndex;
    const int32_t count = GetParameterCount();
    for (int32_t i = 0; i < count; ++i) {
        auto* item = new YPluginTreeSelection::Item;
        selection.items.Add(item);
        // The value is the parameter's index, the same numbering as currentValue above, so the
        // result can be used as a target index directly.
        item->value = i;
        GetParameterID(i).SplitByString(YString(" - "), item->path);
        if (item->path.GetCount() > 0) {
            // The last part becomes the leaf's text and the parts before it the branches: "Filter
            // - Cutoff" gives the text "Cutoff" under "Filter". The text must be copied before the
            // path is shortened, because shortening drops that part.
            item->text = item->path[item->path.GetCount() - 1];
            item->path.SetCount(item->path.GetCount() - 1);
        }
    }
    if (YThePluginWindowServices == nullptr)
        return -1;
    return YThePluginWindowServices->RunTreeSelection(selection);
}

void YAudioEffectPluginToAudioPluginAdapter::OnControllerParameterChanged()
{
    // The pointer is null while no settings window is open; parameter changes then have nothing to
    // repaint.
    if (controllerEditor != nullptr)
        controllerEditor->RepaintContents();
}

// --- The MIDI settings window's part ---

YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::ControllerEditor(
    YAudioEffectPluginToAudioPluginAdapter& owner)
    : adapter(owner)
{
    // The adapter does not own the window: both pointers are plain links that Detach takes back. A
    // window opened later replaces an earlier one in both.
    adapter.controllerEditor = this;
    adapter.midiControllers.learnTarget = this;
}

YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::~ControllerEditor()
{
    // Detach may already have run when the window was closed. A second call finds neither pointer
    // equal to this window and changes nothing.
    Detach();
}

void YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::Detach()
{
    // Only the window's own links are cleared. If window B was opened after A, both pointers name
    // B, and closing A must leave them alone.
    if (adapter.controllerEditor == this)
        adapter.controllerEditor = nullptr;
    if (adapter.midiControllers.learnTarget == this)
        adapter.midiControllers.learnTarget = nullptr;
}

bool YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::DescribePreset(YXmlItem& element, YContentRef& content,
                                                                              YControl*)
{
    return ::GetPresetCaption(element, content);
}

bool YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::StorePreset(YXmlItem& element, int32_t index,
                                                                           YControl* owner, bool replacing)
{
    YPluginPresetManager* names = adapter.GetPresetManager();
    // The name is asked before anything is written, so a refusal leaves the element without
    // controller records from this call.
    if (names == nullptr || !names->AskPresetName(element, index, owner, replacing))
        return false;
    YStoreContext context(true, &element);
    // Storing writes only the records that are switched on. The window's three enable switches and
    // the trigger's assignment belong to the adapter's Store and are not part of a preset.
    adapter.StoreControllers(context);
    return true;
}

bool YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::ApplyPreset(YXmlItem& element, YControl*)
{
    YStoreContext context(false, &element);
    // Loading stages every record first, with defaults for those missing from the preset, and then
    // writes them in one edit. Records from the earlier setup therefore do not linger.
    adapter.StoreControllers(context);
    UpdateControls();
    return true;
}

void YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::OnControllerLearn(int32_t channel, int32_t number)
{
    // The controls are bound again only when LearnController reports that it took the event. Note
    // learning below refreshes them every time.
    if (learnFlags.LearnController(adapter.midiControllers, channel, number))
        UpdateControls();
}

void YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::OnNoteLearn(int32_t channel, int32_t note)
{
    learnFlags.LearnNote(adapter.midiControllers, channel, note);
    UpdateControls();
}

bool YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::ChooseControllerTarget(YControl* window, int32_t record)
{
    if (record < 0 || record >= YMIDIControllers::ControllerCount)
        return false;
    // ChooseTarget receives references into the record itself, so the range check must come first:
    // a record equal to ControllerCount is already outside.
    return ChooseTarget(window, adapter.midiControllers.controllers[record].targetIndex,
                        adapter.midiControllers.controllers[record].targetName);
}

bool YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::ChooseNoteControllerTarget(YControl* window,
                                                                                          int32_t record)
{
    if (record < 0 || record >= YMIDIControllers::NoteControllerCount)
        return false;
    return ChooseTarget(window, adapter.midiControllers.noteControllers[record].targetIndex,
                        adapter.midiControllers.noteControllers[record].targetName);
}

bool YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::ChooseTarget(YControl* window, int32_t& targetIndex,
                                                                            YString& targetName)
{
    // The selection runs outside the edit, so the records are not locked while the user decides.
    const int32_t chosen = adapter.SelectParameter(window, targetIndex);
    if (chosen < 0)
        return false;
    const YString name = adapter.GetParameterID(chosen);
    // Index and name are written in one edit, so that no reader of the records finds the new index
    // beside the old name. The name was fetched beforehand to keep the edit short.
    adapter.midiControllers.Edit([&] {
        targetIndex = chosen;
        targetName = name;
    });
    UpdateControls();
    return true;
}

YString YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::GetValueText(int32_t targetIndex, double fieldValue)
{
    return adapter.GetParameterValueNameFrom01(targetIndex, fieldValue);
}

double YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::ParseValueText(int32_t targetIndex,
                                                                                const YString& text,
                                                                                double currentValue)
{
    // The current value is returned untouched, without clamping. Parsed results are limited: 1.4
    // gives 1.0 and -0.2 gives 0.0.
    if (text.IsEmpty())
        return currentValue;
    return std::clamp(adapter.ParseParameterValueName(targetIndex, text), 0.0, 1.0);
}

void YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::SetControllersEnabled(bool on)
{
    // The flag changes before the panel and the repaint, so that what is drawn shows the new
    // state. The records' own enabled switches stay as they are and count again once the group is
    // switched back on.
    adapter.midiControllers.Edit([&] { adapter.midiControllers.controllersEnabled = on ? 1 : 0; });
    EnablePanel(ControllersPanel, on);
    RepaintContents();
}

void YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::SetNoteControllersEnabled(bool on)
{
    adapter.midiControllers.Edit([&] { adapter.midiControllers.noteControllersEnabled = on ? 1 : 0; });
    EnablePanel(NoteControllersPanel, on);
    RepaintContents();
}

void YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::SetTriggerEnabled(bool on)
{
    // Only the switch changes. The trigger's controller and channel are kept, so switching it on
    // again brings back the same assignment.
    adapter.midiControllers.Edit([&] { adapter.midiControllers.triggerEnabled = on ? 1 : 0; });
    EnablePanel(TriggerPanel, on);
    RepaintContents();
}

YString YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::GetControllerRowText(int32_t record) const
{
    // A row outside the records gives an empty text, so a list may ask for one without checking
    // first.
    if (record < 0 || record >= YMIDIControllers::ControllerCount)
        return YString();
    return LockedName(adapter.midiControllers.controllers[record].targetName);
}

YString YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::GetNoteControllerRowText(int32_t record) const
{
    if (record < 0 || record >= YMIDIControllers::NoteControllerCount)
        return YString();
    return LockedName(adapter.midiControllers.noteControllers[record].targetName);
}

YString YAudioEffectPluginToAudioPluginAdapter::ControllerEditor::LockedName(const YString& name) const
{
    // The name arrives as a reference and is copied by the return while the guard is still held.
    // Loading may swap a record's text from another thread, so callers must get a copy, not the
    // reference.
    YLockGuard guard(adapter.midiControllers.editLock, -1);
    return name;
}
