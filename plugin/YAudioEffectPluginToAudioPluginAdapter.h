#pragma once
// The plug-in that wraps exactly one effect of the callback protocol: it owns the effect's host,
// wraps the effect's parameter records, adds the preset-switch trigger, plain and preset-based
// random settings, a preset manager for the whole state, and the processing steps around the
// effect. Requests that change the whole state from the audio thread (a preset switch, a
// settings load, random settings) are kept pending and run on the automation-update thread
// or the next GUI-thread entry, with the three locks taken in their order.
#include <atomic>
#include <cstdint>

#include "core/YList.h"
#include "core/YString.h"
#include "plugin/ParameterMainBase.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YMIDIControllers.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginInfo.h"
#include "plugin/YPluginKeywordTables.h"

class YAudioEffectPlugin;
class YContentRef;
class YPlugin;
class YPluginPresetManager;
class YStoreContext;
class YXmlItem;

// Record index to parameter, eight buckets by index & 7.
struct YParameterBucketTable
{
    static constexpr int32_t BucketCount = 8;
    struct Pair
    {
        int32_t recordIndex = 0;
        ParameterBase* parameter = nullptr; // owned by the plug-in's adapter list
    };

    YArray<Pair> buckets[BucketCount];
    int32_t count = 0;

    void Clear();
    // The parameter of a record index; null when it has none.
    ParameterBase* Find(int32_t recordIndex) const;
};

class YAudioEffectPluginToAudioPluginAdapter;

// The adapter's editor contents (the containers and the generic parameter panel) are controls
// of a higher layer, which installs their builder at start-up.
class YAdapterEditorContents
{
public:
    virtual ~YAdapterEditorContents() = default;
    // GUI thread, under the editor lock, on the editor control.
    virtual void Create(YAudioEffectPluginToAudioPluginAdapter& adapter) = 0;
    // Detaches the parameter panel; the controls go with the editor window.
    virtual void Destroy(YAudioEffectPluginToAudioPluginAdapter& adapter) = 0;
};

// Installed by the start-up (shell/YStartup.cpp: the shell's editor contents); null until then
// (not owned).
extern YAdapterEditorContents* YTheAdapterEditorContents;

class YAudioEffectPluginToAudioPluginAdapter : public YAudioPlugin, public YPluginRequestTarget
{
public:
    // The MIDI settings window (the editor shell builds it).
    class ControllerEditor;
    // The generic parameter panel that sends the panel's changes to the host as automation
    // (defined with the panel, in the editor layer).
    class PluginParametersExt;

    // What a pending request asks for; a later request replaces an earlier one.
    enum PendingKind : int32_t
    {
        PendingNone = 0,
        PendingPresetSwitch = 1,   // value: the step, -1 or +1
        PendingRandomSettings = 2, // value: the amount 0..1
        PendingRandomSettingsSmart = 3,
        PendingSettingsLoad = 4, // the item waits in its own slot
    };

    YAudioEffectPluginToAudioPluginAdapter();
    ~YAudioEffectPluginToAudioPluginAdapter() override;

    // Creates the effect through the plug-in system and makes the plug-in usable. Nothing is
    // thrown: when the effect cannot be created the adapter stays without a host and effect.
    void Initialize(const YString& productName, const YString& makerName, YPluginInterfaceFunction function,
                    YEditorSize minimalEditorSize);
    bool HasEffect() const { return effect != nullptr; }
    YAudioEffectPluginHost* GetHost() const { return host; }
    YAudioEffectPlugin* GetEffect() const { return effect; }
    YPluginPresetManager* GetPresetManager() const { return presetManager; }

