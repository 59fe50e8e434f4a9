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
        blocks.Reserve(32, 32, 256);
        blocks.context.sampleRate = 48000.0;
        blocks.context.tempo = 120.0;
        blocks.context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid;
    }

    // One block of n frames with the changes and events queued so far.
    Steinberg::tresult Process(int n)
    {
        return blocks.Process(*processor, buffers.Inputs(), buffers.Inputs() + 2, buffers.Outputs(), n);
    }

    host::HostContext context;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    host::StereoBlocks blocks;
    YFuzzBuffers buffers;
};
