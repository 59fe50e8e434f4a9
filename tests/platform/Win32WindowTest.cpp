/*
 * Checks window classes, creation, destruction, styles, text, geometry, focus, capture, monitors
 * and hit testing. The fixture registers a class whose procedure, RecordingProc, logs a message in
 * g_log, offers it to the test's g_react and then falls back to DefWindowProcW. Tests commonly
 * clear the log just before the calls of interest and compare it, order included, with the
 * messages expected. The log and the hook are unguarded globals, so tests with a second thread
 * arrange for one thread at a time to run the procedure. Focus, capture and the work area outlive
 * a window, so TearDown puts them back.
 */
#include "platform/win32/errors.h"
#include "platform/win32/presenting.h"
#include "platform/win32/synch.h"
#include "platform/win32/testing.h"
#include "platform/win32/winuser.h"
#include "Win32TestMessages.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <array>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using Win32TestMessages::Box;
using Win32TestMessages::BoxOf;
using Win32TestMessages::Message;

// Every message the test windows receive, and what a test wants done on some of them.
std::vector<Message> g_log;
// Zero means "not answered" and lets the default handling run; any other value becomes the
// procedure's result. A hook therefore cannot stop a message by returning 0.
std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> g_react;
// Logged for WM_CREATE (its lParam points at the stack) and WM_STYLECHANGING/ED.
CREATESTRUCTW g_created{};
// Holds copies, because the structure behind lParam is guaranteed only while the message is being
// handled.
std::vector<STYLESTRUCT> g_styles;

// Logs before it reacts, so a message that g_react refuses still shows up in the log.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // These messages carry an address in lParam. It is logged as 0, so that expected lists can be
    // written without knowing the address.
    const bool pointer = message == WM_CREATE || message == WM_STYLECHANGING || message == WM_STYLECHANGED ||
                         message == WM_SETTEXT || message == WM_GETTEXT;
    g_log.push_back(Message{window, message, wParam, pointer ? 0 : lParam});
    if (message == WM_CREATE)
        g_created = *reinterpret_cast<CREATESTRUCTW*>(lParam);
    // Copied before g_react runs: the entry for WM_STYLECHANGING shows the style as requested, not
    // as a hook amended it.
    if (message == WM_STYLECHANGING || message == WM_STYLECHANGED)
        g_styles.push_back(*reinterpret_cast<STYLESTRUCT*>(lParam));
    if (g_react) {
        const LRESULT answer = g_react(window, message, wParam, lParam);
        if (answer != 0)
            return answer;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Passed around as a value and never dereferenced here. It keeps the test class apart from classes
// of the null instance.
HINSTANCE const Instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x5000));

// Waits (generously) until this thread's queue is woken; true when it was.
bool MsgWaitForQueue()
{
    // The wake handle is a descriptor that poll can watch. One call blocks for 10 seconds at most,
    // after which the caller's loop looks at its own condition again.
    pollfd wake{Win32Presenting::GetQueueWakeHandle(GetCurrentThreadId()), POLLIN, 0};
    return ::poll(&wake, 1, 10000) == 1;
}
// Must remain a value that no create call hands out, since the stale-handle test expects it to be
// refused.
HWND const Foreign = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));

// Gives each test a freshly registered class, an empty log and no hook, and destroys the windows
// listed in made_ afterwards.
class Win32WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = Instance;
        wc.lpszClassName = u"TestWindow";
        // Works only if the previous test's class was unregistered; otherwise the name is taken
        // and the assertion below keeps the test body from running.
        atom_ = RegisterClassExW(&wc);
        ASSERT_NE(atom_, 0);
        g_log.clear();
        g_styles.clear();
        g_react = nullptr;
    }

    void TearDown() override
    {
        // Windows go before the class, which cannot be unregistered while it has any. Destroying a
        // parent takes its children along, so IsWindow skips handles that died earlier in the loop
        // or in the test.
        for (HWND w : made_)
            if (IsWindow(w))
                DestroyWindow(w);
        g_react = nullptr;
        // Also catches a leftover window that was never put in made_, because the class would then
        // be refused.
        EXPECT_TRUE(UnregisterClassW(u"TestWindow", Instance));
        Win32Testing::ResetWorkArea();
        SetFocus(nullptr);
        ReleaseCapture();
    }

    // Creation logs a WM_CREATE, so tests clear g_log after calling this if they compare the whole
    // log.
    HWND Make(DWORD style, int x, int y, int width, int height, HWND parent = nullptr, DWORD exStyle = 0)
    {
        HWND w = CreateWindowExW(exStyle, u"TestWindow", u"title", style, x, y, width, height, parent, nullptr,
                                 Instance, nullptr);
        // EXPECT, not ASSERT: a failed ASSERT returns without a value, which a function returning
        // a handle does not allow.
        EXPECT_NE(w, nullptr);
        made_.push_back(w);
        return w;
    }

    // The messages of one kind in the log, in order.
    static std::vector<Message> Only(UINT message)
    {
        std::vector<Message> found;
        for (const Message& m : g_log)
            if (m.message == message)
                found.push_back(m);
        return found;
    }

    ATOM atom_ = 0;
    // May hold handles that the test has already destroyed.
    std::vector<HWND> made_;
};

