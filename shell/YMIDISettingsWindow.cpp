/*
 * Shows and edits the plugin's MIDI controllers, note controllers and preset switch trigger. The
 * controls work on values kept in the window, not on the adapter's records: ReadRecords copies the
 * selected records into these values, and the change handlers write them back. One set of controls
 * thus serves all rows of a list, and a new selection has to reload it. Floating-point numbers and
 * the invert switch travel as relaxed atomics, while the remaining fields go through the records'
 * Edit and Inspect. The plugin methods at the end create, close and delete the window.
 */
#include "shell/YMIDISettingsWindow.h"

#include "shell/YCorvalenAudioEffectPlugin.h"

#include <algorithm>
#include <initializer_list>

#include "core/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YSwitcher.h"
#include "gui/controls/YTracker.h"
#include "gui/core/control/YDeferredDeletion.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "plugin/YMIDIControllers.h"
#include "plugin/YPluginParameterRecord.h"
#include "presets/YPresetManagerT.h"

namespace {

constexpr uint8_t LabelFlags = 24;
// For the three outer panels, which carry the Enable switches; the panels inside them use
// CaptionSection.
constexpr int32_t CaptionGroup = 2;
constexpr int32_t CaptionSection = 1;

struct NamedNumber
{
    int32_t number;
    const char* name;
};

// Searched by number and not by position, so gaps are allowed. Number 3, for example, has no entry
// and is shown as a bare number.
constexpr NamedNumber ControllerNames[] = {
    {0, "Bank select"},       {1, "Modulation wheel"},   {2, "Breath controller"},  {4, "Foot controller"},
    {5, "Portamento time"},   {6, "Data entry MSB"},     {7, "Main volume"},        {8, "Balance"},
    {10, "Pan"},              {12, "Effect control 1"},  {13, "Effect control 2"},  {16, "General purpose 1"},
    {17, "General purpose 2"}, {18, "General purpose 3"}, {19, "General purpose 4"}, {64, "Damper pedal"},
    {65, "Portamento"},       {66, "Sostenuto"},         {67, "Soft pedal"},        {68, "Legato footswitch"},
    {69, "Hold 2"},           {70, "Sound variation"},   {71, "Timbre/harmonic content"},
    {72, "Release time"},     {73, "Attack time"},       {74, "Brightness"},        {80, "General purpose 5"},
    {81, "General purpose 6"}, {82, "General purpose 7"}, {83, "General purpose 8"}, {84, "Portamento control"},
    {91, "Effects 1 depth"},  {92, "Effects 2 depth"},   {93, "Effects 3 depth"},   {94, "Effects 4 depth"},
    {95, "Effects 5 depth"},  {96, "Data increment"},    {97, "Data decrement"},    {121, "Reset controllers"},
    {122, "Local control"},   {123, "All notes off"},    {124, "Omni off"},         {125, "Omni on"},
    {126, "Mono on"},         {127, "Poly on"},
};

// The order is part of the data: the record keeps the mode as an index, with "Interval" as 4.
// Moving an entry would give existing records another meaning.
constexpr const char* RangeModeTexts[] = {"Up and down", "Full range", "Up only", "Down only", "Interval"};
// Indexed by the note record's mode in the same way, so new entries belong at the end.
constexpr const char* NoteModeTexts[] = {"Linear",   "Logarithmic", "On/Off", "On/Off (all octaves)",
                                         "Switch", "Switch (all octaves)"};

constexpr char WindowHelp[] =
    "<name>MIDI settings</name> window lets you configure, how the plugin reacts to various MIDI messages. You can use "
    "MIDI controllers, MIDI notes and you can also configure a controller to switch between presets, which is "
    "especially useful for realtime performances.";
constexpr char ParameterHelp[] = "<name>Parameter button</name> lets you choose the parameter being controlled. The "
                                 "set contains all automatable parameters.";
constexpr char ChannelHelp[] = "<name>Channel</name> defines controller MIDI channel.";
constexpr char ControllerHelp[] = "<name>Controller</name> defines source controller.";
constexpr char LearnHelp[] = "<name>Learn</name> enables or disables MIDI learn.";
constexpr char RangeModeHelp[] =
    "<name>Range mode</name> defines how the parameter range is deduced. <p><value>Up and down</value> mode makes the "
    "values go above and below selected <reference>Value</reference>, which is considered the center. The interval "
    "is compressed if necessary. For example, when value is 10% and range 100%, possible outputs are going from 0% "
    "to 20%, thus maximal interval around 10%.<p><value>Full range mode</value> is similar, except the interval is "
    "never compressed, so the selected value may not be the center anymore. For example, when value is 10% and range "
    "50%, possible outputs are going from 0% to 50%. But if value is 50%, then the interval is from 25% to 75%."
    "<p><value>Up/down only modes</value> goes from the selected value up/down only. For example, when value is 10% "
    "and range 50%, possible outputs are going from 10% to 60% in up only mode.<p><value>Interval mode</value> is the "
    "most simple and goes between specified value and maximal value.";
constexpr char ModeHelp[] =
    "<name>Mode</name> controls how the controller works. <value>Logarithmic</value> scale is useful for oscillator "
    "frequencies, however may not be useful for general parameters. <value>On/off</value> modes react only to single "
    "notes and can be used for triggers. <value>Switch</value> modes are similar, but only recognize when a note is "
    "pressed. In all octaves mode it doesn't matter which octave is used. So this is useful, when you for example "
    "want use any note C to switch something on and off.";

YString Tr(const char* text)
{
    return YTranslate(YString::BorrowStatic(text));
}

YContentRef Label(const char* text)
{
    return YContentRef(Tr(text), LabelFlags);
}

// Creates the panel but does not place it; each caller hands the result to a layout. A null help
// leaves the panel without a help text.
YPanel* AddPanel(YControl* parent, const char* name, const char* caption, int32_t captionType, const char* help)
{
    auto* panel = new YPanel(parent, YString::BorrowStatic(name), true);
    // As tall as its rows: the style's default panel size would run past the window's minimal
    // height and lay the panels below over one another.
    panel->shrinkToMinimal = 1;
    panel->SetCaption(Tr(caption), captionType);
    if (help != nullptr)
        panel->SetHelpText(Tr(help));
    return panel;
}

// The button is bound to the byte behind state, which must therefore outlive it; callers pass
// members of the window. The name serves both as identifier and, translated, as label.
YCaptionButton* AddCaptionSwitch(YControl* owner, const char* name, uint8_t* state, const char* help = nullptr)
{
    auto* button = new YCaptionButton(YString::BorrowStatic(name), Label(name), true, YValueBinding<uint8_t>(state));
    owner->AddLinkedParameter(button);
    if (help != nullptr)
        button->helpText = Tr(help);
    return button;
}

// Returns the control with its own type, so callers can connect handlers to it. They create the
// parent's grid before they add the first row.
template <class Control>
Control* AddRow(YControl* parent, const char* label, Control* control, const char* help)
{
    if (help != nullptr)
        control->SetHelpText(Tr(help));
    parent->AddLabeledRow(Label(label), control);
    return control;
}

} // namespace

