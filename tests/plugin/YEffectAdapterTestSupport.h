#pragma once
// An effect for the adapter tests, created through its interface function: a main-gain
// record and a level record, a settable maximum block size, optional automation writes from
// Process, and hooks that see the adapter's locks and threads at the moments that matter.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPlugin.h"
#include "plugin/YPluginPresetManager.h"

class AdapterTestEffect : public YAudioEffectPlugin
{
public:
    enum Record : int32_t
    {
        RecordGain = 0,
        RecordLevel = 1,
    };
    struct Hooks
    {
        int32_t maxBlockSize = 2147483647;
        std::function<void()> onInitProcessing;
        std::function<void()> onSettingsLoaded;
        std::function<void()> onDestroy;
        int initCount = 0;
        int lastChannels = 0;
        double lastRate = 0.0;
    };
    // Set by a test before the effect is created; cleared afterwards.
    static inline Hooks* hooks = nullptr;

    AdapterTestEffect()
    {
        records_[RecordGain].InitFloat(YString("Gain"), YString("gain"), YString(), -24.0, 24.0, 0.0, YString());
        records_[RecordGain].flags[2] |= YPluginParameterRecord::Flag2MainGain;
        records_[RecordLevel].InitFloat(YString("Level"), YString("level"), YString(), 0.0, 1.0, 0.0, YString());
        info.records = records_;
        info.recordCount = 2;
        if (hooks != nullptr)
            info.maxBlockSize = hooks->maxBlockSize;
    }

    intptr_t Dispatch(int32_t code, YPluginNotifyParams* params) override
    {
        if (code == CodeDestroy && hooks != nullptr && hooks->onDestroy)
            hooks->onDestroy();
        return YAudioEffectPlugin::Dispatch(code, params);
    }
    int32_t InitProcessing(int32_t channels, double sampleRate) override
    {
        if (hooks != nullptr) {
            ++hooks->initCount;
            hooks->lastChannels = channels;
            hooks->lastRate = sampleRate;
            if (hooks->onInitProcessing)
                hooks->onInitProcessing();
        }
        return 0;
    }
    void OnSettingsLoaded() override
    {
        if (hooks != nullptr && hooks->onSettingsLoaded)
            hooks->onSettingsLoaded();
    }
    void Process(YPluginProcessContext*, float** inputs, float** outputs, int32_t count) override
    {
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < count; ++i)
                outputs[c][i] = inputs != nullptr ? inputs[c][i] : 0.0f;
        ++processCount;
        if (writeAutomation.load(std::memory_order_relaxed)) {
            YStoreRelaxed(records_[RecordLevel].floatValue.value, 0.25);
            NotifyParameterChanged(RecordLevel);
        }
    }

    YPluginParameterRecord& GetRecord(int32_t index) { return records_[index]; }
    std::atomic<bool> writeAutomation{false};
    std::atomic<int> processCount{0};

private:
    YPluginParameterRecord records_[2];
};

inline intptr_t AdapterTestInterface(void* object, int32_t code, YPluginNotifyParams* params)
{
    return YPluginInterface<AdapterTestEffect>(object, code, params);
}

// Sets the hooks for one test and clears them afterwards.
struct ScopedAdapterHooks
{
    AdapterTestEffect::Hooks hooks;
    ScopedAdapterHooks() { AdapterTestEffect::hooks = &hooks; }
    ~ScopedAdapterHooks() { AdapterTestEffect::hooks = nullptr; }
};

// A preset manager that only counts: each relative load runs the given check and records the
// step.
class CountingPresetManager : public YPluginPresetManager
{
public:
    YString GetPresetsFilePath() override { return YString(); }
    bool LoadPresetRelative(YControl*, int32_t step) override
    {
        if (onLoad)
            onLoad(step);
        steps.fetch_add(step > 0 ? 1 : -1000, std::memory_order_relaxed);
        loads.fetch_add(1, std::memory_order_release);
        return true;
    }
    bool AskPresetName(YXmlItem&, int32_t index, YControl*, bool replacing) override
    {
        askedIndex = index;
        askedReplacing = replacing;
        return askAnswer;
    }
    int32_t Randomize() override
    {
        ++randomizeCount;
        return randomizeAnswer;
    }

    std::function<void(int32_t)> onLoad;
    std::atomic<int> steps{0};
    std::atomic<int> loads{0};
    bool askAnswer = true;
    int32_t askedIndex = -1;
    bool askedReplacing = false;
    int32_t randomizeAnswer = 0;
    int randomizeCount = 0;
};

// An adapter whose preset manager is a counting one.
class CountingAdapter : public YAudioEffectPluginToAudioPluginAdapter
{
public:
    ~CountingAdapter() override { ClearAutomationAdapters(); }
    YPluginPresetManager* CreatePresetManager() override { return manager = new CountingPresetManager(); }
    CountingPresetManager* manager = nullptr; // owned by the adapter

    AdapterTestEffect& Effect() { return *static_cast<AdapterTestEffect*>(GetEffect()); }
};

inline void Initialize(YAudioEffectPluginToAudioPluginAdapter& adapter,
                       YPluginInterfaceFunction function = &AdapterTestInterface)
{
    adapter.Initialize(YString("Tester"), YString("Maker"), function, YEditorSize{420, 310});
}

// Whether another thread finds the lock taken.
inline bool HeldElsewhere(YOrderedLock& lock)
{
    bool held = false;
    std::thread probe([&] {
        held = lock.Lock(0) != 0;
        if (!held)
            lock.Unlock();
    });
    probe.join();
    return held;
}
