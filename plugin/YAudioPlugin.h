#pragma once
// The host-neutral audio plug-in: what the VST 2 and VST 3 adapters talk to and what the
// effect-to-plug-in adapter and the editor shell derive from. Its locks, its construction,
// processing set-up and the upsampling change, the host-facing channel, rate, tail and
// transport queries, and the configuration files it keeps outside any host project.
#include <atomic>
#include <cstdint>
#include <thread>

#include "core/YList.h"
#include "core/YString.h"
#include "core/YStringList.h"
#include "core/YXmlItem.h"
#include "plugin/YAudioPluginAutomation.h"
#include "plugin/YMIDIProcessor.h"
#include "plugin/YOrderedLock.h"
#include "plugin/YOversampler.h"
#include "plugin/YPluginInfo.h"
#include "platform/win32/wintypes.h"
#include "plugin/YPluginWindowServices.h"
#include "system/YArrayQueue.h"
#include "system/YSync.h"
#include "system/YThread.h"

class YControl;
class YStoreContext;

// An editor size in pixels.
struct YEditorSize
{
    int32_t width = 0;
    int32_t height = 0;
};

struct YEditorPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

// A key or character for the editor control: the fields of the window system's event that
// the hosts' key calls fill.
struct YEditorEvent
{
    static constexpr int32_t KeyDown = 13;
    static constexpr int32_t KeyUp = 14;
    static constexpr int32_t Character = 15;
    static constexpr uint8_t Ctrl = 0x10;
    static constexpr uint8_t Alt = 0x20;
    static constexpr uint8_t Shift = 0x40;

    int32_t type = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t modifiers = 0;
    int32_t keyCode = 0;
    char16_t character = 0;
};

// One entry of the parameter list that a host's controller shows.
struct YHostParameterInfo
{
    static constexpr int32_t CanAutomate = 1;
    static constexpr int32_t IsBypass = 1 << 16;

    YString title;
    YString units;
    int32_t stepCount = 0;
    double defaultValue = 0.0;
    int32_t flags = 0;
    int32_t id = 0;
    int32_t unit = 0;
};

// What a host adapter offers the plug-in, in slot order.
class YAudioPluginAdapter
{
public:
    virtual ~YAudioPluginAdapter() = default;

    virtual void SendAutomation(int32_t index, double value) = 0;
    virtual void SendBypassAutomation(bool /*bypass*/) {}
    virtual void GenerateMIDIEvent(int32_t sampleOffset, const uint8_t bytes[4]) = 0;
    virtual void ReportLatency() {}
    virtual bool ChangeEditorSize(YEditorSize /*size*/) { return false; }
    // A parameter the plug-in moved itself while processing (a MIDI controller's target):
    // a host that keeps its own view of the values hears of it. Any thread; never waits.
    virtual void ReportParameterChange(int32_t /*index*/, double /*value*/) {}
};

class YAudioPlugin : public YAudioPluginAutomation<YMIDIProcessor>
{
public:
    static constexpr int32_t SlotsPerGroup = 8;
    static constexpr int32_t SlotCount = 128;
    static constexpr int32_t SurroundChannels = 8;

    // The places of the three locks in the order they are always taken in.
    enum LockPlace : int32_t
    {
        SettingsLockPlace = -1,
        ProcessingLockPlace = 0,
        EditorLockPlace = 1,
        ProcessingDataLockPlace = 2,
        BypassLockPlace = 3,
    };

    // A channel mode: its processed and host channel counts and whether it needs two inputs.
    struct ChannelMode
    {
        int32_t processed;
        int32_t host;
        bool twoInputs;
    };
    static constexpr int32_t ChannelModeCount = 8;
    static const ChannelMode ChannelModes[ChannelModeCount];

