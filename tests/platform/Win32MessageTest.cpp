#include "Win32TestMessages.h"
#include "platform/win32/errors.h"
#include "platform/win32/presenting.h"
#include "platform/win32/shellapi.h"
#include "platform/win32/synch.h"
#include "platform/win32/testing.h"
#include "platform/win32/winuser.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using Win32TestMessages::Box;
using Win32TestMessages::BoxOf;
using Win32TestMessages::Message;
using Win32TestMessages::Readable;

// What the main thread's test windows received; WM_PAINT is answered by painting g_colour.
std::vector<Message> g_log;
std::function<void(HWND, UINT, WPARAM, LPARAM)> g_react;
COLORREF g_colour = RGB(255, 0, 0);

void Fill(HDC dc, COLORREF colour, const RECT& r)
{
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_CREATE)
        g_log.push_back(Message{window, message, wParam, lParam});
    if (g_react)
        g_react(window, message, wParam, lParam);
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        Fill(dc, g_colour, client); // clipped to the paint rectangle
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HINSTANCE const Instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x5100));

// Sees every presenter call of the host windows it shows, with the calling thread.
struct Seen
{
    std::string call;
    HWND window;
    Box rectangle;
    DWORD thread;
};
std::vector<Seen> g_seen;

class RecordingPresenter final : public Win32Presenting::Presenter
{
public:
    void Present(HWND window, const RECT& r) override
    {
        g_seen.push_back(Seen{"Present", window, BoxOf(r), GetCurrentThreadId()});
    }
    void Changed(HWND window, Win32Presenting::Change what) override
    {
        g_seen.push_back(Seen{"Changed" + std::to_string(static_cast<int>(what)), window, {}, GetCurrentThreadId()});
    }
};

// What the snapshot writer was handed, and what it answers.
std::vector<std::pair<std::string, std::vector<uint32_t>>> g_written;
bool g_succeed = true;

struct SnapshotRecorder final : Win32Presenting::SnapshotWriter
{
    bool Write(const std::string& path, const Win32Presenting::Surface& s) override
    {
        std::vector<uint32_t> pixels;
        for (LONG y = 0; y < s.height; ++y)
            for (LONG x = 0; x < s.width; ++x)
                pixels.push_back(s.pixels[y * s.stride / 4 + x] & 0xFFFFFFu);
        g_written.emplace_back(path, pixels);
        return g_succeed;
    }
};
SnapshotRecorder g_recorder;

class Win32MessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Win32Testing::SetTestClock(1000000);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = Instance;
        wc.lpszClassName = u"QueueWindow";
        ASSERT_NE(RegisterClassExW(&wc), 0);
        wc.style = 0;
        wc.lpszClassName = u"PlainWindow";
        ASSERT_NE(RegisterClassExW(&wc), 0);
        g_react = nullptr;
        g_colour = RGB(255, 0, 0);
        Drain();
    }

    void TearDown() override
    {
        for (HWND w : made_)
            if (IsWindow(w))
                DestroyWindow(w);
        Drain();
        g_react = nullptr;
        EXPECT_TRUE(UnregisterClassW(u"QueueWindow", Instance));
        EXPECT_TRUE(UnregisterClassW(u"PlainWindow", Instance));
        Win32Presenting::RegisterPresenterFactory(Win32Presenting::ForeignKind::X11Window, nullptr);
        SetFocus(nullptr);
        ReleaseCapture();
        Win32Testing::UseSteadyClock();
    }

    HWND Make(DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
              LPCWSTR className = u"QueueWindow")
    {
        HWND w = CreateWindowExW(0, className, u"", style, x, y, width, height, parent, nullptr, Instance, nullptr);
        EXPECT_NE(w, nullptr);
        made_.push_back(w);
        return w;
    }

    // Runs everything queued, then forgets the log.
    static void Drain()
    {
        while (Win32Presenting::PumpThreadMessages(100000).dispatched != 0)
            ;
        MSG m{};
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            ;
        g_log.clear();
        g_seen.clear();
    }

    static std::vector<Message> Only(UINT message)
    {
        std::vector<Message> found;
        for (const Message& m : g_log)
            if (m.message == message)
                found.push_back(m);
        return found;
    }

    std::vector<HWND> made_;
};