// Works in both directions for four values: with nothing typed it formats the number, otherwise it
// parses the typed text into the number. Either way the target parameter of the selected record
// decides, so the number reads in that parameter's terms.
YString& YMIDISettingsWindow::ParameterText(YString& out, YValue& value, const YString& typed)
{
    // The context is the window, as the constructor registered it together with this function.
    auto* window = static_cast<YMIDISettingsWindow*>(value.GetDisplayTextContext());
    // Valid because the constructor registers this function for just four values, which must all
    // be of this number type. Registering it for a value of another type would break the cast.
    auto& number = static_cast<YValueNumber<double, double, 0, 0>&>(value);
    YMIDIControllers& records = window->adapter.midiControllers;
    // The value is recognised by its address: the two note values look into the note records, the
    // others into the controller records.
    const bool note = &value == &window->noteMinValue || &value == &window->noteMaxValue;
    const int32_t target =
        note ? records.noteControllers[std::clamp(window->selectedNoteController, 0,
                                                  YMIDIControllers::NoteControllerCount - 1)]
                   .targetIndex
             : records.controllers[std::clamp(window->selectedController, 0, YMIDIControllers::ControllerCount - 1)]
                   .targetIndex;
    if (typed.IsEmpty()) {
        out = window->GetValueText(target, number.GetValue());
    } else {
        number.SetValue(window->ParseValueText(target, typed, number.GetValue()));
        // Typed text has been used up by now, so nothing is handed back as display text.
        out = YString();
    }
    return out;
}