TEST_F(Win32WindowTest, ClassesRegisterOncePerInstanceAndNameWithoutCase)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = Instance;
    // Differs from the fixture's name only in case and has the same instance, so it counts as a
    // duplicate.
    wc.lpszClassName = u"testWINDOW";
    SetLastError(0);
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    // Another instance has a class of its own under the same name.
    wc.hInstance = nullptr;
    const ATOM other = RegisterClassExW(&wc);
    EXPECT_NE(other, 0);
    EXPECT_NE(other, atom_);
    // The atom stands in for the name, and the instance must match the one registered: null here,
    // not Instance.
    EXPECT_TRUE(UnregisterClassW(MAKEINTATOM(other), nullptr));

    // A size that is one byte short is refused before the name matters, as this class was just
    // unregistered and would otherwise be free to register.
    wc.cbSize = sizeof(wc) - 1;
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    EXPECT_FALSE(UnregisterClassW(u"NoSuchClass", Instance));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
    // The same unknown name gives a different error here than in UnregisterClassW above.
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, Instance, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(Win32WindowTest, AClassWithWindowsStaysAndTellsItsName)
{
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    EXPECT_FALSE(UnregisterClassW(u"TestWindow", Instance));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);

    WCHAR name[32];
    EXPECT_EQ(GetClassNameW(w, name, 32), 10);
    EXPECT_EQ(std::u16string(name), u"TestWindow");
    // Room for 5 means 4 characters and the terminator, and the result counts the characters
    // copied, not the full length of 10.
    EXPECT_EQ(GetClassNameW(w, name, 5), 4);
    EXPECT_EQ(std::u16string(name), u"Test");

    // A window made by the atom is of the same class.
    HWND byAtom =
        CreateWindowExW(0, MAKEINTATOM(atom_), u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, Instance, nullptr);
    made_.push_back(byAtom);
    EXPECT_EQ(GetClassNameW(byAtom, name, 32), 10);

    // Both calls give the same icon handle, whether asked for by instance and resource or as the
    // system's application icon.
    HICON icon = LoadIconW(Instance, MAKEINTRESOURCEW(1));
    EXPECT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconW(nullptr, IDI_APPLICATION), icon);
}

TEST_F(Win32WindowTest, CreationSendsCreateWithItsArgumentsAndMayBeRefused)
{
    int param = 0;
    HWND w = CreateWindowExW(WS_EX_TOPMOST, u"TestWindow", u"caption", WS_POPUP, 10, 20, -5, 40, nullptr, nullptr,
                             Instance, &param);
    made_.push_back(w);
    // Creation sends WM_CREATE and nothing else: no size or style message joins it.
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0].window, w);
    EXPECT_EQ(g_log[0].message, WM_CREATE);
    EXPECT_EQ(g_created.lpCreateParams, &param);
    EXPECT_EQ(g_created.x, 10);
    EXPECT_EQ(g_created.y, 20);
    EXPECT_EQ(g_created.cx, 0); // negative sizes become 0
    EXPECT_EQ(g_created.cy, 40);
    EXPECT_EQ(g_created.style, static_cast<LONG>(WS_POPUP));
    EXPECT_EQ(g_created.dwExStyle, WS_EX_TOPMOST);
    EXPECT_EQ(std::u16string(g_created.lpszName), u"caption");
    RECT r;
    ASSERT_TRUE(GetWindowRect(w, &r));
    // The width of -5 was taken as 0, so right equals left at 10; bottom is 20 + 40 = 60.
    EXPECT_EQ(BoxOf(r), (Box{10, 20, 10, 60}));

    // -1 is not zero, so RecordingProc returns it as the answer to WM_CREATE, which makes
    // CreateWindowExW fail.
    g_react = [](HWND, UINT message, WPARAM, LPARAM) -> LRESULT { return message == WM_CREATE ? -1 : 0; };
    g_log.clear();
    HWND refused = CreateWindowExW(0, u"TestWindow", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, Instance, nullptr);
    EXPECT_EQ(refused, nullptr);
    // The refused window still gets WM_DESTROY after its WM_CREATE. Its handle is known from the
    // log alone, since the caller received null.
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[1].message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(g_log[1].window));

    // A child needs its parent.
    EXPECT_EQ(CreateWindowExW(0, u"TestWindow", u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, Instance, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
}

TEST_F(Win32WindowTest, DestroyingTakesChildrenAndOwnedWindowsFirst)
{
    HWND top = Make(WS_POPUP, 0, 0, 100, 100);
    HWND child = Make(WS_CHILD, 0, 0, 50, 50, top);
    HWND grandchild = Make(WS_CHILD, 0, 0, 10, 10, child);
    HWND owned = Make(WS_POPUP, 0, 0, 10, 10, child); // owned by child's top-level window
    EXPECT_EQ(GetParent(owned), top);
    std::vector<BOOL> aliveAtDestroy;
    // Returns 0 throughout, so the default handling still runs. Asking IsWindow inside the message
    // shows that the handle stays valid until WM_DESTROY has been handled.
    g_react = [&](HWND window, UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_DESTROY)
            aliveAtDestroy.push_back(IsWindow(window));
        return 0;
    };
    g_log.clear();
    EXPECT_TRUE(DestroyWindow(top));
    // Children go deepest first, then the owned windows, then the window itself.
    const std::vector<Message> expected{
        {grandchild, WM_DESTROY, 0, 0}, {child, WM_DESTROY, 0, 0}, {owned, WM_DESTROY, 0, 0}, {top, WM_DESTROY, 0, 0}};
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(aliveAtDestroy, (std::vector<BOOL>{TRUE, TRUE, TRUE, TRUE}));
    for (HWND w : {top, child, grandchild, owned})
        EXPECT_FALSE(IsWindow(w));
}

