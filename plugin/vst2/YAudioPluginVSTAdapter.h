#pragma once
// One host-neutral plug-in as a VST 2.4 effect: the SDK operations that the host reaches
// through the dispatcher, the plug-in's way back to the host (YAudioPluginAdapter), the
// channel regrouping of the block pipeline, the host's time and the state text.
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/vst2/audioeffectx.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YDeferredChanges.h"
#include "plugin/YPluginInstances.h"
#include "plugin/YPluginVersion.h"
#include "system/YByteArray.h"
#include "system/YSync.h"


class YAudioPluginVSTAdapter : public AudioEffectX, public YAudioPluginAdapter
{
public:
    // The editor object handed to the SDK (YAudioPluginVSTEditor.h).
    class YEditor;

    // The VST 2 unique ID: "YOmb".
    static constexpr VstInt32 UniqueID = CCONST('Y', 'O', 'm', 'b');
    // Events queued for the host in one block; more are dropped, so that sending never
    // allocates on the audio thread.
    static constexpr int32_t MIDIOutputCapacity = 1024;
    // The host-time filters: the whole transport per block, the musical position with events.
    static constexpr VstInt32 BlockTimeFilter = 0x3EC7;
    static constexpr VstInt32 EventTimeFilter = 0x2E00;
    // The parameter name handed to the host is the identifier cut to this many characters.
    // The display and unit texts get the same room: the interface's 8 bytes cut most
    // values, and every host gives the name's room.
    static constexpr int32_t ParameterNameLength = 24;
    static constexpr int32_t ParameterTextRoom = ParameterNameLength + 1;

    // Takes over the plug-in (deleted with the adapter) and the instance's count; an instance
    // not counted yet is counted here.
    YAudioPluginVSTAdapter(audioMasterCallback host, YAudioPlugin* plugin,
                           YPluginInstanceCount count = YPluginInstanceCount());
    ~YAudioPluginVSTAdapter() override;

    // --- SDK operations ---
    void resume() override;
    void setSampleRate(float rate) override;
    void setBlockSize(VstInt32 frames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset = false) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) override;
    bool getInputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) override;
    VstInt32 getAutomationState() override;
    VstInt32 processEvents(VstEvents* events) override;
    bool getEffectName(char* text) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    // The VST 3 class's version, as a VST 2 number.
    VstInt32 getVendorVersion() override { return YPluginVersionNumber; }
    VstInt32 canDo(char* text) override;
    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;

    // --- YAudioPluginAdapter ---
    void SendAutomation(int32_t index, double value) override;
    void SendBypassAutomation(bool) override {}
    void GenerateMIDIEvent(int32_t sampleOffset, const uint8_t bytes[4]) override;
    void ReportLatency() override;
    bool ChangeEditorSize(YEditorSize size) override;

    // --- Parts of the block that tests reach directly ---
    // Whether the host's pointer arrays go to the pipeline as they are: eight channels per
    // group, or exactly one input and one output group.
    static bool PassesHostChannels(int32_t channelsPerGroup, int32_t inputGroups, int32_t outputGroups);
    // Fills the 128 slots of table: per group of c host pointers, the group's pointers and
    // its last one repeated up to eight; a group whose first host pointer is null gives eight
    // nulls. Slots of absent groups are null.
    static void RegroupChannels(float* const* host, int32_t channelCount, int32_t channelsPerGroup, float** table)
    {
        RegroupChannels(host, channelCount, channelsPerGroup, table, YAudioPlugin::SlotCount);
    }
    // The same for a table whose slots from dirtySlots on are null already; answers the
    // number of leading slots that may now be other than null.
    static int32_t RegroupChannels(float* const* host, int32_t channelCount, int32_t channelsPerGroup, float** table,
                                   int32_t dirtySlots);
    // The host's time for the block (once per block).
    void PrepareProcessing();
    // Gives the host's frame windows, from the editor window's parent up to (not including)
    // the child of an "MDIClient" window, the editor's size plus their frames.
    static bool ResizeHostFrames(HWND editorWindow, YEditorSize size);

    YAudioPlugin* GetPlugin() const { return plugin_; }

private:
    // Inline (defined in the adapter's source only): both process entries are one call.
    inline void PerformProcessing(float** inputs, float** outputs, VstInt32 sampleFrames, bool replacing);
    // Copies the host's musical position, tempo, time signature and bar start.
    void TakeMusicalTime(const VstTimeInfo& time);
    void SendQueuedMIDI();
    // The plug-in's state as a zlib-packed UTF-8 XML text, or its reading.
    // The text cut to limit - 1 bytes of 8-bit text and ended by a zero.
    static void CopyText(const YString& text, char* target, int32_t limit);
    bool GetPinProperties(const YStringList& names, VstInt32 index, VstPinProperties* properties);
    bool IsParameterIndex(VstInt32 index);
    // The changes that met a busy processing lock, with the locks held.
    void ApplyDeferredChanges();

    YAudioPlugin* plugin_;
    YByteArray keptState_;
    double lastPpqPosition_ = 0.0;
    YLock midiOutputLock_;
    // Filled by GenerateMIDIEvent; the block's end swaps it with the one being sent.
    std::unique_ptr<VstMidiEvent[]> midiPending_;
    std::unique_ptr<VstMidiEvent[]> midiSending_;
    int32_t midiPendingCount_ = 0;
    // Set under the lock with the first pending event, so that blocks without any skip it.
    std::atomic<bool> midiQueued_{false};
    // Room for MIDIOutputCapacity event pointers, built once.
    std::unique_ptr<unsigned char[]> midiEventList_;
    YPluginInstanceCount count_;
    // setParameter calls that met a busy processing lock, by parameter index.
    // The regrouped tables of the blocks, kept so that a block clears only the slots the
    // previous one wrote.
    float* groupedInputs_[YAudioPlugin::SlotCount] = {};
    float* groupedOutputs_[YAudioPlugin::SlotCount] = {};
    int32_t groupedInputSlots_ = 0;
    int32_t groupedOutputSlots_ = 0;
    YDeferredChanges deferred_;
};

// The body of VSTPluginMain after the version check: makes sure the module exists and counts
// the instance, builds the plug-in and its adapter. Null when either could not be made.
AudioEffect* YCreateVSTAdapter(audioMasterCallback host);

// VSTPluginMain: null at once (no module, no instance) for a host that answers 0 to the
// version request, else the new instance's effect record or null.
AEffect* YVSTPluginMain(audioMasterCallback host);