YString YMIDISettingsWindow::ControllerName(int32_t number)
{
    // Numbers from 128 on are sources beyond the 128 MIDI controllers and get their names
    // elsewhere. The constructor asks for 0 to 131, so four of them come this way.
    if (number >= 128)
        return GetControllerSourceName(number);
    YString text = YString::FromInt(number);
    // A known number gets its name behind it: 64 gives "64 - Damper pedal".
    for (const NamedNumber& named : ControllerNames)
        if (named.number == number)
            return text + YString(" - ") + YString::BorrowStatic(named.name);
    return text;
}

YMIDISettingsWindow::YMIDISettingsWindow(YAudioEffectPluginToAudioPluginAdapter& settingsOwner)
    : YWindow(nullptr, YString("MIDISettings"), Tr("MIDI settings"), 0), ControllerEditor(settingsOwner)
{
    // "All" takes index 0, so the index of each channel from 1 to 16 equals its number.
    channelNames.Add(Tr("All"));
    for (int32_t i = 1; i <= 16; ++i)
        channelNames.Add(YString::FromInt(i));
    for (int32_t i = 0; i < 132; ++i)
        controllerNames.Add(ControllerName(i));
    for (const char* text : RangeModeTexts)
        rangeModeNames.Add(Tr(text));
    for (const char* text : NoteModeTexts)
        noteModeNames.Add(Tr(text));
    // These four hold parameter values, whose text depends on the chosen target; depth is left out
    // and keeps its own display.
    for (YValue* value : std::initializer_list<YValue*>{&controllerValue, &controllerMaxValue, &noteMinValue,
                                                         &noteMaxValue})
        value->SetDisplayTextFunction(&ParameterText, this);

    SetHelpText(Tr(WindowHelp));
    saveSubControlState = 0;
    minimalClientWidth = 600;

    auto* manager = new YPresetManagerT<ControllerEditor>(this);
    manager->NamePrefix = adapter.pluginName + YString("Controllers");
    // Gives the manager this window as the control to refresh.
    manager->RefreshControl = this;
    // The window owns the manager from here on; the raw pointer is used just once more, for the
    // bar.
    presetManager.reset(manager);
    manager->AddPresetBar(this, true, false);

    // The states are copied before the panels are built, because the Enable buttons are bound to
    // this array and ShowEnables reads it.
    const YMIDIControllers& records = adapter.midiControllers;
    enables[ControllersPanel] = records.controllersEnabled;
    enables[NoteControllersPanel] = records.noteControllersEnabled;
    enables[TriggerPanel] = records.triggerEnabled;
    BuildControllers();
    BuildNotes();
    BuildTrigger();
    ShowEnables();
    AddOkCancelButtons(this, false);
    // Must follow the three build methods: ReadRecords sets the content of both parameter buttons
    // without a null test, and the repaint list is filled there.
    UpdateControls();
}

YMIDISettingsWindow::~YMIDISettingsWindow()
{
    // The controls point at the window's values: they go first.
    DeleteChildren();
    ClearLinkedParameters();
    // The preset bar was added to this window, so the manager goes only after the children.
    presetManager.reset();
}