TEST_F(Win32WindowTest, StaleAndForeignHandlesFailWithoutReachingAWindow)
{
    HWND gone = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    ASSERT_TRUE(DestroyWindow(gone));
    // Handles are never handed out twice.
    std::vector<HWND> later;
    for (int i = 0; i < 50; ++i) {
        later.push_back(Make(WS_POPUP, 0, 0, 1, 1));
        EXPECT_NE(later.back(), gone);
    }
    RECT r;
    POINT p{};
    WCHAR text[8];
    // Wraps calls with different result types into one question, "did it succeed?", so that a
    // single loop can check them all. Zero or null counts as failure.
    const std::vector<std::pair<const char*, std::function<bool(HWND)>>> calls{
        {"DestroyWindow", [](HWND h) { return DestroyWindow(h) != FALSE; }},
        {"IsWindow", [](HWND h) { return IsWindow(h) != FALSE; }},
        {"GetWindowLongW", [](HWND h) { return GetWindowLongW(h, GWL_STYLE) != 0; }},
        {"SetWindowLongPtrW", [](HWND h) { return SetWindowLongPtrW(h, GWLP_USERDATA, 1) != 0; }},
        {"SetParent", [](HWND h) { return SetParent(h, nullptr) != nullptr; }},
        {"GetParent", [](HWND h) { return GetParent(h) != nullptr; }},
        {"SetWindowTextW", [](HWND h) { return SetWindowTextW(h, u"x") != FALSE; }},
        {"GetWindowTextW", [&](HWND h) { return GetWindowTextW(h, text, 8) != 0; }},
        {"GetClassNameW", [&](HWND h) { return GetClassNameW(h, text, 8) != 0; }},
        {"SendMessageW", [](HWND h) { return SendMessageW(h, WM_GETTEXTLENGTH, 0, 0) != 0; }},
        {"SetWindowPos", [](HWND h) { return SetWindowPos(h, nullptr, 0, 0, 5, 5, SWP_NOZORDER) != FALSE; }},
        {"MoveWindow", [](HWND h) { return MoveWindow(h, 0, 0, 5, 5, TRUE) != FALSE; }},
        {"GetWindowRect", [&](HWND h) { return GetWindowRect(h, &r) != FALSE; }},
        {"GetClientRect", [&](HWND h) { return GetClientRect(h, &r) != FALSE; }},
        {"ScreenToClient", [&](HWND h) { return ScreenToClient(h, &p) != FALSE; }},
        {"ClientToScreen", [&](HWND h) { return ClientToScreen(h, &p) != FALSE; }},
        {"ShowWindow", [](HWND h) { return ShowWindow(h, SW_SHOW) != FALSE; }},
        {"SetForegroundWindow", [](HWND h) { return SetForegroundWindow(h) != FALSE; }},
        {"SetActiveWindow", [](HWND h) { return SetActiveWindow(h) != nullptr; }},
        {"SetFocus", [](HWND h) { return SetFocus(h) != nullptr; }},
        {"SetCapture", [](HWND h) { return SetCapture(h) != nullptr; }},
        {"MonitorFromWindow", [](HWND h) { return MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST) != nullptr; }},
    };
    // A handle of another table is no window either.
    HBRUSH brush = CreateSolidBrush(0);
    // Three ways to be wrong: a window that was destroyed, a number never handed out, and a live
    // handle of another kind.
    for (HWND bad : {gone, Foreign, reinterpret_cast<HWND>(brush)}) {
        for (const auto& [name, call] : calls) {
            // Clears the error left by the previous call, so the check below sees what this one
            // set.
            SetLastError(0);
            EXPECT_FALSE(call(bad)) << name;
            // IsWindow answers a question, so false is a normal result there and no error is
            // demanded.
            if (std::string(name) != "IsWindow") {
                EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE) << name;
            }
        }
        EXPECT_FALSE(IsWindowVisible(bad));
        EXPECT_FALSE(IsIconic(bad));
        EXPECT_FALSE(IsZoomed(bad));
    }
    DeleteObject(brush);
    // The refused SetFocus and SetCapture calls must not have left a bad handle behind.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Win32WindowTest, OnlyTheCreatingThreadDestroysAndRunsSentMessages)
{
    HWND w = Make(WS_POPUP, 0, 0, 1, 1);
    MSG drain{};
    // Empties the queue so that later wake-ups come from the other thread's send and post.
    while (PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE))
        ;
    g_log.clear();
    // Starts as TRUE so that the refusal has to be written by the thread to be seen.
    BOOL destroyed = TRUE;
    DWORD destroyError = 0;
    DWORD sender = 0;
    std::promise<LRESULT> sent;
    std::thread other([&] {
        sender = GetCurrentThreadId();
        destroyed = DestroyWindow(w);
        // Read on the same thread and right after the call, because the last error is kept per
        // thread.
        destroyError = GetLastError();
        // Blocks the other thread until this one runs the procedure. The promise is fulfilled
        // before the post below, so the loop finds the answer ready once that post wakes it.
        sent.set_value(SendMessageW(w, WM_GETTEXTLENGTH, 0, 0));
        PostMessageW(w, WM_NULL, 0, 0); // wakes the waiting loop
    });
    // The send waits in this thread's queue until it is read here.
    std::future<LRESULT> answer = sent.get_future();
    // The zero timeout only tests the future. Peeking is what runs the waiting sent message, even
    // with PM_NOREMOVE, which leaves posted messages in the queue.
    while (answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        if (MsgWaitForQueue())
            PeekMessageW(&drain, nullptr, 0, 0, PM_NOREMOVE);
    // The results are plain variables, so they are read after the join.
    other.join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(destroyError, ERROR_ACCESS_DENIED);
    EXPECT_EQ(answer.get(), 5); // "title", run on this thread
    EXPECT_EQ(Only(WM_GETTEXTLENGTH).size(), 1u);
    EXPECT_TRUE(IsWindow(w));
    // The default handling of WM_CLOSE destroys the window.
    EXPECT_EQ(SendMessageW(w, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(Win32WindowTest, StyleChangesAreAnnouncedAndMayBeAmended)
{
    HWND w = Make(WS_POPUP, 0, 0, 1, 1);
    // Changes the structure in place while the change is still being announced, then returns 0 so
    // that the normal handling goes on.
    g_react = [](HWND, UINT message, WPARAM, LPARAM lParam) -> LRESULT {
        if (message == WM_STYLECHANGING)
            reinterpret_cast<STYLESTRUCT*>(lParam)->styleNew |= WS_CLIPSIBLINGS;
        return 0;
    };
    g_log.clear();
    // The return value is the former style. What gets stored is the amended one: WS_CHILD was
    // asked for, WS_CHILD | WS_CLIPSIBLINGS is read back.
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongW(w, GWL_STYLE, static_cast<LONG>(WS_CHILD))), WS_POPUP);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)), WS_CHILD | WS_CLIPSIBLINGS);
    const std::vector<Message> expected{{w, WM_STYLECHANGING, static_cast<WPARAM>(GWL_STYLE), 0},
                                        {w, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0}};
    EXPECT_EQ(g_log, expected);
    ASSERT_EQ(g_styles.size(), 2u);
    // Entry 1 belongs to WM_STYLECHANGED, which already reports the hook's addition.
    EXPECT_EQ(g_styles[1].styleOld, WS_POPUP);
    EXPECT_EQ(g_styles[1].styleNew, WS_CHILD | WS_CLIPSIBLINGS);

    g_react = nullptr;
    EXPECT_EQ(SetWindowLongW(w, GWL_EXSTYLE, WS_EX_TOOLWINDOW), 0);
    EXPECT_EQ(GetWindowLongPtrW(w, GWL_EXSTYLE), static_cast<LONG_PTR>(WS_EX_TOOLWINDOW));

    // User data is pointer-sized and sends nothing.
    g_log.clear();
    // Needs 45 bits. Cut to 32 it would read back as 0x56789ABC, so the comparison proves the full
    // width is kept.
    const LONG_PTR wide = static_cast<LONG_PTR>(0x123456789ABCLL);
    EXPECT_EQ(SetWindowLongPtrW(w, GWLP_USERDATA, wide), 0);
    EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), wide);
    EXPECT_TRUE(g_log.empty());

    // Zero is also a possible stored value, so the last error tells a refusal from a real 0. The
    // user data set above cannot be read through the 32-bit call.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongW(w, GWLP_USERDATA), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(GetWindowLongPtrW(w, -12), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    // The procedure can be read back as an address, while writing zero in its place is refused.
    EXPECT_EQ(GetWindowLongPtrW(w, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&RecordingProc));
    EXPECT_EQ(SetWindowLongPtrW(w, GWLP_WNDPROC, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
}

TEST_F(Win32WindowTest, TextGoesThroughTheWindowProcedure)
{
    HWND w = Make(WS_POPUP, 0, 0, 1, 1);
    g_log.clear();
    EXPECT_TRUE(SetWindowTextW(w, u"Level rider"));
    WCHAR text[64];
    // The result counts characters without the terminator: 5 + 1 + 5 = 11. With room for 6 below,
    // 5 fit.
    EXPECT_EQ(GetWindowTextW(w, text, 64), 11);
    EXPECT_EQ(std::u16string(text), u"Level rider");
    EXPECT_EQ(GetWindowTextW(w, text, 6), 5);
    EXPECT_EQ(std::u16string(text), u"Level");
    EXPECT_EQ(Only(WM_SETTEXT).size(), 1u);
    EXPECT_EQ(Only(WM_GETTEXT).size(), 2u);
    // Null text is accepted and leaves the title empty.
    EXPECT_TRUE(SetWindowTextW(w, nullptr));
    EXPECT_EQ(GetWindowTextW(w, text, 64), 0);
    EXPECT_EQ(std::u16string(text), u"");

    // Another thread reads the text as stored, without a message.
    SetWindowTextW(w, u"mixer");
    g_log.clear();
    std::u16string read;
    // This thread sits in join and does not read its queue, so a message sent to it from here
    // would never be answered and the test would hang.
    std::thread other([&] {
        WCHAR buffer[16];
        if (GetWindowTextW(w, buffer, 16) == 5)
            read = buffer;
    });
    other.join();
    EXPECT_EQ(read, u"mixer");
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Win32WindowTest, ChildrenLiveInTheirParentsClientCoordinates)
{
    HWND top = Make(WS_POPUP, 100, 200, 300, 300);
    HWND child = Make(WS_CHILD, 10, 20, 50, 60, top);
    RECT r;
    ASSERT_TRUE(GetWindowRect(child, &r));
    // The parent's origin is added: 100 + 10 = 110 and 200 + 20 = 220; the size 50 by 60 then
    // gives 160 and 280.
    EXPECT_EQ(BoxOf(r), (Box{110, 220, 160, 280}));
    ASSERT_TRUE(GetClientRect(child, &r));
    EXPECT_EQ(BoxOf(r), (Box{0, 0, 50, 60}));
    // Relative to the child's screen origin (110, 220), the point becomes (5, 5), and the way back
    // restores it.
    POINT p{115, 225};
    ASSERT_TRUE(ScreenToClient(child, &p));
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 5);
    ASSERT_TRUE(ClientToScreen(child, &p));
    EXPECT_EQ(p.x, 115);
    EXPECT_EQ(p.y, 225);

    // Moving the parent carries the child; re-parenting keeps the coordinates.
    MoveWindow(top, 0, 0, 300, 300, TRUE);
    GetWindowRect(child, &r);
    EXPECT_EQ(BoxOf(r), (Box{10, 20, 60, 80}));
    HWND host = Make(WS_POPUP, 500, 500, 400, 400);
    HWND floating = Make(WS_POPUP, 1, 2, 30, 40);
    // Null is the former parent here, not a failure, so GetParent is asked to confirm the change.
    EXPECT_EQ(SetParent(floating, host), nullptr);
    EXPECT_EQ(GetParent(floating), host);
    GetWindowRect(floating, &r);
    // The position (1, 2) is kept but now counts from the host: 500 + 1 = 501, 500 + 2 = 502.
    EXPECT_EQ(BoxOf(r), (Box{501, 502, 531, 542}));
    EXPECT_EQ(SetParent(floating, nullptr), host);
    EXPECT_EQ(GetParent(floating), nullptr);

    // A window cannot go below itself.
    EXPECT_EQ(SetParent(top, child), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetParent(top, top), nullptr);
    // The refused calls must leave the tree as it was.
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetParent(top), nullptr);
}

