// What the product costs while it sits in a host: the editor open (or closed) at its default
// size with the shipped "Default" style, an audio thread giving 10 ms blocks in real time
// (silence or a tone whose level moves), and the host's editor thread waiting, as hosts do, on
// the thread's wake handle and its next timer before it pumps the queue. Counters, per second
// of wall time, for every thread of the process but the audio and loading threads: wake-ups
// (context switches) and CPU time in per cent of one core; and the longest pump turn. The
// "Loads" case saves and loads the state on a third thread every 5 ms.
#include "YBenchTexturedGui.h"

#include "platform/win32/presenting.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YPluginState.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YWindowsPluginServices.h"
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
    double cpuNanoseconds = 0;
};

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
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/self/task/%d/schedstat", tid);
        if (FILE* f = std::fopen(path, "r")) {
            unsigned long long onCpu = 0;
            if (std::fscanf(f, "%llu", &onCpu) == 1)
                usage.cpuNanoseconds += static_cast<double>(onCpu);
            std::fclose(f);
        }
        std::snprintf(path, sizeof(path), "/proc/self/task/%d/status", tid);
        if (FILE* f = std::fopen(path, "r")) {
            char line[256];
            while (std::fgets(line, sizeof(line), f) != nullptr) {
                unsigned long long n = 0;
                if (std::sscanf(line, "voluntary_ctxt_switches: %llu", &n) == 1 ||
                    std::sscanf(line, "nonvoluntary_ctxt_switches: %llu", &n) == 1)
                    usage.switches += static_cast<double>(n);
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
    Usage before{};
    Clock::time_point start{};
    for (auto _ : state) {
        before = ReadUsage(skipped);
        start = Clock::now();
        const Clock::time_point end = start + Length;
        DWORD nextTimer = 0;
        for (Clock::time_point now = start; now < end; now = Clock::now()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
            const int timeout = static_cast<int>(std::min<long long>(left, nextTimer));
            pollfd watched{wake, POLLIN, 0};
            ::poll(&watched, wake >= 0 ? 1 : 0, timeout);
            const Clock::time_point turn = Clock::now();
            nextTimer = Win32Presenting::PumpThreadMessages(1024).nextTimer;
            longestTurn = std::max(longestTurn, std::chrono::duration<double, std::milli>(Clock::now() - turn).count());
        }
    }
    const Usage after = ReadUsage(skipped);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["wakeups_per_s"] = (after.switches - before.switches) / seconds;
    state.counters["cpu_percent"] = (after.cpuNanoseconds - before.cpuNanoseconds) / seconds / 1e7;
    state.counters["longest_turn_ms"] = longestTurn;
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
