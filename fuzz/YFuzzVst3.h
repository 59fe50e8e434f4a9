#pragma once
// One VST 3 instance of the plug-in for the fuzz targets, made as the factory makes it, with
// the host's own objects for its state and its blocks.
#include "host/Vst3Objects.h"
#include "platform/vst3/ivstaudioprocessor.h"
#include "platform/vst3/ivstcomponent.h"
#include "platform/vst3/ivstprocesscontext.h"
#include "plugin/YPluginInstances.h"
#include "plugin/vst3/YAudioPluginVST3Factory.h"

#include "YFuzzPlugin.h"

#include <cstdlib>

struct YFuzzVst3
{
    YFuzzVst3()
    {
        using namespace Steinberg;
        using namespace Steinberg::Vst;
        FUnknown* made = YCreateVST3InstanceWith(YCreatePluginInstance);
        if (made == nullptr || made->queryInterface(IComponent::iid, reinterpret_cast<void**>(&component)) != kResultOk ||
            component->initialize(&context) != kResultOk ||
            component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor)) != kResultOk)
            std::abort();
        made->release();
        ProcessSetup setup{kRealtime, kSample32, YFuzzBuffers::kMaxBlock, 48000.0};
        if (processor->setupProcessing(setup) != kResultOk || component->setActive(true) != kResultOk)
            std::abort();
        processor->setProcessing(true);
        inputChanges.Reserve(32, 32);
        outputChanges.Reserve(32, 32);
        inputEvents.Reserve(256);
        outputEvents.Reserve(256);
        processContext.sampleRate = 48000.0;
        processContext.tempo = 120.0;
        processContext.state = ProcessContext::kPlaying | ProcessContext::kTempoValid;
    }

    // One block of n frames with the changes and events queued so far; they are cleared after.
    Steinberg::tresult Process(int n)
    {
        using namespace Steinberg::Vst;
        AudioBusBuffers in[2] = {};
        in[0].numChannels = 2;
        in[0].channelBuffers32 = buffers.Inputs();
        in[1].numChannels = 2;
        in[1].channelBuffers32 = buffers.Inputs() + 2;
        AudioBusBuffers out{};
        out.numChannels = 2;
        out.channelBuffers32 = buffers.Outputs();
        ProcessData data;
        data.numSamples = n;
        data.numInputs = 2;
        data.numOutputs = 1;
        data.inputs = in;
        data.outputs = &out;
        data.inputParameterChanges = &inputChanges;
        data.outputParameterChanges = &outputChanges;
        data.inputEvents = &inputEvents;
        data.outputEvents = &outputEvents;
        data.processContext = &processContext;
        const Steinberg::tresult result = processor->process(data);
        inputChanges.Clear();
        outputChanges.Clear();
        inputEvents.Clear();
        outputEvents.Clear();
        processContext.projectTimeSamples += n;
        return result;
    }

    host::HostContext context;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    host::ParameterChanges inputChanges;
    host::ParameterChanges outputChanges;
    host::EventList inputEvents;
    host::EventList outputEvents;
    Steinberg::Vst::ProcessContext processContext{};
    YFuzzBuffers buffers;
};