    // The editor's top-level control, as the plug-in layer reaches it: the shell's control
    // implements it over the window system. The answers here are those of no window.
    class YEditor
    {
    public:
        virtual ~YEditor() = default;
        // Makes the control a top-level window without an owner.
        virtual void InitializeWindow(const YString& /*caption*/, YEditorPoint /*position*/, YEditorSize /*size*/) {}
        // Embeds the window into the host's window; null makes it a top-level popup again.
        virtual void SetHostWindow(HWND /*host*/, int32_t /*flag*/) {}
        virtual void ShowWindow() {}
        virtual void HideWindow() {}
        // The window's control-tree lock, taken with YSyncGuard (mode 1 exclusive); null
        // before the window has one.
        virtual YSynchronizationObject* GetWindowLock() { return nullptr; }
        virtual void ArrangeWindow() {}
        virtual YEditorSize GetSize() const = 0;
        virtual bool IsMaximized() const { return false; }
        // The size remembered while maximised ((0, 0) when none).
        virtual YEditorSize GetNormalSize() const { return {}; }
        // The window's minimal size as the style scaled it.
        virtual YEditorSize GetMinimalSize() const { return {}; }
        virtual void SetMinimalSize(YEditorSize /*size*/) {}
        // Before style scaling.
        virtual void SetMinimalClientSize(YEditorSize /*size*/) {}
        virtual void UpdateMinimalSizes() {}
        virtual void SetClientSize(YEditorSize size) = 0;
        // A repaint request of the whole editor.
        virtual void InvalidateControl() {}
        // Routes the event through the control tree; true when a control handled it.
        virtual bool DispatchEventTo(YEditorEvent& /*event*/) { return false; }
        // YEditorEvent's modifier bits and the mouse buttons (1 left, 2 middle, 4 right).
        virtual uint8_t GetMouseState() { return 0; }
        // In client coordinates of the window.
        virtual YEditorPoint GetCursorPositionInWindow() { return {}; }
        virtual void SetWindowOptions(bool /*centreOnFirstShow*/, bool /*saveStateOnHide*/, bool /*closeOnEscape*/) {}
        // Showing the window then keeps its size.
        virtual void SetInitialSizeSet() {}
        virtual void SetCaptionOptions(uint8_t /*options*/) {}
        virtual void BuildTraversalOrder() {}
        virtual void UpdateLayout() {}
        virtual void ReleaseLayoutsRecursive(bool /*keepStyleLinks*/) {}
        virtual void ClearLinkedParameters() {}
        // Null while the window has none.
        virtual HWND GetNativeWindow() { return nullptr; }
        // Whether a frame of the window is painted over several passes and not finished yet.
        virtual bool IsPaintFrameOpen() const { return false; }
    };

    // The audio thread's hold of the plug-in: the processing lock tried, then the
    // processing-data lock waited for; released at the end of the scope.
    class ProcessingTry
    {
    public:
        // Inline: every block takes it.
        explicit ProcessingTry(YAudioPlugin& plugin) : plugin_(plugin), held_(plugin.processingLock.Lock(0) == 0)
        {
            if (held_)
                plugin_.processingDataLock.Lock(-1);
        }
        ~ProcessingTry()
        {
            if (!held_)
                return;
            plugin_.processingDataLock.Unlock();
            plugin_.processingLock.Unlock();
        }
        ProcessingTry(const ProcessingTry&) = delete;
        ProcessingTry& operator=(const ProcessingTry&) = delete;
        bool Held() const { return held_; }
        // Whether a host's parameter change may go in now: not while a state load runs.
        bool TakesChanges() const { return held_ && !plugin_.IsLoadingSettings(); }

    private:
        YAudioPlugin& plugin_;
        bool held_;
    };

    YAudioPlugin();
    ~YAudioPlugin() override;
    YAudioPlugin(const YAudioPlugin&) = delete;
    YAudioPlugin& operator=(const YAudioPlugin&) = delete;

    // --- Virtual operations, in slot order after those of the MIDI processor ---
    // Passes the event to the host adapter (nothing without one).
    void SendMIDIEvent(int32_t sampleOffset, const uint8_t bytes[4]) override;

    // The parameter operations: the registry forwards each to the adapter that owns the
    // global index. An index outside 0..total-1 (or an empty registry) answers neutrally.
    virtual int32_t GetParameterCount() { return visibleParameterCount; }
    virtual void UpdateParameters() {}
    virtual void SetParameter(int32_t index, double value, bool flag);
    virtual void SetParameterIfChanged(int32_t index, double value, bool flag);
    virtual double GetParameter(int32_t index);
    virtual YString GetParameterName(int32_t index);
    virtual YString GetParameterID(int32_t index);
    virtual YString GetParameterExtraText(int32_t /*index*/) { return YString(); }
    virtual YString GetParameterValueName(int32_t index);
    virtual YString GetParameterValueNameFrom01(int32_t index, double value);
    virtual double ParseParameterValueName(int32_t index, const YString& text);
    virtual YString GetParameterUnitsName(int32_t index);
    virtual bool QueryParameterFlag(int32_t /*index*/) { return false; }
    virtual void HandleNotification(intptr_t /*first*/, intptr_t /*second*/) {}
    virtual int32_t GetParameterType(int32_t index);
    virtual double GetParameterDefaultValue(int32_t index);

