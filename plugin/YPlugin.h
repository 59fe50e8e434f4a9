#pragma once
// The effect end of the plug-in callback protocol: YPlugin and the audio operations of
// YAudioEffectPlugin, the callback back to the host, and the effect's interface function.
#include <cstdint>

#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "plugin/YPluginInfo.h"
#include "system/YPluginNotifyParams.h"
#include "system/YSync.h"

class YXmlItem;
class YStoreContext;
class YPlugin;

// The other end's callback: (user data, code, call record). Results are pointer-sized.
typedef intptr_t (*YPluginCallbackFunction)(intptr_t userData, int32_t code, YPluginNotifyParams* params);

// The effect's interface function: (object, code, call record); a null object creates the effect.
typedef intptr_t (*YPluginInterfaceFunction)(void* object, int32_t code, YPluginNotifyParams* params);

struct YPluginCallback
{
    YPluginCallbackFunction function = nullptr;
    intptr_t userData = 0;

    // -1 and nothing else when no function is set.
    intptr_t Call(int32_t code, YPluginNotifyParams* params) const
    {
        return function != nullptr ? function(userData, code, params) : -1;
    }
};

// One record's value as a load read it, kept until the load stores them all at once.
struct YPluginStagedValue
{
    double number = 0.0;
    int64_t integer = 0;
    YString text;
    uint8_t byName = 0;
};

class YPlugin : public YObject
{
public:
    // Host-to-plug-in codes.
    enum Code : int32_t
    {
        CodeConnect = 0,
        CodeDestroy = 1,
        CodeInformation = 2,
        CodeConnected = 3,
        CodeParameterChanged = 4,
        CodeOpenEditor = 5,
        CodeEditorClosed = 6,
        CodeObject = 7,
        CodeSaveSettings = 11,
        CodeLoadSettings = 12,
        CodeCommand = 13,
        CodeQuery14 = 14,
        CodeRandomize = 15,
        CodeQuery20 = 20,
    };

    YPlugin();
    ~YPlugin() override;
    YPlugin(const YPlugin&) = delete;
    YPlugin& operator=(const YPlugin&) = delete;

    virtual intptr_t Dispatch(int32_t code, YPluginNotifyParams* params);
    // Answers the object's address.
    virtual intptr_t SetCallback(intptr_t userData, YPluginCallbackFunction function);
    virtual void OnConnected() {}
    // Every float record's ramp start takes its value.
    virtual void ResetValueRamps();
    virtual void OnParameterChanged(int32_t /*index*/) {}
    virtual void UpdateParameters() {}
    // Codes 5 and 6 carry the editor area: the user container (p0) and the right one (p1).
    virtual void OpenEditor(void* /*userContainer*/, void* /*rightContainer*/) {}
    virtual void OnEditorClosed(intptr_t /*value*/) {}
    virtual bool SaveSettings(YXmlItem& item);
    // Prepare + apply.
    virtual bool LoadSettings(YXmlItem& item);
    // A load in steps, so that the audio thread never waits for the reading: the prepare
    // reads every value and changes nothing; the effect's own Store runs under the lock
    // pointer; the values are then stored at once with OnSettingsLoaded, UpdateParameters
    // and ResetValueRamps, which allocates nothing and may run on the audio thread.
    void PrepareSettings(YXmlItem& item);
    void StorePreparedOwnSettings(YXmlItem& item);
    void ApplyPreparedValues();
    // The effect's own extra settings.
    virtual void Store(YStoreContext& /*context*/) {}
    virtual void SaveGroup(int32_t first, YXmlItem& item);
    virtual void LoadGroup(int32_t first, YXmlItem& item);
    virtual void OnSettingsLoaded() {}
    virtual void OnCommand13() {}
    virtual intptr_t Query14(intptr_t /*value*/) { return -1; }
    virtual int32_t Randomize(double amount);
    virtual void RandomizeModulators();
    virtual void RandomizeAttachedPresets();
    virtual intptr_t Query20(intptr_t /*first*/, intptr_t /*second*/) { return -1; }

