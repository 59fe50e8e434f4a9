// The whole plug-in as a VST 3 host runs it: the product's instance from the VST 3 creation
// path, one process call per block with the host's transport, the main input and side-chain
// buses, 48 kHz. "xRealTime" is the multiple of real time on one core.
#include "plugin/vst3/YAudioPluginVST3Adapter.h"

#include <benchmark/benchmark.h>

#include "YBenchSignals.h"
#include "plugin/vst3/YAudioPluginVST3Factory.h"

#include <algorithm>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr double kRate = 48000.0;

void BM_Vst3Process(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    auto* adapter = static_cast<YAudioPluginVST3Adapter*>(
        static_cast<IAudioProcessor*>(YCreateVST3InstanceWith(YCreatePluginInstance)));
    IComponent* component = adapter;
    if (adapter == nullptr || component->initialize(nullptr) != kResultOk ||
        component->getBusCount(kAudio, kInput) != 2) {
        state.SkipWithError("no stereo instance with a side chain");
        if (adapter)
            adapter->release();
        return;
    }
    ProcessSetup setup{kRealtime, kSample32, n, kRate};
    adapter->setupProcessing(setup);
    component->setActive(true);
    adapter->setProcessing(true);

    YBenchHostBuffers buffers(n);
    float* mainInputs[2] = {buffers.in[0].data(), buffers.in[1].data()};
    float* sideInputs[2] = {buffers.in[2].data(), buffers.in[3].data()};
    float* outputs[2] = {buffers.out[0].data(), buffers.out[1].data()};
    AudioBusBuffers inputBuses[2];
    inputBuses[0].numChannels = 2;
    inputBuses[0].channelBuffers32 = mainInputs;
    inputBuses[1].numChannels = 2;
    inputBuses[1].channelBuffers32 = sideInputs;
    AudioBusBuffers outputBus;
    outputBus.numChannels = 2;
    outputBus.channelBuffers32 = outputs;
    ProcessContext context{};
    context.state = ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid |
                    ProcessContext::kTimeSigValid;
    context.sampleRate = kRate;
    context.tempo = 120.0;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
    ProcessData data;
    data.numSamples = n;
    data.numInputs = 2;
    data.numOutputs = 1;
    data.inputs = inputBuses;
    data.outputs = &outputBus;
    data.processContext = &context;
    for (auto _ : state) {
        buffers.Next();
        adapter->process(data);
        benchmark::ClobberMemory();
        context.projectTimeMusic += n / kRate * 2.0;
    }
    adapter->setProcessing(false);
    component->setActive(false);
    component->terminate();
    adapter->release();
    state.counters["xRealTime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Vst3Process)->ArgName("block")->Arg(32)->Arg(128)->Arg(512)->Arg(2048);

} // namespace
