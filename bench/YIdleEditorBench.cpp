// What the product costs while it sits in a host: the editor open (or closed) at its default
// size with the shipped "Default" style, an audio thread giving 10 ms blocks in real time
// (silence or a tone whose level moves), and the host's editor thread waiting, as hosts do, on
// the thread's wake handle and its next timer before it runs a host tick. Counters, per second
// of wall time, for every thread of the process but the audio and loading threads: wake-ups
// (voluntary context switches: a thread slept and was woken), preemptions (involuntary ones,
// which a busy machine adds) and CPU time in per cent of one core; and the longest tick, in
// wall time and in the editor thread's processor time, and the 99th percentile of the ticks.
// The "Loads" case saves and loads the state on a third thread every 5 ms, and gives that
// thread's CPU time apart.
#include "YBenchTexturedGui.h"

#include "platform/win32/hosttick.h"
#include "platform/win32/presenting.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YPluginState.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YWindowsPluginServices.h"
#include "support/YThreadCpuTime.h"
#include "system/YMemoryStream.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int ThreadId()
{
    return static_cast<int>(syscall(SYS_gettid));
}

// Context switches and nanoseconds on the processor of the process's threads but the skipped.
struct Usage
{
    double switches = 0;
    double preemptions = 0;
    double cpuNanoseconds = 0;
};

// Nanoseconds one thread of the process has spent on a processor.
double OnCpuNanoseconds(int tid)
{
    char path[64];
    std::snprintf(path, sizeof(path), "/proc/self/task/%d/schedstat", tid);
    unsigned long long onCpu = 0;
    if (FILE* f = std::fopen(path, "r")) {
        if (std::fscanf(f, "%llu", &onCpu) != 1)
            onCpu = 0;
        std::fclose(f);
    }
    return static_cast<double>(onCpu);
}

Usage ReadUsage(const std::set<int>& skipped)
{
    Usage usage;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return usage;
    while (dirent* entry = readdir(tasks)) {
        const int tid = std::atoi(entry->d_name);
        if (tid <= 0 || skipped.count(tid) != 0)
            continue;
        usage.cpuNanoseconds += OnCpuNanoseconds(tid);
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/self/task/%d/status", tid);
        if (FILE* f = std::fopen(path, "r")) {
            char line[256];
            while (std::fgets(line, sizeof(line), f) != nullptr) {
                unsigned long long n = 0;
                if (std::sscanf(line, "voluntary_ctxt_switches: %llu", &n) == 1)
                    usage.switches += static_cast<double>(n);
                else if (std::sscanf(line, "nonvoluntary_ctxt_switches: %llu", &n) == 1)
                    usage.preemptions += static_cast<double>(n);
            }
            std::fclose(f);
        }
    }
    closedir(tasks);
    return usage;
}

enum class Input
{
    Silence,
    Music
};

