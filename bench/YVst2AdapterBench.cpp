// The whole plug-in as a VST 2 host runs it: the product's instance from the VST 2 entry, one
// processReplacing call per block with the host's time, the main input and side chain in two
// groups of two regrouped for the pipeline, 48 kHz. "xRealTime" is the multiple of real time on
// one core.
#include "plugin/vst2/YAudioPluginVSTAdapter.h"

#include <benchmark/benchmark.h>

#include "YBenchSignals.h"

#include <vector>

namespace {

constexpr double kRate = 48000.0;

VstTimeInfo gTime{};

VstIntPtr VSTCALLBACK BenchHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterGetTime)
        return reinterpret_cast<VstIntPtr>(&gTime);
    return 0;
}

void BM_Vst2ProcessReplacing(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    AEffect* effect = YVSTPluginMain(&BenchHost);
    if (effect == nullptr || effect->numInputs != 4 || effect->numOutputs != 2) {
        state.SkipWithError("no stereo instance with a side chain");
        return;
    }
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
    effect->dispatcher(effect, effSetBlockSize, 0, n, nullptr, 0.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    gTime.sampleRate = kRate;
    gTime.tempo = 120.0;
    gTime.timeSigNumerator = 4;
    gTime.timeSigDenominator = 4;
    gTime.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid;

    YBenchHostBuffers buffers(n);
    float* inputs[4] = {buffers.in[0].data(), buffers.in[1].data(), buffers.in[2].data(), buffers.in[3].data()};
    float* outputs[2] = {buffers.out[0].data(), buffers.out[1].data()};
    for (auto _ : state) {
        buffers.Next();
        effect->processReplacing(effect, inputs, outputs, n);
        benchmark::ClobberMemory();
        gTime.ppqPos += n / kRate * 2.0;
    }
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    state.counters["xRealTime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Vst2ProcessReplacing)->ArgName("block")->Arg(32)->Arg(128)->Arg(512)->Arg(2048);

} // namespace