TEST_F(Win32MessageTest, PostedMessagesComeInOrderThroughWindowAndRangeFilters)
{
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    HWND child = Make(WS_CHILD, 0, 0, 5, 5, a);
    HWND b = Make(WS_POPUP, 0, 0, 10, 10);
    Drain();
    ASSERT_TRUE(PostMessageW(a, WM_USER + 1, 1, 0));
    ASSERT_TRUE(PostMessageW(b, WM_USER + 2, 2, 0));
    ASSERT_TRUE(PostMessageW(child, WM_USER + 3, 3, 0));
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_USER + 4, 4, 0));

    MSG m{};
    // Peeking without removing leaves the message first.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1u);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1u);
    // A window filter takes the window's descendants too.
    ASSERT_TRUE(PeekMessageW(&m, a, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(m.hwnd, child);
    EXPECT_FALSE(PeekMessageW(&m, b, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    // (HWND)-1: only what was posted to the thread.
    ASSERT_TRUE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 4u);
    EXPECT_EQ(m.hwnd, nullptr);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER + 2, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));

    EXPECT_EQ(GetMessageW(&m, reinterpret_cast<HWND>(0x7777), 0, 0), -1);
    EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF0u, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST_F(Win32MessageTest, QuitComesAfterPostsAndBeforePaintsAndEndsGetMessage)
{
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    Drain();
    InvalidateRect(w, nullptr, FALSE);
    PostQuitMessage(7);
    PostMessageW(w, WM_USER, 0, 0);
    MSG m{};
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_PAINT);
    // WM_PAINT stays until the window is validated.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    DispatchMessageW(&m);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32MessageTest, OnePumpCallDispatchesItsLimitAndLeavesTheRestQueued)
{
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    Drain();
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(PostMessageW(w, WM_USER, static_cast<WPARAM>(i), 0));
    const Win32Presenting::PumpResult first = Win32Presenting::PumpThreadMessages(1024);
    EXPECT_EQ(first.dispatched, 1024u);
    EXPECT_EQ(first.nextTimer, INFINITE);
    EXPECT_EQ(g_log.size(), 1024u);
    EXPECT_EQ(Win32Presenting::PumpThreadMessages(1024).dispatched, 976u);
    ASSERT_EQ(g_log.size(), 2000u);
    for (size_t i = 0; i < g_log.size(); ++i)
        ASSERT_EQ(g_log[i].wParam, i);
    EXPECT_EQ(Win32Presenting::PumpThreadMessages(1024).dispatched, 0u);
}

TEST_F(Win32MessageTest, TimersFireOnTheTestClockOncePerReadingAndNeverAfterTheyGo)
{
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    Drain();
    EXPECT_EQ(SetTimer(w, 5, 200, nullptr), 5u);
    EXPECT_EQ(Win32Presenting::PumpThreadMessages(100).nextTimer, 200u);
    Win32Testing::AdvanceTestClock(199);
    EXPECT_EQ(Win32Presenting::PumpThreadMessages(100).dispatched, 0u);
    Win32Testing::AdvanceTestClock(1);
    EXPECT_EQ(Win32Presenting::PumpThreadMessages(100).dispatched, 1u);
    EXPECT_EQ(Only(WM_TIMER), (std::vector<Message>{{w, WM_TIMER, 5, 0}}));
    // Late readings still make one message per timer.
    Win32Testing::AdvanceTestClock(1000);
    const Win32Presenting::PumpResult late = Win32Presenting::PumpThreadMessages(100);
    EXPECT_EQ(late.dispatched, 1u);
    EXPECT_EQ(late.nextTimer, 200u);
    // Setting the same id again restarts the timer.
    Win32Testing::AdvanceTestClock(150);
    SetTimer(w, 5, 200, nullptr);
    Win32Testing::AdvanceTestClock(150);
    EXPECT_EQ(Win32Presenting::PumpThreadMessages(100).dispatched, 0u);
    Win32Testing::AdvanceTestClock(50);
    EXPECT_EQ(Win32Presenting::PumpThreadMessages(100).dispatched, 1u);
    // A killed timer leaves nothing behind, even when it was due.
    Win32Testing::AdvanceTestClock(200);
    EXPECT_TRUE(KillTimer(w, 5));
    EXPECT_FALSE(KillTimer(w, 5));
    EXPECT_EQ(Win32Presenting::PumpThreadMessages(100).dispatched, 0u);
    // Nor does a destroyed window's timer.
    SetTimer(w, 6, 10, nullptr);
    DestroyWindow(w);
    Win32Testing::AdvanceTestClock(100);
    MSG m{};
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Only(WM_TIMER).size(), 3u);
    EXPECT_EQ(GetTickCount64(), 1000000u + 1850u);
    EXPECT_EQ(timeGetTime(), static_cast<DWORD>(GetTickCount64()));
}

