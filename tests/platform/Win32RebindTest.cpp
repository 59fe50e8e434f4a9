// Windows whose calls move to another thread, and window changes made from a thread that does
// not own the window.
#include "Win32TestMessages.h"
#include "platform/win32/errors.h"
#include "platform/win32/gdi.h"
#include "platform/win32/presenting.h"
#include "platform/win32/process.h"
#include "platform/win32/testing.h"
#include "platform/win32/synch.h"
#include "platform/win32/winuser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// One logged message. The defaulted == compares all four fields, so a single vector comparison
// checks order, parameter and the thread that ran the procedure.
struct Received
{
    HWND window;
    UINT message;
    WPARAM wParam;
    DWORD thread;

    bool operator==(const Received&) const = default;
};

// Held for writes to both g_received and g_changes, because window procedures and presenter calls
// may run on the main thread or on a worker.
std::mutex g_lock;
std::vector<Received> g_received;

LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only messages the tests compare are logged; the rest, such as creation messages, still go to
    // DefWindowProcW, so the expected lists need not name them.
    if (message == WM_TIMER || message == WM_PAINT || message == WM_STYLECHANGED || message >= WM_USER) {
        std::lock_guard<std::mutex> guard(g_lock);
        g_received.push_back(Received{window, message, wParam, GetCurrentThreadId()});
    }
    // The result travels back through SendMessageW, which tells the sender which thread ran the
    // procedure.
    if (message == WM_USER + 7)
        return static_cast<LRESULT>(GetCurrentThreadId());
    return DefWindowProcW(window, message, wParam, lParam);
}

using Win32TestMessages::Readable;

// Empties the log as it reads it, so each call returns only what was logged since the one before.
std::vector<Received> Take()
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::vector<Received> taken;
    taken.swap(g_received);
    return taken;
}

// Serves the calling thread's queue until done is set (the setter posts to wake it).
void ServeUntil(const std::atomic<bool>& done)
{
    const int wake = Win32Presenting::GetQueueWakeHandle(GetCurrentThreadId());
    while (!done.load())
        if (Readable(wake, 1000))
            Win32Presenting::PumpThreadMessages(100);
    // The setter stores done before it posts, so the loop can end with that post still queued;
    // this last round is there for it.
    Win32Presenting::PumpThreadMessages(100);
}

// The presenter calls of adopted host windows, with the thread that made them and whether the
// thread that asked for the change was still waiting then.
struct PresenterCall
{
    HWND window;
    Win32Presenting::Change what;
    DWORD thread;
    bool callerWaiting;
};
std::vector<PresenterCall> g_changes;
// The worker raises this just before a call and clears it once the call returns, so a presenter
// that reads true ran inside that call.
std::atomic<bool> g_callerWaiting{false};

class RecordingPresenter final : public Win32Presenting::Presenter
{
public:
    void Present(HWND, const RECT&) override {}
    void Changed(HWND window, Win32Presenting::Change what) override
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_changes.push_back(PresenterCall{window, what, GetCurrentThreadId(), g_callerWaiting.load()});
    }
};

// Registering, creating and unregistering must all pass this same value, since a class is found by
// its name together with its instance.
HINSTANCE const Instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x5200));

class Win32RebindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With a test clock, a timer falls due when the test advances the time, not after a real
        // wait.
        Win32Testing::SetTestClock(5000);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = LoggingProc;
        wc.hInstance = Instance;
        wc.lpszClassName = u"RebindWindow";
        ASSERT_NE(RegisterClassExW(&wc), 0);
        Drain();
    }
    void TearDown() override
    {
        // Windows go before their class, because a class that still has windows cannot be
        // unregistered. Only the owning thread may destroy a window, so a test that hands a tree
        // to a worker must destroy it there or take it back first.
        for (HWND w : made_)
            if (IsWindow(w))
                DestroyWindow(w);
        Drain();
        SetFocus(nullptr);
        EXPECT_TRUE(UnregisterClassW(u"RebindWindow", Instance));
        Win32Presenting::RegisterPresenterFactory(Win32Presenting::ForeignKind::X11Window, nullptr);
        Win32Testing::UseSteadyClock();
    }

    // Remembers the window for TearDown. It uses EXPECT because ASSERT returns without a value and
    // so cannot stand in a function that returns a handle.
    HWND Make(DWORD style, HWND parent = nullptr)
    {
        HWND w = CreateWindowExW(0, u"RebindWindow", u"", style, 0, 0, 20, 20, parent, nullptr, Instance, nullptr);
        EXPECT_NE(w, nullptr);
        made_.push_back(w);
        return w;
    }
    static void Drain()
    {
        // One round may leave or cause further messages, so pumping goes on until a round
        // dispatches nothing.
        while (Win32Presenting::PumpThreadMessages(1000).dispatched != 0)
            ;
        // Must come before the guard below: Take locks g_lock itself, and std::mutex cannot be
        // locked twice by one thread.
        Take();
        std::lock_guard<std::mutex> guard(g_lock);
        g_changes.clear();
    }

    std::vector<HWND> made_;
};

