#pragma once
// The built plug-in as hosts drive it, for the checks that run it block after block: one
// instance through the VST 2 entry or through the VST 3 factory of the loaded library. Every
// block's buffers, events and parameter queues are made before processing, so that a block
// allocates nothing on the host's side. The instances count what the plug-in sends back:
// automation and MIDI.
#include "host/Vst3Objects.h"

#include "platform/vst2/aeffectx.h"
#include "platform/vst3/ivstaudioprocessor.h"
#include "platform/vst3/ivstcomponent.h"
#include "platform/vst3/ivstmidicontrollers.h"
#include "platform/vst3/ivstprocesscontext.h"
#include "platform/vst3/pluginfactory.h"

#include <dlfcn.h>

#include <array>
#include <cstddef>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace YOmbrelHosts {

constexpr int kMaxBlock = 8192;
constexpr int kMaxEvents = 64;

// The library, opened for the life of the object.
class Library
{
public:
    explicit Library(const char* path) : handle(::dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library()
    {
        if (handle != nullptr)
            ::dlclose(handle);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    template <typename Function>
    Function Find(const char* name) const
    {
        return handle != nullptr ? reinterpret_cast<Function>(::dlsym(handle, name)) : nullptr;
    }

    void* handle;
};

// Stereo in, stereo side chain and stereo out; the inputs are a slow sine with noise.
struct Buffers
{
    Buffers()
    {
        for (auto& channel : data)
            channel.assign(kMaxBlock, 0.0f);
        for (int i = 0; i < kMaxBlock; ++i)
            data[0][static_cast<size_t>(i)] = data[1][static_cast<size_t>(i)] =
                0.3f * static_cast<float>(((i * 7919) % 2000) - 1000) / 1000.0f;
        for (size_t c = 0; c < 4; ++c)
            inputs[c] = data[c].data();
        outputs[0] = data[4].data();
        outputs[1] = data[5].data();
    }
    std::array<std::vector<float>, 6> data;
    std::array<float*, 4> inputs{};
    std::array<float*, 2> outputs{};
};

class Vst2Instance
{
public:
    explicit Vst2Instance(const Library& library)
    {
        auto entry = library.Find<AEffect* (*)(audioMasterCallback)>("VSTPluginMain");
        if (entry == nullptr)
            return;
        effect = entry(&Callback);
        if (effect == nullptr)
            return;
        effect->resvd1 = reinterpret_cast<VstIntPtr>(this);
        Dispatch(effOpen);
        for (int i = 0; i < kMaxEvents; ++i)
            Slots()[i] = reinterpret_cast<VstEvent*>(&midi_[static_cast<size_t>(i)]);
    }
    ~Vst2Instance()
    {
        if (effect == nullptr)
            return;
        Dispatch(effStopProcess);
        Dispatch(effMainsChanged, 0, 0);
        Dispatch(effClose);
    }
    Vst2Instance(const Vst2Instance&) = delete;
    Vst2Instance& operator=(const Vst2Instance&) = delete;

    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    // The index of the parameter with this name; -1 when there is none.
    int Index(const std::string& name)
    {
        for (VstInt32 index = 0; index < effect->numParams; ++index) {
            char text[256] = {};
            Dispatch(effGetParamName, index, 0, text);
            if (name == text)
                return index;
        }
        return -1;
    }
    void Prepare(double rate, int maxBlock)
    {
        time_.sampleRate = rate;
        time_.tempo = 120.0;
        time_.timeSigNumerator = 4;
        time_.timeSigDenominator = 4;
        time_.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid;
        Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
        Dispatch(effSetBlockSize, 0, maxBlock);
        Dispatch(effMainsChanged, 0, 1);
        Dispatch(effStartProcess);
    }
    // MIDI in for the next block.
    void QueueMidi(int offset, uint8_t status, uint8_t data1, uint8_t data2)
    {
        if (List()->numEvents >= kMaxEvents)
            return;
        VstMidiEvent& event = midi_[static_cast<size_t>(List()->numEvents++)];
        event = VstMidiEvent();
        event.type = kVstMidiType;
        event.byteSize = sizeof(VstMidiEvent);
        event.deltaFrames = offset;
        event.midiData[0] = static_cast<char>(status);
        event.midiData[1] = static_cast<char>(data1);
        event.midiData[2] = static_cast<char>(data2);
    }
    void Process(Buffers& buffers, int n)
    {
        if (List()->numEvents > 0)
            Dispatch(effProcessEvents, 0, 0, List());
        List()->numEvents = 0;
        effect->processReplacing(effect, buffers.inputs.data(), buffers.outputs.data(), n);
        time_.samplePos += n;
        time_.ppqPos = time_.samplePos / time_.sampleRate * 2.0;
    }
    std::vector<uint8_t> Chunk()
    {
        void* data = nullptr;
        const VstIntPtr size = Dispatch(effGetChunk, 0, 0, &data);
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        return size > 0 && bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
    }
    bool SetChunk(std::vector<uint8_t> bytes)
    {
        return Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()) == 1;
    }

    AEffect* effect = nullptr;
    std::atomic<int> automationWrites{0};
    std::atomic<int> midiOut{0};
    // ioChanged calls, and the thread of the last one.
    std::atomic<int> ioChanges{0};
    std::atomic<std::thread::id> ioChangeThread{};

private:
    static VstIntPtr VSTCALLBACK Callback(AEffect* effect, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float)
    {
        auto* self = effect != nullptr ? reinterpret_cast<Vst2Instance*>(effect->resvd1) : nullptr;
        switch (opcode) {
        case audioMasterVersion:
            return 2400;
        case audioMasterGetTime:
            return self != nullptr ? reinterpret_cast<VstIntPtr>(&self->time_) : 0;
        case audioMasterAutomate:
            if (self != nullptr)
                self->automationWrites++;
            return 1;
        case audioMasterIOChanged:
            if (self != nullptr) {
                self->ioChangeThread = std::this_thread::get_id();
                self->ioChanges++;
            }
            return 1;
        case audioMasterProcessEvents:
            if (self != nullptr && ptr != nullptr)
                self->midiOut += static_cast<const VstEvents*>(ptr)->numEvents;
            return 1;
        default:
            return 0;
        }
    }

    // The event list with room for every pointer past the record's own two.
    VstEvents* List() { return reinterpret_cast<VstEvents*>(eventList_); }
    VstEvent** Slots() { return reinterpret_cast<VstEvent**>(eventList_ + offsetof(VstEvents, events)); }
    alignas(VstEvents) unsigned char eventList_[sizeof(VstEvents) + kMaxEvents * sizeof(VstEvent*)] = {};
    std::array<VstMidiEvent, kMaxEvents> midi_{};
    VstTimeInfo time_{};
};

class Vst3Instance
{
public:
    explicit Vst3Instance(const Library& library)
    {
        using namespace Steinberg;
        using namespace Steinberg::Vst;
        auto factoryEntry = library.Find<IPluginFactory* (*)()>("GetPluginFactory");
        if (factoryEntry == nullptr || (factory_ = factoryEntry()) == nullptr)
            return;
        PClassInfo info;
        for (int32 index = 0; index < factory_->countClasses(); ++index)
            if (factory_->getClassInfo(index, &info) == kResultOk && std::strcmp(info.category, kVstAudioEffectClass) == 0)
                if (factory_->createInstance(info.cid, IComponent::iid, reinterpret_cast<void**>(&component)) !=
                    kResultOk)
                    component = nullptr;
        if (component == nullptr || component->initialize(&context_) != kResultOk)
            return;
        initialized_ = true;
        component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor));
        component->queryInterface(IEditController::iid, reinterpret_cast<void**>(&controller));
        if (controller != nullptr)
            controller->setComponentHandler(&handler);
        blocks.Reserve(16, 16, kMaxEvents);
    }
    ~Vst3Instance()
    {
        if (active_) {
            processor->setProcessing(false);
            component->setActive(false);
        }
        if (controller != nullptr)
            controller->release();
        if (processor != nullptr)
            processor->release();
        if (initialized_)
            component->terminate();
        if (component != nullptr)
            component->release();
        if (factory_ != nullptr)
            factory_->release();
    }
    Vst3Instance(const Vst3Instance&) = delete;
    Vst3Instance& operator=(const Vst3Instance&) = delete;

    bool Ready() const { return processor != nullptr && controller != nullptr; }
    // The id of the parameter with this title; -1 when there is none.
    Steinberg::Vst::ParamID Id(const std::u16string& name)
    {
        for (Steinberg::int32 index = 0; index < controller->getParameterCount(); ++index) {
            Steinberg::Vst::ParameterInfo info{};
            if (controller->getParameterInfo(index, info) == Steinberg::kResultOk && name == std::u16string(info.title))
                return info.id;
        }
        return static_cast<Steinberg::Vst::ParamID>(-1);
    }
    bool Prepare(double rate, int maxBlock)
    {
        using namespace Steinberg::Vst;
        ProcessSetup setup{kRealtime, kSample32, maxBlock, rate};
        if (processor->setupProcessing(setup) != Steinberg::kResultOk || component->setActive(true) != Steinberg::kResultOk)
            return false;
        processor->setProcessing(true);
        active_ = true;
        ProcessContext& context = blocks.context;
        context.sampleRate = rate;
        context.tempo = 120.0;
        context.timeSigNumerator = 4;
        context.timeSigDenominator = 4;
        context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid |
                        ProcessContext::kProjectTimeMusicValid;
        return true;
    }
    // A change on the audio path for the next block.
    void QueueChange(Steinberg::Vst::ParamID id, double value, int offset)
    {
        Steinberg::int32 index = 0;
        if (Steinberg::Vst::IParamValueQueue* queue = blocks.inputChanges.addParameterData(id, index))
            queue->addPoint(offset, value, index);
    }
    void QueueNote(int offset, bool on, int pitch)
    {
        Steinberg::Vst::Event event{};
        event.sampleOffset = offset;
        if (on) {
            event.type = Steinberg::Vst::Event::kNoteOnEvent;
            event.noteOn.pitch = static_cast<Steinberg::int16>(pitch);
            event.noteOn.velocity = 0.8f;
            event.noteOn.noteId = -1;
        } else {
            event.type = Steinberg::Vst::Event::kNoteOffEvent;
            event.noteOff.pitch = static_cast<Steinberg::int16>(pitch);
            event.noteOff.noteId = -1;
        }
        blocks.inputEvents.addEvent(event);
    }
    Steinberg::tresult Process(Buffers& buffers, int n)
    {
        const Steinberg::tresult result = blocks.Process(*processor, buffers.inputs.data(), buffers.inputs.data() + 2,
                                                         buffers.outputs.data(), n);
        automationWrites += blocks.outputChanges.getParameterCount();
        midiOut += blocks.outputEvents.getEventCount();
        return result;
    }
    std::vector<uint8_t> State()
    {
        host::MemoryStream stream;
        return component->getState(&stream) == Steinberg::kResultOk ? stream.Bytes() : std::vector<uint8_t>();
    }
    bool SetState(std::vector<uint8_t> bytes)
    {
        host::MemoryStream stream(std::move(bytes));
        return component->setState(&stream) == Steinberg::kResultOk;
    }

    // Before the plug-in's objects: the controller holds it until it is released.
    host::ComponentHandler handler;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    host::StereoBlocks blocks;
    int automationWrites = 0;
    int midiOut = 0;