    // --- Operations of the adapter's own, in slot order ---
    virtual void BuildParameters();
    virtual void InitProcessing_LockedPart();
    virtual void OnProcessingInitialized() {}
    virtual void InitProcessingGUI();
    virtual int32_t UpdateMaxBlockSize();
    virtual void OnProcessed(float** /*outputs*/, int32_t /*count*/) {}
    virtual void StoreSettings(YStoreContext& context);
    virtual YString GetPresetCaption(const YXmlItem& element);
    // Asks the new preset's name through the preset manager (nothing when replacing), then
    // stores the settings into the element; false when the name was not given.
    virtual bool StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing);
    virtual bool LoadPreset(YXmlItem& element);
    virtual void GenerateRandomSettings(double amount);
    virtual int32_t GenerateRandomSettingsSmart();
    // The preset manager of the plug-in's settings; the presets layer supplies it (none here).
    virtual YPluginPresetManager* CreatePresetManager() { return nullptr; }

    // --- The plug-in as the target of its preset manager ---
    // The preset's caption (GetPresetCaption); false leaves the preset out.
    bool DescribePreset(YXmlItem& element, YContentRef& content, YControl* owner);
    // Loads the preset's settings (LoadPreset); the control is not used.
    bool ApplyPreset(YXmlItem& element, YControl* control);

    // --- Replaced operations of the plug-in ---
    void UpdateParameters() override;
    void Store(YStoreContext& context) override;
    int32_t GetProcessedInputChannels() override;
    int32_t GetProcessedOutputChannels() override;
    int32_t GetInputChannels() override;
    int32_t GetOutputChannels() override;
    int32_t GetInputGroups() override;
    bool WritesInputGroup(int32_t group) override;
    void InvalidateEditor() override;
    void InitProcessing() override;
    int32_t GetLatency() override;
    int32_t GetTail() override;
    void Process(float** inputs, float** outputs, int32_t count) override;
    void ProcessUpdate() override;
    void ProcessBypassed(float** outputs, int32_t channels, int32_t count) override;
    void PreProcess(float** inputs, float** outputs, int32_t count, bool replacing) override;
    void PrepareForProcessingOnce(float** inputs, float** outputs, int32_t count) override;
    bool AdjustMainParameter(double* linearFactor, double value) override;
    void SetEditorOpen(bool open) override;
    // Through YTheAdapterEditorContents; nothing without it.
    void CreateEditorContents() override;
    void DestroyEditorContents() override;
    void OnAutomationUpdateTick() override;

    // --- Processing steps ---
    void PrepareForProcessing(float** inputs, int32_t count);

    // --- Requests that leave the audio thread ---
    // Any thread, never blocking or allocating: the step waits as the pending request.
    void SwitchPreset(int32_t delta);
    // Not on the audio thread (the amount and the item are kept until the request runs).
    void RequestRandomSettings(double amount);
    void RequestRandomSettingsSmart();
    // Takes the item; a load that a later request replaced is dropped when the next runs.
    void RequestSettingsLoad(YXmlItem* item);
    // Runs the pending request, if any, under the three locks in their order. Not on the audio
    // thread, and with no plug-in lock held. Answers whether one ran.
    bool RunPendingRequest();
    // The kind of the pending request (PendingNone when there is none).
    PendingKind GetPendingKind() const;
    // The preset manager steps by the delta.
    void OnPresetSwitch(int32_t delta);

    // The editor bar's "Bypass" and "!" buttons (GUI thread): the bypass byte to the host;
    // processing set up afresh with the parameters' ramps restarted from their values (waits
    // for the audio thread's block).
    void OnBypassClicked();
    void OnResetClicked();

    // Removes the automation adapters after stopping the automation-update thread.
    void ClearAutomationAdapters();

    // Clamps the record's value (float and integer into their range, enumeration into
    // 0..count-1); other kinds are unchanged.
    static void ClampParameterRecord(YPluginParameterRecord& record);

    // Turns the effect's records into parameters of this plug-in (the index is not rebuilt).
    // Throws "Invalid plugin parameter type." for a record of an unknown kind; the
    // parameters made before stay registered.
    void CreateParameters(YAudioEffectPluginHost* effectHost, YPlugin* wrapped, YParameterBucketTable& table,
                          YPluginParameterPanel** panelPlace, const YString& groupName);
    // A parameter over a record of kind 1 to 4 that the adapter owns; stored in the record's
    // last pointer field.
    ParameterBaseCustom* CreateCustomParameter(YPluginParameterRecord* record, const YString& groupName, int32_t order);

    // The plug-in's channel names for the effect's input group count.
    void BuildChannelNames(int32_t inputGroups);
    // The handlers of the effect's requests 3 to 7 and the effect's MIDI sub-processor.
    void InstallHostHandlers(YAudioEffectPluginHost* effectHost, uint32_t mask);
    // Called on the thread of the effect's parameter change, after the host has the value;
    // a listener must neither block nor allocate.
    typedef void (*ParameterChangedListener)(void* context, int32_t recordIndex);
    void SetParameterChangedListener(ParameterChangedListener listener, void* context);
    // Every parameter's value to the host adapter, in index order.
    void SendAllParameters();

    // The MIDI controllers' own parameters (built with the controller records).
    void RegisterControllerParameters();
    // Every controller's target looked up again by its stored name (after a parameter rebuild).
    void FindControllerTargets();

    // --- MIDI controllers ---
    enum class YRangeMode : int32_t
    {
        UpAndDown = YMIDIRangeModes::UpAndDown,
        FullRange = YMIDIRangeModes::FullRange,
        UpOnly = YMIDIRangeModes::UpOnly,
        DownOnly = YMIDIRangeModes::DownOnly,
        Interval = YMIDIRangeModes::Interval,
    };
    enum class YNoteControllerMode : int32_t
    {
        Linear = YMIDINoteControllerModes::Linear,
        Logarithmic = YMIDINoteControllerModes::Logarithmic,
        OnOff = YMIDINoteControllerModes::OnOff,
        OnOffAllOctaves = YMIDINoteControllerModes::OnOffAllOctaves,
        Switch = YMIDINoteControllerModes::Switch,
        SwitchAllOctaves = YMIDINoteControllerModes::SwitchAllOctaves,
    };
    // The MIDI entries: the sub-processors, then the controllers, the trigger, the note
    // controllers and the learn events.
    void ProcessNote(const YMIDINoteEvent& event) override;
    void ProcessAftertouch(int32_t sampleOffset, double position, int32_t channel, int32_t note,
                           double value) override;
    void ProcessPitchBend(int32_t sampleOffset, double position, int32_t channel, double value) override;
    bool ProcessMIDIController(int32_t sampleOffset, double position, int32_t channel, int32_t controller,
                               double value) override;
    // The index of the parameter with that identifier text, found tolerantly (0 when none);
    // nameField, when given, receives the identifier a tolerant match found.
    int32_t FindParameterByName(const YString& name, YString* nameField);
    // Runs the parameter selection window on the current index; the chosen index or -1.
    int32_t SelectParameter(YControl* window, int32_t currentIndex);
    // GUI thread: a controller or note controller parameter changed (by automation, say).
    void OnControllerParameterChanged();

    // --- Settings storage ---
    void StoreStandardSettings(YStoreContext& context);
    void StoreControllers(YStoreContext& context);
    void LoadSettingsInTwoSteps(YXmlItem& item);
    void ApplyStagedValues();
    bool HandStagedValuesToAudioThread();
    void PrepareControllers(YXmlItem& item);
    void ApplyPreparedControllers();
    void ActualiseAfterLoading();

    // The MIDI settings window, made afresh in place of the one opened before. The window
    // system lies above this layer: the factory makes and shows the window (none here).
    void ShowMIDISettings();
    virtual YObject* MakeMIDISettingsWindow() { return nullptr; }
    // The window that a new one replaces; the shell defers it while one of its handlers runs.
    virtual void DeleteMIDISettingsWindow(YObject* window) { delete window; }

    // --- Fields ---
    // The MIDI-settings window: owned while the owner flag is set; the plain pointer while it
    // is open.
    YObject* controllerEditorWindow = nullptr;
    uint8_t ownsControllerEditorWindow = 1;
    ControllerEditor* controllerEditor = nullptr;
    YPluginParameterPanel* parameterPanel = nullptr;
    YParameterBucketTable parameterTable;
    // Editor widgets (not owned).
    YObject* bypassButton = nullptr;
    YObject* userControls = nullptr;
    YObject* panicButton = nullptr;
    int32_t editorMode = 0;
    YPluginProcessContext processContext;
    uint8_t timeInformationWanted = 0;
    int32_t maxBlockSize = 2147483647;
    int32_t interpolationBlockSize = 32;

    // MIDI controllers and settings storage
    // The 32 controller and 32 note controller records, the controllers-enabled and
    // note-controllers-enabled switches and the preset-switch trigger (enabled, controller,
    // channel, last value), with their hand-over to the MIDI thread.
    YMIDIControllers midiControllers{this};
    // For the note controllers, on the MIDI thread; InitProcessing clears the count.
    std::atomic<int32_t> heldNoteCount{0};
    std::atomic<uint8_t> lastNoteOn{0};
    // The identifier table and the normalised identifier table of FindParameterByName; their
    // built flags are the plug-in's.
    YParameterLookupTable controllerLookup;
    YParameterLookupTable noteControllerLookup;
    uint8_t dynamicParameters = 0;
    YPluginParameterRecord presetTriggerPrevious;
    YPluginParameterRecord presetTriggerNext;
    YPluginProcessState processState;
    YAudioEffectPluginHost* host = nullptr;        // owned
    YAudioEffectPlugin* effect = nullptr;          // the host's
    YPluginPresetManager* presetManager = nullptr; // owned