TEST_F(Win32MessageTest, UpdateRegionsAreBoundingRectanglesAndHiddenWindowsGetNoPaint)
{
    HWND w = Make(WS_POPUP, 0, 0, 100, 50);
    Drain();
    RECT r{};
    // A new window needs painting whole, but while hidden it gets no WM_PAINT.
    EXPECT_TRUE(GetUpdateRect(w, &r, FALSE));
    EXPECT_EQ(BoxOf(r), (Box{0, 0, 100, 50}));
    Win32Presenting::PumpThreadMessages(100);
    EXPECT_TRUE(Only(WM_PAINT).empty());
    ValidateRect(w, nullptr);
    EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));

    // Invalidation from another thread joins the bounding rectangle, clipped to the client.
    std::thread other([&] {
        RECT a{0, 0, 9, 9}, b{20, 20, 29, 29};
        InvalidateRect(w, &a, FALSE);
        InvalidateRect(w, &b, FALSE);
        RECT outside{90, 40, 300, 300};
        InvalidateRect(w, &outside, FALSE);
    });
    other.join();
    EXPECT_TRUE(GetUpdateRect(w, &r, FALSE));
    EXPECT_EQ(BoxOf(r), (Box{0, 0, 100, 50}));
    ValidateRect(w, nullptr);
    RECT a{0, 0, 9, 9}, b{20, 20, 29, 29};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    GetUpdateRect(w, &r, FALSE);
    EXPECT_EQ(BoxOf(r), (Box{0, 0, 29, 29}));
    // Validating a band across it shrinks it; a hole cannot.
    RECT top{0, 0, 100, 10};
    ValidateRect(w, &top);
    GetUpdateRect(w, &r, FALSE);
    EXPECT_EQ(BoxOf(r), (Box{0, 10, 29, 29}));
    RECT hole{5, 15, 6, 16};
    ValidateRect(w, &hole);
    GetUpdateRect(w, &r, FALSE);
    EXPECT_EQ(BoxOf(r), (Box{0, 10, 29, 29}));

    ShowWindow(w, SW_SHOWNORMAL);
    EXPECT_EQ(Win32Presenting::PumpThreadMessages(100).dispatched, 1u);
    EXPECT_EQ(Only(WM_PAINT).size(), 1u);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    // UpdateWindow paints at once, and only when something is pending.
    g_log.clear();
    UpdateWindow(w);
    EXPECT_TRUE(g_log.empty());
    InvalidateRect(w, &a, FALSE);
    UpdateWindow(w);
    EXPECT_EQ(Only(WM_PAINT).size(), 1u);
}