    // After a load, an existing editor's layout follows the settings (RequestEditorUpdate).
    virtual void Store(YStoreContext& context);
    // Any thread: the GUI thread re-lays out and repaints the editor at its next event pass;
    // requests made before that pass give one update. Without a GUI instance to post to, the
    // update runs on the calling thread.
    void RequestEditorUpdate();
    // GUI thread, once the editor finished a frame: posts the update that waited for it.
    void ResumeDeferredEditorUpdate();
    virtual int32_t GetProcessedInputChannels();
    virtual int32_t GetProcessedOutputChannels();
    virtual int32_t GetInputChannels();
    virtual int32_t GetOutputChannels();
    // Inline, for the adapters that override them and ask these first, every block.
    virtual int32_t GetInputGroups()
    {
        return channelsPerGroup > 0 ? inputChannelNames.GetCount() / channelsPerGroup : 0;
    }
    virtual int32_t GetOutputGroups()
    {
        return channelsPerGroup > 0 ? outputChannelNames.GetCount() / channelsPerGroup : 0;
    }
    // Whether the effect may write into the input group; asked when processing is set up. The
    // input copies exist for their writers, the channel modes and such an effect: a group that
    // no one writes into stays the host's (without the denormal offset), and the shared-buffer
    // scan covers it.
    virtual bool WritesInputGroup(int32_t /*group*/) { return true; }
    virtual void InvalidateEditor() {}
    // GUI thread, at the start of the editor update a load asked for: the controls that show
    // loaded settings take them.
    virtual void UpdateEditorAfterLoad() {}
    // Called with the processing lock held; takes the editor and processing-data locks.
    virtual void InitProcessing();
    // Whether what InitProcessing arranges (channel modes, the resamplers' factor and mode)
    // already matches the requested settings, so that applying values needs no new set-up.
    bool IsProcessingArrangedForSettings() const;
    virtual int32_t GetLatency() { return 0; }
    // -1: no tail given.
    virtual int32_t GetTail() { return -1; }
    // Reports a changed total latency to the host adapter at once, from this thread; on the
    // audio thread it only marks the report, which the automation-update thread then makes.
    virtual void UpdateLatency();
    // Below 0: no clipping.
    virtual double GetClipLevel() { return -1.0; }
    virtual void OnUnprocessedChannel(float* /*output*/, int32_t /*count*/, bool /*flag*/) {}
    virtual void Process(float** /*inputs*/, float** /*outputs*/, int32_t /*count*/) {}
    virtual void ProcessUpdate() {}
    virtual void PreProcess(float** /*inputs*/, float** /*outputs*/, int32_t /*count*/, bool /*replacing*/) {}
    // Audio thread, with the processing locks held, at the start of each block: stores
    // settings a load handed over.
    virtual void ApplyStagedSettings() {}
    virtual void PostProcess(float** /*inputs*/, float** /*outputs*/, int32_t /*count*/, bool /*replacing*/) {}
    // Audio thread, with the processing locks held: a block went round the effect (bypass);
    // the outputs hold what passed.
    virtual void ProcessBypassed(float** /*outputs*/, int32_t /*channels*/, int32_t /*count*/) {}
    virtual void PrepareForProcessingOnce(float** /*inputs*/, float** /*outputs*/, int32_t /*count*/) {}
    virtual bool AdjustMainParameter(double* /*linearFactor*/, double /*value*/) { return false; }
    // Creates the GUI instance when there is none; answers whether that succeeded.
    virtual bool InitializeYWindows();
    // The window system's editor control; none in this layer.
    virtual YEditor* CreateEditorControl(YControl* /*parent*/, const YString& /*name*/) { return nullptr; }
    virtual void CreateEditorContents() {}
    virtual void DestroyEditorContents() {}
    // Creates the editor when there is none; true when it made one now.
    virtual bool CreateEditor();
    // Asks the host adapter; when it accepts, the editor control takes the size.
    virtual bool ChangeEditorSize(YEditorSize size);
    // Closing wakes the automation-update thread, which sleeps while the editor's clock
    // makes its passes.
    virtual void SetEditorOpen(bool open);
    // --- Editor lifecycle ---
    // Creates the editor when there is none, else rebuilds its contents in place.
    bool RebuildEditor();
    // Finishes a new or rebuilt editor: its window options, minimal and stored default size
    // and layout.
    void OnEditorCreated();
    void DestroyEditor();
    // What both hosts' wrappers do. The size creates the editor first when needed and
    // answers false when none can be made.
    bool GetEditorRect(YEditorSize& size);
    // Embeds the editor into the host's window and shows it; false when no editor can be made.
    // A parent that is not a window of this process becomes a host window of its own.
    bool OpenEditor(HWND parent);
    // Hides the editor and takes it off the host's window; it survives.
    void CloseEditor();

    // Forwards to the host adapter (nothing without one).
    virtual void SendAutomationToHost(int32_t index, double value);
    void ReportParameterChange(int32_t index, double value);
    virtual bool QueryOption(intptr_t /*value*/) { return true; }
    // Runs on the automation-update thread on each of its passes, with no plug-in lock held.
    virtual void OnAutomationUpdateTick() {}