TEST_F(Win32RebindTest, ATreeMovesWithItsPostsAndFocusToTheCallingThread)
{
    HWND top = Make(WS_POPUP | WS_VISIBLE);
    HWND child = Make(WS_CHILD | WS_VISIBLE, top);
    HWND stays = Make(WS_POPUP);
    Drain();
    SetFocus(child);
    // The post for the window outside the tree sits between the two for the tree. The worker must
    // therefore receive wParam 1 and then 2, while the middle post stays with the main thread.
    PostMessageW(top, WM_USER + 1, 1, 0);
    PostMessageW(stays, WM_USER + 2, 0, 0);
    PostMessageW(child, WM_USER + 1, 2, 0);
    const DWORD main = GetCurrentThreadId();

    // The main thread reads worker, workerFocus and workerSaw only after this promise is set, so
    // they need no lock.
    std::promise<void> rebound;
    std::atomic<bool> done{false};
    DWORD worker = 0;
    HWND workerFocus = nullptr;
    std::vector<Received> workerSaw;
    std::thread thread([&] {
        worker = GetCurrentThreadId();
        // EXPECT rather than ASSERT: an early return here would leave the promise unset and the
        // main thread waiting forever.
        EXPECT_TRUE(Win32Presenting::RebindWindowTree(top));
        workerFocus = GetFocus();
        // What was waiting for the tree comes here, in its order.
        while (Win32Presenting::PumpThreadMessages(100).dispatched != 0)
            ;
        // Taken before the main thread is released, so that its own Take sees nothing of the
        // worker's messages.
        workerSaw = Take();
        rebound.set_value();
        // The worker has to keep pumping, because the main thread's SendMessageW waits for the
        // procedure to run here.
        ServeUntil(done);
        Take();
        // The owner destroys what it owns.
        EXPECT_TRUE(DestroyWindow(top));
    });
    rebound.get_future().wait();
    EXPECT_EQ(workerFocus, child);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(workerSaw, (std::vector<Received>{{top, WM_USER + 1, 1, worker}, {child, WM_USER + 1, 2, worker}}));

    // The main thread keeps what is not in the tree and no longer runs the tree's procedure.
    while (Win32Presenting::PumpThreadMessages(100).dispatched != 0)
        ;
    EXPECT_EQ(Take(), (std::vector<Received>{{stays, WM_USER + 2, 0, main}}));

    // Sends run on the new owner, which alone may destroy the tree.
    EXPECT_EQ(SendMessageW(child, WM_USER + 7, 0, 0), static_cast<LRESULT>(worker));
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Stored before the post: the message only wakes the worker, which must then find done set.
    done = true;
    PostMessageW(top, WM_NULL, 0, 0);
    thread.join();
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(Win32RebindTest, TheTimerAndThePaintOfAMovedTreeComeOnTheNewThread)
{
    HWND top = Make(WS_POPUP | WS_VISIBLE);
    Drain();
    // Set on the main thread before the move. The worker advances the clock by exactly the period
    // of 100, so one WM_TIMER with id 9 is expected, after the paint.
    ASSERT_NE(SetTimer(top, 9, 100, nullptr), 0u);
    std::vector<Received> saw;
    DWORD worker = 0;
    std::thread thread([&] {
        worker = GetCurrentThreadId();
        ASSERT_TRUE(Win32Presenting::RebindWindowTree(top));
        InvalidateRect(top, nullptr, FALSE);
        Win32Testing::AdvanceTestClock(100);
        while (Win32Presenting::PumpThreadMessages(100).dispatched != 0)
            ;
        saw = Take();
        DestroyWindow(top);
    });
    thread.join();
    EXPECT_EQ(saw, (std::vector<Received>{{top, WM_PAINT, 0, worker}, {top, WM_TIMER, 9, worker}}));
}

TEST_F(Win32RebindTest, OnlyATopLevelWindowIsRebound)
{
    HWND top = Make(WS_POPUP);
    HWND child = Make(WS_CHILD, top);
    SetLastError(0);
    EXPECT_FALSE(Win32Presenting::RebindWindowTree(child));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(Win32Presenting::RebindWindowTree(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFFFFF2))));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // Its own tree: nothing changes.
    EXPECT_TRUE(Win32Presenting::RebindWindowTree(top));
    // The destroy still succeeds, which shows that the calling thread kept the tree.
    EXPECT_TRUE(DestroyWindow(child));
}

