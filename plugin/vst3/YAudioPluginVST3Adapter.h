#pragma once
// The VST 3 host adapter: one host-neutral plug-in as a VST 3 component, audio processor and
// edit controller in one object, with the MIDI mapping of the 130 controller parameters.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/vst3/iplugview.h"
#include "platform/vst3/ivstevents.h"
#include "platform/vst3/ivstparameterchanges.h"
#include "platform/vst3/ivstprocesscontext.h"
#include "platform/vst3/vstaudioeffect.h"
#include "platform/vst3/vsteditcontroller.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YDeferredChanges.h"
#include "plugin/YPluginInstances.h"
#include "system/YSync.h"

namespace X11HostLoop {
class Vst3RunLoopClient;
}

class YAudioPluginVST3Adapter : public Steinberg::Vst::AudioEffect,
                                public Steinberg::Vst::EditControllerEx1,
                                public Steinberg::Vst::IMidiMapping,
                                public YAudioPluginAdapter
{
public:
    using tresult = Steinberg::tresult;
    using TUID = Steinberg::TUID;
    using ParamID = Steinberg::Vst::ParamID;
    using ParamValue = Steinberg::Vst::ParamValue;
    using SpeakerArrangement = Steinberg::Vst::SpeakerArrangement;

    // Takes the plug-in (owned) and the instance's place in the instance count.
    YAudioPluginVST3Adapter(YAudioPlugin* plugin, YPluginInstanceCount count);
    ~YAudioPluginVST3Adapter() override;
    YAudioPluginVST3Adapter(const YAudioPluginVST3Adapter&) = delete;
    YAudioPluginVST3Adapter& operator=(const YAudioPluginVST3Adapter&) = delete;

    // FUnknown: one reference count for the whole object.
    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return AudioEffect::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return AudioEffect::release(); }

    // IPluginBase, for the component and the controller side alike.
    tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    tresult PLUGIN_API terminate() override;

    // IComponent
    tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    // Also the controller's state: the same text.
    tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

    // IAudioProcessor
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                          SpeakerArrangement* outputs, Steinberg::int32 numOuts) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;
    tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;

    // IEditController
    // The controller's view: what the host set, or the plug-in reported, last.
    ParamValue PLUGIN_API getParamNormalized(ParamID id) override;
    tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override;
    tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                             Steinberg::Vst::String128 string) override;
    tresult PLUGIN_API getParamValueByString(ParamID id, Steinberg::Vst::TChar* string,
                                             ParamValue& valueNormalized) override;
    tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

    // IMidiMapping
    tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                   Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                   ParamID& id) override;

    // YAudioPluginAdapter
    void SendAutomation(int32_t index, double value) override;
    void SendBypassAutomation(bool on) override;
    void GenerateMIDIEvent(int32_t sampleOffset, const uint8_t bytes[4]) override;
    void ReportLatency() override;
    bool ChangeEditorSize(YEditorSize size) override;
    void ReportParameterChange(int32_t index, double value) override;

    class YEditor;

    YAudioPlugin* GetPlugin() const { return plugin; }
    Steinberg::IPlugView* GetView() const { return view; }
    Steinberg::IPlugFrame* GetPlugFrame() const { return plugFrame; }
    SpeakerArrangement GetInputArrangement() const { return inputArrangement; }
    SpeakerArrangement GetOutputArrangement() const { return outputArrangement; }

private:
    friend class YEditor;

    // A parameter change made off the GUI thread, waiting for the next block's output changes.
    struct PendingChange
    {
        std::atomic<double> value{0.0};
        std::atomic<uint8_t> pending{0};
    };

    bool OnGUIThread() const;
    // restartComponent (kLatencyChanged), unless activation is under way; and the call that
    // makes it on the GUI thread.
    void RestartForLatency();
    YPluginPostedCall GetLatencyRestartCall();
    void BuildAudioBuses();
    void RegisterParameters();
    // The slot of a host parameter in the deferred changes and the controller's view; -1
    // for an identifier without one.
    int32_t SlotOf(ParamID id) const;
    ParamID IdOf(int32_t slot) const;
    // The input parameter changes of a block, after those that waited for the lock.
    void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes);
    // With the processing locks held.
    void ApplyParameterChange(ParamID id, ParamValue value);
    // The controller's view takes the plug-in's values (after loading a state).
    void TakeControllerView();
    void ReadProcessContext(const Steinberg::Vst::ProcessContext& context);
    void ReadInputEvents(Steinberg::Vst::IEventList& events);
    void ProcessAudio(Steinberg::Vst::ProcessData& data);
    void WritePendingChanges(Steinberg::Vst::IParameterChanges& changes);
    void WriteMIDIOutput(Steinberg::Vst::IEventList& events);
    // Through beginEdit, performEdit and endEdit on the GUI thread; queued for the output
    // parameter changes of the next block on any other thread.
    void SendToHost(int32_t slot, ParamID id, double value);

    YAudioPlugin* plugin;
    YPluginInstanceCount instanceCount;
    Steinberg::IPlugFrame* plugFrame = nullptr;
    YLock midiOutputLock;
    std::vector<Steinberg::Vst::Event> midiOutputQueue;
    // Set under the lock when the queue holds events, so that blocks without any skip it.
    std::atomic<bool> midiOutputPending{false};
    Steinberg::IPlugView* view = nullptr;
    SpeakerArrangement inputArrangement = Steinberg::Vst::SpeakerArr::kStereo;
    SpeakerArrangement outputArrangement = Steinberg::Vst::SpeakerArr::kStereo;
    double lastPpqPosition = 0.0;
    // The change the adapter itself is sending (own-send flag, id and value): only the host's
    // echo of exactly this change is ignored.
    std::atomic<uint8_t> ownSend{0};
    std::atomic<int32_t> ownSendId{-1};
    std::atomic<double> ownSendValue{0.0};
    uint8_t resizing = 0;
    std::atomic<uint8_t> activating{0};
    std::atomic<std::thread::id> guiThread;
    // One slot per plug-in parameter, then the bypass switch.
    std::unique_ptr<PendingChange[]> pendingChanges;
    int32_t pendingChangeCount = 0;
    std::atomic<uint8_t> anyPendingChange{0};
    // Host changes that met a busy processing lock, by slot: the plug-in's parameters, the
    // bypass switch, the controller parameters.
    YDeferredChanges deferredChanges;
    std::unique_ptr<std::atomic<double>[]> controllerView;
    int32_t controllerViewCount = 0;
    // The block's channel tables, kept so that each block clears only the slots of the
    // groups in use (and those of the previous block) instead of the whole table.
    float* blockInputs[YAudioPlugin::SlotCount] = {};
    float* blockOutputs[YAudioPlugin::SlotCount] = {};
    // The slots each table's groups took last block; those beyond are null.
    int32_t blockInputSlots = 0;
    int32_t blockOutputSlots = 0;
};

// The editor view given to the host. It owns no window: sizes are the plug-in's editor's.
class YAudioPluginVST3Adapter::YEditor : public Steinberg::IPlugView
{
public:
    explicit YEditor(YAudioPluginVST3Adapter& owner);

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queryIid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onWheel(float distance) override;
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                            Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
    Steinberg::tresult PLUGIN_API canResize() override;
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;
    // After the interface's functions in the table.
    virtual ~YEditor();

private:
    YAudioPluginVST3Adapter& adapter;
    std::atomic<int32_t> references{1};
    // Between attached into an X window and removed.
    X11HostLoop::Vst3RunLoopClient* runLoopClient = nullptr;
};
