#pragma once
// What the MIDI settings window does with the adapter's controller records: its learn flags,
// the learn events, the parameter buttons, the value fields in the target's units and the
// enable switches. The editor shell derives the window itself from it and supplies the
// repainting and the panels.
#include <cstdint>

#include "core/YContentData.h"
#include "core/YString.h"
#include "core/YXmlItem.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YMIDIControllers.h"

class YAudioEffectPluginToAudioPluginAdapter::ControllerEditor : public YMIDILearnTarget
{
public:
    enum Panel : int32_t
    {
        ControllersPanel = 0,
        NoteControllersPanel = 1,
        TriggerPanel = 2,
    };

    // Opens on the adapter: the adapter points at the window and the learn events come here.
    explicit ControllerEditor(YAudioEffectPluginToAudioPluginAdapter& owner);
    // Closing clears the adapter's pointer to the window.
    ~ControllerEditor() override;
    ControllerEditor(const ControllerEditor&) = delete;
    ControllerEditor& operator=(const ControllerEditor&) = delete;

    // --- Supplied by the window ---
    // Binds the controls to the selected records and repaints the value controls.
    virtual void UpdateControls() {}
    // Repaints the two lists and every value control.
    virtual void RepaintContents() {}
    // Enables or disables a panel's contents.
    virtual void EnablePanel(Panel /*panel*/, bool /*on*/) {}

    // --- Learn ---
    void OnControllerLearn(int32_t channel, int32_t number) override;
    void OnNoteLearn(int32_t channel, int32_t note) override;
    YMIDILearnFlags learnFlags;

    // --- Parameter buttons: true when the record got a new target ---
    bool ChooseControllerTarget(YControl* window, int32_t record);
    bool ChooseNoteControllerTarget(YControl* window, int32_t record);

    // --- Value fields, in the target parameter's units ---
    YString GetValueText(int32_t targetIndex, double fieldValue);
    // An empty text keeps the current value; otherwise the text is parsed by the target and
    // clamped to 0..1.
    double ParseValueText(int32_t targetIndex, const YString& text, double currentValue);

    // --- Enable switches ---
    void SetControllersEnabled(bool on);
    void SetNoteControllersEnabled(bool on);
    void SetTriggerEnabled(bool on);

    // --- List rows: the record's target name ---
    YString GetControllerRowText(int32_t record) const;
    YString GetNoteControllerRowText(int32_t record) const;

    // --- The preset target of the window's own preset manager: whole MIDI setups ---
    // The preset's caption.
    virtual bool DescribePreset(YXmlItem& element, YContentRef& content, YControl* owner);
    // Asks the name, then stores every controller and note controller record.
    virtual bool StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing);
    // Loads the records; the ones the preset does not hold are switched off.
    virtual bool ApplyPreset(YXmlItem& element, YControl* control);

    // The window was closed: the adapter shows its changes and learn events here no longer.
    void Detach();
    YAudioEffectPluginToAudioPluginAdapter& GetAdapter() const { return adapter; }

    int32_t selectedController = 0;
    int32_t selectedNoteController = 0;

protected:
    YAudioEffectPluginToAudioPluginAdapter& adapter;

private:
    // The parameter button of one record.
    bool ChooseTarget(YControl* window, int32_t& targetIndex, YString& targetName);
    // A copy of a record's name, taken under the edit lock.
    YString LockedName(const YString& name) const;
};
