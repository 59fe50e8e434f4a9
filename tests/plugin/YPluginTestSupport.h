#pragma once
// A spy effect for the protocol tests: it logs the operations the protocol reaches, in order.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/YStoreContext.h"
#include "plugin/YPlugin.h"

struct YPluginLog
{
    std::vector<std::string> entries;
    int deaths = 0;
    void Add(const std::string& entry) { entries.push_back(entry); }
};

// Attach a log to see calls; a null log records nothing.
class SpyEffect : public YAudioEffectPlugin
{
public:
    static inline YPluginLog* log = nullptr;

    explicit SpyEffect(int32_t count = 0) { SetRecordCount(count); }
    ~SpyEffect() override
    {
        if (log != nullptr)
            ++log->deaths;
    }

    void SetRecordCount(int32_t count)
    {
        records.reset(count > 0 ? new YPluginParameterRecord[count] : nullptr);
        info.records = records.get();
        info.recordCount = count;
    }
    YPluginParameterRecord& Record(int32_t i) { return info.records[i]; }

    intptr_t Dispatch(int32_t code, YPluginNotifyParams* params) override
    {
        Add("code " + std::to_string(code));
        return YAudioEffectPlugin::Dispatch(code, params);
    }
    void OnConnected() override { Add("OnConnected"); }
    void OnParameterChanged(int32_t index) override { Add("OnParameterChanged " + std::to_string(index)); }
    void UpdateParameters() override { Add("UpdateParameters"); }
    void ResetValueRamps() override
    {
        Add("ResetValueRamps");
        YAudioEffectPlugin::ResetValueRamps();
    }
    void OpenEditor(void* parent, void* right) override
    {
        editorParent = parent;
        editorRight = right;
    }
    void Store(YStoreContext& context) override
    {
        Add(std::string(context.IsStoring() ? "Store saving" : "Store loading"));
        // Whether another thread could take the lock behind the lock pointer now.
        std::thread probe([this] {
            lockFreeDuringStore = lockPointer->Lock(0) == 0;
            if (lockFreeDuringStore)
                lockPointer->Unlock();
        });
        probe.join();
    }
    void OnSettingsLoaded() override { Add("OnSettingsLoaded"); }
    int32_t InitProcessing(int32_t channels, double sampleRate) override
    {
        Add("InitProcessing " + std::to_string(channels) + " " + std::to_string(static_cast<int>(sampleRate)));
        return 7;
    }
    void Process(YPluginProcessContext*, float**, float**, int32_t count) override
    {
        Add("Process " + std::to_string(count));
    }
    void ProcessUpdate() override { Add("ProcessUpdate"); }

    void* editorParent = nullptr;
    void* editorRight = nullptr;
    bool lockFreeDuringStore = false;

private:
    static void Add(const std::string& entry)
    {
        if (log != nullptr)
            log->Add(entry);
    }
    std::unique_ptr<YPluginParameterRecord[]> records;
};

inline intptr_t SpyInterface(void* object, int32_t code, YPluginNotifyParams* params)
{
    return YPluginInterface<SpyEffect>(object, code, params);
}

// Sets the log for one test and clears it afterwards.
struct ScopedSpyLog
{
    YPluginLog log;
    ScopedSpyLog() { SpyEffect::log = &log; }
    ~ScopedSpyLog() { SpyEffect::log = nullptr; }
};
