#pragma once
// Drives the level rider through its interface function and the protocol codes, as a host
// does, with a spy callback for what the effect sends back.
#include "product/YOmbrelAudioEffectPlugin.h"

#include <cmath>
#include <vector>

// The host end's callback: counts code 3 and keeps its index (no allocation).
struct YSpyHost
{
    int32_t parameterNotes = 0;
    int32_t lastIndex = -1;

    static intptr_t Callback(intptr_t userData, int32_t code, YPluginNotifyParams* params)
    {
        YSpyHost* host = reinterpret_cast<YSpyHost*>(userData);
        if (code == 3 && params != nullptr) {
            ++host->parameterNotes;
            host->lastIndex = params->GetInt(0);
        }
        return 0;
    }
};

class YEffectDriver
{
public:
    explicit YEffectDriver(YPluginInterfaceFunction function = &YOmbrelAudioEffectPluginInterface) : function_(function)
    {
        YPluginNotifyParams empty;
        object_ = reinterpret_cast<void*>(function_(nullptr, YPlugin::CodeObject, &empty));
        YPluginNotifyParams connect(reinterpret_cast<intptr_t>(&host), reinterpret_cast<intptr_t>(&YSpyHost::Callback));
        Call(YPlugin::CodeConnect, connect);
        info_ = reinterpret_cast<YPluginInfo*>(Call(YPlugin::CodeInformation));
    }
    ~YEffectDriver() { Call(YPlugin::CodeDestroy); }
    YEffectDriver(const YEffectDriver&) = delete;
    YEffectDriver& operator=(const YEffectDriver&) = delete;

    intptr_t Call(int32_t code, YPluginNotifyParams& params) { return function_(object_, code, &params); }
    intptr_t Call(int32_t code)
    {
        YPluginNotifyParams empty;
        return Call(code, empty);
    }
    intptr_t Init(int32_t channels, double rate)
    {
        YPluginNotifyParams p(channels, reinterpret_cast<intptr_t>(&rate));
        return Call(YAudioEffectPlugin::CodeInitProcessing, p);
    }
    // A host change of one parameter.
    void Set(int32_t index, double value)
    {
        Record(index).floatValue.value = value;
        YPluginNotifyParams p(index);
        Call(YPlugin::CodeParameterChanged, p);
    }
    void Process(float** inputs, float** outputs, int32_t n)
    {
        YPluginNotifyParams p(0, reinterpret_cast<intptr_t>(inputs), reinterpret_cast<intptr_t>(outputs), n);
        Call(YAudioEffectPlugin::CodeProcess, p);
    }
    int32_t Latency() { return static_cast<int32_t>(Call(YAudioEffectPlugin::CodeLatency)); }

    YPluginParameterRecord& Record(int32_t index) { return info_->records[index]; }
    YPluginInfo& Info() { return *info_; }
    template <class Effect = YOmbrelAudioEffectPlugin>
    Effect& Get()
    {
        return *static_cast<Effect*>(static_cast<YPlugin*>(object_));
    }

    YSpyHost host;

private:
    YPluginInterfaceFunction function_;
    void* object_ = nullptr;
    YPluginInfo* info_ = nullptr;
};

// Sixteen input and eight output channel pointers over owned buffers of one length.
struct YEffectBuffers
{
    std::vector<std::vector<float>> in, out;
    float* inputs[16] = {};
    float* outputs[8] = {};

    YEffectBuffers(int32_t channels, int32_t n)
        : in(16, std::vector<float>(n, 0.0f)), out(8, std::vector<float>(n, 0.0f))
    {
        (void)channels;
        for (int32_t c = 0; c < 16; ++c)
            inputs[c] = in[c].data();
        for (int32_t c = 0; c < 8; ++c)
            outputs[c] = out[c].data();
    }
};
