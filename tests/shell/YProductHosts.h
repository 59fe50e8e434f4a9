#pragma once
// The product (the effect shell around the level rider) behind either host adapter, in this
// process, as a host drives it: blocks with automation, the state, the host's view of the
// parameters. The checks reach the plug-in itself too.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/Vst3Objects.h"
#include "platform/vst3/ivstaudioprocessor.h"
#include "platform/vst3/ivstcomponent.h"
#include "plugin/vst2/YAudioPluginVSTAdapter.h"
#include "plugin/vst3/YAudioPluginVST3Adapter.h"
#include "plugin/vst3/YAudioPluginVST3Factory.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "support/YVST3HostObjects.h"

namespace yproducthosts {

inline YAudioPlugin* CreateProduct()
{
    return YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface);
}

using ProductFactory = YAudioPlugin* (*)();

// The channels of a block as Host::Process takes them, silent: two stereo inputs (main, side
// chain) and a stereo output.
struct Blocks
{
    explicit Blocks(int frames)
    {
        for (int c = 0; c < 6; ++c) {
            channels[c].assign(static_cast<size_t>(frames), 0.0f);
            (c < 4 ? inputs[c] : outputs[c - 4]) = channels[c].data();
        }
    }

    std::vector<float> channels[6];
    float* inputs[4];
    float* outputs[2];
};

// One instance through one format. Blocks take two stereo inputs (main, side chain) and give
// one stereo output.
class Host
{
public:
    virtual ~Host() = default;
    virtual const char* Name() const = 0;
    virtual bool Ready() const = 0;
    virtual void Prepare(double rate, int maxBlock) = 0;
    // The host's change of a parameter, on the audio thread, for the next block.
    virtual void Automate(int32_t index, double value) = 0;
    virtual void Process(float* const* inputs, float* const* outputs, int n) = 0;
    virtual std::vector<uint8_t> Save() = 0;
    virtual bool Load(const std::vector<uint8_t>& bytes) = 0;
    // The host's view of a parameter (the controller's in VST 3) and the host setting it.
    virtual double HostValue(int32_t index) = 0;
    virtual void SetHostValue(int32_t index, double value) = 0;
    virtual YAudioPlugin& Plugin() = 0;

    int32_t ParameterIndex(const YString& id)
    {
        for (int32_t i = 0; i < Plugin().GetParameterCount(); ++i)
            if (Plugin().GetParameterID(i) == id)
                return i;
        return -1;
    }
};

class Vst2Host final : public Host
{
public:
    explicit Vst2Host(ProductFactory create = &CreateProduct)
        : adapter_(std::make_unique<YAudioPluginVSTAdapter>(&Callback, create()))
    {}
    const char* Name() const override { return "VST 2"; }
    bool Ready() const override { return adapter_->GetPlugin() != nullptr; }
    void Prepare(double rate, int maxBlock) override
    {
        Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
        Dispatch(effSetBlockSize, 0, maxBlock);
        Dispatch(effMainsChanged, 0, 1);
    }
    void Automate(int32_t index, double value) override
    {
        Effect()->setParameter(Effect(), index, static_cast<float>(value));
    }
    void Process(float* const* inputs, float* const* outputs, int n) override
    {
        float* in[4] = {inputs[0], inputs[1], inputs[2], inputs[3]};
        float* out[2] = {outputs[0], outputs[1]};
        Effect()->processReplacing(Effect(), in, out, n);
    }
    std::vector<uint8_t> Save() override
    {
        void* data = nullptr;
        const VstIntPtr size = Dispatch(effGetChunk, 0, 0, &data);
        const auto* bytes = static_cast<const uint8_t*>(data);
        return size > 0 && bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
    }
    bool Load(const std::vector<uint8_t>& bytes) override
    {
        std::vector<uint8_t> copy(bytes);
        return Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(copy.size()), copy.data()) == 1;
    }
    double HostValue(int32_t index) override { return Effect()->getParameter(Effect(), index); }
    void SetHostValue(int32_t index, double value) override
    {
        Effect()->setParameter(Effect(), index, static_cast<float>(value));
    }
    YAudioPlugin& Plugin() override { return *adapter_->GetPlugin(); }

