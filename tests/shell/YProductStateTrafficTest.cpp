// The product while another thread saves and loads its state every 5 ms, as hosts do for
// autosave and undo while playing: no block is left as the host gave it, a block that meets a
// busy lock carries the input delayed by the reported latency, and no host change is lost.
// Both formats.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "YProductHosts.h"

namespace {

using namespace yproducthosts;
using Clock = std::chrono::steady_clock;

constexpr int kBlocks = 100000;
constexpr float kUnwritten = 1.0e30f;

// A quiet noise, the same for every run: the rider lifts it, so that the effect's output
// never equals its input.
float Noise(int channel, int64_t t)
{
    uint64_t x = static_cast<uint64_t>(t) * 2654435761u + static_cast<uint64_t>(channel) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return 0.05f * (static_cast<float>(x & 0xFFFF) / 32768.0f - 1.0f);
}

// Saves and loads every 5 ms on its own thread while it lives.
class StateTraffic
{
public:
    explicit StateTraffic(Host& host)
        : thread_([this, &host] {
              Clock::time_point next = Clock::now();
              while (!stop_.load()) {
                  const std::vector<uint8_t> state = host.Save();
                  if (state.empty() || !host.Load(state))
                      failures.fetch_add(1);
                  loads.fetch_add(1);
                  next += std::chrono::milliseconds(5);
                  std::this_thread::sleep_until(next);
              }
          })
    {}
    ~StateTraffic() { Stop(); }
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    std::atomic<int64_t> loads{0};
    std::atomic<int> failures{0};

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Tally
{
    int64_t unwritten = 0;
    int64_t delayed = 0;
    int64_t silent = 0;
    int64_t wrong = 0;
    int64_t checkedChanges = 0;
    int64_t deferredChanges = 0;
    int64_t lostChanges = 0;
    int64_t loads = 0;
};

// kBlocks blocks of n samples through the host while the traffic runs, at the rate's pace or
// as fast as they go. Output gain changes every fourth block; three blocks later the plug-in
// must hold it unless a load began since (a load brings its own value back).
// The share of blocks that may meet a load's lock. Under a sanitizer a descheduled audio
// thread leaves a load to store its values itself more often; the optimised run holds the
// goal.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int64_t kBusyAllowed = kBlocks / 100;
#else
constexpr int64_t kBusyAllowed = kBlocks / 1000;
#endif

Tally RunWithTraffic(Host& host, double rate, int n, bool paced)
{
    const int32_t lookAhead = host.ParameterIndex(YString("General - Look-ahead"));
    const int32_t outputGain = host.ParameterIndex(YString("General - Output gain"));
    EXPECT_GE(lookAhead, 0);
    EXPECT_GE(outputGain, 0);
    host.SetHostValue(lookAhead, 0.5);
    host.Automate(lookAhead, 0.5);
    host.Prepare(rate, n);
    std::vector<std::vector<float>> in(4, std::vector<float>(static_cast<size_t>(n)));
    std::vector<std::vector<float>> out(2, std::vector<float>(static_cast<size_t>(n)));
    float* inputs[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    // A first block takes the look-ahead in; the latency is what the host is told.
    host.Process(inputs, outputs, n);
    host.Plugin().InitProcessing();
    const int32_t latency = host.Plugin().GetTotalLatency();
    EXPECT_GT(latency, 0);

    Tally tally;
    // The plug-in counts its loads from before it reads the state: a check can tell whether
    // one ran meanwhile.
    YAudioPlugin& plugin = host.Plugin();
    StateTraffic traffic(host);
    const Clock::time_point start = Clock::now();
    double value = 0.0;
    int64_t begunAtChange = 0;
    for (int64_t b = 0; b < kBlocks; ++b) {
        const int64_t at = b * n;
        if (paced)
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(at / rate)));
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                in[static_cast<size_t>(c)][static_cast<size_t>(i)] = Noise(c, at + i);
        for (auto& channel : out)
            std::fill(channel.begin(), channel.end(), kUnwritten);
        const int64_t endedBefore = plugin.GetSettingsLoadsEnded();
        if (b % 4 == 0) {
            begunAtChange = plugin.GetSettingsLoadsBegun();
            if (begunAtChange != endedBefore)
                ++tally.deferredChanges; // it may meet the load's lock
            value = static_cast<double>((b * 7919) % 1000) / 1000.0;
            host.Automate(outputGain, value);
        }
        host.Process(inputs, outputs, n);

        bool unwritten = false, delayed = true, silent = true;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i) {
                const float y = out[static_cast<size_t>(c)][static_cast<size_t>(i)];
                const int64_t t = at + i - latency;
                const float dry = t < 0 ? 0.0f : Noise(c, t);
                unwritten = unwritten || y == kUnwritten;
                delayed = delayed && std::fabs(y - dry) <= 1e-7f;
                silent = silent && y == 0.0f;
            }
        tally.unwritten += unwritten ? 1 : 0;
        // Before the latency has passed, the effect's output is silent too.
        if (at >= latency + n) {
            tally.delayed += delayed ? 1 : 0;
            tally.silent += silent ? 1 : 0;
        }
        if (b % 4 == 3) {
            // The value first, then the count: a load that begins after the check reads the
            // count (the traffic may even run a whole one in between) brings its own value.
            // The processor keeps reads in order; the compiler is kept from moving them.
            const double held = plugin.GetParameter(outputGain);
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (plugin.GetSettingsLoadsBegun() == begunAtChange && endedBefore == begunAtChange) {
                ++tally.checkedChanges;
                if (std::fabs(held - value) > 1e-6)
                    ++tally.lostChanges;
            }
        }
    }
    traffic.Stop();
    tally.loads = traffic.loads.load();
    EXPECT_EQ(traffic.failures.load(), 0);
    // Once the traffic is over, a change comes in with its block.
    host.Automate(outputGain, 0.5);
    host.Process(inputs, outputs, n);
    EXPECT_NEAR(host.Plugin().GetParameter(outputGain), 0.5, 1e-6);
    return tally;
}