// The cases share one window and run in order, each starting from the rectangle the one before
// left, so reordering them changes what is expected.
TEST_F(Win32WindowTest, SetWindowPosChangesWhatItsFlagsAllowAndReportsSizes)
{
    HWND w = Make(WS_POPUP, 10, 20, 30, 40);
    // expected holds edges, not a size; sized says whether a WM_SIZE must arrive.
    struct Case
    {
        UINT flags;
        int x, y, width, height;
        Box expected;
        bool sized;
    };
    // Values a flag masks out are deliberately different from the current ones. The second case
    // ignores 99 by 99 and keeps 30 by 40, so 5 + 30 = 35 and 6 + 40 = 46. In the fourth, width -3
    // becomes 0, so right equals left at 1.
    const Case cases[] = {
        {SWP_NOZORDER | SWP_NOACTIVATE, 10, 20, 30, 40, {10, 20, 40, 60}, false}, // unchanged: no WM_SIZE
        {SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, 5, 6, 99, 99, {5, 6, 35, 46}, false},
        {SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, 99, 99, 70, 80, {5, 6, 75, 86}, true},
        {SWP_NOZORDER | SWP_NOACTIVATE, 1, 2, -3, 4, {1, 2, 1, 6}, true},
        {SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, 50, 50, 50, 50, {1, 2, 1, 6}, false},
    };
    for (const Case& c : cases) {
        g_log.clear();
        EXPECT_TRUE(SetWindowPos(w, nullptr, c.x, c.y, c.width, c.height, c.flags));
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_EQ(BoxOf(r), c.expected) << c.flags;
        const std::vector<Message> sizes = Only(WM_SIZE);
        if (c.sized) {
            ASSERT_EQ(sizes.size(), 1u) << c.flags;
            EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
            // The message carries the new size, not the edges: for the third case 75 - 5 = 70 and
            // 86 - 6 = 80.
            EXPECT_EQ(sizes[0].lParam, MAKELPARAM(c.expected[2] - c.expected[0], c.expected[3] - c.expected[1]));
        } else {
            EXPECT_TRUE(sizes.empty()) << c.flags;
        }
    }
    // All cases passed SWP_NOACTIVATE, so nothing may have become active so far.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // Without SWP_NOACTIVATE the window becomes active.
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(GetActiveWindow(), w);
}