    // --- Block pipeline ---
    // The one entry of a host block: 8 slots per group in both tables. Replacing writes the
    // outputs; otherwise the result is added to them. While another thread holds the
    // processing lock, the block is the input delayed by the latency (or silence).
    void ProcessBlock(float** inputs, float** outputs, int32_t n, bool replacing);
    // Completes the table in place: missing channels repeat the previous one or take a
    // silent (inputs) or discarded (outputs) buffer; a mono input is copied to channel 1.
    void PrepareChannelPointers(float** table, int32_t connected, int32_t groups, bool isInput, int32_t n);
    // Grows the scratch channel buffers to n samples and points the scratch table at them.
    void EnsureScratchBuffers(int32_t n);
    // The largest block the host declares (its maximum block size); InitProcessing sizes
    // the block buffers for it so that no block up to it allocates.
    void SetMaximumBlockSize(int32_t n);
    int32_t GetMaximumBlockSize() const { return maximumBlockSize.load(std::memory_order_relaxed); }
    // Largest declared block the buffers are sized for ahead; a larger one grows them.
    static constexpr int32_t MaximumPreparedBlockSize = 65536;
    // Applies the channel mode around Process, splits the block into sub-blocks and ramps
    // the interpolated parameters across it. The group counts are the block's, clamped (no
    // input groups without inputs).
    void ProcessSubBlocks(float** inputs, float** outputs, int32_t n, int32_t inGroups, int32_t outGroups);
    // 1 when the interpolated parameters ramp across this block of n samples.
    int32_t InterpolationPrepare(int32_t n);
    // Advances the ramping parameters by k samples.
    void InterpolationProcess(int32_t k);
    // Leaves every ramping parameter at its target.
    void InterpolationFinish();

    // --- Parameter registry ---
    class AutomationAdapter;
    class AutomationUpdateRequestThread;

    // One global parameter index as the sub-block interpolation sees it.
    struct InterpolationEntry
    {
        int32_t adapterIndex = 0;
        int32_t localIndex = 0;
        double previous = 0.0;
        double target = 0.0;
        double current = 0.0;
        double step = 0.0;
        uint8_t interpolated = 0;
        uint8_t changing = 0;
    };
    // What interpolation asks of an entry's automation adapter (its value, a value set with
    // the flag 1, and its interpolating mark); the parameter registry answers them.
    virtual double GetInterpolatedValue(const InterpolationEntry& entry);
    virtual void SetInterpolatedValue(const InterpolationEntry& entry, double value);
    virtual void SetInterpolationMark(const InterpolationEntry& entry, bool on);

    // Appends (the index is not rebuilt).
    void AddAutomationAdapter(AutomationAdapter* adapter);
    // Sorts the adapters by order key when asked, numbers them and counts the parameters.
    void RebuildParameterIndex();
    // The adapter of a global index and its local index; null for an index outside
    // 0..total-1 or an empty registry.
    AutomationAdapter* FindAutomationAdapter(int32_t index, int32_t& local) const;
    // Removes the temporary adapters (deleting the owned ones); the caller rebuilds the index.
    void DestroyTemporaryAutomationAdapters();
    // Any thread: the adapter's controls are refreshed once on the GUI thread.
    void NeedUpdateEditor(AutomationAdapter* adapter);
    // GUI thread, when the automation-update request runs: refreshes the waiting adapters.
    void OnAutomationUpdateRequest();
    // Starts the automation-update thread at the lowest priority (once).
    void StartAutomationUpdateThread();
    // Ends it through YThread::StopAndDelete; a derived plug-in calls it first thing in its
    // destructor, so that the thread's passes never reach a half-destroyed plug-in.
    void StopAutomationUpdateThread();
    int32_t GetAutomationAdapterCount() const { return automationAdapters.GetCount(); }
    AutomationAdapter* GetAutomationAdapter(int32_t index) const { return automationAdapters[index]; }
    int32_t GetPendingEditorUpdateCount() const { return pendingEditorUpdateCount.load(std::memory_order_relaxed); }
    AutomationUpdateRequestThread* GetAutomationUpdateThread() const { return automationUpdateThread; }

    // --- Processing set-up ---
    // The factors the editor offers; a factor from elsewhere (a loaded state) is held to them.
    static constexpr int32_t MaxUpsamplingFactor = 16;
    // The factor held to 1..MaxUpsamplingFactor; nothing for the current factor, otherwise
    // under the three locks stores it and runs InitProcessing.
    void SetUpsamplingFactor(int32_t factor);
    // The effect's latency at the host's rate plus the first slot's resampler latency.
    int32_t GetTotalLatency();
    // The host's control thread is the one that constructs the plug-in unless an adapter
    // names another; the audio thread is the one that last entered a host's process call.
    void TakeControlThread() { controlThread.store(std::this_thread::get_id(), std::memory_order_relaxed); }
    void NoteAudioThread() { audioThread.store(std::this_thread::get_id(), std::memory_order_relaxed); }
    // The audio thread, unless it is also the control thread (a host with one thread).
    bool OnAudioThread() const;
    // Makes the report that the audio thread marked (automation-update thread).
    void RunPendingLatencyReport();
    // GUI thread, from the open editor's clock: what a pass of the automation-update thread
    // does, without the post (the waiting adapters are refreshed at once).
    void RunAutomationUpdatePass();
    // Any thread: ends the automation-update thread's wait early.
    void WakeAutomationUpdateThread();
    // Creates the slot's resampler when it has none; with configure, brings its factor,
    // filter family and base rate to the plug-in's (resetting it on a change).
    void ConfigureResampler(int32_t slot, bool configure);