private:
    AEffect* Effect() { return adapter_->getAeffect(); }
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return Effect()->dispatcher(Effect(), opcode, index, value, ptr, opt);
    }
    static VstIntPtr VSTCALLBACK Callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
    {
        return opcode == audioMasterVersion ? 2400 : 0;
    }

    std::unique_ptr<YAudioPluginVSTAdapter> adapter_;
};

class Vst3Host final : public Host
{
public:
    explicit Vst3Host(ProductFactory create = &CreateProduct)
    {
        using namespace Steinberg;
        FUnknown* unknown = YCreateVST3InstanceWith(create);
        adapter_ = unknown != nullptr
                       ? static_cast<YAudioPluginVST3Adapter*>(static_cast<Vst::IAudioProcessor*>(unknown))
                       : nullptr;
        if (adapter_ != nullptr)
            Component()->initialize(nullptr);
        blocks_.Reserve(16, 4, 16);
    }
    ~Vst3Host() override
    {
        if (adapter_ == nullptr)
            return;
        Component()->setActive(false);
        Component()->terminate();
        adapter_->release();
    }
    Vst3Host(const Vst3Host&) = delete;
    Vst3Host& operator=(const Vst3Host&) = delete;

    const char* Name() const override { return "VST 3"; }
    bool Ready() const override { return adapter_ != nullptr; }
    void Prepare(double rate, int maxBlock) override
    {
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, maxBlock, rate};
        static_cast<Steinberg::Vst::IAudioProcessor*>(adapter_)->setupProcessing(setup);
        Component()->setActive(true);
    }
    void Automate(int32_t index, double value) override
    {
        Steinberg::int32 at = 0;
        if (Steinberg::Vst::IParamValueQueue* queue =
                blocks_.inputChanges.addParameterData(static_cast<Steinberg::Vst::ParamID>(index), at))
            queue->addPoint(0, value, at);
    }
    void Process(float* const* inputs, float* const* outputs, int n) override
    {
        float* main[2] = {inputs[0], inputs[1]};
        float* side[2] = {inputs[2], inputs[3]};
        float* out[2] = {outputs[0], outputs[1]};
        blocks_.Process(*static_cast<Steinberg::Vst::IAudioProcessor*>(adapter_), main, side, out, n);
    }
    std::vector<uint8_t> Save() override
    {
        vst3test::Stream stream;
        return Component()->getState(&stream) == Steinberg::kResultOk ? stream.bytes : std::vector<uint8_t>();
    }
    bool Load(const std::vector<uint8_t>& bytes) override
    {
        vst3test::Stream stream;
        stream.bytes = bytes;
        return Component()->setState(&stream) == Steinberg::kResultOk;
    }
    double HostValue(int32_t index) override
    {
        return Controller()->getParamNormalized(static_cast<Steinberg::Vst::ParamID>(index));
    }
    void SetHostValue(int32_t index, double value) override
    {
        Controller()->setParamNormalized(static_cast<Steinberg::Vst::ParamID>(index), value);
    }
    YAudioPlugin& Plugin() override { return *adapter_->GetPlugin(); }

private:
    Steinberg::Vst::IComponent* Component() { return static_cast<Steinberg::Vst::IComponent*>(adapter_); }
    Steinberg::Vst::IEditController* Controller() { return static_cast<Steinberg::Vst::IEditController*>(adapter_); }

    YAudioPluginVST3Adapter* adapter_ = nullptr;
    host::StereoBlocks blocks_;
};

inline std::unique_ptr<Host> MakeHost(bool vst3, ProductFactory create = &CreateProduct)
{
    if (vst3)
        return std::make_unique<Vst3Host>(create);
    return std::make_unique<Vst2Host>(create);
}

} // namespace yproducthosts