TEST_F(Win32MessageTest, PaintingDrawsIntoTheSurfaceInsideThePaintRectangleAndPresentsIt)
{
    Win32Presenting::RegisterPresenterFactory(Win32Presenting::ForeignKind::X11Window,
                                              [](HWND, uintptr_t) { return std::make_unique<RecordingPresenter>(); });
    HWND host = Win32Presenting::AdoptForeignWindow(Win32Presenting::ForeignKind::X11Window, 0x2a00001);
    ASSERT_NE(host, nullptr);
    made_.push_back(host);
    SetWindowPos(host, nullptr, 0, 0, 40, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    HWND editor = Make(WS_CHILD | WS_VISIBLE, 4, 2, 20, 10, host);
    Drain();

    RECT a{2, 2, 6, 5};
    InvalidateRect(editor, &a, FALSE);
    g_colour = RGB(0, 0, 255);
    std::atomic<bool> updated{false};
    std::thread other([&] {
        // From another thread the paint still runs on the owner.
        EXPECT_TRUE(UpdateWindow(editor));
        updated = true;
        PostMessageW(editor, WM_NULL, 0, 0); // wakes the loop below
    });
    while (!updated)
        if (Readable(Win32Presenting::GetQueueWakeHandle(GetCurrentThreadId()), 10000))
            Win32Presenting::PumpThreadMessages(100); // serves the thread's UpdateWindow
    other.join();
    EXPECT_EQ(Only(WM_PAINT).size(), 1u);
    g_seen.erase(std::remove_if(g_seen.begin(), g_seen.end(), [](const Seen& e) { return e.call != "Present"; }),
                 g_seen.end());
    const Win32Presenting::Surface s = Win32Presenting::SurfaceOf(editor);
    ASSERT_NE(s.pixels, nullptr);
    EXPECT_EQ(s.width, 20);
    EXPECT_EQ(s.height, 10);
    EXPECT_EQ(s.stride, 80);
    EXPECT_EQ(s.pixels[3 * 20 + 2] & 0xFFFFFFu, 0xFFu);     // blue, green, red, spare byte
    EXPECT_EQ(s.pixels[3 * 20 + 6] & 0xFFFFFFu, 0xFF0000u); // outside: as first painted
    EXPECT_EQ(s.pixels[5 * 20 + 3] & 0xFFFFFFu, 0xFF0000u);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].call, "Present");
    EXPECT_EQ(g_seen[0].window, editor);
    EXPECT_EQ(g_seen[0].rectangle, (Box{2, 2, 6, 5}));
    EXPECT_EQ(g_seen[0].thread, GetCurrentThreadId());

    // A window's own DC draws too, and its release presents the client area.
    g_seen.clear();
    HDC dc = GetDC(editor);
    Fill(dc, RGB(0, 255, 0), RECT{10, 0, 12, 1});
    EXPECT_EQ(ReleaseDC(editor, dc), 1);
    EXPECT_EQ(s.pixels[10] & 0xFFFFFFu, 0xFF00u);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].rectangle, (Box{0, 0, 20, 10}));

    // Sizing makes a new surface; hiding keeps it and tells the presenter.
    g_seen.clear();
    ShowWindow(editor, SW_HIDE);
    EXPECT_EQ(Win32Presenting::SurfaceOf(editor).pixels[10] & 0xFFFFFFu, 0xFF00u);
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.back().call, "Changed" + std::to_string(static_cast<int>(Win32Presenting::Change::Hidden)));
    MoveWindow(editor, 0, 0, 21, 10, TRUE);
    EXPECT_EQ(Win32Presenting::SurfaceOf(editor).width, 21);
    EXPECT_EQ(Win32Presenting::SurfaceOf(editor).pixels[10], 0u);
}

TEST_F(Win32MessageTest, TheOffscreenPresenterComposesWindowsBottomToTopClippedToParentsAndShapes)
{
    const Win32Testing::GdiScreenView screen = Win32Testing::GdiScreen();
    auto at = [&](int x, int y) { return screen.pixels[y * screen.width + x] & 0xFFFFFFu; };
    const uint32_t beyond = at(131, 106);
    HWND low = Make(WS_POPUP | WS_VISIBLE, 100, 100, 20, 20);
    g_colour = RGB(255, 0, 0);
    Win32Presenting::PumpThreadMessages(100);
    HWND high = Make(WS_POPUP | WS_VISIBLE, 110, 100, 20, 20);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 15, 5, 10, 10, high); // sticks out of high
    g_colour = RGB(0, 255, 0);
    Win32Presenting::PumpThreadMessages(100);
    EXPECT_EQ(at(105, 105), 0xFF0000u);
    EXPECT_EQ(at(115, 101), 0x00FF00u);
    EXPECT_EQ(at(129, 106), 0x00FF00u); // the child inside its parent
    EXPECT_EQ(at(131, 106), beyond);    // but not beyond it

    // Repainting the low window leaves the high one on top.
    g_colour = RGB(0, 0, 255);
    InvalidateRect(low, nullptr, FALSE);
    Win32Presenting::PumpThreadMessages(100);
    EXPECT_EQ(at(105, 105), 0x0000FFu);
    EXPECT_EQ(at(115, 105), 0x00FF00u);

    // A shape clips the composition and the hit tests; hiding uncovers what lies below.
    SetWindowRgn(high, CreateRectRgn(0, 0, 5, 20), TRUE);
    EXPECT_EQ(at(118, 105), 0x0000FFu);
    EXPECT_EQ(at(112, 105), 0x00FF00u);
    EXPECT_EQ(WindowFromPoint(POINT{118, 105}), low);
    EXPECT_EQ(WindowFromPoint(POINT{112, 105}), high);
    ShowWindow(high, SW_HIDE);
    EXPECT_EQ(at(112, 105), 0x0000FFu);
    EXPECT_EQ(at(126, 105), 0u);
    (void)child;
}