void YMIDISettingsWindow::BuildControllers()
{
    YPanel* panel = AddPanel(this, "Controllers", "Controllers", CaptionGroup,
                             "<name>Controllers panel</name> contains settings of MIDI controllers.");
    panels[ControllersPanel] = panel;
    (new YLayoutTop(this))->AddControl(panel);
    // The switch sits in the panel's caption and stays usable while the panel's children are
    // disabled.
    enableButtons[ControllersPanel] = AddCaptionSwitch(panel, "Enable", &enables[ControllersPanel]);
    enableButtons[ControllersPanel]->onClick.Connect<&YMIDISettingsWindow::OnEnableClicked>(this);

    controllerList = new YMIDIRecordListBox<YControllerListBoxItem>(panel, YString("Controllers"));
    controllerList->minimalClientWidth = 150;
    // Fills in missing target names before the rows are made. It runs as one edit of the records
    // and leaves names that are already set alone.
    adapter.midiControllers.Edit([&] {
        for (int32_t i = 0; i < YMIDIControllers::ControllerCount; ++i) {
            YMIDIControllerRecord& record = adapter.midiControllers.controllers[i];
            if (record.targetName.IsEmpty())
                record.targetName = adapter.GetParameterID(record.targetIndex);
        }
    });
    controllerList->AddRecordRows(&adapter, YMIDIControllers::ControllerCount);
    controllerList->onSelectionChange.Connect<&YMIDISettingsWindow::OnControllerSelected>(this);
    (new YLayoutLeft(panel))->AddControl(controllerList);

    // Starts without text; ReadRecords puts in the name of the selected record's target.
    controllerParameter = new YButton(panel, YString("Parameter"), YContentRef(YString(), LabelFlags));
    controllerParameter->SetHelpText(Tr(ParameterHelp));
    controllerParameter->onClick.Connect<&YMIDISettingsWindow::OnControllerParameterClicked>(this);
    (new YLayoutTop(panel))->AddControl(controllerParameter);

    YPanel* midi = AddPanel(panel, "MIDI", "MIDI", CaptionSection, nullptr);
    (new YLayoutTop(panel))->AddControl(midi);
    // Bound to a copy for the selected record, not to the flag itself. OnLearnClicked stores the
    // copy, and ReadRecords loads it again after a change of selection.
    controllerLearnButton = AddCaptionSwitch(midi, "Learn", &controllerLearn, LearnHelp);
    controllerLearnButton->onClick.Connect<&YMIDISettingsWindow::OnLearnClicked>(this);
    new YLayoutGrid(midi, 4, 0);
    auto* channel = AddRow(midi, "Channel", new YSwitcher(midi, YString("Channel"), &controllerChannel), ChannelHelp);
    auto* source =
        AddRow(midi, "Controller", new YSwitcher(midi, YString("Controller"), &controllerSource), ControllerHelp);

    YPanel* values = AddPanel(panel, "Values", "Values", CaptionSection, nullptr);
    (new YLayoutTop(panel))->AddControl(values);
    new YLayoutGrid(values, 2, 0);
    auto* value = AddRow(values, "Value", new YTracker(values, YString("Value"), &controllerValue),
                         "<name>Value</name> defines center value (or minimum in case <reference>interval "
                         "mode</reference> is used).");
    auto* maxValue = AddRow(values, "Max value", new YTracker(values, YString("MaxValue"), &controllerMaxValue),
                            "<name>Max value</name> defines maximum value in case <reference>interval "
                            "mode</reference> is used.");
    auto* depth = AddRow(values, "Depth", new YTracker(values, YString("Depth"), &controllerDepth),
                         "<name>Depth</name> defines the value range, size of the interval from which the values are "
                         "used.");
    auto* rangeMode =
        AddRow(values, "Range mode", new YSwitcher(values, YString("Range mode"), &controllerRangeMode), RangeModeHelp);
    invertBox = new YCheckBox(values, YString("Invert"), Label("Invert"), YValueBinding<int8_t>(&controllerInvert));
    invertBox->SetHelpText(Tr("<name>Invert</name> checkbox inverts the controller shape, so minimum becomes maximum "
                              "etc."));
    (new YLayoutTop(values))->AddControl(invertBox);

    // One handler serves all these fields and writes the whole record, so a new field needs its
    // connection here, a line in the handler and one in ReadRecords.
    for (YControl* control : std::initializer_list<YControl*>{channel, source, value, maxValue, depth, rangeMode,
                                                              invertBox})
        control->onChange.Connect<&YMIDISettingsWindow::OnControllerFieldChanged>(this);
    // UpdateControls refreshes what is in this list. A control missing from it could go on showing
    // the previously selected record.
    for (YControl* control : std::initializer_list<YControl*>{value, maxValue, depth, invertBox})
        repaintList.Add(control);
    repaintList.Add(channel);
    repaintList.Add(source);
    repaintList.Add(rangeMode);
}