    // --- Host-facing queries ---
    static constexpr int32_t BypassParameterID = 0x7FFF;
    static constexpr int32_t FirstControllerParameterID = 10000;
    static constexpr int32_t ControllerParameterCount = 130;
    // The plug-in's parameters, "Bypass", then the 130 MIDI controller targets (controllers
    // 0 to 127, channel pressure, pitch bend) that the host maps its controllers to.
    void BuildHostParameterList(YArray<YHostParameterInfo>& list);
    // Stores the connected counts; a new larger count re-initialises processing.
    void SetChannelCounts(int32_t inputs, int32_t outputs);
    // Does not re-initialise: the callers run InitProcessing after it.
    void SetSampleRate(double rate);
    // The tail at the host's rate, plus the resampler's settling with upsampling.
    int32_t GetTailSamples();
    // All five fields while playing; the tempo alone (the rest -1) while stopped.
    void GetTransportInfo(YPluginProcessContext& record) const;

    // --- Configuration files ---
    // Both load into the item; an unreadable file leaves the item named "Configuration".
    // Answer whether the item may be written back: false when an existing file could not be
    // read, so that a save never replaces what it did not understand.
    bool LoadGlobalConfiguration(YXmlItem& item);
    bool LoadPluginConfiguration(YXmlItem& item);
    void SaveGlobalConfiguration(YXmlItem& item);
    void SavePluginConfiguration(YXmlItem& item);
    void SetDefaultSettingsToCurrent();
    // Loads the configuration's "DefaultSettings" through Store; false when there are none
    // or they could not be read.
    bool LoadDefaultSettings();
    YEditorSize GetDefaultSize();
    // Two integers separated by a comma or a semicolon; an unread value is 0.
    static YEditorSize ParseIntegerPair(const YString& text);
    void SetDefaultSize(YEditorSize size);
    void SaveEditorSizeAsDefault();
    void ResetDefaultSize();
    int32_t GetEditorMode();
    void SetEditorMode(int32_t mode);
    void ReadTabletMode();
    void SetTabletMode(int32_t value);
    void WriteSurroundSetting(bool on);
    void WriteConfirmationSetting(bool on);
    bool ReadSurroundSetting();
    bool ReadConfirmationSetting();
    // The maker's web server, "http://host[:port]" without a path, from the plug-in
    // configuration's "ServerAddress"; empty when there is none.
    YString ReadServerAddress();
    // The maker's support mail address, the configuration's "SupportMailAddress".
    YString ReadSupportMailAddress();
    // The plug-in configuration's "OnlinePresetExchange" switch (off when absent).
    bool ReadOnlinePresetExchange();
    void WriteOnlinePresetExchange(bool on);
    // The global configuration's "AutomationCompatibilityMode", which every new instance reads.
    bool ReadAutomationCompatibilityMode();
    void WriteAutomationCompatibilityMode(bool on);
    // Replaces the built-in presets by the file's, when the file exists.
    void LoadFactoryPresets(const YString& path);
    // The key of this plug-in's default editor size.
    YString GetDefaultSizeKey() const;
    YString GetGlobalConfigurationPath() const;
    YString GetPluginConfigurationPath() const;

    YString GetPluginName() const { return pluginName; }
    int32_t GetUpsamplingFactor() const { return upsamplingFactor; }
    YOrderedLock& GetProcessingLock() { return processingLock; }
    // Taken before the other three by whatever saves or changes the settings as a whole
    // (state saves and loads, presets, random settings, the upsampling factor), so that a
    // save needs no processing lock to read them; never taken by the audio thread.
    YOrderedLock& GetSettingsLock() { return settingsLock; }
    // Held by the processing set-up while it changes what the bypass path reads: a block
    // that meets a busy processing lock tries it to send the input through the bypass delays.
    YOrderedLock& GetBypassLock() { return bypassLock; }
    // A state load counts itself from before it reads the state until it is applied; host
    // changes that come meanwhile wait, so that the load never undoes them.
    void BeginSettingsLoad() { settingsLoadsBegun.fetch_add(1); }
    void EndSettingsLoad() { settingsLoadsEnded.fetch_add(1); }
    // The ended count first: loads that follow each other never look like none.
    bool IsLoadingSettings() const
    {
        const int64_t ended = settingsLoadsEnded.load();
        return settingsLoadsBegun.load() != ended;
    }
    int64_t GetSettingsLoadsBegun() const { return settingsLoadsBegun.load(); }
    int64_t GetSettingsLoadsEnded() const { return settingsLoadsEnded.load(); }
    YOrderedLock& GetEditorLock() { return editorLock; }
    YOrderedLock& GetProcessingDataLock() { return processingDataLock; }
    YEditor* GetEditor() const { return editor; }
    int32_t GetFactoryPresetCount() const { return factoryPresets.GetCount(); }
    YXmlItem* GetFactoryPreset(int32_t index) const { return factoryPresets[index]; }
    YArrayQueue<float>& GetBypassQueue(int32_t slot) { return bypassQueues[slot]; }
    YArrayQueue<float>& GetSurroundQueue(int32_t slot) { return surroundQueues[slot]; }
    YArrayQueue<float>& GetMonoDelayQueue(int32_t group = 0) { return monoDelayQueues[group]; }
    YArrayQueue<float>& GetAuditionQueue(int32_t slot) { return auditionQueues[slot]; }
    YOversampler* GetResampler(int32_t slot) const { return resamplers[slot]; }