TEST_F(Win32RebindTest, AWindowsThreadIsItsCreatorUntilItsTreeIsRebound)
{
    HWND top = Make(WS_POPUP);
    HWND child = Make(WS_CHILD, top);
    DWORD process = 0;
    EXPECT_EQ(GetWindowThreadProcessId(top, &process), GetCurrentThreadId());
    EXPECT_EQ(process, GetCurrentProcessId());
    DWORD worker = 0;
    std::thread thread([&] {
        worker = GetCurrentThreadId();
        ASSERT_TRUE(Win32Presenting::RebindWindowTree(top));
        // Only top was named in the rebind, yet the child reports the new thread too.
        EXPECT_EQ(GetWindowThreadProcessId(child, nullptr), worker);
    });
    thread.join();
    EXPECT_EQ(GetWindowThreadProcessId(top, nullptr), worker);
    // The worker has ended, so the main thread takes the tree back; otherwise neither the destroy
    // below nor TearDown would be allowed.
    ASSERT_TRUE(Win32Presenting::RebindWindowTree(top));
    EXPECT_EQ(GetWindowThreadProcessId(child, nullptr), GetCurrentThreadId());
    EXPECT_TRUE(DestroyWindow(child));
    // Starts non-zero, so that the 0 checked below must have been written by the failing call.
    process = 7;
    SetLastError(0);
    EXPECT_EQ(GetWindowThreadProcessId(child, &process), 0u);
    EXPECT_EQ(process, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Win32RebindTest, ParentStyleAndShapeChangesFromAnotherThreadRunOnTheOwner)
{
    // Registered before the adoption, so that the host gets a RecordingPresenter.
    Win32Presenting::RegisterPresenterFactory(Win32Presenting::ForeignKind::X11Window,
                                              [](HWND, uintptr_t) { return std::make_unique<RecordingPresenter>(); });
    HWND host = Win32Presenting::AdoptForeignWindow(Win32Presenting::ForeignKind::X11Window, 77);
    ASSERT_NE(host, nullptr);
    made_.push_back(host);
    // Places the host at (100, 100). Once the 20x20 editor is its child at (0, 0), the editor
    // spans 100 to 119 on both axes, which the hit tests below rely on.
    SetWindowPos(host, nullptr, 100, 100, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    HWND editor = Make(WS_POPUP | WS_VISIBLE);
    Drain();
    const DWORD main = GetCurrentThreadId();

    std::atomic<bool> done{false};
    // Both handles start as 1, so a null afterwards is a real result of SetParent.
    HWND previous = reinterpret_cast<HWND>(1);
    HWND cyclic = reinterpret_cast<HWND>(1);
    DWORD cycleError = 0;
    int shaped = 0;
    std::thread worker([&] {
        HRGN shape = CreateRectRgn(0, 0, 5, 5);
        g_callerWaiting = true;
        previous = SetParent(editor, host);
        g_callerWaiting = false;
        cyclic = SetParent(host, editor); // the host would go below its own child
        // Read on the worker, because the last error is kept per thread.
        cycleError = GetLastError();
        SetWindowLongW(editor, GWL_STYLE, static_cast<LONG>(WS_CHILD | WS_VISIBLE));
        g_callerWaiting = true;
        shaped = SetWindowRgn(editor, shape, TRUE);
        g_callerWaiting = false;
        done = true;
        PostThreadMessageW(main, WM_NULL, 0, 0);
    });
    // The main thread must pump before it joins: the worker's calls run on this thread, so joining
    // at once would leave each waiting for the other.
    ServeUntil(done);
    worker.join();

    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(cyclic, nullptr);
    EXPECT_EQ(cycleError, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(shaped, 1);
    EXPECT_EQ(GetParent(editor), host);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(editor, GWL_STYLE)), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    std::vector<Received> styled;
    for (const Received& r : Take())
        if (r.message == WM_STYLECHANGED)
            styled.push_back(r);
    EXPECT_EQ(styled, (std::vector<Received>{{editor, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), main}}));
    // The host's presenter heard of both on the owner thread while the worker waited.
    std::vector<std::tuple<Win32Presenting::Change, DWORD, bool>> heard;
    // Changes of the host itself are left out; its presenter is also told of windows placed inside
    // it.
    for (const PresenterCall& call : g_changes)
        if (call.window == editor)
            heard.emplace_back(call.what, call.thread, call.callerWaiting);
    // SetParent is heard as Parent and SetWindowRgn as Sized. The refused cycle and the style
    // change add no entry for the editor.
    EXPECT_EQ(heard, (std::vector<std::tuple<Win32Presenting::Change, DWORD, bool>>{
                         {Win32Presenting::Change::Parent, main, true}, {Win32Presenting::Change::Sized, main, true}}));
    // The shape clips hit tests: (2, 2) lies inside it, (10, 10) only inside the host.
    EXPECT_EQ(WindowFromPoint(POINT{102, 102}), editor);
    // This point is within the editor's 20x20 rectangle but outside its 5x5 region, so the hit
    // falls through to the host.
    EXPECT_EQ(WindowFromPoint(POINT{110, 110}), host);

    // A gone window takes the region all the same.
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(SetWindowRgn(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFFFFF2)), region, FALSE), 0);
    // The handle is dead although the call returned 0, so a caller must not use or delete it after
    // a failure either.
    EXPECT_FALSE(Win32Testing::GdiHandleAlive(region));
}

} // namespace