void YMIDISettingsWindow::BuildNotes()
{
    YPanel* panel = AddPanel(this, "Notes", "Notes", CaptionGroup,
                             "<name>Notes panel</name> contains settings of MIDI note controllers, thus if you want to "
                             "control parameters using MIDI keys.");
    panels[NoteControllersPanel] = panel;
    (new YLayoutTop(this))->AddControl(panel);
    enableButtons[NoteControllersPanel] = AddCaptionSwitch(panel, "Enable", &enables[NoteControllersPanel]);
    enableButtons[NoteControllersPanel]->onClick.Connect<&YMIDISettingsWindow::OnEnableClicked>(this);

    noteList = new YMIDIRecordListBox<YNoteControllerListBoxItem>(panel, YString("NoteControllers"));
    noteList->minimalClientWidth = 150;
    // As for the controllers: names first, in one edit, and then the rows that show them.
    adapter.midiControllers.Edit([&] {
        for (int32_t i = 0; i < YMIDIControllers::NoteControllerCount; ++i) {
            YMIDINoteControllerRecord& record = adapter.midiControllers.noteControllers[i];
            if (record.targetName.IsEmpty())
                record.targetName = adapter.GetParameterID(record.targetIndex);
        }
    });
    noteList->AddRecordRows(&adapter, YMIDIControllers::NoteControllerCount);
    noteList->onSelectionChange.Connect<&YMIDISettingsWindow::OnNoteControllerSelected>(this);
    (new YLayoutLeft(panel))->AddControl(noteList);

    noteParameter = new YButton(panel, YString("Parameter"), YContentRef(YString(), LabelFlags));
    noteParameter->SetHelpText(Tr(ParameterHelp));
    noteParameter->onClick.Connect<&YMIDISettingsWindow::OnNoteParameterClicked>(this);
    (new YLayoutTop(panel))->AddControl(noteParameter);

    YPanel* midi = AddPanel(panel, "MIDI", "MIDI", CaptionSection, nullptr);
    (new YLayoutTop(panel))->AddControl(midi);
    // The note side has a learn copy of its own, stored by the same handler as the controllers'
    // one.
    noteLearnButton = AddCaptionSwitch(midi, "Learn", &noteLearn, LearnHelp);
    noteLearnButton->onClick.Connect<&YMIDISettingsWindow::OnLearnClicked>(this);
    new YLayoutGrid(midi, 4, 0);
    auto* channel = AddRow(midi, "Channel", new YSwitcher(midi, YString("Channel"), &noteChannel), ChannelHelp);
    auto* note = AddRow(midi, "Note", new YSwitcher(midi, YString("Note"), &noteNumber),
                        "<name>Note</name> defines controller's target MIDI note. It is used only in On/off mode.");

    YPanel* values = AddPanel(panel, "Values", "Values", CaptionSection, nullptr);
    (new YLayoutTop(panel))->AddControl(values);
    new YLayoutGrid(values, 2, 0);
    auto* mode = AddRow(values, "Mode", new YSwitcher(values, YString("Mode"), &noteMode), ModeHelp);
    auto* minValue = AddRow(values, "Min value", new YTracker(values, YString("MinValue"), &noteMinValue),
                            "<name>Min value</name> defines minimum value for the target parameter.");
    auto* maxValue = AddRow(values, "Max value", new YTracker(values, YString("MaxValue"), &noteMaxValue),
                            "<name>Max value</name> defines maximum value for the target parameter.");
    // These all lead to OnNoteFieldChanged, which writes the selected note record as a whole.
    for (YControl* control : std::initializer_list<YControl*>{channel, note, mode, minValue, maxValue})
        control->onChange.Connect<&YMIDISettingsWindow::OnNoteFieldChanged>(this);
    repaintList.Add(minValue);
    repaintList.Add(maxValue);
    repaintList.Add(channel);
    repaintList.Add(note);
    repaintList.Add(mode);
}