    // --- Fields, by meaning ---
    YString pluginName;
    YString makerName;
    int32_t totalParameterCount = 0;
    int32_t visibleParameterCount = 0;
    // The "preset" items of the built-in presets document.
    YArray<YXmlItem*> factoryPresets;
    // One name per channel; their counts are the input and output channel counts.
    YStringList inputChannelNames;
    YStringList outputChannelNames;
    // -1 until the host reports its channel counts.
    int32_t channelCountInUse = -1;
    int32_t connectedInputChannels = -1;
    int32_t connectedOutputChannels = -1;
    int32_t channelsPerGroup = 2;
    int32_t channelSlotsPerGroup = SlotsPerGroup;
    uint8_t midiInputWanted = 0;
    uint8_t midiOutputWanted = 0;
    uint8_t transportWanted = 1;
    int32_t upsamplingFactor = 1;
    uint8_t highQualityOversampling = 1;
    uint8_t auditionDifference = 0;
    // Changes how parameters map to host parameter indices; read at creation.
    uint8_t automationCompatibilityMode = 0;
    YAudioPluginAdapter* adapter = nullptr; // not owned
    // Transport flags that the host adapters maintain.
    uint8_t playing = 0;
    uint8_t relocated = 0;
    uint8_t transportChanged = 0;
    uint8_t hasTimeInfo = 0;
    uint8_t hasTimeInfoPosition = 0;
    uint8_t bypass = 0;
    double baseSampleRate = 44100.0; // the host's rate; the processing rate is the MIDI state's
    int32_t totalLatency = 0;
    // The editor control (owned), its flags and the minimal size the shell sets. Several
    // threads read the open byte.
    YEditor* editor = nullptr;
    uint8_t editorCreated = 0;
    std::atomic<uint8_t> editorOpen{0};
    // Set by an open editor whose frame clock makes the automation-update thread's passes
    // (RunAutomationUpdatePass); the thread then waits until it is cleared or the editor closes.
    std::atomic<uint8_t> editorClockPasses{0};
    // Set while an editor update is posted and has not begun.
    std::atomic<uint8_t> editorUpdatePending{0};
    // GUI thread: an update came while a frame was half painted (it re-lays out the tree that
    // frame is painted from); it runs once the frame is finished.
    std::atomic<uint8_t> editorUpdateDeferred{0};
    YEditorSize minimalEditorSize;
    // The host window made for a foreign parent while the editor is open.
    HWND adoptedHostWindow = nullptr;
    // Scratch channel buffers and the pointer tables of the block pipeline.
    YArray<float> scratchBuffers[SlotCount];
    float* inputPointers[SlotCount] = {};
    float* outputPointers[SlotCount] = {};
    float* scratchPointers[SlotCount] = {};
    // The copy of a mono input that a group's second channel reads.
    YArray<float> monoInputCopies[SlotCount / SlotsPerGroup];
    YArray<float> auditionBuffer;
    // The largest host block the resamplers are sized for.
    int32_t resamplerBlockSize = 0;
    // Stand-ins for missing input and output channels.
    YArray<float> silenceBuffer;
    YArray<float> discardBuffer;
    // The plug-in's copies of the host's inputs, which take the denormal offset: the host's
    // input memory is only read.
    YArray<float> inputCopies[SlotCount];
    std::atomic<int32_t> maximumBlockSize{0}; // set by the host's thread, read by set-up
    int32_t maxBlockLength = 2147483647;
    int32_t interpolationBlockLength = 256;
    // With transport information wanted: each sub-block's position advances with the host's
    // tempo; else every sub-block keeps the block's position.
    uint8_t subBlockPositionsAdvance = 1;
    // Channel modes: requested by the adapter, made active by InitProcessing.
    int32_t channelModeRequested = 0;
    int32_t channelModeActive = 0;
    // The input groups that get copies of their own, one bit each (set up with the channel mode).
    uint32_t copiedInputGroups = ~0u;
    int32_t monoDelayLatency = 0;
    uint8_t surroundEnablesRequested[SurroundChannels] = {1, 1, 1, 1, 1, 1, 1, 1};
    uint8_t surroundEnablesActive[SurroundChannels] = {1, 1, 1, 1, 1, 1, 1, 1};
    int32_t activeEnableCount = SurroundChannels;
    float* surroundInputs[SlotCount] = {};
    float* surroundOutputs[SlotCount] = {};
    // Of the active mode (in surround, the processed count is the number of enables).
    int32_t processedChannelCount = 2;
    int32_t hostChannelCount = 2;
    // The channel counts kept by InitProcessing.
    int32_t processedInputChannels = 0;
    int32_t processedOutputChannels = 0;
    int32_t inputChannels = 0;
    int32_t outputChannels = 0;
    int32_t lastReportedLatency = 0; // under the processing-data lock
    std::atomic<uint8_t> latencyReportPending{0};
    std::atomic<std::thread::id> controlThread{std::this_thread::get_id()};
    std::atomic<std::thread::id> audioThread{};
    // Answered when the configuration holds no editor mode.
    int32_t defaultEditorMode = 0;
    uint8_t interpolationRestart = 1;
    // The built flags of the two MIDI controller lookup tables.
    uint8_t controllerLookupBuilt = 0;
    uint8_t noteControllerLookupBuilt = 0;
    uint8_t sortAdapters = 1;
    // One entry per global index, and the global indices of the interpolated ones; empty
    // while no parameter is interpolated.
    YArray<InterpolationEntry> interpolationEntries;
    YArray<int32_t> interpolatedEntries;

protected:
    YAudioPlugin* GetAutomationPlugin() override { return this; }
    int32_t GetAutomationFirstIndex() const override { return 0; }
    int32_t GetAutomationCount() const override { return totalParameterCount; }

