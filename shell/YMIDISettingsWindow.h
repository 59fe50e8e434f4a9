#pragma once
// The MIDI settings window: the adapter's 32 controller and 32 note controller assignments and
// the preset switch trigger, edited in place, with presets of whole MIDI setups. The values
// behind the controls are the window's own; a change goes into the selected record at once
// (plain fields through the records' edit, which publishes them to the audio thread).
#include <memory>

#include "core/YStringList.h"
#include "core/YValueList.h"
#include "core/YValueNumber.h"
#include "core/YValueUnits.h"
#include "gui/core/control/YControl.h"
#include "plugin/YAdapterControllerEditor.h"
#include "shell/YControllerListBox.h"

class YButton;
class YCaptionButton;
class YCheckBox;
class YPanel;
class YPresetManagerBase;

class YMIDISettingsWindow : public YWindow, public YAudioEffectPluginToAudioPluginAdapter::ControllerEditor
{
public:
    using NameList = YValueList<YString, const YStringList&, int>;

    explicit YMIDISettingsWindow(YAudioEffectPluginToAudioPluginAdapter& settingsOwner);
    ~YMIDISettingsWindow() override;

    // --- ControllerEditor ---
    void UpdateControls() override;
    void RepaintContents() override;
    void EnablePanel(Panel panel, bool on) override;
    bool ApplyPreset(YXmlItem& element, YControl* control) override;

    // The window's own repaint request shows the records again.
    void Actualise() override;
    void PaintContent(YDrawer*) override {}
    void OnClose() override;

    // --- Handlers ---
    void OnEnableClicked(YOnItemParams<YCaptionButton*>* params);
    void OnLearnClicked(YOnItemParams<YCaptionButton*>* params);
    void OnControllerSelected(YOnNotifyParams* params);
    void OnNoteControllerSelected(YOnNotifyParams* params);
    void OnControllerParameterClicked(YOnClickParams* params);
    void OnNoteParameterClicked(YOnClickParams* params);
    void OnControllerFieldChanged(YOnNotifyParams* params);
    void OnNoteFieldChanged(YOnNotifyParams* params);
    void OnTriggerFieldChanged(YOnNotifyParams* params);

    // The value text of Value, Max value and Min value: the selected record's target
    // parameter's own text at the field's value; typed text parsed by that parameter.
    static YString& ParameterText(YString& out, YValue& value, const YString& typed);
    // The 132 names of the Controller list: numbers with their controller names, then
    // aftertouch, pitch-bend and the two velocities.
    static YString ControllerName(int32_t number);

    YStringList channelNames;
    YStringList controllerNames;
    YStringList rangeModeNames;
    YStringList noteModeNames;

    // The controller panel's values.
    NameList controllerChannel{YValueBinding<int>(0), channelNames, 17};
    NameList controllerSource{YValueBinding<int>(1), controllerNames, 132};
    YValueNumber<double, double, 0, 0> controllerValue{YValueBinding<double>(0.0), 0.0, 1.0};
    YValueNumber<double, double, 0, 0> controllerMaxValue{YValueBinding<double>(1.0), 0.0, 1.0};
    YValuePercents controllerDepth{YValueBinding<double>(1.0), 0.0, 1.0};
    NameList controllerRangeMode{YValueBinding<int>(4), rangeModeNames, 5};
    int8_t controllerInvert = 0;
    uint8_t controllerLearn = 0;
    // The note panel's.
    NameList noteChannel{YValueBinding<int>(0), channelNames, 17};
    YValueMIDINote noteNumber{YValueBinding<int>(48), 0, 127};
    NameList noteMode{YValueBinding<int>(1), noteModeNames, 6};
    YValueNumber<double, double, 0, 0> noteMinValue{YValueBinding<double>(0.0), 0.0, 1.0};
    YValueNumber<double, double, 0, 0> noteMaxValue{YValueBinding<double>(1.0), 0.0, 1.0};
    uint8_t noteLearn = 0;
    // The trigger panel's.
    NameList triggerChannel{YValueBinding<int>(0), channelNames, 17};
    NameList triggerSource{YValueBinding<int>(0), controllerNames, 132};
    // The three Enable switches.
    uint8_t enables[3] = {};

    YPanel* panels[3] = {};
    YCaptionButton* enableButtons[3] = {};
    YCaptionButton* controllerLearnButton = nullptr;
    YCaptionButton* noteLearnButton = nullptr;
    YCaptionButton* triggerLearnButton = nullptr;
    YMIDIRecordListBox<YControllerListBoxItem>* controllerList = nullptr;
    YMIDIRecordListBox<YNoteControllerListBoxItem>* noteList = nullptr;
    YButton* controllerParameter = nullptr;
    YButton* noteParameter = nullptr;
    YCheckBox* invertBox = nullptr;
    // The value controls that repaint after the selection changed.
    YArray<YControl*> repaintList;
    std::unique_ptr<YPresetManagerBase> presetManager;

private:
    void BuildControllers();
    void BuildNotes();
    void BuildTrigger();
    // Copies the selected records into the window's values.
    void ReadRecords();
    // Shows the three panels' enabled state from the adapter's switches.
    void ShowEnables();
};