void YMIDISettingsWindow::BuildTrigger()
{
    YPanel* panel = AddPanel(
        this, "PresetSwitchTrigger", "Preset switch trigger", CaptionGroup,
        "<name>Preset switch trigger panel</name> lets you select a MIDI controller, which will switch presets. It "
        "provides the same action as clicking the arrows next to the main preset button. When the controller value "
        "gets below 33%, previous preset is loaded. When the controller value gets above 66%, next preset is "
        "loaded.");
    panels[TriggerPanel] = panel;
    (new YLayoutTop(this))->AddControl(panel);
    enableButtons[TriggerPanel] = AddCaptionSwitch(panel, "Enable", &enables[TriggerPanel]);
    enableButtons[TriggerPanel]->onClick.Connect<&YMIDISettingsWindow::OnEnableClicked>(this);
    // Learning for the trigger is off whenever the window is built, whatever the flag was before.
    learnFlags.trigger = 0;
    // There is just one trigger, so the button works on the flag itself and needs no click handler
    // to copy it, unlike the other two Learn buttons.
    triggerLearnButton = AddCaptionSwitch(panel, "Learn", &learnFlags.trigger, LearnHelp);
    new YLayoutGrid(panel, 4, 0);
    // Set before the switchers are created, so they start with the stored channel and source.
    triggerChannel.SetByIndex(adapter.midiControllers.triggerChannel);
    triggerSource.SetByIndex(adapter.midiControllers.triggerController);
    auto* channel = AddRow(panel, "Channel", new YSwitcher(panel, YString("Channel"), &triggerChannel), ChannelHelp);
    auto* source =
        AddRow(panel, "Controller", new YSwitcher(panel, YString("Controller"), &triggerSource), ControllerHelp);
    channel->onChange.Connect<&YMIDISettingsWindow::OnTriggerFieldChanged>(this);
    source->onChange.Connect<&YMIDISettingsWindow::OnTriggerFieldChanged>(this);
    repaintList.Add(channel);
    repaintList.Add(source);
}

void YMIDISettingsWindow::ReadRecords()
{
    YMIDIControllers& records = adapter.midiControllers;
    // The selection may lie outside the list; -1 is read as record 0, and a number past the end as
    // the last record.
    const int32_t c = std::clamp(selectedController, 0, YMIDIControllers::ControllerCount - 1);
    const int32_t n = std::clamp(selectedNoteController, 0, YMIDIControllers::NoteControllerCount - 1);
    YString controllerTarget;
    YString noteTarget;
    // The fields that change under Edit are copied together here. The target names go into local
    // strings, so the buttons are changed after the inspection has ended.
    records.Inspect([&] {
        const YMIDIControllerRecord& r = records.controllers[c];
        controllerTarget = r.targetName;
        controllerChannel.SetByIndex(r.channel);
        controllerSource.SetByIndex(r.controller);
        controllerRangeMode.SetByIndex(r.rangeMode);
        const YMIDINoteControllerRecord& q = records.noteControllers[n];
        noteTarget = q.targetName;
        noteChannel.SetByIndex(q.channel);
        // The note is taken as a value, while the fields around it are set by index;
        // OnNoteFieldChanged mirrors this with GetValue.
        noteNumber.SetValue(q.note);
        noteMode.SetByIndex(q.mode);
        triggerChannel.SetByIndex(records.triggerChannel);
        triggerSource.SetByIndex(records.triggerController);
    });
    const YMIDIControllerRecord& r = records.controllers[c];
    // Read outside the inspection, one atomic number at a time. Relaxed order makes each read
    // whole but promises no common moment for all of them.
    controllerValue.SetValue(YLoadRelaxed(r.value.floatValue.value));
    controllerMaxValue.SetValue(YLoadRelaxed(r.maxValue.floatValue.value));
    controllerDepth.SetValue(YLoadRelaxed(r.range.floatValue.value));
    // Brought to 0 or 1, so that the check box gets no other number.
    controllerInvert = static_cast<int8_t>(YLoadRelaxed(r.invert.switchValue.value) != 0 ? 1 : 0);
    const YMIDINoteControllerRecord& q = records.noteControllers[n];
    noteMinValue.SetValue(YLoadRelaxed(q.value.floatValue.value));
    noteMaxValue.SetValue(YLoadRelaxed(q.maxValue.floatValue.value));
    // The flags belong to the record and the copies to the buttons, so another selection shows its
    // own learn state.
    controllerLearn = learnFlags.controllers[c];
    noteLearn = learnFlags.noteControllers[n];
    controllerParameter->SetContent(YContentRef(controllerTarget, LabelFlags));
    noteParameter->SetContent(YContentRef(noteTarget, LabelFlags));
}

