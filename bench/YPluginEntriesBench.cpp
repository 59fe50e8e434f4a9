// The whole plug-in as a host drives it: the built YOmbrel.so loaded through its VST 3 entry
// (process) and its VST 2 entry (processReplacing), 48 kHz stereo at default settings, with the
// upsampling factor 1 and 2. "realtime" is seconds of audio per second on one core;
// "cycles/frame" counts time-stamp counter ticks per stereo frame.
#include "host/Plugin.h"

#include <benchmark/benchmark.h>
#include <x86intrin.h>
#include <zlib.h>

#include "YBenchSignals.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr int kLargestBlock = 4096;

// The saved state with the top-level upsampling factor replaced; loaded back as plain XML.
std::vector<uint8_t> WithUpsampling(const std::vector<uint8_t>& packed, int factor)
{
    std::string text(1 << 20, '\0');
    uLongf size = static_cast<uLongf>(text.size());
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, packed.data(), static_cast<uLong>(packed.size())) !=
        Z_OK)
        throw host::HostError("the saved state is not packed XML");
    text.resize(size);
    const std::string key = " upsampling=\""; // not hqupsampling
    const size_t at = text.find(key);
    if (at == std::string::npos)
        throw host::HostError("the saved state holds no upsampling factor");
    const size_t end = text.find('"', at + key.size());
    text.replace(at + key.size(), end - at - key.size(), std::to_string(factor));
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::map<std::pair<bool, int>, std::unique_ptr<host::Plugin>>& LoadedPlugins()
{
    static std::map<std::pair<bool, int>, std::unique_ptr<host::Plugin>> plugins;
    return plugins;
}

// One loaded and prepared plug-in per format and factor, kept for the whole run. A handler
// registered after each load releases them, so that they go before the exit handlers of the
// library just loaded tear its platform layer down (a static map's destructor, registered
// before the loads, would run after those).
host::Plugin& Loaded(bool vst3, int factor)
{
    std::unique_ptr<host::Plugin>& plugin = LoadedPlugins()[{vst3, factor}];
    if (!plugin) {
        plugin = vst3 ? host::LoadPlugin(YOMBREL_VST3_BUNDLE_PATH) : host::LoadVst2(YOMBREL_PLUGIN_PATH);
        std::atexit([] { LoadedPlugins().clear(); });
        plugin->Prepare(kRate, kLargestBlock, false);
        if (factor != 1)
            plugin->LoadState(WithUpsampling(plugin->SaveState(), factor));
        plugin->Latency(); // takes any change in before the first block
    }
    return *plugin;
}

void Run(benchmark::State& state, bool vst3)
{
    const int n = static_cast<int>(state.range(0));
    const int factor = static_cast<int>(state.range(1));
    host::Plugin* plugin = nullptr;
    try {
        plugin = &Loaded(vst3, factor);
    } catch (const host::HostError& error) {
        state.SkipWithError(error.what());
        return;
    }
    // Four seconds of programme-like noise, read block after block.
    constexpr int kLength = 4 * 48000;
    std::vector<float> source[2];
    YMakeProgrammeNoise(source, kLength + n);
    std::vector<float> out[2] = {std::vector<float>(static_cast<size_t>(n)),
                                 std::vector<float>(static_cast<size_t>(n))};
    float* inputs[2] = {};
    float* outputs[2] = {out[0].data(), out[1].data()};
    host::Transport transport{0, kRate};
    int at = 0;
    uint64_t ticks = 0;
    for (auto _ : state) {
        inputs[0] = source[0].data() + at;
        inputs[1] = source[1].data() + at;
        const uint64_t before = __rdtsc();
        plugin->Process(inputs, nullptr, outputs, n, transport);
        ticks += __rdtsc() - before;
        benchmark::ClobberMemory();
        transport.position += n;
        at = at + n <= kLength ? at + n : 0;
    }
    const double frames = static_cast<double>(state.iterations()) * n;
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["realtime"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
    state.counters["cycles/frame"] = static_cast<double>(ticks) / frames;
}

void BM_PluginVst3Process(benchmark::State& state)
{
    Run(state, true);
}
void BM_PluginVst2ProcessReplacing(benchmark::State& state)
{
    Run(state, false);
}

void Blocks(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"block", "upsampling"});
    // The machine is shared: the least of the repetitions is the figure others disturbed least.
    // Read its time; its counters are each counter's least, so its "realtime" is the slowest.
    benchmark->ComputeStatistics("min",
                                 [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    for (int factor : {1, 2})
        for (int block : {32, 64, 512, 4096})
            benchmark->Args({block, factor});
}
BENCHMARK(BM_PluginVst3Process)->Apply(Blocks);
BENCHMARK(BM_PluginVst2ProcessReplacing)->Apply(Blocks);

} // namespace