void Report(const Host& host, const char* pace, const Tally& t)
{
    std::printf("%s, %s: %lld loads; %lld blocks delayed input, %lld silent, %lld unwritten; %lld changes checked "
                "(%lld came while a load ran), %lld lost\n",
                host.Name(), pace, static_cast<long long>(t.loads), static_cast<long long>(t.delayed),
                static_cast<long long>(t.silent), static_cast<long long>(t.unwritten),
                static_cast<long long>(t.checkedChanges), static_cast<long long>(t.deferredChanges),
                static_cast<long long>(t.lostChanges));
}

class YProductStateTraffic : public testing::TestWithParam<bool>
{};

// At real-time pace (16-sample blocks at 192 kHz) no block is lost, nor any change.
TEST_P(YProductStateTraffic, AtRealTimePaceNoBlockIsLostAndNoChange)
{
    const std::unique_ptr<Host> host = MakeHost(GetParam());
    ASSERT_TRUE(host->Ready());
    const Tally tally = RunWithTraffic(*host, 192000.0, 16, true);
    Report(*host, "paced", tally);
    EXPECT_EQ(tally.unwritten, 0);
    EXPECT_EQ(tally.lostChanges, 0);
    EXPECT_GT(tally.checkedChanges, 0);
    EXPECT_LE(tally.silent + tally.delayed, kBusyAllowed);
}

// As fast as blocks go, at most one block in a thousand meets a load's lock (the audio thread
// stores what a load read at the start of its next block), and those carry the input.
TEST_P(YProductStateTraffic, UnpacedBlocksThatMeetABusyLockCarryTheInput)
{
    const std::unique_ptr<Host> host = MakeHost(GetParam());
    ASSERT_TRUE(host->Ready());
    const Tally tally = RunWithTraffic(*host, 48000.0, 256, false);
    Report(*host, "unpaced", tally);
    EXPECT_EQ(tally.unwritten, 0);
    EXPECT_EQ(tally.lostChanges, 0);
    EXPECT_LE(tally.silent + tally.delayed, kBusyAllowed);
    // Silence only while the set-up itself runs (a run may meet no busy lock at all).
    if (tally.silent + tally.delayed > 0) {
        EXPECT_LT(tally.silent, tally.delayed);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, YProductStateTraffic, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& format) { return format.param ? "Vst3" : "Vst2"; });

} // namespace