private:
    Steinberg::IPluginFactory* factory_ = nullptr;
    host::HostContext context_;
    bool initialized_ = false;
    bool active_ = false;
};

// The built plug-in loaded with one instance through each entry, and the parameters that set
// its latency (VST 2 indices, VST 3 ids; -1 when missing).
struct LoadedVst2
{
    bool Ready() const { return instance.effect != nullptr && lookAhead >= 0 && speed >= 0; }

    Library library{YOMBREL_PLUGIN_PATH};
    Vst2Instance instance{library};
    int lookAhead = instance.effect != nullptr ? instance.Index("General - Look-ahead") : -1;
    int speed = instance.effect != nullptr ? instance.Index("Advanced - Speed") : -1;
};

struct LoadedVst3
{
    static constexpr Steinberg::Vst::ParamID None = static_cast<Steinberg::Vst::ParamID>(-1);
    bool Ready() const { return instance.Ready() && lookAhead != None && speed != None; }

    Library library{YOMBREL_VST3_PLUGIN_PATH};
    Vst3Instance instance{library};
    Steinberg::Vst::ParamID lookAhead = instance.Ready() ? instance.Id(u"General - Look-ahead") : None;
    Steinberg::Vst::ParamID speed = instance.Ready() ? instance.Id(u"Advanced - Speed") : None;
};

} // namespace YOmbrelHosts