TEST_F(Win32MessageTest, APostFromAnotherThreadWakesGetMessageAndThePumpRunsWithoutBlocking)
{
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    Drain();
    const int wake = Win32Presenting::GetQueueWakeHandle(GetCurrentThreadId());
    ASSERT_GE(wake, 0);
    EXPECT_FALSE(Readable(wake, 0));
    std::thread poster([&] { PostMessageW(w, WM_USER + 5, 0, 0); });
    MSG m{};
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_USER + 5u);
    poster.join();

    // Now a post, a due timer and a repaint are waiting; the handle shows it.
    SetTimer(w, 1, 50, nullptr);
    Win32Testing::AdvanceTestClock(50);
    InvalidateRect(w, nullptr, FALSE);
    std::thread second([&] { PostMessageW(w, WM_USER + 6, 0, 0); });
    second.join();
    EXPECT_TRUE(Readable(wake, 10000));
    const Win32Presenting::PumpResult pumped = Win32Presenting::PumpThreadMessages(100);
    EXPECT_EQ(pumped.dispatched, 3u);
    EXPECT_EQ(pumped.nextTimer, 50u);
    std::vector<UINT> kinds;
    for (const Message& message : g_log)
        kinds.push_back(message.message);
    EXPECT_EQ(kinds, (std::vector<UINT>{WM_USER + 6, WM_PAINT, WM_TIMER}));
    EXPECT_FALSE(Readable(wake, 0)); // reading drained it

    // Inside a pump, a pump answers 0 at once.
    g_log.clear();
    Win32Presenting::PumpResult inner{};
    g_react = [&](HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_USER + 7)
            inner = Win32Presenting::PumpThreadMessages(100);
    };
    PostMessageW(w, WM_USER + 7, 0, 0);
    PostMessageW(w, WM_USER + 8, 0, 0);
    EXPECT_EQ(Win32Presenting::PumpThreadMessages(100).dispatched, 2u);
    EXPECT_EQ(inner.dispatched, 0u);
}

TEST_F(Win32MessageTest, WaitsServeThePresentersDescriptorAndWakeWhenTheTestClockMoves)
{
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    Drain();
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    std::vector<DWORD> servedOn;
    Win32Presenting::WatchPresenterInput(pipeEnds[0], [&] {
        char byte = 0;
        ASSERT_EQ(::read(pipeEnds[0], &byte, 1), 1);
        servedOn.push_back(GetCurrentThreadId());
        PostMessageW(w, WM_USER + byte, 0, 0);
    });
    std::thread writer([&] { ASSERT_EQ(::write(pipeEnds[1], "\x03", 1), 1); });
    MSG m{};
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), TRUE);
    writer.join();
    EXPECT_EQ(m.message, WM_USER + 3u);
    EXPECT_EQ(servedOn, (std::vector<DWORD>{GetCurrentThreadId()}));
    Win32Presenting::WatchPresenterInput(-1, nullptr);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);

    // A thread waiting for its timer wakes when the test clock reaches it.
    std::promise<void> armed;
    UINT got = 0;
    std::thread waiter([&] {
        HWND theirs =
            CreateWindowExW(0, u"PlainWindow", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, Instance, nullptr);
        SetTimer(theirs, 1, 100, nullptr);
        armed.set_value();
        MSG message{};
        if (GetMessageW(&message, nullptr, WM_TIMER, WM_TIMER) == TRUE)
            got = message.message;
        DestroyWindow(theirs);
    });
    armed.get_future().wait();
    Win32Testing::AdvanceTestClock(100);
    waiter.join();
    EXPECT_EQ(got, WM_TIMER);
}

TEST_F(Win32MessageTest, SendingFromAnotherThreadRunsOnTheOwnerWhileTheCallerWaits)
{
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    Drain();
    // The worker owns a window too; the main thread sends back while serving the worker.
    std::promise<HWND> made;
    std::atomic<bool> stop{false};
    LRESULT answer = 0;
    std::vector<DWORD> ranOn;
    std::thread worker([&] {
        HWND theirs =
            CreateWindowExW(0, u"PlainWindow", u"abc", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, Instance, nullptr);
        made.set_value(theirs);
        answer = SendMessageW(w, WM_USER + 9, 3, 4);
        const int wake = Win32Presenting::GetQueueWakeHandle(GetCurrentThreadId());
        while (!stop.load())
            if (Readable(wake, 10000))
                Win32Presenting::PumpThreadMessages(100);
        DestroyWindow(theirs);
    });
    HWND theirs = made.get_future().get();
    LRESULT back = -1;
    g_react = [&](HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_USER + 9) {
            ranOn.push_back(GetCurrentThreadId());
            back = SendMessageW(theirs, WM_GETTEXTLENGTH, 0, 0); // the waiting worker runs it
        }
    };
    MSG m{};
    const int wake = Win32Presenting::GetQueueWakeHandle(GetCurrentThreadId());
    while (ranOn.empty())
        if (Readable(wake, 10000))
            PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    stop = true;
    PostMessageW(theirs, WM_NULL, 0, 0);
    worker.join();
    EXPECT_EQ(ranOn, (std::vector<DWORD>{GetCurrentThreadId()}));
    EXPECT_EQ(back, 3);
    EXPECT_EQ(answer, 0); // DefWindowProcW
    EXPECT_EQ(Only(WM_USER + 9), (std::vector<Message>{{w, WM_USER + 9, 3, 4}}));
}