protected:
    bool IsConstructed() const override { return constructed_.load(std::memory_order_acquire); }
    bool HasDynamicParameters() const override { return dynamicParameters != 0; }
    void DestroyTemporaryParameters() override;
    void RebuildParameters() override;
    void ConnectEditors() override;
    void ApplyMaxBlockSize() override { UpdateMaxBlockSize(); }
    void ApplyStagedSettings() override;

private:
    // Stores a request: kind in the low 32 bits, a 32-bit value in the high ones.
    void StoreRequest(PendingKind kind, uint32_t value);
    // The trigger record switches when it rises to 2/3 or above from below.
    // Inline (defined in the adapter's source only): every block checks both triggers.
    inline void CheckPresetTrigger(YPluginParameterRecord& record, int32_t delta);
    // Runs the body under the processing, editor and processing-data locks.
    template <class Body>
    void WithAllLocks(Body body);
    YPluginPostedCall GetInitProcessingGUICall();
    static void RunInitProcessingGUI(void* context);
    static void OnEffectParameterChanged(YPluginHost* effectHost, intptr_t recordIndex);

    // A controller as a load read it (a note controller keeps its note in controller).
    struct StagedController
    {
        uint8_t enabled = 0;
        uint8_t invert = 0;
        int32_t targetIndex = 0;
        YString targetName;
        double value = 0.0;
        double maxValue = 0.0;
        double range = 0.0;
        int32_t mode = 0;
        int32_t channel = 0;
        int32_t controller = 0;
    };
    StagedController stagedControllers[YMIDIControllers::ControllerCount];
    StagedController stagedNoteControllers[YMIDIControllers::NoteControllerCount];
    // A load's values on their way to the audio thread.
    enum StagedLoadState : int32_t
    {
        StagedNone = 0,
        StagedReady = 1,
        StagedTaken = 2,
        StagedDone = 3,
    };
    std::atomic<int32_t> stagedLoad{StagedNone};
    bool stagedControllersMatch = false;
    uint64_t stagedEditCount = 0;

    std::atomic<uint64_t> pendingRequest_{0};
    std::atomic<YXmlItem*> pendingSettings_{nullptr};
    // Only one thread carries out requests at a time.
    YLock requestLock_;
    std::atomic<bool> constructed_{false};
    // The plug-in system that created the host; it lives as long as the host refers to it.
    YPluginSystem* pluginSystem_ = nullptr;
    ParameterChangedListener parameterChangedListener_ = nullptr;
    void* parameterChangedContext_ = nullptr;
};

Y_KEYWORD_TABLE(YAudioEffectPluginToAudioPluginAdapter::YRangeMode, YRangeModeKeywords);
Y_KEYWORD_TABLE(YAudioEffectPluginToAudioPluginAdapter::YNoteControllerMode, YNoteControllerModeKeywords);