void Run(benchmark::State& state, bool open, Input input, bool loads)
{
    constexpr int32_t Block = 480;
    constexpr auto Length = std::chrono::seconds(3);
    TexturedGui gui;
    YPluginWindowServices* previousServices = YThePluginWindowServices;
    YThePluginWindowServices = &YWindowsPluginServices::Get();
    YAudioPlugin* plugin = YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface);
    plugin->SetSampleRate(48000.0);
    plugin->SetChannelCounts(2, 2);
    plugin->InitProcessing();
    if (open) {
        YEditorSize size;
        if (!gui.loaded || !plugin->CreateEditor() || (plugin->OnEditorCreated(), !plugin->GetEditorRect(size))) {
            state.SkipWithError("no editor");
            delete plugin;
            YThePluginWindowServices = previousServices;
            return;
        }
        plugin->editor->SetClientSize(size);
        plugin->SetEditorOpen(true);
        ShowWindow(plugin->editor->GetNativeWindow(), SW_SHOWNORMAL);
        Win32Presenting::PumpThreadMessages(100000);
    }

    std::atomic<bool> done{false};
    std::atomic<int> audioThread{0};
    std::atomic<int> loadThread{0};
    std::thread audio([&] {
        audioThread = ThreadId();
        std::vector<float> buffers[4];
        for (auto& b : buffers)
            b.assign(Block, 0.0f);
        float* inputs[YAudioPlugin::SlotCount] = {buffers[0].data(), buffers[1].data()};
        float* outputs[YAudioPlugin::SlotCount] = {buffers[2].data(), buffers[3].data()};
        Clock::time_point next = Clock::now();
        for (int64_t block = 0; !done.load(); ++block) {
            if (input == Input::Music) {
                const double level = 0.5 + 0.4 * std::sin(0.05 * static_cast<double>(block));
                for (int32_t i = 0; i < Block; ++i)
                    buffers[0][i] = buffers[1][i] = static_cast<float>(level * std::sin(0.07 * (block * Block + i)));
            }
            plugin->ProcessBlock(inputs, outputs, Block, true);
            next += std::chrono::microseconds(10000);
            std::this_thread::sleep_until(next);
        }
    });
    std::thread loader;
    if (loads)
        loader = std::thread([&] {
            loadThread = ThreadId();
            while (!done.load()) {
                YMemoryStream stream;
                YSavePluginState(*plugin, stream);
                stream.Seek(0, 0);
                YLoadPluginState(*plugin, stream);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    while (audioThread.load() == 0 || (loads && loadThread.load() == 0))
        std::this_thread::yield();
    const std::set<int> skipped{audioThread.load(), loadThread.load()};

    const int wake = Win32Presenting::GetQueueWakeHandle(GetCurrentThreadId());
    double longestTurn = 0;
    double longestTurnCpu = 0;
    std::vector<double> turns;
    turns.reserve(100000);
    Usage before{};
    double loaderBefore = 0;
    Clock::time_point start{};
    for (auto _ : state) {
        before = ReadUsage(skipped);
        loaderBefore = loads ? OnCpuNanoseconds(loadThread.load()) : 0;
        start = Clock::now();
        const Clock::time_point end = start + Length;
        DWORD nextTimer = 0;
        for (Clock::time_point now = start; now < end; now = Clock::now()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
            const int timeout = static_cast<int>(std::min<long long>(left, nextTimer));
            pollfd watched{wake, POLLIN, 0};
            ::poll(&watched, wake >= 0 ? 1 : 0, timeout);
            const Clock::time_point turn = Clock::now();
            const double turnCpu = YThreadCpuMilliseconds();
            nextTimer = Win32Presenting::HostTick(nullptr).nextTimer;
            longestTurnCpu = std::max(longestTurnCpu, YThreadCpuMilliseconds() - turnCpu);
            turns.push_back(std::chrono::duration<double, std::milli>(Clock::now() - turn).count());
            longestTurn = std::max(longestTurn, turns.back());
        }
    }
    const Usage after = ReadUsage(skipped);
    const double loaderAfter = loads ? OnCpuNanoseconds(loadThread.load()) : 0;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["wakeups_per_s"] = (after.switches - before.switches) / seconds;
    state.counters["cpu_percent"] = (after.cpuNanoseconds - before.cpuNanoseconds) / seconds / 1e7;
    state.counters["preemptions_per_s"] = (after.preemptions - before.preemptions) / seconds;
    state.counters["longest_turn_ms"] = longestTurn;
    if (loads)
        state.counters["loader_cpu_percent"] = (loaderAfter - loaderBefore) / seconds / 1e7;
    state.counters["longest_turn_cpu_ms"] = longestTurnCpu;
    // The longest but one in a hundred: what a machine's occasional stall (which stretches even
    // a turn of little work) leaves of the longest.
    if (!turns.empty()) {
        auto at = turns.begin() + static_cast<std::ptrdiff_t>(turns.size() * 99 / 100);
        std::nth_element(turns.begin(), at, turns.end());
        state.counters["p99_turn_ms"] = *at;
    }
    done = true;
    audio.join();
    if (loader.joinable())
        loader.join();
    delete plugin;
    YThePluginWindowServices = previousServices;
}

void BM_EditorClosedSilence(benchmark::State& state)
{
    Run(state, false, Input::Silence, false);
}
void BM_EditorClosedMusic(benchmark::State& state)
{
    Run(state, false, Input::Music, false);
}
void BM_EditorOpenSilence(benchmark::State& state)
{
    Run(state, true, Input::Silence, false);
}
void BM_EditorOpenMusic(benchmark::State& state)
{
    Run(state, true, Input::Music, false);
}
void BM_EditorOpenStateLoads(benchmark::State& state)
{
    Run(state, true, Input::Silence, true);
}

BENCHMARK(BM_EditorClosedSilence)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorClosedMusic)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorOpenSilence)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorOpenMusic)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorOpenStateLoads)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