TEST_F(Win32WindowTest, ShowWindowMaximizesMinimizesAndRestores)
{
    // Set explicitly, because maximizing fills this area and the numbers below depend on it.
    Win32Testing::SetWorkArea(RECT{0, 0, 1920, 1040});
    HWND w = Make(WS_POPUP, 100, 100, 200, 150);
    EXPECT_FALSE(IsWindowVisible(w));
    // The result tells whether the window was visible before the call: false the first time, true
    // the second.
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(ShowWindow(w, SW_SHOW));

    g_log.clear();
    ShowWindow(w, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(w));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(BoxOf(r), (Box{0, 0, 1920, 1040}));
    EXPECT_EQ(Only(WM_SIZE), (std::vector<Message>{{w, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1920, 1040)}}));

    // Minimized from maximized, restoring gives the maximized window back, then the normal one.
    g_log.clear();
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_FALSE(IsZoomed(w));
    // A minimized window reports a size of 0 by 0.
    EXPECT_EQ(Only(WM_SIZE), (std::vector<Message>{{w, WM_SIZE, SIZE_MINIMIZED, 0}}));
    // Restoring undoes one state at a time, so a window minimized while maximized needs two calls
    // to get back to its normal rectangle.
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsIconic(w));
    EXPECT_TRUE(IsZoomed(w));
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(w));
    GetWindowRect(w, &r);
    EXPECT_EQ(BoxOf(r), (Box{100, 100, 300, 250}));
    // The last size message is the return to normal: 300 - 100 = 200 wide and 250 - 100 = 150
    // high.
    EXPECT_EQ(Only(WM_SIZE).back(), (Message{w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 150)}));

    // A child maximizes into its parent's client area; visibility needs the parents too.
    HWND child = Make(WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, w);
    EXPECT_TRUE(IsWindowVisible(child));
    ShowWindow(child, SW_MAXIMIZE);
    GetWindowRect(child, &r);
    // Equals the parent's rectangle, not the work area that a top-level window would fill.
    EXPECT_EQ(BoxOf(r), (Box{100, 100, 300, 250}));
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    // The child's own visible style was not touched; hiding the parent is enough.
    EXPECT_FALSE(IsWindowVisible(child));
    EXPECT_FALSE(ShowWindow(w, 42));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Win32WindowTest, FocusMovesWithKillThenSetFocusAndActivatesItsWindow)
{
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND bChild = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, b);
    g_log.clear();
    // Null because nothing had the focus before. For the same reason the expected list opens with
    // a WM_SETFOCUS that has no WM_KILLFOCUS ahead of it.
    EXPECT_EQ(SetFocus(a), nullptr);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(SetFocus(bChild), a);
    // A child can hold the focus, but the active window is its top-level parent.
    EXPECT_EQ(GetActiveWindow(), b);
    // wParam names the other side: the window gaining the focus in WM_KILLFOCUS, the one losing it
    // in WM_SETFOCUS.
    const std::vector<Message> expected{{a, WM_SETFOCUS, 0, 0},
                                        {a, WM_KILLFOCUS, reinterpret_cast<WPARAM>(bChild), 0},
                                        {bChild, WM_SETFOCUS, reinterpret_cast<WPARAM>(a), 0}};
    // Two kinds are kept in one list because their order matters, which Only, taking a single
    // kind, could not show.
    std::vector<Message> focus;
    for (const Message& m : g_log)
        if (m.message == WM_SETFOCUS || m.message == WM_KILLFOCUS)
            focus.push_back(m);
    EXPECT_EQ(focus, expected);

    // Focusing the same window again sends nothing; null takes the focus away.
    g_log.clear();
    EXPECT_EQ(SetFocus(bChild), bChild);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(SetFocus(nullptr), bChild);
    EXPECT_EQ(g_log, (std::vector<Message>{{bChild, WM_KILLFOCUS, 0, 0}}));
    EXPECT_EQ(GetFocus(), nullptr);

    // Bringing a window to the front gives it the focus; hiding it takes both away.
    g_log.clear();
    EXPECT_TRUE(SetForegroundWindow(a));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(SetActiveWindow(b), a);
    EXPECT_EQ(GetFocus(), b);
    ShowWindow(b, SW_HIDE);
    // Activation does not pass on to a, although it is still visible.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(Only(WM_KILLFOCUS).back(), (Message{b, WM_KILLFOCUS, 0, 0}));

    // Another thread's window takes no focus from here.
    std::promise<HWND> made;
    std::promise<void> done;
    // Shared, since both threads read the handle and a plain future gives up its value once.
    std::shared_future<HWND> handle = made.get_future().share();
    std::thread other([&] {
        made.set_value(
            CreateWindowExW(0, u"TestWindow", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, Instance, nullptr));
        // Keeps the window alive while this test tries to focus it. The thread that made it must
        // also destroy it, so it cannot simply end after creation.
        done.get_future().wait();
        DestroyWindow(handle.get());
    });
    // Blocks until the other thread has finished creating, so its WM_CREATE is logged while
    // nothing here touches g_log.
    HWND theirs = handle.get();
    // Null could also mean that nothing had the focus, so the error code is what proves the
    // refusal.
    EXPECT_EQ(SetFocus(theirs), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    done.set_value();
    other.join();
    EXPECT_FALSE(IsWindow(theirs));
}

