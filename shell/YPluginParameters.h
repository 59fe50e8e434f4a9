#pragma once
// The generic parameter panel of a plug-in editor: attached to an effect's host, it builds one
// control per visible parameter record (groups, labelled knobs, sliders, value buttons,
// switchers, selectors, check boxes, toggle and action buttons) and reports every change to
// the effect. The effect's own editor goes into the panel's user container.
#include <atomic>
#include <cstdint>

#include "core/YList.h"
#include "gui/controls/YStatics.h"
#include "gui/core/events/YEvent.h"
#include "plugin/ParameterMainBase.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginParameterRecord.h"

class YCaptionButton;
class YContainer;
class YLayoutGrid;
class YLayoutSwitch;
class YScroller;
class YValue;

class YPluginParameters : public YPanel, public YPluginParameterPanel
{
public:
    // The host's descriptor flags (YPluginInfo::flags) that shape the panel.
    static constexpr uint16_t NoScroller = 1u << 2;
    static constexpr uint16_t GroupedWithUserArea = 1u << 3;
    static constexpr uint16_t FixedRightColumn = 1u << 4;
    static constexpr uint16_t SplitLeftRight = 1u << 5;
    // Tags: the record index on every control the panel makes, the group panel on a group's
    // enable switch, and the panel in its host.
    static constexpr uint32_t TagIndex = 0x50504954; // 'PPIT'
    static constexpr uint32_t TagGroup = 0x50414954; // 'PAIT'
    static constexpr uint32_t TagPanel = 0x45645074; // 'EdPt'
    // Editor modes (YAudioPlugin::EditorMode).
    static constexpr int32_t ModeSliders = 0;
    static constexpr int32_t ModeKnobs = 1;
    static constexpr int32_t ModeButtons = 2;
    // Record indices the value marks cover one by one; a higher one refreshes everything.
    static constexpr int32_t MarkedIndexCount = 256;

    YPluginParameters(YControl* parentControl, const YString& controlName, bool framed, bool scrolling);
    ~YPluginParameters() override;

    // Then every group panel takes its switch as its children's enabled state.
    void Arrange() override;
    // Called after every change of a record through the panel (or reported by the effect).
    virtual void OnParameterChanged(int32_t index);

    // Attaches the panel to the host (null detaches it) and rebuilds it; the host it has
    // already changes nothing. A main panel (advanced false) installs the host hooks and has
    // the effect build its own editor into the user container.
    void SetPlugin(YPluginHost* newHost, bool asAdvanced);
    // Removes everything the last build made; true when one of its controls had the focus.
    bool Clear();
    void BuildControls(const YArray<YPluginParameterRecord*>& records, int32_t mode, bool asAdvanced);
    // The control of a record of kind 1, 2, 3, 4 or 7 (null for others); uses no member of
    // the panel.
    static YControl* CreateParameterControl(YPluginParameterRecord& record, YControl* container, YValue*& value,
                                            bool& needsLabel, int32_t mode);
    // The help text of a number or integer record: its help with the range (minimum, maximum
    // and default), the value texts taken on a copy of the record.
    static YString MakeRangeHelp(const YPluginParameterRecord& record);

    // --- YPluginParameterPanel ---
    void UpdateControl(int32_t index) override;
    void UpdateLayout() override { YControl::UpdateLayout(); }
    void OnEditorTimer() override;

    // The host hooks of codes 2 and 3: they only mark the request for the editor's timer.
    static void HostEnabledStatesChanged(YPluginHost* host, intptr_t value);
    static void HostValueChanged(YPluginHost* host, intptr_t index);
    // The display-text function of a value whose record has a value-name function: the
    // record's function with the text as it came (empty asks for the display text).
    static YString& ForwardValueText(YString& out, YValue& value, const YString& text);

    // --- Handlers, with the panel as target ---
    void OnControlChange(YOnNotifyParams* params);
    // A group's "enable" caption button and a switch shown in a caption bar: the button has
    // already written the switch byte.
    void OnEnableButtonClick(YOnItemParams<YCaptionButton*>* params);
    void OnSwitchButtonClick(YOnItemParams<YCaptionButton*>* params);
    void OnActionButtonClick(YOnClickParams* params);
    void OnAdvancedButtonClick(YOnClickParams* params);
    // Index < 0: the groups parent is laid out again; else the record's control refreshes.
    void OnRefreshValues(int32_t index);
    void OnRefreshEnabledStates();