TEST_F(Win32MessageTest, MouseInputCarriesSignedClientCoordinatesFlagsAndDoubleClicks)
{
    HWND w = Make(WS_POPUP | WS_VISIBLE, 200, 100, 50, 50);
    HWND plain = Make(WS_POPUP | WS_VISIBLE, 400, 100, 50, 50, nullptr, u"PlainWindow");
    Drain();
    using namespace Win32Presenting;
    FeedButton(POINT{210, 120}, VK_LBUTTON, true);
    FeedButton(POINT{210, 120}, VK_LBUTTON, false);
    Win32Testing::AdvanceTestClock(500);
    FeedButton(POINT{212, 118}, VK_LBUTTON, true); // within time and distance
    FeedButton(POINT{212, 118}, VK_LBUTTON, false);
    FeedButton(POINT{212, 118}, VK_LBUTTON, true); // a third press starts over
    PumpThreadMessages(100);
    std::vector<Message> expected{{w, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)},
                                  {w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20)},
                                  {w, WM_LBUTTONUP, 0, MAKELPARAM(10, 20)},
                                  {w, WM_MOUSEMOVE, 0, MAKELPARAM(12, 18)},
                                  {w, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(12, 18)},
                                  {w, WM_LBUTTONUP, 0, MAKELPARAM(12, 18)},
                                  {w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 18)}};
    EXPECT_EQ(g_log, expected);
    FeedButton(POINT{212, 118}, VK_LBUTTON, false);

    // Too late, too far, or a class without CS_DBLCLKS: no double click.
    Drain();
    Win32Testing::AdvanceTestClock(501);
    FeedButton(POINT{212, 118}, VK_RBUTTON, true);
    FeedButton(POINT{212, 118}, VK_RBUTTON, false);
    Win32Testing::AdvanceTestClock(501);
    FeedButton(POINT{212, 118}, VK_RBUTTON, true);
    FeedButton(POINT{212, 118}, VK_RBUTTON, false);
    FeedButton(POINT{215, 118}, VK_RBUTTON, true);
    FeedButton(POINT{215, 118}, VK_RBUTTON, false);
    FeedButton(POINT{410, 110}, VK_LBUTTON, true);
    FeedButton(POINT{410, 110}, VK_LBUTTON, false);
    FeedButton(POINT{410, 110}, VK_LBUTTON, true);
    FeedButton(POINT{410, 110}, VK_LBUTTON, false);
    PumpThreadMessages(100);
    EXPECT_TRUE(Only(WM_RBUTTONDBLCLK).empty());
    EXPECT_EQ(Only(WM_RBUTTONDOWN).size(), 3u);
    EXPECT_EQ(Only(WM_LBUTTONDOWN).size(), 2u);
    EXPECT_EQ(Only(WM_LBUTTONDOWN)[0].window, plain);

    // The capture gets the pointer outside its window, at negative client coordinates, with
    // the held keys' flags; the wheel gives screen coordinates and a signed delta.
    Drain();
    SetCapture(w);
    FeedKey(VK_SHIFT, true);
    FeedButton(POINT{190, 95}, VK_LBUTTON, true);
    FeedWheel(POINT{190, 95}, -WHEEL_DELTA);
    FeedButton(POINT{190, 95}, VK_LBUTTON, false);
    FeedKey(VK_SHIFT, false);
    ReleaseCapture();
    PumpThreadMessages(100);
    const std::vector<Message> down = Only(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(GET_X_LPARAM(down[0].lParam), -10);
    EXPECT_EQ(GET_Y_LPARAM(down[0].lParam), -5);
    const std::vector<Message> wheel = Only(WM_MOUSEWHEEL);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), -WHEEL_DELTA);
    EXPECT_EQ(LOWORD(wheel[0].wParam), MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(GET_X_LPARAM(wheel[0].lParam), 190);
    EXPECT_EQ(GET_Y_LPARAM(wheel[0].lParam), 95);

    POINT p{};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 190);
    EXPECT_EQ(GetDoubleClickTime(), 500u);
    EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYDOUBLECLK), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYDLGFRAME), 3);
}

