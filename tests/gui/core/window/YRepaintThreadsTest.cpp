// Repaint requests from worker threads while the GUI thread pumps and paints, with the
// invalidation and force-execute threads of the GUI instance running.
#include "gui/core/control/YControl.h"
#include "gui/core/window/YControlInvalidator.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "platform/win32/presenting.h"
#include "platform/win32/synch.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int Controls = 8;
constexpr int Workers = 4;
// A fixed amount of work per worker in place of a stretch of time.
constexpr int RequestsPerWorker = 20000;

// The fill style that tells of each control it paints, as it paints it.
class StampingStyle : public YFillStyle
{
public:
    void PaintControl(YControl* control, YDrawer* drawer) override
    {
        if (stamp)
            stamp(control);
        YFillStyle::PaintControl(control, drawer);
    }

    std::function<void(YControl*)> stamp;
};

// A GUI instance with that style and the native window system, both library threads started.
struct Environment
{
    StampingStyle* const style = new StampingStyle;
    YGuiInstanceScope instance{style, new YWindowSystemMSWindows};
    YWindows* const windows = instance.windows;
};

bool WaitForQueue(int wake, int timeout)
{
    pollfd p{wake, POLLIN, 0};
    return ::poll(&p, 1, timeout) == 1;
}

TEST(YRepaintThreadsTest, EveryControlIsRenderedAfterItsLastRequestFromAnyThread)
{
    auto gui = std::make_unique<Environment>();
    auto* system = static_cast<YWindowSystemMSWindows*>(gui->windows->windowSystem);
    ASSERT_NE(YControlInvalidatorThread::Get().GetHandle(), nullptr);
    ASSERT_NE(gui->windows->forceThread.GetHandle(), nullptr);

    auto* window = new YControl(nullptr, YString("w"));
    window->InitializeWindow(nullptr, YString("W"), 1, {100, 100}, {200, 60}, 0);
    window->liveUpdate = 1;
    window->visibleRect = {0, 0, 199, 59};
    std::array<YControl*, Controls> controls{};
    std::map<const YControl*, int> indexOf;
    for (int i = 0; i < Controls; ++i) {
        YControl* c = new YControl(window, YString::FromInt(i));
        c->x = c->windowX = 4 + 24 * i;
        c->y = c->windowY = 20;
        c->width = c->height = 20;
        c->visibleRect = {0, 0, 19, 19};
        controls[i] = c;
        indexOf[c] = i;
    }
    const HWND handle = system->GetNativeHandle(window);
    ShowWindow(handle, SW_SHOWNORMAL);
    std::vector<std::unique_ptr<YControlInvalidator>> invalidators;
    for (int i = 0; i < Controls; ++i)
        invalidators.push_back(std::make_unique<YControlInvalidator>(controls[i]));

    // Each request takes the next number before it is made; a render counts for the requests
    // numbered up to the value it reads as it starts.
    std::atomic<uint64_t> sequence{0};
    std::array<std::atomic<uint64_t>, Controls> lastRequest{};
    std::array<uint64_t, Controls> renderedAt{};
    gui->style->stamp = [&](YControl* control) {
        if (auto found = indexOf.find(control); found != indexOf.end())
            renderedAt[found->second] = sequence.load();
    };
    const DWORD guiThread = GetCurrentThreadId();
    const int wake = Win32Presenting::GetQueueWakeHandle(guiThread);
    auto pump = [&] { system->ProcessPendingMessages(0); };

    // Runs the body on the workers while this thread pumps and paints.
    auto onWorkers = [&](auto body) {
        std::atomic<int> running{Workers};
        std::vector<std::thread> workers;
        for (int w = 0; w < Workers; ++w)
            workers.emplace_back([&, w] {
                body(w);
                if (--running == 0)
                    PostThreadMessageW(guiThread, WM_NULL, 0, 0);
            });
        while (running.load() > 0) {
            WaitForQueue(wake, 20);
            pump();
        }
        for (std::thread& worker : workers)
            worker.join();
    };
    auto invalidateAll = [&](int i) {
        lastRequest[i] = ++sequence;
        invalidators[i]->InvalidateAll();
    };
    auto postRepaint = [&](int i) {
        lastRequest[i] = ++sequence;
        PostMessageW(handle, YWindowSystemMSWindows::RepaintControlMessage, 0, reinterpret_cast<LPARAM>(controls[i]));
    };
    // The library threads carry the last requests over; wait for them without a clock.
    auto settled = [&] {
        for (int i = 0; i < Controls; ++i)
            if (renderedAt[i] < lastRequest[i].load() || controls[i]->hasPendingDirtyRect)
                return false;
        RECT update{};
        MSG queued{};
        return !GetUpdateRect(handle, &update, FALSE) &&
               !PeekMessageW(&queued, nullptr, YWindowSystemMSWindows::RepaintControlMessage,
                             YWindowSystemMSWindows::RepaintControlMessage, PM_NOREMOVE);
    };
    auto settle = [&] {
        for (int round = 0; round < 2000 && !settled(); ++round) {
            WaitForQueue(wake, 20);
            pump();
        }
        for (int i = 0; i < Controls; ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(renderedAt[i], lastRequest[i].load());
            EXPECT_EQ(controls[i]->hasPendingDirtyRect, 0);
        }
        RECT update{};
        EXPECT_FALSE(GetUpdateRect(handle, &update, FALSE));
    };

    onWorkers([&](int w) {
        for (int k = 0; k < RequestsPerWorker; ++k) {
            const int i = (w * 3 + k) % Controls;
            if (k % 3 == 0) {
                invalidateAll(i);
            } else if (k % 3 == 1) {
                postRepaint(i);
            } else {
                // A native request repaints the window's copy, not a control.
                const RECT r{k % 200, 0, k % 200 + 5, 60};
                InvalidateRect(handle, &r, FALSE);
            }
        }
    });
    settle();
    // Once all is quiet, each control's only request is one of a kind: nothing else repaints it.
    onWorkers([&](int w) {
        invalidateAll(w);
        postRepaint(w + Workers);
    });
    settle();

    MSG left{};
    EXPECT_FALSE(PeekMessageW(&left, nullptr, YWindowSystemMSWindows::RepaintControlMessage,
                              YWindowSystemMSWindows::RepaintControlMessage, PM_NOREMOVE));

    for (auto& invalidator : invalidators)
        invalidator->Attach(nullptr);
    gui.reset();
    EXPECT_EQ(YControlInvalidatorThread::Get().GetHandle(), nullptr);
    // Whatever the threads posted last went with the window; the thread's queue keeps no repaint.
    EXPECT_FALSE(PeekMessageW(&left, nullptr, YWindowSystemMSWindows::RepaintControlMessage,
                              YWindowSystemMSWindows::RepaintControlMessage, PM_NOREMOVE));
    while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE))
        ;
}

} // namespace