    // Runs UpdateParameters and clears the update request when it is set.
    void ApplyUpdateRequest();
    // Sends the host code 3 with the index (after the effect changed one of its parameters).
    intptr_t NotifyParameterChanged(int32_t index);
    // Sends the host code 2 with an empty record.
    intptr_t NotifyGroupLoaded();
    // Draws a record afresh (force, or when randomisable) by the amount 0..1.
    static void RandomizeParameterRecord(YPluginParameterRecord& record, bool force, double amount);

    YPluginInfo& GetInfo() { return info; }
    YSynchronizer* GetLockPointer() const { return lockPointer; }
    void SetLockPointer(YSynchronizer* lock) { lockPointer = lock != nullptr ? lock : &ownLock; }
    const YPluginCallback& GetCallback() const { return callback; }

protected:
    YPluginCallback callback;
    YLock ownLock;
    // Guards the parameter values and settings; the host side may point it at a lock of its own.
    YSynchronizer* lockPointer;
    YPluginInfo info;

private:
    YArray<YPluginStagedValue> staged;
    // The records from first up to the next group record after it (or the end).
    int32_t GroupEnd(int32_t first) const;
};

class YAudioEffectPlugin : public YPlugin
{
public:
    enum AudioCode : int32_t
    {
        CodeInitProcessing = 100,
        CodeProcess = 101,
        CodeQuery102 = 102,
        CodeLatency = 103,
        CodeNotify = 104,
        CodeQuery105 = 105,
        CodeProcessUpdate = 106,
        CodeInitProcessingGUI = 107,
    };

    intptr_t Dispatch(int32_t code, YPluginNotifyParams* params) override;

    virtual int32_t InitProcessing(int32_t channels, double sampleRate) = 0;
    virtual void InitProcessingGUI() {}
    virtual void Process(YPluginProcessContext* context, float** inputs, float** outputs, int32_t count) = 0;
    virtual void ProcessUpdate() {}
    virtual int32_t Query102() { return 0; }
    virtual int32_t GetLatency() { return 0; }
    virtual int32_t Query105() { return 0; }
    virtual void Notify(intptr_t /*value*/) {}
    // Whether Process may write into the input group (inputs + group * 8); asked when
    // processing is set up. A group it only reads may come as the host's own buffers, without
    // the denormal offset.
    virtual bool WritesInputGroup(int32_t /*group*/) { return true; }
    // A block that went round the effect (bypass), on the audio thread under the effect's
    // processing: its displays show what passed.
    virtual void ProcessBypassed(float* const* /*outputs*/, int32_t /*channels*/, int32_t /*count*/) {}

    // The linear gain of a gain record at the block start and its increment per sample, both
    // times scale; true when the gain changes within the block (then the record's ramp start
    // moves to its value).
    static bool GetGainRamp(YPluginParameterRecord& record, int32_t n, float& start, float& increment, float scale);
    // channels[i] *= gain for the first channelCount channels, in place.
    static void ApplyGainParameter(YPluginParameterRecord& record, float* const* channels, int32_t channelCount,
                                   int32_t n, float scale);
    // outputs = inputs x gain (or outputs += inputs x gain when adding) for the first channels.
    static void ApplyGainParameterTo(YPluginParameterRecord& record, float* const* inputs, float* const* outputs,
                                     int32_t channelCount, int32_t n, float scale, bool add);
};

// The body of an effect's interface function: a null object first creates the effect; code 7
// answers the object, every other code its Dispatch.
template <class Effect>
intptr_t YPluginInterface(void* object, int32_t code, YPluginNotifyParams* params)
{
    YPlugin* plugin = object != nullptr ? static_cast<YPlugin*>(object) : new Effect();
    if (code == YPlugin::CodeObject)
        return reinterpret_cast<intptr_t>(plugin);
    return plugin->Dispatch(code, params);
}