TEST_F(Win32MessageTest, PointerMovesTrackLeavingAndSetCursorPosMovesThePointer)
{
    HWND w = Make(WS_POPUP | WS_VISIBLE, 200, 100, 50, 50);
    Drain();
    ASSERT_TRUE(SetCursorPos(220, 130));
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, w, 0};
    EXPECT_TRUE(_TrackMouseEvent(&track));
    Win32Presenting::FeedPointerMove(POINT{221, 130});
    Win32Presenting::FeedPointerMove(POINT{10, 10});
    Win32Presenting::FeedPointerMove(POINT{11, 10});
    Win32Presenting::PumpThreadMessages(100);
    EXPECT_EQ(g_log, (std::vector<Message>{{w, WM_MOUSEMOVE, 0, MAKELPARAM(20, 30)},
                                           {w, WM_MOUSEMOVE, 0, MAKELPARAM(21, 30)},
                                           {w, WM_MOUSELEAVE, 0, 0}}));
    HCURSOR shape = reinterpret_cast<HCURSOR>(LoadIconW(nullptr, IDI_APPLICATION));
    HCURSOR before = SetCursor(shape);
    EXPECT_EQ(GetCursor(), shape);
    SetCursor(before);
}

TEST_F(Win32MessageTest, KeysGoToTheFocusWindowAndTranslateToCharactersWithShiftAndAlt)
{
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, w);
    SetForegroundWindow(w);
    SetFocus(child);
    Drain();
    using Win32Presenting::FeedKey;
    FeedKey('A', true);
    FeedKey('A', false);
    FeedKey(VK_SHIFT, true);
    FeedKey('1', true);
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetAsyncKeyState('1'), 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0); // not read yet
    short shiftAtOne = 0;
    g_react = [&](HWND, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_KEYDOWN && wParam == '1')
            shiftAtOne = GetKeyState(VK_SHIFT);
    };
    FeedKey('1', false);
    FeedKey(VK_SHIFT, false);
    FeedKey(VK_MENU, true);
    FeedKey('F', true);
    FeedKey('F', false);
    FeedKey(VK_MENU, false);
    Win32Presenting::FeedCharacter(u'\u00e9');
    Win32Presenting::PumpThreadMessages(100);
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const Message& m : g_log) {
        EXPECT_EQ(m.window, child);
        seen.emplace_back(m.message, m.wParam);
    }
    const std::vector<std::pair<UINT, WPARAM>> expected{
        {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'},     {WM_KEYUP, 'A'},        {WM_KEYDOWN, VK_SHIFT},   {WM_KEYDOWN, '1'},
        {WM_CHAR, '!'},    {WM_KEYUP, '1'},    {WM_KEYUP, VK_SHIFT},   {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'F'},
        {WM_SYSCHAR, 'f'}, {WM_SYSKEYUP, 'F'}, {WM_SYSKEYUP, VK_MENU}, {WM_CHAR, 0xE9}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_LT(shiftAtOne, 0); // as of the message read
}

TEST_F(Win32MessageTest, AltF4InAChildAsksItsTopLevelWindowToCloseThroughTheSystemCommand)
{
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, w);
    SetForegroundWindow(w);
    SetFocus(child);
    Drain();
    // The top-level window keeps itself alive, so that the log shows the whole chain.
    g_react = [&](HWND, UINT, WPARAM, LPARAM) {};
    using Win32Presenting::FeedKey;
    FeedKey(VK_F4, true); // without Alt: nothing
    FeedKey(VK_F4, false);
    FeedKey(VK_MENU, true);
    FeedKey(VK_F4, true);
    FeedKey(VK_F4, false);
    FeedKey(VK_MENU, false);
    Win32Presenting::PumpThreadMessages(100);
    std::vector<std::pair<HWND, UINT>> seen;
    for (const Message& m : g_log)
        if (m.message == WM_SYSCOMMAND || m.message == WM_CLOSE)
            seen.emplace_back(m.window, m.message);
    const std::vector<std::pair<HWND, UINT>> expected{{w, WM_SYSCOMMAND}, {w, WM_CLOSE}};
    EXPECT_EQ(seen, expected);
    // The default WM_CLOSE destroys the window.
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(Win32MessageTest, TheInputWaitHookAnswersAnEmptyQueueOnItsOwnThreadOnly)
{
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    SetForegroundWindow(w);
    SetFocus(w);
    Drain();
    int calls = 0;
    Win32Testing::SetInputWaitHook([&] {
        ++calls;
        Win32Presenting::FeedKey('Q', true);
    });
    MSG m{};
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(m.wParam, WPARAM{'Q'});
    EXPECT_EQ(calls, 1);
    // Nothing waits while the queue holds something.
    ASSERT_TRUE(PostMessageW(w, WM_USER + 5, 0, 0));
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 5u);
    EXPECT_EQ(calls, 1);
    // Another thread's wait does not call it.
    std::promise<DWORD> ready;
    std::thread other([&ready] {
        MSG own{};
        PeekMessageW(&own, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
        ready.set_value(GetCurrentThreadId());
        EXPECT_TRUE(GetMessageW(&own, nullptr, 0, 0));
        EXPECT_EQ(own.message, WM_USER + 6u);
    });
    ASSERT_TRUE(PostThreadMessageW(ready.get_future().get(), WM_USER + 6, 0, 0));
    other.join();
    EXPECT_EQ(calls, 1);
    Win32Testing::SetInputWaitHook(nullptr);
    Win32Presenting::FeedKey('Q', false);
    Drain();
}

TEST_F(Win32MessageTest, DroppedFilesReachTheWindowThatAcceptsThem)
{
    HWND w = Make(WS_POPUP | WS_VISIBLE, 300, 300, 50, 50);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, w);
    Drain();
    Win32Presenting::FeedDroppedFiles(POINT{305, 305}, {u"Z:/a.wav"});
    Win32Presenting::PumpThreadMessages(100);
    EXPECT_TRUE(Only(WM_DROPFILES).empty()); // nobody accepts files yet
    DragAcceptFiles(w, TRUE);
    Win32Presenting::FeedDroppedFiles(POINT{305, 305}, {u"Z:/a.wav", u"Z:/long name.xml"});
    Win32Presenting::PumpThreadMessages(100);
    const std::vector<Message> drops = Only(WM_DROPFILES);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].window, w);
    HDROP drop = reinterpret_cast<HDROP>(drops[0].wParam);
    EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFileW(drop, 1, nullptr, 0), 16u);
    WCHAR name[8];
    EXPECT_EQ(DragQueryFileW(drop, 1, name, 8), 7u);
    EXPECT_EQ(std::u16string(name), u"Z:/long");
    EXPECT_EQ(DragQueryFileW(drop, 2, name, 8), 0u);
    DragFinish(drop);
    EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0), 0u);
    (void)child;
}

