// The product's editor open while other threads load states, as hosts do for autosave, undo and
// presets: the editor changes only on its own thread and ends showing the last state loaded,
// pixel for pixel as an editor opened on that state shows it. Both formats; the stress case
// runs with audio and automation beside it (under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "YProductHosts.h"
#include "YShippedEditorKit.h"
#include "gui/controls/YPeakMeterControls.h"
#include "gui/core/control/YControl.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/core/window/YWindows.h"
#include "gui/styles/YTexturedStyle.h"
#include "platform/win32/hosttick.h"
#include "platform/win32/presenting.h"
#include "support/YHostOpenedEditor.h"
#include "support/YStyleTestKit.h"
#include "support/YThreadCpuTime.h"
#include "system/YLibrary.h"
#include "system/YModule.h"

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr int kStressSeconds = 5;
#else
constexpr int kStressSeconds = 20;
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The pixels of an editor opened afresh, in the same format, on the state.
std::vector<uint32_t> FreshEditorPixels(bool vst3, const std::vector<uint8_t>& state)
{
    std::unique_ptr<yproducthosts::Host> host = yproducthosts::MakeHost(vst3);
    host->Prepare(48000.0, 256);
    EXPECT_TRUE(host->Load(state));
    HWND window = YOpenEditorAsAHostDoes(host->Plugin());
    EXPECT_NE(window, nullptr);
    Drain();
    std::vector<uint32_t> pixels = window != nullptr ? Pixels(window) : std::vector<uint32_t>();
    host->Plugin().CloseEditor();
    return pixels;
}

// Where two pictures of one window differ, for the failure message.
std::string DifferingBox(HWND window, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    const LONG width = Win32Presenting::SurfaceOf(window).width;
    if (a.size() != b.size() || width <= 0)
        return "sizes differ";
    LONG left = width, top = INT32_MAX, right = -1, bottom = -1;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            const LONG x = static_cast<LONG>(i % static_cast<size_t>(width));
            const LONG y = static_cast<LONG>(i / static_cast<size_t>(width));
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return "differing in (" + std::to_string(left) + ", " + std::to_string(top) + ") - (" + std::to_string(right) +
           ", " + std::to_string(bottom) + ")";
}

int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}

// A state per step, every parameter of the plug-in at a value of its own.
std::vector<std::vector<uint8_t>> MakeStates(yproducthosts::Host& host, int count)
{
    const std::vector<uint8_t> original = host.Save();
    std::vector<std::vector<uint8_t>> states;
    const int32_t parameters = host.Plugin().GetParameterCount();
    for (int k = 0; k < count; ++k) {
        for (int32_t i = 0; i < parameters; ++i)
            host.Plugin().SetParameter(i, std::fmod(0.137 * (k + 1) + 0.071 * i, 1.0), true);
        states.push_back(host.Save());
    }
    host.Load(original);
    return states;
}

class YEditorStateLoadThreadsTest : public testing::TestWithParam<bool>
{
protected:
    // One instance outlives each test's GUI: the module, and FreeType with it, ends only when
    // the last instance goes, after the style's fonts.
    static void SetUpTestSuite() { keeper_ = new yproducthosts::Vst2Host; }
    static void TearDownTestSuite()
    {
        delete keeper_;
        keeper_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(gui.loaded) << "the shipped styles have not been built";
        ASSERT_NE(YThePluginWindowServices, nullptr);
    }

    ShippedGui gui;
    static inline yproducthosts::Host* keeper_ = nullptr;
};

// The editor thread as a host runs it: it waits for its wake handle or its next timer, and
// runs one host tick. The longest turn in wall time, and in the thread's processor time, which
// a machine busy with other work does not stretch.
struct EditorThread
{
    int wake = Win32Presenting::GetQueueWakeHandle(GetCurrentThreadId());
    DWORD nextTimer = 0;
    double longestTurn = 0;
    double longestTurnCpu = 0;