    YPluginHost* GetHost() const { return host; }
    YControl* GetUserContainer() const { return editorArea[0]; }
    YControl* GetRightContainer() const { return editorArea[1]; }
    YControl* GetGroupsParent() const { return groupsParent; }
    YPluginParameters* GetAdvancedPanel() const { return advancedPanel; }
    // The control the last build made for the record index (a group panel for a group).
    YControl* FindControl(int32_t index) const;
    // The caption button the last build made for a switch record shown in a caption bar.
    YCaptionButton* FindCaptionButton(int32_t index) const;
    // The container the build fills.
    YControl* GetTarget() const;

    YPluginHost* host = nullptr;
    YScroller* scroller = nullptr;
    YContainer* fillContainer = nullptr;
    YControl* groupsParent = nullptr;
    YLayoutSwitch* switchLayout = nullptr;
    YPluginParameters* advancedPanel = nullptr;
    uint8_t ownsAdvancedPanel = 1;
    // The user container and the right container: where the effect builds its own editor.
    YControl* editorArea[2] = {nullptr, nullptr};
    uint8_t scrolling = 0;
    uint8_t advanced = 0;

    struct ControlPair
    {
        int32_t index = 0;
        YControl* control = nullptr;
    };
    static constexpr int32_t ControlBucketCount = 32;
    YArray<ControlPair> controlMap[ControlBucketCount];
    int32_t controlCount = 0;
    struct CaptionButtonPair
    {
        int32_t index = 0;
        YCaptionButton* button = nullptr;
    };
    static constexpr int32_t CaptionButtonBucketCount = 8;
    YArray<CaptionButtonPair> captionButtonMap[CaptionButtonBucketCount];
    int32_t captionButtonCount = 0;
    struct SwitchPair
    {
        YControl* group = nullptr;
        uint8_t* value = nullptr;
    };
    YArray<SwitchPair> switchList;

    YEvent<YOnPluginParameterChangeParams> onParameterChange;

private:
    struct Records;

    void AddToControlMap(int32_t index, YControl* control);
    void AddToCaptionButtonMap(int32_t index, YCaptionButton* button);
    void ClearMaps();
    // Runs the body on this panel and then on the advanced panel, if any.
    template <class Body>
    void ForBothPanels(Body body);
    void ApplyGroupSwitches();
    void InstallHooks(bool install);
    void PostChange(YObject* changed, int32_t index);
    void SetEnabledFromRecords();
    YPluginParameterRecord* GetRecord(int32_t index) const;

    // Set by the host hooks on any thread, taken by the editor's timer.
    std::atomic<uint64_t> valueMarks_[MarkedIndexCount / 64] = {};
    std::atomic<uint8_t> allValuesMark_{0};
    std::atomic<uint8_t> enabledMark_{0};
};

class YAudioEffectPluginToAudioPluginAdapter::PluginParametersExt : public YPluginParameters
{
public:
    PluginParametersExt(YControl* parentControl, const YString& controlName,
                        YAudioEffectPluginToAudioPluginAdapter* owningAdapter);

    // The parameter that publishes the record sends all its values to the host.
    void OnParameterChanged(int32_t index) override;
    // The caption buttons "Bypass" and "!" of the adapter's bar.
    void OnBypassClicked(YOnItemParams<YCaptionButton*>* params);
    void OnResetClicked(YOnItemParams<YCaptionButton*>* params);
    // Besides the marked values, the bypass byte: a host or the audio thread may set it.
    void OnEditorTimer() override;

    YAudioEffectPluginToAudioPluginAdapter* adapter;
    YParameterBucketTable* table;
    YAudioEffectPlugin* effect = nullptr;

private:
    uint8_t shownBypass_ = 0;
};

// The adapter's editor contents: "UserControls", "PluginParametersContainer" and the panel
// "MainPluginParameters". Installed by the start-up.
YAdapterEditorContents& YTheShellEditorContents();