    // In global-index order after a rebuild. Deleted on removal only when owned.
    YList<AutomationAdapter> automationAdapters;
    // The adapters whose controls wait for a refresh, under the pending lock; the count is
    // also read without it by the automation-update thread.
    YArray<AutomationAdapter*> pendingEditorUpdates;
    std::atomic<int32_t> pendingEditorUpdateCount{0};
    YLock pendingLock;
    AutomationUpdateRequestThread* automationUpdateThread = nullptr;

    YOrderedLock settingsLock{SettingsLockPlace, "settings"};
    YOrderedLock processingLock{ProcessingLockPlace, "processing"};
    YArrayQueue<float> bypassQueues[SlotCount];
    YOversampler* resamplers[SlotCount] = {};
    uint8_t ownsResampler[SlotCount] = {};
    YOrderedLock processingDataLock{ProcessingDataLockPlace, "processing data"};
    YOrderedLock editorLock{EditorLockPlace, "editor"};
    YOrderedLock bypassLock{BypassLockPlace, "bypass delays"};
    std::atomic<int64_t> settingsLoadsBegun{0};
    std::atomic<int64_t> settingsLoadsEnded{0};
    // Counted by the audio thread (one writer, under the processing lock): a load tells
    // whether blocks are coming.
    std::atomic<uint64_t> blocksBegun{0};
    // One per group: the channel a mode leaves unprocessed, delayed by the effect's latency.
    YArrayQueue<float> monoDelayQueues[SlotCount / SlotsPerGroup];
    // The original inputs, delayed by the effect's latency, that the audition difference
    // subtracts.
    YArrayQueue<float> auditionQueues[SlotCount];
    YArrayQueue<float> surroundQueues[SlotCount];
    // The built-in presets document.
    YXmlItem presetsDocument;

private:
    // The bypass path of a block whose channel pointers are prepared.
    void WriteBypassed(float** inputs, float** outputs, int32_t n, bool replacing);
    // A block that met a busy processing lock: through the bypass delays when the
    // processing-data lock can be had without waiting, else silence.
    void ProcessBusyBlock(float** inputs, float** outputs, int32_t n, bool replacing);
    // The entry of the listed interpolated index (null for an index outside the entries).
    InterpolationEntry* GetInterpolationEntry(int32_t listed);
    // Every interpolated entry's previous value becomes its adapter's current value.
    void InterpolationRestartFromCurrent();
    // Deletes the owned adapters and forgets the others.
    void ReleaseAutomationAdapters() noexcept;
    // Fills the factory preset list from the presets document.
    void CollectFactoryPresets();
    // The channel count the queries work with.
    int32_t GetChannelCountForQueries() const;
    // Under the processing-data lock: sizes the block buffers for the declared maximum block.
    void SizeBlockBuffers();
    // Points the input channels of the block at the plug-in's copies of them, offset against
    // denormal numbers: every group that the effect or a channel mode writes into. Answers the
    // groups left the host's, one bit each.
    uint32_t TakeInputCopies(float** inputs, int32_t groups, int32_t channels, int32_t n);
    // Under the processing-data lock: the delay queues follow a latency that changed
    // without a new set-up.
    void FollowLatency(int32_t total);
    // Sizes the delay queues of unprocessed channels, the audition difference and bypass for
    // the effect's and the total latency: a new set-up restarts them from zeros, a latency
    // change keeps what they hold.
    void SizeDelayQueues(bool restart);
    // Under the processing-data lock, at the end of a block: marks a latency that changed
    // by another way than the host's parameter calls (the editor, presets, MIDI).
    void MarkChangedLatency()
    {
        if (TotalLatencyHeld() != lastReportedLatency)
            MarkLatencyReport();
    }
    // Marks the report and wakes the automation-update thread to make it.
    void MarkLatencyReport();
    // GetTotalLatency for a caller that holds the processing-data lock.
    int32_t TotalLatencyHeld()
    {
        const int32_t latency = GetLatency();
        return upsamplingFactor > 1 ? OversampledLatency(latency) : latency;
    }
    // The effect's latency at the upsampled rate, with the resamplers' own.
    int32_t OversampledLatency(int32_t latency);
    // One load, change and save cycle of a configuration document, serialised within the
    // process; nothing is written when the existing file could not be read.
    template <class Change>
    void ChangeConfiguration(bool global, Change change);
};