TEST_F(Win32MessageTest, TakingAWindowOffAHostWindowWritesItsSnapshot)
{
    HWND host = Win32Presenting::AdoptForeignWindow(Win32Presenting::ForeignKind::X11Window, 0x99);
    ASSERT_NE(host, nullptr);
    made_.push_back(host);
    EXPECT_EQ(Win32Presenting::AdoptForeignWindow(static_cast<Win32Presenting::ForeignKind>(9), 1), nullptr);
    HWND editor = Make(WS_CHILD | WS_VISIBLE, 0, 0, 6, 4, host);
    Win32Presenting::PumpThreadMessages(100); // paints it red
    std::vector<std::pair<std::string, std::vector<uint32_t>>>& written = g_written;
    written.clear();
    bool& succeed = g_succeed;
    succeed = true;
    Win32Presenting::SetSnapshotWriter(&g_recorder);
    ::setenv("YOMBREL_SNAPSHOT", "/tmp/editor.png", 1);
    SetParent(editor, nullptr);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, "/tmp/editor.png");
    EXPECT_EQ(written[0].second, std::vector<uint32_t>(24, 0xFF0000u));
    // Releasing the host writes what sits on it; a failed write is reported and nothing else.
    SetParent(editor, host);
    succeed = false;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Win32Presenting::ReleaseForeignWindow(host));
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("/tmp/editor.png"), std::string::npos);
    EXPECT_EQ(written.size(), 2u);
    EXPECT_FALSE(IsWindow(host));
    EXPECT_TRUE(IsWindow(editor));
    EXPECT_EQ(GetParent(editor), nullptr);
    ::unsetenv("YOMBREL_SNAPSHOT");
    Win32Presenting::SetSnapshotWriter(nullptr);
}

} // namespace