void YMIDISettingsWindow::UpdateControls()
{
    // First the values, then the controls bound to them; the other way round they would show the
    // previous record.
    ReadRecords();
    for (int32_t i = 0; i < repaintList.GetCount(); ++i)
        repaintList[i]->Actualise();
}

void YMIDISettingsWindow::RepaintContents()
{
    UpdateControls();
    // The lists are not in repaintList, so they are refreshed here by themselves.
    if (controllerList != nullptr)
        controllerList->Actualise();
    if (noteList != nullptr)
        noteList->Actualise();
}

void YMIDISettingsWindow::Actualise()
{
    // Reads the records before the base class refreshes the window, so that it works with current
    // values.
    UpdateControls();
    YWindow::Actualise();
}

void YMIDISettingsWindow::EnablePanel(Panel panel, bool on)
{
    // A panel outside the enumeration or not yet built is ignored.
    if (panel < ControllersPanel || panel > TriggerPanel || panels[panel] == nullptr)
        return;
    // The panel's children go off, not the panel: its caption holds the Enable switch that
    // turns them on again.
    auto guard = LockExclusive();
    YPanel* shown = panels[panel];
    // An unchanged state ends here, without a repaint and without moving the focus.
    if ((shown->passesEnabledToChildren != 0) == on)
        return;
    shown->passesEnabledToChildren = on ? 1 : 0;
    shown->InvalidateControl();
    // Keyboard input must not stay with a control that has just been disabled. The focus moves on
    // only if its control is really off in the tree, so one that is still usable keeps it.
    if (!on && shown->IsOnFocusPath())
        if (YControl* focus = topWindow->focusControl; focus != nullptr && !focus->IsEnabledInTree())
            focus->FocusNext();
}

void YMIDISettingsWindow::ShowEnables()
{
    // The numbers 0 to 2 serve both as the panel and as the index of its state.
    for (int32_t i = 0; i < 3; ++i)
        EnablePanel(static_cast<Panel>(i), enables[i] != 0);
}

bool YMIDISettingsWindow::ApplyPreset(YXmlItem& element, YControl* control)
{
    // The preset changes the records without going through the controls, so they are read again
    // afterwards.
    ControllerEditor::ApplyPreset(element, control);
    UpdateLayout();
    UpdateControls();
    return true;
}

void YMIDISettingsWindow::OnClose()
{
    YWindow::OnClose();
    // Hidden, not gone: the adapter no longer shows its changes here.
    Detach();
}

void YMIDISettingsWindow::OnEnableClicked(YOnItemParams<YCaptionButton*>*)
{
    // Shared by the three Enable buttons and relies on the clicked one having updated its entry
    // already. All three states are passed on; the two that were not clicked just repeat theirs.
    SetControllersEnabled(enables[ControllersPanel] != 0);
    SetNoteControllersEnabled(enables[NoteControllersPanel] != 0);
    SetTriggerEnabled(enables[TriggerPanel] != 0);
    UpdateLayout();
}

void YMIDISettingsWindow::OnLearnClicked(YOnItemParams<YCaptionButton*>*)
{
    // Both copies are stored, whichever button was clicked. Without this step the next ReadRecords
    // would put the old state back.
    learnFlags.controllers[std::clamp(selectedController, 0, YMIDIControllers::ControllerCount - 1)] = controllerLearn;
    learnFlags.noteControllers[std::clamp(selectedNoteController, 0, YMIDIControllers::NoteControllerCount - 1)] =
        noteLearn;
}

void YMIDISettingsWindow::OnControllerSelected(YOnNotifyParams*)
{
    // Stored as the list gives it, even when nothing is selected; the code that indexes the
    // records here clamps it.
    selectedController = controllerList->selectedIndex;
    // Has to happen before a field can change, because the handlers write all the window's values
    // into the record selected now.
    UpdateControls();
    UpdateLayout();
}

void YMIDISettingsWindow::OnNoteControllerSelected(YOnNotifyParams*)
{
    // Independent of the controller list: each list keeps its own selection, and ReadRecords loads
    // both.
    selectedNoteController = noteList->selectedIndex;
    UpdateControls();
    UpdateLayout();
}