    void Turn()
    {
        pollfd watched{wake, POLLIN, 0};
        ::poll(&watched, wake >= 0 ? 1 : 0, static_cast<int>(std::min<DWORD>(nextTimer, 5)));
        const Clock::time_point start = Clock::now();
        const double startCpu = YThreadCpuMilliseconds();
        nextTimer = Win32Presenting::HostTick(nullptr).nextTimer;
        longestTurnCpu = std::max(longestTurnCpu, YThreadCpuMilliseconds() - startCpu);
        longestTurn = std::max(longestTurn, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
};

} // namespace

TEST_P(YEditorStateLoadThreadsTest, AHundredLoadsInASecondFromAnotherThreadEndShowingTheLastState)
{
    const bool vst3 = GetParam();
    std::unique_ptr<yproducthosts::Host> host = yproducthosts::MakeHost(vst3);
    ASSERT_TRUE(host->Ready());
    host->Prepare(48000.0, 256);
    const std::vector<std::vector<uint8_t>> states = MakeStates(*host, 100);
    HWND window = YOpenEditorAsAHostDoes(host->Plugin());
    ASSERT_NE(window, nullptr);
    Drain();
    const std::vector<uint32_t> opened = Pixels(window);

    std::atomic<bool> done{false};
    std::atomic<int> failed{0};
    std::thread loader([&] {
        Clock::time_point next = Clock::now();
        for (const std::vector<uint8_t>& state : states) {
            if (!host->Load(state))
                failed++;
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
        done = true;
    });
    EditorThread editorThread;
    while (!done.load())
        editorThread.Turn();
    loader.join();
    Drain();
    EXPECT_EQ(failed.load(), 0);

    const std::vector<uint32_t> shown = Pixels(window);
    EXPECT_GT(Differing(shown, opened), 0) << "the states must change what the editor shows";
    host->Plugin().CloseEditor();
    EXPECT_EQ(Differing(shown, FreshEditorPixels(vst3, states.back())), 0);
}

TEST_P(YEditorStateLoadThreadsTest, LoadsEveryFiveMillisecondsBesideAudioAndAutomationLeaveTheEditorRight)
{
    const bool vst3 = GetParam();
    std::unique_ptr<yproducthosts::Host> host = yproducthosts::MakeHost(vst3);
    ASSERT_TRUE(host->Ready());
    constexpr int kBlock = 256;
    host->Prepare(48000.0, kBlock);
    const std::vector<std::vector<uint8_t>> states = MakeStates(*host, 8);
    HWND window = YOpenEditorAsAHostDoes(host->Plugin());
    ASSERT_NE(window, nullptr);
    Drain();
    const int32_t parameters = host->Plugin().GetParameterCount();

    std::atomic<bool> done{false};
    // VST 3 automation reaches the plug-in in the blocks: the automation thread hands the
    // values to the audio thread, as a host's sequencer does.
    std::atomic<int32_t> automatedIndex{-1};
    std::atomic<double> automatedValue{0.0};
    std::thread audio([&] {
        yproducthosts::Blocks blocks(kBlock);
        while (!done.load()) {
            if (vst3) {
                const int32_t index = automatedIndex.exchange(-1);
                if (index >= 0)
                    host->Automate(index, automatedValue.load());
            }
            host->Process(blocks.inputs, blocks.outputs, kBlock);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::thread automation([&] {
        for (int k = 0; !done.load(); ++k) {
            const int32_t index = k % parameters;
            const double value = std::fmod(0.31 * k, 1.0);
            if (vst3) {
                automatedValue = value;
                automatedIndex = index;
            } else {
                host->SetHostValue(index, value);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    std::atomic<int> loads{0};
    std::atomic<int> failed{0};
    std::thread saver([&] {
        for (int k = 0; !done.load(); ++k) {
            const std::vector<uint8_t> saved = host->Save();
            if (!host->Load(k % 2 == 0 ? saved : states[static_cast<size_t>(k / 2) % states.size()]))
                failed++;
            loads++;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });

    EditorThread editorThread;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(kStressSeconds);
    while (Clock::now() < end)
        editorThread.Turn();
    done = true;
    automation.join();
    saver.join();
    audio.join();
    // The display updates the last changes asked for, as the automation-update thread's next
    // post would run them.
    for (int i = 0; i < 100 && host->Plugin().GetPendingEditorUpdateCount() != 0; ++i)
        host->Plugin().OnAutomationUpdateRequest();
    Drain();
    std::printf("%s: %d loads, longest editor turn %.1f ms (%.1f ms on the processor)\n", host->Name(), loads.load(),
                editorThread.longestTurn, editorThread.longestTurnCpu);
    EXPECT_GT(loads.load(), 0);
    EXPECT_EQ(failed.load(), 0);

    // The displays show the parameters as they ended, as an editor opened on them shows them:
    // repainted whole, with the meters (which a fresh editor has not fed) back at rest.
    auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(&host->Plugin());
    ASSERT_NE(adapter, nullptr);
    YOmbrelAudioEffectPlugin::Meters& meters =
        static_cast<YOmbrelAudioEffectPlugin*>(adapter->GetEffect())->GetMeters();
    for (auto* item : meters.items)
        if (item != nullptr) {
            item->ResetLevels();
            item->ResetValue();
        }
    meters.Update();
    // The panel's repaint request waits for the invalidation thread, which a busy machine may
    // not have run yet: the GUI thread takes it here, so that the meters are drawn at rest.
    auto* panel = dynamic_cast<YPeakMeterControlPanel*>(meters.control);
    ASSERT_NE(panel, nullptr);
    panel->GetInvalidator().OnInvalidateHandler(nullptr);
    InvalidateRect(window, nullptr, FALSE);
    Drain();
    const std::vector<uint8_t> last = host->Save();
    const std::vector<uint32_t> shown = Pixels(window);
    const std::vector<uint32_t> fresh = FreshEditorPixels(vst3, last);
    EXPECT_EQ(Differing(shown, fresh), 0) << DifferingBox(window, shown, fresh);
    host->Plugin().CloseEditor();
}

INSTANTIATE_TEST_SUITE_P(Formats, YEditorStateLoadThreadsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& format) { return format.param ? "Vst3" : "Vst2"; });