TEST_F(Win32WindowTest, CaptureChangesAreToldToTheWindowLosingIt)
{
    HWND a = Make(WS_POPUP, 0, 0, 1, 1);
    HWND b = Make(WS_POPUP, 0, 0, 1, 1);
    g_log.clear();
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(GetCapture(), b);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // Releasing when nothing is captured succeeds and sends no message.
    EXPECT_TRUE(ReleaseCapture());
    SetCapture(a);
    // Destroying the holder releases the capture first, so WM_CAPTURECHANGED comes ahead of
    // WM_DESTROY.
    DestroyWindow(a);
    EXPECT_EQ(GetCapture(), nullptr);
    // lParam names the new holder: b when it takes over from a, and 0 when the capture ends
    // without a successor.
    const std::vector<Message> expected{{a, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(b)},
                                        {b, WM_CAPTURECHANGED, 0, 0},
                                        {a, WM_CAPTURECHANGED, 0, 0},
                                        {a, WM_DESTROY, 0, 0}};
    EXPECT_EQ(g_log, expected);
}

TEST_F(Win32WindowTest, TheMonitorAndItsWorkArea)
{
    Win32Testing::SetWorkArea(RECT{0, 0, 1920, 1040});
    const HMONITOR monitor = MonitorFromPoint(POINT{5, 5}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(monitor, nullptr);
    // The right edge is exclusive: columns run from 0 to 1919, so x = 1920 is already outside. The
    // two other flags fall back to the monitor for points off it.
    EXPECT_EQ(MonitorFromPoint(POINT{1920, 5}, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromPoint(POINT{-1, 5}, MONITOR_DEFAULTTONEAREST), monitor);
    EXPECT_EQ(MonitorFromPoint(POINT{5, 5000}, MONITOR_DEFAULTTOPRIMARY), monitor);

    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
    EXPECT_EQ(BoxOf(info.rcMonitor), (Box{0, 0, 1920, 1080}));
    // The full monitor is 1080 high; the work area set above leaves 40 rows out.
    EXPECT_EQ(BoxOf(info.rcWork), (Box{0, 0, 1920, 1040}));
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    // A wrong cbSize is refused even though the monitor is valid. It is put right again below so
    // that the null monitor is the sole reason for failing.
    info.cbSize = 4;
    EXPECT_FALSE(GetMonitorInfoW(monitor, &info));
    info.cbSize = sizeof(info);
    EXPECT_FALSE(GetMonitorInfoW(nullptr, &info));

    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(BoxOf(work), (Box{0, 0, 1920, 1040}));
    EXPECT_FALSE(SystemParametersInfoW(0x0029, 0, &work, 0));

    // Reaches from 1900 to 2000, so 20 columns lie on the monitor, and a partial overlap is
    // enough. The next window starts at 3000 and has none.
    HWND on = Make(WS_POPUP, 1900, 1000, 100, 100);
    HWND off = Make(WS_POPUP, 3000, 0, 100, 100);
    EXPECT_EQ(MonitorFromWindow(on, MONITOR_DEFAULTTONULL), monitor);
    EXPECT_EQ(MonitorFromWindow(off, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromWindow(off, MONITOR_DEFAULTTONEAREST), monitor);
}

// On the screen, low covers 0 to 200, topMost 150 to 250, high 100 to 300, child 110 to 160 and
// grandchild 115 to 125, in both directions.
TEST_F(Win32WindowTest, WindowFromPointFindsTheDeepestVisibleWindowInZOrder)
{
    HWND low = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND topMost = Make(WS_POPUP | WS_VISIBLE, 150, 150, 100, 100, nullptr, WS_EX_TOPMOST);
    HWND high = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200); // made last, yet below the top-most one
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, high);
    HWND grandchild = Make(WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, child);
    // Fills the upper left of high and was made after child, so it would win several of the
    // lookups below if hidden windows counted.
    HWND hidden = Make(WS_CHILD, 0, 0, 200, 200, high);

    // Lies in low, high and topMost. The child ends at 160, exclusive, so it does not reach this
    // point.
    EXPECT_EQ(WindowFromPoint(POINT{160, 160}), topMost);
    EXPECT_EQ(WindowFromPoint(POINT{115, 115}), grandchild);
    EXPECT_EQ(WindowFromPoint(POINT{112, 112}), child);
    // Row 100 is above the child's top edge at 110, so high itself answers.
    EXPECT_EQ(WindowFromPoint(POINT{140, 100}), high);
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), low);
    EXPECT_EQ(WindowFromPoint(POINT{1000, 1000}), nullptr);
    (void)hidden;

    // The bottom of the z-order, activation and minimizing change the answer.
    SetWindowPos(high, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // This point lies in low and high but above topMost, which starts at row 150, so it shows the
    // order of those two alone.
    EXPECT_EQ(WindowFromPoint(POINT{170, 105}), low);
    // Activating raises the window from the bottom to above low.
    SetActiveWindow(high);
    EXPECT_EQ(WindowFromPoint(POINT{170, 105}), high);
    // The second argument is the window to be placed behind, so low goes directly below high.
    SetWindowPos(low, high, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(POINT{170, 105}), high);
    SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(POINT{170, 105}), low);
    EXPECT_EQ(WindowFromPoint(POINT{160, 160}), topMost); // a top-most window stays above
    ShowWindow(topMost, SW_MINIMIZE);
    // A minimized window is passed over, and low now lies above high.
    EXPECT_EQ(WindowFromPoint(POINT{160, 160}), low);
    SetWindowPos(low, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Joining the top-most group also shows in the extended style, which was 0 for this window.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(low, GWL_EXSTYLE)), WS_EX_TOPMOST);
}

} // namespace