void YMIDISettingsWindow::OnControllerParameterClicked(YOnClickParams*)
{
    // Lasts to the end of the method, and so covers the choice of a parameter as well as the new
    // layout.
    YBusyScope busy(this);
    // The layout is renewed only when the call reports success.
    if (ChooseControllerTarget(this, selectedController))
        UpdateLayout();
}

void YMIDISettingsWindow::OnNoteParameterClicked(YOnClickParams*)
{
    YBusyScope busy(this);
    if (ChooseNoteControllerTarget(this, selectedNoteController))
        UpdateLayout();
}

void YMIDISettingsWindow::OnControllerFieldChanged(YOnNotifyParams*)
{
    // The same clamp as in ReadRecords, so that the numbers go back to the record they came from.
    const int32_t c = std::clamp(selectedController, 0, YMIDIControllers::ControllerCount - 1);
    YMIDIControllers& records = adapter.midiControllers;
    YMIDIControllerRecord& r = records.controllers[c];
    // Writes every field, not just the changed one. That is harmless as long as the window's
    // values match the selected record, which UpdateControls sees to after each selection.
    YStoreRelaxed(r.value.floatValue.value, controllerValue.GetValue());
    YStoreRelaxed(r.maxValue.floatValue.value, controllerMaxValue.GetValue());
    YStoreRelaxed(r.range.floatValue.value, controllerDepth.GetValue());
    YStoreRelaxed(r.invert.switchValue.value, static_cast<uint8_t>(controllerInvert != 0 ? 1 : 0));
    // Channel, source and range mode change together in one edit, so an Inspect does not meet half
    // of them.
    records.Edit([&] {
        r.channel = controllerChannel.GetIndex();
        r.controller = controllerSource.GetIndex();
        r.rangeMode = controllerRangeMode.GetIndex();
    });
}

void YMIDISettingsWindow::OnNoteFieldChanged(YOnNotifyParams*)
{
    const int32_t n = std::clamp(selectedNoteController, 0, YMIDIControllers::NoteControllerCount - 1);
    YMIDIControllers& records = adapter.midiControllers;
    YMIDINoteControllerRecord& r = records.noteControllers[n];
    // The minimum is kept in the record's value field and the maximum in maxValue, just as
    // ReadRecords reads them.
    YStoreRelaxed(r.value.floatValue.value, noteMinValue.GetValue());
    YStoreRelaxed(r.maxValue.floatValue.value, noteMaxValue.GetValue());
    records.Edit([&] {
        r.channel = noteChannel.GetIndex();
        r.note = noteNumber.GetValue();
        r.mode = noteMode.GetIndex();
    });
}

void YMIDISettingsWindow::OnTriggerFieldChanged(YOnNotifyParams*)
{
    YMIDIControllers& records = adapter.midiControllers;
    // Both fields belong to the records as a whole, so no selection is involved.
    records.Edit([&] {
        records.triggerChannel = triggerChannel.GetIndex();
        records.triggerController = triggerSource.GetIndex();
    });
}

// --- The shell's part ---

YObject* YCorvalenAudioEffectPlugin::MakeMIDISettingsWindow()
{
    // Passes the plugin itself as the adapter, and the window keeps working on it; the window must
    // not outlive the plugin.
    auto* window = new YMIDISettingsWindow(*this);
    window->ShowWindow();
    return window;
}

void YCorvalenAudioEffectPlugin::DeleteMIDISettingsWindow(YObject* window)
{
    // A control may still be inside one of its own handlers, so its deletion is deferred. Other
    // objects are deleted at once, and null falls through to a delete that does nothing.
    if (auto* control = dynamic_cast<YControl*>(window))
        YDeleteWhenIdle(control);
    else
        delete window;
}

void YCorvalenAudioEffectPlugin::SetEditorOpen(bool open)
{
    // The base class goes first in both directions; the rest concerns closing alone.
    YAudioEffectPluginToAudioPluginAdapter::SetEditorOpen(open);
    if (open)
        return;
    // The cast yields null when there is no settings window, and one that is already hidden is not
    // closed again. Close does not delete here: that is left to DeleteMIDISettingsWindow.
    if (auto* window = dynamic_cast<YControl*>(controllerEditorWindow))
        if (window->visible != 0)
            window->Close(0);
}