// One contiguous run of global parameter indices, answered by local index.
class YAudioPlugin::AutomationAdapter : public YAudioPluginAutomation<YObject>
{
public:
    AutomationAdapter() = default;
    ~AutomationAdapter() override = default;
    AutomationAdapter(const AutomationAdapter&) = delete;
    AutomationAdapter& operator=(const AutomationAdapter&) = delete;

    // Values are normalised to 0..1.
    virtual void SetParameter(int32_t /*index*/, double /*value*/, bool /*silent*/) {}
    // Sets only a value that differs from the current one by at least 1e-50.
    virtual void SetParameterIfChanged(int32_t index, double value, bool silent);
    virtual double GetValue(int32_t /*index*/) { return 0.0; }
    virtual YString GetParameterName(int32_t /*index*/) { return YString(); }
    virtual YString GetParameterName2(int32_t index) { return GetParameterName(index); }
    virtual YString GetParameterPath(int32_t /*index*/) { return name; }
    virtual YString GetParameterValueName(int32_t /*index*/) { return YString(); }
    virtual YString GetParameterValueNameFrom01(int32_t /*index*/, double /*value*/) { return YString(); }
    virtual double ParseParameterValueName(int32_t /*index*/, const YString& text) { return text.ToDouble(); }
    virtual YString GetParameterUnitsName(int32_t /*index*/) { return YString(); }
    virtual bool IsInterpolated(int32_t /*index*/) { return false; }
    virtual void SetInterpolation(int32_t /*index*/, bool /*on*/) {}
    virtual int32_t GetParameterType(int32_t /*index*/) { return 1; }
    virtual double GetParameterDefaultValue(int32_t /*index*/) { return 0.5; }
    virtual void ConnectEditor() {}
    // GUI thread: refreshes the controls bound to the adapter.
    virtual void UpdateControl() {}
    virtual bool IsRandomizable() { return true; }
    // Amount 1 or more draws every value afresh; below 1 moves each value by up to the amount.
    virtual void Randomize(double amount);

    int32_t parameterCount = 1;
    int32_t firstGlobalIndex = 0;
    uint8_t owned = 1;
    uint8_t temporary = 0;
    YAudioPlugin* plugin = nullptr; // not owned
    YString groupName;
    YString name;
    int32_t orderKey = 0;

protected:
    YAudioPlugin* GetAutomationPlugin() override { return plugin; }
    int32_t GetAutomationFirstIndex() const override { return firstGlobalIndex; }
    int32_t GetAutomationCount() const override { return parameterCount; }
};

// Asks the GUI thread, at most every 100 ms, to refresh the adapters that wait in the
// plug-in's pending editor-update list.
class YAudioPlugin::AutomationUpdateRequestThread : public YThread
{
public:
    explicit AutomationUpdateRequestThread(YAudioPlugin& owner) : plugin(owner) {}
    ~AutomationUpdateRequestThread() override;

    int32_t Thread() override;
    // The posted call that runs the plug-in's request handler.
    YPluginPostedCall GetRequestCall();
    // Posts the request when adapters wait and the GUI instance exists; answers whether it did.
    bool PostRequestIfPending();
    uint8_t started = 0;

private:
    static void RunRequest(void* context);
    YAudioPlugin& plugin;
};
