// The editor shown in a host's X window: the test plays the host with Xlib (its window, XTest
// input, XGetImage) on a private Xvfb, the layer's windows play the editor.
#include "XHostTesting.h"
#include "XvfbServer.h"
#include "platform/win32/gdi.h"
#include "platform/win32/hosttick.h"
#include "platform/win32/presenting.h"
#include "platform/win32/synch.h"
#include "platform/win32/testing.h"
#include "platform/win32/winuser.h"
#include "platform/hostloop/Vst3RunLoop.h"
#include "platform/x11/hostloop.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
// Xlib's macros (None, Bool, Status) come after everything they would clash with.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using X11Testing::XvfbServer;

// One message as EditorProc got it, with its raw parameters, so that a test can compare lParam
// with MAKELPARAM of the point it clicked. The window is kept because editors, popups and dialogs
// share one class and one log.
struct Seen
{
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Filled without a lock by whichever thread dispatches the message, so no two threads may pump
// windows of this class at once. Tests clear it just before the input they measure, which keeps
// messages from opening an editor out of the counts.
std::vector<Seen> g_log;
// Counts the paints of all windows of the class together, so a test that compares exact numbers
// needs its one editor to be the only window due for a repaint.
int g_paints = 0;
int g_shift = 0;      // moves the pattern, so that a repaint shows
bool g_escape = false; // Escape reached a window
// The test that sets it captures its own locals by reference, so it has to be emptied again before
// they go out of scope. While it is empty the message is only logged.
std::function<void()> g_onNestedLoop; // runs for WM_USER + 9, as a button's handler would

// The fixed pattern the windows paint: every pixel differs from its neighbours.
uint32_t Pattern(LONG x, LONG y)
{
    // Only x moves, so red and blue change while green, which depends on y alone, stays. At (0, 0)
    // a shift of 3 turns 0x000000 into 0x150003.
    x += g_shift;
    // Each channel is cut to 8 bits and the top byte stays zero, which is why comparisons mask the
    // other side with 0xFFFFFF. Without a shift, (1, 2) gives red 9, green 10 and blue 3, so
    // 0x090A03.
    return (static_cast<uint32_t>(x * 7 + y) & 0xFF) << 16 | (static_cast<uint32_t>(y * 5) & 0xFF) << 8 |
           (static_cast<uint32_t>(x ^ y) & 0xFF);
}

// WM_PAINT ends here with 0. Whatever else arrives goes on to DefWindowProcW, logged or not, so
// the layer's default handling still takes effect, for instance for WM_CLOSE.
LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_CREATE && message != WM_PAINT)
        g_log.push_back(Seen{window, message, wParam, lParam});
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE)
        g_escape = true;
    // The handler runs within the dispatch, so a message loop it starts is nested inside the pump
    // that delivered the message.
    if (message == WM_USER + 9 && g_onNestedLoop)
        g_onNestedLoop();
    if (message == WM_PAINT) {
        ++g_paints;
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = client.right;
        // A negative height makes the bitmap top-down: row 0 comes first in memory, as the index y
        // * width + x below expects. At 32 bits a pixel the rows need no padding.
        info.bmiHeader.biHeight = -client.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // Without a bitmap nothing is drawn, but BeginPaint and EndPaint still pair up, so the
        // window does not stay due for painting.
        if (picture != nullptr) {
            auto* pixels = static_cast<uint32_t*>(bits);
            for (LONG y = 0; y < client.bottom; ++y)
                for (LONG x = 0; x < client.right; ++x)
                    pixels[y * client.right + x] = Pattern(x, y);
            HDC memory = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(memory, picture);
            // The whole client area is copied, but the DC from BeginPaint is clipped to the
            // invalid region. After a partial invalidation with a new g_shift only that part takes
            // the new pattern, and the surface then holds two patterns.
            BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
            // The bitmap has to leave the DC before it can be deleted; DeleteObject does not free
            // one that is still selected.
            SelectObject(memory, old);
            DeleteDC(memory);
            DeleteObject(picture);
        }
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

constexpr WCHAR EditorClass[] = u"YX11TestEditor";

// The static initialiser registers the class once per process, since a second registration under
// the same name would fail. Later calls only check the atom that the first one got.
void RegisterEditorClass()
{
    static const ATOM atom = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        // Without this style a quick second click would arrive as another WM_LBUTTONDOWN, and the
        // double-click check would find nothing.
        c.style = CS_DBLCLKS;
        c.lpfnWndProc = &EditorProc;
        c.lpszClassName = EditorClass;
        return RegisterClassExW(&c);
    }();
    ASSERT_NE(atom, 0);
}

// An open editor: the virtual host window over the host's X window and the editor inside it.
struct Editor
{
    HWND host = nullptr;
    HWND editor = nullptr;
};

// Follows the steps of a plug-in view: adopt the foreign window, create the editor as a separate
// popup, move it under the host, show it. The caller must pass the result to Close, and has to run
// the presenter (see Settle) before it can rely on what is on the screen.
Editor Open(Window parent, int width, int height)
{
    Editor e;
    e.host = Win32Presenting::AdoptForeignWindow(Win32Presenting::ForeignKind::X11Window, parent);
    // Created without WS_VISIBLE, so the editor does not show up as a top-level window before it
    // has its parent.
    e.editor = CreateWindowExW(0, EditorClass, u"", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
    SetParent(e.editor, e.host);
    // SetParent leaves the style bits alone, so WS_POPUP is exchanged for WS_CHILD by hand; from
    // then on its coordinates count from the host's client area.
    SetWindowLongW(e.editor, GWL_STYLE, static_cast<LONG>(WS_CHILD | WS_VISIBLE));
    SetWindowPos(e.editor, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(e.editor, SW_SHOW);
    // Only the size is set. The host window's position follows the X window, so a move here would
    // work against it.
    SetWindowPos(e.host, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return e;
}

// The host window is released first and the editor destroyed after it. Null handles are skipped,
// so an Editor that was opened only halfway can be closed too.
void Close(Editor& e)
{
    if (e.host != nullptr)
        Win32Presenting::ReleaseForeignWindow(e.host);
    if (e.editor != nullptr)
        DestroyWindow(e.editor);
    // Clearing the handles makes a second Close do nothing. TearDown depends on this when a test
    // has closed an editor that is still in editors_.
    e = Editor{};
}

// The process's open descriptors, the calling thread's message queue (which stays) made first.
int OpenDescriptors()
{
    // The calling thread's wake handle is a descriptor too. Asking for it first means that it is
    // counted in the earlier reading as well as the later one, and does not look like a leak.
    Win32Presenting::GetQueueWakeHandle(GetCurrentThreadId());
    return X11Testing::OpenDescriptors();
}

using X11Testing::SharedMemorySegments;

XvfbServer& SharedServer()
{
    // Made on first use and not destroyed at exit, so the server process ends through Stop in
    // TearDownTestSuite and not through a destructor.
    static XvfbServer* const server = new XvfbServer;
    return *server;
}

// Two X clients work side by side here: display_ plays the host, and each open editor has a
// connection of its own inside the presenter. The server orders requests within one client only,
// so a test has to bring the two together, mostly with Settle, before it looks at a result.
class X11PresenterTest : public testing::Test
{
protected:
    static void TearDownTestSuite() { SharedServer().Stop(); }

    void SetUp() override
    {
        if (!XvfbServer::Installed()) {
            // A developer's machine without Xvfb skips the tests. Under CI the same lack is a
            // failure, so the suite cannot drop out unnoticed.
            if (std::getenv("CI") != nullptr)
                FAIL() << X11Testing::MissingXvfb;
            GTEST_SKIP() << X11Testing::MissingXvfb;
        }
        // The first test starts the server and the later ones find it running. A server that has
        // gone down in between is started again.
        if (!SharedServer().Running()) {
            ASSERT_TRUE(SharedServer().Start()) << SharedServer().Error();
        }
        // XOpenDisplay(nullptr) takes its server from DISPLAY, so this must come before any
        // connection is opened, the presenter's included.
        setenv("DISPLAY", SharedServer().Display().c_str(), 1);
        ASSERT_TRUE(X11HostLoop::Install());
        RegisterEditorClass();
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
        parent_ = MakeParent(400, 300);
        g_log.clear();
        g_paints = 0;
        g_shift = 0;
        g_escape = false;
    }

    void TearDown() override
    {
        // The editors close before the display does: closing display_ makes the server destroy
        // parent_ and the presenter's windows in it. TearDown also runs after a skipped or failed
        // SetUp, when the list is empty and display_ may be null.
        for (Editor& e : editors_)
            Close(e);
        // The setting is shared by the whole process. It is put back here so that a test that
        // stopped halfway through its put_image pass does not change the next one.
        X11HostLoop::SetSharedMemoryAllowed(true);
        if (display_ != nullptr) {
            XCloseDisplay(display_);
            display_ = nullptr;
        }
    }

    Window MakeParent(unsigned width, unsigned height, int x = 100, int y = 100)
    {
        XSetWindowAttributes attributes{};
        attributes.background_pixel = 0x123456;
        const Window w = XCreateWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0,
                                       CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
        XMapWindow(display_, w);
        // The presenter uses this window over another connection. Without the round trip its
        // requests could reach the server before the window exists.
        XSync(display_, False);
        return w;
    }

    // A parent of 0 stands for parent_. The returned reference points into editors_, and a further
    // call may move the elements; tests with two editors therefore take their references or
    // indices after both are open.
    Editor& OpenEditor(int width = 200, int height = 150, Window parent = 0)
    {
        editors_.push_back(Open(parent != 0 ? parent : parent_, width, height));
        Settle(editors_.back());
        return editors_.back();
    }

    // The host's requests done, the presenter's events read and its answer carried out.
    void Settle(const Editor& e, int rounds = 3)
    {
        // Several rounds, because an answer can cause further events: a resize, for example, leads
        // to a repaint, whose pixels go out only in a later step. Tests that just need one pass of
        // the service give 1.
        for (int i = 0; i < rounds; ++i) {
            // The order carries one change all the way through. The host's requests reach the
            // server, the presenter reads the resulting events, the tick dispatches messages and
            // paints, and the second Sync waits until the server has handled what the tick sent.
            XSync(display_, False);
            X11HostLoop::Sync(e.host);
            Win32Presenting::HostTick(e.host);
            X11HostLoop::Sync(e.host);
        }
        // This round trip also brings into display_'s queue the events that the presenter's
        // requests caused, so XPending and XCheckTypedWindowEvent find them after Settle.
        XSync(display_, False);
    }

    Window Child(const Editor& e) { return X11HostLoop::ChildWindowOf(e.host); }

    POINT RootOf(Window w)
    {
        const X11Testing::RootPoint at = X11Testing::RootOf(display_, w);
        return POINT{at.x, at.y};
    }

    // Mismatching pixels between the X window and the editor's surface (RGB).
    int Mismatches(const Editor& e, bool pattern = true) { return Mismatches(e.editor, Child(e), pattern); }
    // Counts the pixels where the screen and the surface disagree. With pattern set, the surface
    // must also equal Pattern at the current g_shift, which rules out a stale picture on both
    // sides. -1 means that there was nothing to compare, so a check for 0 fails on that too.
    int Mismatches(HWND window, Window shown, bool pattern = true)
    {
        const Win32Presenting::Surface s = Win32Presenting::SurfaceOf(window);
        if (s.pixels == nullptr)
            return -1;
        // XGetImage needs a viewable window at least as large as the surface, and returns
        // dependable contents only where no other window covers it. The windows of these tests are
        // placed side by side for this reason.
        XImage* image = XGetImage(display_, shown, 0, 0, static_cast<unsigned>(s.width),
                                  static_cast<unsigned>(s.height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return -1;
        int wrong = 0;
        for (LONG y = 0; y < s.height; ++y)
            for (LONG x = 0; x < s.width; ++x) {
                // The stride is in bytes, so a row of 840 bytes is a step of 210 pixels. It is
                // used in place of the width because a surface may pad its rows.
                const uint32_t want = s.pixels[y * (s.stride / 4) + x] & 0xFFFFFF;
                // The raw pixel value is compared as RGB, which holds for the shared server's
                // visual. The test with a 16-bit screen does its own conversion and does not use
                // this function.
                if ((XGetPixel(image, x, y) & 0xFFFFFF) != want || (pattern && want != Pattern(x, y)))
                    ++wrong;
            }
        XDestroyImage(image);
        return wrong;
    }

    // Returns copies in order of arrival, so the result stays valid when g_log is cleared or grows
    // afterwards.
    std::vector<Seen> Only(UINT message) const
    {
        std::vector<Seen> result;
        for (const Seen& s : g_log)
            if (s.message == message)
                result.push_back(s);
        return result;
    }

    Atom AtomOf(const char* name) { return XInternAtom(display_, name, False); }

    std::vector<long> Property(Window w, const char* name) { return X11Testing::Property(display_, w, name); }
    // Plays the embedder's side of the XEmbed handshake: the child learns which window embeds it
    // and may then set its mapped flag.
    void SendEmbedded(const Editor& e, Window embedder)
    {
        X11Testing::SendEmbeddedNotify(display_, Child(e), embedder);
    }
    void Click(POINT at, unsigned button) { X11Testing::Click(display_, {at.x, at.y}, button); }
    // A dialog of ours over the editor, shown and painted.
    HWND ShowDialog(const Editor& e)
    {
        // The caption is what tells a dialog from a popup here. Its place lies over the host's
        // window (100, 100 to 500, 400) but starts where a 200-pixel-wide editor ends, at x = 300,
        // so neither covers the other.
        HWND dialog = CreateWindowExW(0, EditorClass, u"Settings", WS_POPUP | WS_CAPTION, 300, 200, 160, 90, nullptr,
                                      nullptr, nullptr, nullptr);
        if (dialog != nullptr) {
            ShowWindow(dialog, SW_SHOWNORMAL);
            UpdateWindow(dialog);
            Settle(e);
        }
        return dialog;
    }

    Display* display_ = nullptr;
    Window parent_ = 0;
    std::vector<Editor> editors_;
};

TEST_F(X11PresenterTest, AViewableChildOfTheEditorsSizeIsUnderThePlainParent)
{
    const Editor& e = OpenEditor(200, 150);
    ASSERT_TRUE(X11HostLoop::IsPresented(e.host));
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(display_, parent_, &root, &parent, &children, &count));
    // The editor's window has to be the only child; any helper window of the presenter in the
    // host's parent would raise the count.
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(children[0], Child(e));
    XFree(children);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display_, Child(e), &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.y, 0);
    EXPECT_EQ(attributes.width, 200);
    EXPECT_EQ(attributes.height, 150);
    // The property holds the protocol version and the flags, whose lowest bit means mapped. No
    // embedder has spoken yet, so the bit stays clear although the window is mapped.
    EXPECT_EQ(Property(Child(e), "_XEMBED_INFO"), (std::vector<long>{0, 0}));

    // The editor's minimal size goes into WM_NORMAL_HINTS.
    X11HostLoop::SetMinimumSize(e.host, 120, 90);
    // The presenter's own round trip: the server orders requests per client only.
    X11HostLoop::Sync(e.host);
    XSync(display_, False);
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display_, Child(e), &hints, &supplied));
    EXPECT_TRUE(hints.flags & PMinSize);
    EXPECT_EQ(hints.min_width, 120);
    EXPECT_EQ(hints.min_height, 90);

    // The host window sits where the X window is on the screen, and the monitor is the X screen.
    RECT at{};
    GetWindowRect(e.host, &at);
    EXPECT_EQ(at.left, 100);
    EXPECT_EQ(at.top, 100);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(e.host, MONITOR_DEFAULTTONEAREST), &monitor));
    // The shared server is started without a screen size, and 1280 by 1024 is what it has then.
    EXPECT_EQ(monitor.rcMonitor.right, 1280);
    EXPECT_EQ(monitor.rcMonitor.bottom, 1024);
}

TEST_F(X11PresenterTest, TheWorkAreaComesFromTheRootAndAWarpMovesTheXPointer)
{
    // A window manager's announcement: 1280 x 1000 below a 24-pixel panel.
    const long area[] = {0, 24, 1280, 1000};
    // Xlib takes 32-bit property data as an array of long, also where long has 64 bits. An array
    // of int would be read with the wrong step.
    XChangeProperty(display_, DefaultRootWindow(display_), AtomOf("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(area), 4);
    XSync(display_, False);
    const Editor& e = OpenEditor();
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.top, 24);
    // The property gives x, y, width and height while a RECT holds edges, so the bottom is 24 +
    // 1000 = 1024.
    EXPECT_EQ(work.bottom, 1024);
    XDeleteProperty(display_, DefaultRootWindow(display_), AtomOf("_NET_WORKAREA"));

    // A knob that holds the mouse puts the pointer back.
    const POINT origin = RootOf(Child(e));
    // The pointer starts at a different point of the editor, so finding it at 10, 12 later can
    // only come from the warp.
    XTestFakeMotionEvent(display_, -1, origin.x + 50, origin.y + 50, 0);
    Settle(e);
    SetCapture(e.editor);
    SetCursorPos(origin.x + 10, origin.y + 12);
    Settle(e);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y, &mask);
    EXPECT_EQ(rootX, origin.x + 10);
    EXPECT_EQ(rootY, origin.y + 12);
    ReleaseCapture();
}

TEST_F(X11PresenterTest, AStrictEmbedderSeesMappedAfterEmbeddedNotifyAndGetsFocusRequests)
{
    const Editor& e = OpenEditor();
    SendEmbedded(e, parent_);
    Settle(e);
    EXPECT_EQ(Property(Child(e), "_XEMBED_INFO"), (std::vector<long>{0, 1}));

    // A click asks the embedder for the keyboard.
    const POINT origin = RootOf(Child(e));
    Click(POINT{origin.x + 5, origin.y + 5}, 1);
    Settle(e);
    bool asked = false;
    XEvent event{};
    // Reads the whole queue, since other messages to the parent may come first. No XSelectInput is
    // needed: an event sent without a mask goes to the client that created the window. data.l[1]
    // is the XEmbed opcode, and 3 is the request for focus.
    while (XCheckTypedWindowEvent(display_, parent_, ClientMessage, &event))
        asked = asked || (event.xclient.message_type == AtomOf("_XEMBED") && event.xclient.data.l[1] == 3);
    EXPECT_TRUE(asked);
}

TEST_F(X11PresenterTest, AnEmbedderLookingAtCreateNotifyFindsTheInfoWithMappedClear)
{
    // Selected and synchronised before the editor opens, because the server does not deliver
    // events from before the selection.
    XSelectInput(display_, parent_, SubstructureNotifyMask);
    XSync(display_, False);
    const Editor& e = OpenEditor();
    XEvent event{};
    bool created = false;
    while (XPending(display_) > 0) {
        XNextEvent(display_, &event);
        if (event.type == CreateNotify && event.xcreatewindow.window == Child(e)) {
            created = true;
            break;
        }
    }
    ASSERT_TRUE(created);
    EXPECT_EQ(Property(Child(e), "_XEMBED_INFO"), (std::vector<long>{0, 0}));
}

TEST_F(X11PresenterTest, TheXWindowShowsTheEditorsPixelsThroughSharedMemoryAndPutImage)
{
    // Both ways of bringing pixels to the server run through the same checks. The setting is made
    // before OpenEditor, since the open editor is then asked which way it uses.
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "MIT-SHM" : "put_image");
        X11HostLoop::SetSharedMemoryAllowed(shared);
        Editor& e = OpenEditor(210, 160);
        EXPECT_EQ(X11HostLoop::UsesSharedMemory(e.host), shared);
        EXPECT_EQ(Mismatches(e), 0);

        // A new size: the X window follows the host window and shows the repainted editor.
        SetWindowPos(e.editor, nullptr, 0, 0, 300, 220, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(e.host, nullptr, 0, 0, 300, 220, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle(e);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, Child(e), &attributes);
        EXPECT_EQ(attributes.width, 300);
        EXPECT_EQ(attributes.height, 220);
        EXPECT_EQ(Mismatches(e), 0);

        // Expose is answered from the back buffer, without a repaint.
        const int paints = g_paints;
        // Zero width and height reach to the window's edges, and the last argument asks for Expose
        // events. The equal paint count afterwards shows that the editor was not asked to draw
        // again.
        XClearArea(display_, Child(e), 0, 0, 0, 0, True);
        Settle(e);
        EXPECT_EQ(g_paints, paints);
        EXPECT_EQ(Mismatches(e), 0);

        // A part repainted goes out alone; the window still equals the surface.
        g_shift = 2;
        const RECT part{10, 20, 70, 45};
        InvalidateRect(e.editor, &part, FALSE);
        Settle(e);
        // Checked against the surface only: the 60 x 25 part now has the pattern shifted by 2
        // while the rest still has the old one, so no single Pattern fits.
        EXPECT_EQ(Mismatches(e, false), 0);
        g_shift = 0;
        Close(e);
        // The entry is closed already. Dropping it here leaves e dangling, which is why this is
        // the last step of the pass.
        editors_.clear();
    }
}

TEST_F(X11PresenterTest, PointerAndKeysReachTheWindowProcedureAsWindowMessages)
{
    const Editor& e = OpenEditor();
    const POINT origin = RootOf(Child(e));
    g_log.clear();

    Click(POINT{origin.x + 10, origin.y + 20}, 1);
    Settle(e);
    const std::vector<Seen> downs = Only(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].window, e.editor);
    // The message carries client coordinates of the editor: the click went to the child's root
    // position plus 10, 20.
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(10, 20));
    EXPECT_EQ(Only(WM_LBUTTONUP).size(), 1u);

    // A second click at once is a double click, by the layer's rule.
    Click(POINT{origin.x + 10, origin.y + 20}, 1);
    Settle(e);
    EXPECT_EQ(Only(WM_LBUTTONDBLCLK).size(), 1u);

    Click(POINT{origin.x + 30, origin.y + 40}, 3);
    Settle(e);
    EXPECT_EQ(Only(WM_RBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Only(WM_RBUTTONUP).size(), 1u);

    g_log.clear();
    Click(POINT{origin.x + 30, origin.y + 40}, 4);
    Click(POINT{origin.x + 30, origin.y + 40}, 5);
    Click(POINT{origin.x + 30, origin.y + 40}, 8); // no such button in the layer
    Settle(e);
    const std::vector<Seen> wheel = Only(WM_MOUSEWHEEL);
    ASSERT_EQ(wheel.size(), 2u);
    // X reports the wheel as presses of buttons 4 (up) and 5 (down). Each press is one notch,
    // which is 120 in a window message, negative when turned down.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), 120);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[1].wParam), -120);
    EXPECT_TRUE(Only(WM_LBUTTONDOWN).empty());

    // Motion: a run of moves read at once comes as one WM_MOUSEMOVE at the last point.
    g_log.clear();
    for (int i = 1; i <= 5; ++i)
        XTestFakeMotionEvent(display_, -1, origin.x + 50 + i, origin.y + 60, 0);
    Settle(e);
    const std::vector<Seen> moves = Only(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    // How many moves arrive depends on how many events the presenter reads at once, so only an
    // upper bound is checked. The last position is fixed: 50 + 5 = 55.
    EXPECT_LT(moves.size(), 5u);
    EXPECT_EQ(moves.back().lParam, MAKELPARAM(55, 60));

    g_log.clear();
    const KeyCode a = XKeysymToKeycode(display_, XK_a);
    // XTest sends the key to whichever window has the keyboard; the clicks above have given it to
    // the editor's.
    XTestFakeKeyEvent(display_, a, True, 0);
    XTestFakeKeyEvent(display_, a, False, 0);
    XSync(display_, False);
    Settle(e);
    const std::vector<Seen> keys = Only(WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 1u);
    // WM_KEYDOWN names the key, and 65 stands for the letter key whether or not shift is held. The
    // small letter shows only in the WM_CHAR that follows.
    EXPECT_EQ(keys[0].wParam, 65u);
    const std::vector<Seen> characters = Only(WM_CHAR);
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0].wParam, static_cast<WPARAM>(u'a'));
    EXPECT_EQ(Only(WM_KEYUP).size(), 1u);
}

TEST_F(X11PresenterTest, CaptureGrabsThePointerAndTheLayersCursorBecomesAnXCursor)
{
    const Editor& e = OpenEditor();
    const POINT origin = RootOf(Child(e));
    XTestFakeMotionEvent(display_, -1, origin.x + 40, origin.y + 40, 0);
    Settle(e);

    // Capture without a button held: a pointer grab, which another client then cannot take.
    SetCapture(e.editor);
    Settle(e);
    // display_ is a different client from the presenter's connection, so the answer AlreadyGrabbed
    // proves that the presenter holds the grab.
    EXPECT_EQ(XGrabPointer(display_, parent_, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
              AlreadyGrabbed);
    ReleaseCapture();
    Settle(e);
    EXPECT_EQ(XGrabPointer(display_, parent_, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
              GrabSuccess);
    // The successful try has taken the pointer for display_. Left in place, it would keep the
    // pointer's events from the presenter.
    XUngrabPointer(display_, CurrentTime);
    XSync(display_, False);

    // A 16 x 16 cursor: the left half shown in white, the right half transparent.
    HDC screen = GetDC(nullptr);
    HBITMAP mask = CreateCompatibleBitmap(screen, 16, 16);
    HBITMAP colour = CreateCompatibleBitmap(screen, 16, 16);
    HDC maskDC = CreateCompatibleDC(screen);
    HDC colourDC = CreateCompatibleDC(screen);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    HGDIOBJ oldColour = SelectObject(colourDC, colour);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // In a cursor's mask 0 means that the colour is shown and 1 that the screen shows
            // through. The colour has to be black where the mask is 1, otherwise it would invert
            // the screen there.
            SetPixel(maskDC, x, y, x < 8 ? 0u : 0xFFFFFFu);
            SetPixel(colourDC, x, y, x < 8 ? RGB(255, 255, 255) : 0u);
        }
    // A bitmap can be in one DC at a time, so both are taken out before CreateIconIndirect reads
    // them.
    SelectObject(maskDC, oldMask);
    SelectObject(colourDC, oldColour);
    DeleteDC(maskDC);
    DeleteDC(colourDC);
    ReleaseDC(nullptr, screen);
    // FALSE makes it a cursor and not an icon, and only then do the hot spot 3, 4 count. The
    // cursor gets copies of the bitmaps, so both can be deleted after the call.
    ICONINFO info{FALSE, 3, 4, mask, colour};
    HICON cursor = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    ASSERT_NE(cursor, nullptr);
    SetCursor(cursor);
    Settle(e);
    XFixesCursorImage* shown = XFixesGetCursorImage(display_);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 16);
    EXPECT_EQ(shown->height, 16);
    EXPECT_EQ(shown->xhot, 3);
    EXPECT_EQ(shown->yhot, 4);
    // Row 5, column 2 lies in the white left half and column 12 in the transparent right half.
    // XFixes stores each ARGB pixel in an unsigned long, so the masks cut it to the low 32 bits.
    EXPECT_EQ(shown->pixels[5 * 16 + 2] & 0xFFFFFFFFul, 0xFFFFFFFFul); // shown, white
    EXPECT_EQ(shown->pixels[5 * 16 + 12] & 0xFF000000ul, 0u);          // transparent
    XFree(shown);

    // Hidden: an empty cursor.
    SetCursor(nullptr);
    Settle(e);
    shown = XFixesGetCursorImage(display_);
    ASSERT_NE(shown, nullptr);
    // Collects the alpha bits of the whole image. The result is zero only if each pixel is
    // transparent, whatever size the empty cursor has.
    unsigned long visible = 0;
    for (int i = 0; i < shown->width * shown->height; ++i)
        visible |= shown->pixels[i] & 0xFF000000ul;
    EXPECT_EQ(visible, 0u);
    XFree(shown);
    // Deleted only after SetCursor(nullptr), since a cursor must not be destroyed while it is in
    // use.
    DestroyCursor(cursor);
}

TEST_F(X11PresenterTest, AClickCarriesTheModifiersHeldWhileAnotherWindowHadTheKeyboard)
{
    const Editor& e = OpenEditor();
    const POINT origin = RootOf(Child(e));
    // With the keyboard on the host's window, the shift press goes there and the presenter gets no
    // key event for it. It can learn of shift only from the state that comes with the button
    // event.
    XSetInputFocus(display_, parent_, RevertToParent, CurrentTime);
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    XTestFakeKeyEvent(display_, shift, True, 0);
    XSync(display_, False);
    Settle(e);
    g_log.clear();
    Click(POINT{origin.x + 10, origin.y + 10}, 1);
    // Released after the whole click, so the button's release still happens under shift.
    XTestFakeKeyEvent(display_, shift, False, 0);
    Settle(e);
    const std::vector<Seen> downs = Only(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    // X reports the state from just before the press, without the button itself, so MK_LBUTTON has
    // to be added to what the event says. On release the button is no longer down, and MK_SHIFT is
    // left alone.
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    const std::vector<Seen> ups = Only(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].wParam, static_cast<WPARAM>(MK_SHIFT));
}

TEST_F(X11PresenterTest, AnIdleServiceMakesNoRequestAndNoRepaint)
{
    const Editor& e = OpenEditor();
    // Read after OpenEditor has settled, so nothing is pending. The loop ticks directly and does
    // not use Settle, whose round trips are X requests of their own.
    const uint64_t calls = X11HostLoop::CallsMade();
    const int paints = g_paints;
    for (int i = 0; i < 50; ++i)
        Win32Presenting::HostTick(e.host);
    EXPECT_EQ(X11HostLoop::CallsMade(), calls);
    EXPECT_EQ(g_paints, paints);
}

TEST_F(X11PresenterTest, ARepaintOfUnchangedPixelsSendsNothingAndAChangedPartIsSent)
{
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "MIT-SHM" : "put_image");
        X11HostLoop::SetSharedMemoryAllowed(shared);
        Editor& e = OpenEditor();
        const uint64_t calls = X11HostLoop::CallsMade();
        const int paints = g_paints;
        // The editor does paint, as the next check shows, but the pixels come out the same, so the
        // tick has no difference to send.
        InvalidateRect(e.editor, nullptr, FALSE);
        Win32Presenting::HostTick(e.host);
        EXPECT_GT(g_paints, paints);
        EXPECT_EQ(X11HostLoop::CallsMade(), calls);

        g_shift = 3;
        const RECT part{30, 40, 90, 60};
        InvalidateRect(e.editor, &part, FALSE);
        Win32Presenting::HostTick(e.host);
        // With g_shift at 3 the part from 30, 40 to 90, 60 gets new pixels, and the count has to
        // rise in this one tick. Settle comes only after this check because its own requests would
        // blur it.
        EXPECT_GT(X11HostLoop::CallsMade(), calls);
        Settle(e);
        EXPECT_EQ(Mismatches(e, false), 0);
        g_shift = 0;
        Close(e);
        editors_.clear();
    }
}

TEST_F(X11PresenterTest, TwoEditorsAtOnceBothShowTheirPixels)
{
    const Window second = MakeParent(300, 200, 600, 500); // beside the first: XGetImage needs it unobscured
    OpenEditor(200, 150);
    OpenEditor(180, 120, second);
    // Taken only now: the second OpenEditor may have moved the first element.
    const Editor& a = editors_[0];
    const Editor& b = editors_[1];
    Settle(a);
    EXPECT_EQ(Mismatches(editors_[0]), 0);
    EXPECT_EQ(Mismatches(editors_[1]), 0);
    EXPECT_NE(Child(a), Child(b));
    const X11HostLoop::Descriptors da = X11HostLoop::DescriptorsOf(a.host);
    const X11HostLoop::Descriptors db = X11HostLoop::DescriptorsOf(b.host);
    EXPECT_GE(da.connection, 0);
    EXPECT_NE(da.connection, db.connection);
    // Each editor has its own connection, while the wake handle belongs to the thread's message
    // queue. A host is therefore offered the same descriptor twice when two editors are open.
    EXPECT_EQ(da.wake, db.wake); // one editor thread
}

TEST_F(X11PresenterTest, OpenAndCloseCyclesGiveBackEveryDescriptorAndSegment)
{
    // One cycle first: the libraries' own first-use state stays for the process.
    Editor warm = Open(parent_, 100, 80);
    Settle(warm);
    Close(warm);
    // The base counts come after the warm-up cycle, so whatever grows from here on is left over by
    // a cycle.
    const int descriptors = OpenDescriptors();
    const int segments = SharedMemorySegments();
    for (int i = 0; i < 100; ++i) {
        // Widths run from 100 to 106, so that the cycles do not all ask for a picture of one size.
        Editor e = Open(parent_, 100 + i % 7, 80);
        Settle(e, 1);
        ASSERT_TRUE(X11HostLoop::IsPresented(e.host));
        Close(e);
    }
    std::vector<Editor> four;
    for (int i = 0; i < 4; ++i)
        four.push_back(Open(parent_, 60, 40));
    for (Editor& e : four)
        Settle(e, 1);
    for (Editor& e : four)
        Close(e);
    XSync(display_, False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display_, parent_, &root, &parent, &children, &count);
    // XQueryTree gives a null list when there are no children, which is the expected case here.
    if (children != nullptr)
        XFree(children);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_EQ(SharedMemorySegments(), segments);
}

TEST_F(X11PresenterTest, AParentDestroyedBeforeTheCloseEndsThePresenterAlone)
{
    const int descriptors = OpenDescriptors();
    Editor& e = OpenEditor();
    // Destroying the parent takes the presenter's child window with it, from a client the
    // presenter has no control over. It finds out through its events during Settle.
    XDestroyWindow(display_, parent_);
    Settle(e);
    EXPECT_FALSE(X11HostLoop::IsPresented(e.host));
    // The editor runs on off screen.
    InvalidateRect(e.editor, nullptr, FALSE);
    const int paints = g_paints;
    Win32Presenting::HostTick(e.host);
    // Exactly one more paint: the editor's window is still served by the tick although no X window
    // shows it.
    EXPECT_EQ(g_paints, paints + 1);
    Close(e);
    editors_.clear();
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(X11PresenterTest, AnEditorMovedToAnotherThreadIsServedThereWithoutForeignCalls)
{
    Editor& e = OpenEditor();
    const uint64_t before = X11HostLoop::ForeignThreadCalls();
    const POINT origin = RootOf(Child(e));
    g_log.clear();
    // The new thread plays a host that has moved the editor. This thread waits in join meanwhile,
    // so g_log, display_ and the editor are used by one thread at a time.
    std::thread host([&] {
        // The windows change threads first and the presenter's connection follows, before any
        // input is sent. From then on the calling thread is the one that may pump them and talk to
        // X for them.
        ASSERT_TRUE(Win32Presenting::RebindWindowTree(e.host));
        X11HostLoop::MoveToCallingThread(e.host);
        Click(POINT{origin.x + 11, origin.y + 13}, 1);
        g_shift = 4;
        InvalidateRect(e.editor, nullptr, FALSE);
        Settle(e);
        EXPECT_EQ(Mismatches(e), 0);
        // It closes there too.
        Close(e);
    });
    host.join();
    editors_.clear();
    EXPECT_EQ(Only(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(X11HostLoop::ForeignThreadCalls(), before);
    // The thread the editor left lets go of the connection at its next wake-up.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    MSG message{};
    // The message posted above ensures that GetMessageW returns and does not wait for ever. The
    // call is there for the thread's wake-up, not for the message.
    EXPECT_TRUE(GetMessageW(&message, nullptr, 0, 0));
}

TEST_F(X11PresenterTest, PostsAndInvalidationsFromAnotherThreadMakeNoXCallThere)
{
    const Editor& e = OpenEditor();
    const HWND editor = e.editor;
    const uint64_t before = X11HostLoop::ForeignThreadCalls();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i) {
            PostMessageW(editor, WM_USER + 7, static_cast<WPARAM>(i), 0);
            // Narrow strips that wander through x 0 to 105. g_shift stays as it is, so the
            // repaints bring back the same pattern and the final check can ask for it everywhere.
            RECT r{i % 100, 0, i % 100 + 5, 5};
            InvalidateRect(editor, &r, FALSE);
        }
        done = true;
    });
    const X11HostLoop::Descriptors watch = X11HostLoop::DescriptorsOf(e.host);
    while (!done) {
        // The wait of a host loop: the connection wakes it for X events and the wake handle for
        // posts from the worker. The timeout lets it notice done when neither becomes readable.
        pollfd fds[2] = {{watch.connection, POLLIN, 0}, {watch.wake, POLLIN, 0}};
        poll(fds, 2, X11HostLoop::TickMilliseconds);
        Win32Presenting::HostTick(e.host);
    }
    worker.join();
    Settle(e);
    // Posted messages are not merged, unlike invalid regions and mouse moves, so all 2000 must
    // arrive. Settle after the join delivers those still queued when the loop ended.
    EXPECT_EQ(Only(WM_USER + 7).size(), 2000u);
    EXPECT_EQ(X11HostLoop::ForeignThreadCalls(), before);
    EXPECT_EQ(Mismatches(e), 0);
}

TEST_F(X11PresenterTest, APopupIsAnOverrideRedirectWindowAtItsPointAndAModalLoopOnItKeepsTheEditorPainting)
{
    const Editor& e = OpenEditor();
    // A click first gives the editor's X window the keyboard (a click into it later would close
    // the popup).
    const POINT origin = RootOf(Child(e));
    Click(POINT{origin.x + 5, origin.y + 5}, 1);
    Settle(e);
    HWND popup = CreateWindowExW(0, EditorClass, u"", WS_POPUP, 700, 400, 120, 80, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    ShowWindow(popup, SW_SHOW);
    UpdateWindow(popup);
    Settle(e);

    // The root's new child: override-redirect, at the popup's point and size, with its pixels.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count));
    Window shown = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        // The popup is looked up by what a host could see from outside, since the root may have
        // other children: the redirect flag, the place, the size and being viewable.
        if (XGetWindowAttributes(display_, children[i], &a) && a.override_redirect && a.x == 700 && a.y == 400 &&
            a.width == 120 && a.height == 80 && a.map_state == IsViewable)
            shown = children[i];
    }
    XFree(children);
    ASSERT_NE(shown, 0u);
    EXPECT_EQ(Mismatches(popup, shown), 0);

    // A modal loop on the popup: the editor repaints meanwhile; Escape ends it.
    SetFocus(popup);
    g_shift = 3;
    InvalidateRect(e.editor, nullptr, FALSE);
    const KeyCode escape = XKeysymToKeycode(display_, XK_Escape);
    // The X keyboard focus is still on the editor's X window, while SetFocus has given the layer's
    // focus to the popup. The key has to follow the layer's focus, which the check for the window
    // of the last WM_KEYDOWN confirms.
    XTestFakeKeyEvent(display_, escape, True, 0);
    XTestFakeKeyEvent(display_, escape, False, 0);
    XSync(display_, False);
    // The round trip reads the key events into the connection's queue: the socket no longer
    // announces them, the presenter's descriptor still does.
    X11HostLoop::Sync(e.host);
    // Only a guard against hanging on a failure: the loop ends on Escape long before.
    std::mutex lock;
    std::condition_variable ended;
    bool over = false;
    // Taken here because the guard must post to the thread that runs the loop; asked inside the
    // lambda, it would get the guard's own number.
    const DWORD self = GetCurrentThreadId();
    std::thread guard([&] {
        std::unique_lock<std::mutex> hold(lock);
        // The predicate covers the case where the loop ends before the guard starts to wait: over
        // is then already true and it returns at once. After the timeout WM_QUIT makes GetMessageW
        // return 0, and the test fails on g_escape instead of hanging.
        if (!ended.wait_for(hold, std::chrono::seconds(60), [&] { return over; }))
            PostThreadMessageW(self, WM_QUIT, 0, 0);
    });
    MSG message{};
    // The flag is tested before each wait, so the loop does not wait for another message once
    // Escape has been dispatched.
    while (!g_escape && GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        over = true;
    }
    ended.notify_one();
    // The guard uses lock, ended and over by reference, so it must have finished before they go
    // out of scope.
    guard.join();
    EXPECT_TRUE(g_escape);
    X11HostLoop::Sync(e.host);
    // No HostTick has run since the invalidation with shift 3, so the new pattern can have reached
    // the screen only from inside the modal loop.
    EXPECT_EQ(Mismatches(e), 0);
    ASSERT_TRUE(IsWindow(popup));
    EXPECT_EQ(Only(WM_KEYDOWN).back().window, popup);

    // A click outside closes it.
    Click(POINT{20, 20}, 1);
    Settle(e);
    EXPECT_FALSE(IsWindow(popup));
}

// A modal window opened by a handler that the service's pump runs: its loop waits inside the
// service, and what it paints must still reach the screen before it waits.
TEST_F(X11PresenterTest, AWindowShownFromAModalLoopInsideTheServiceIsOnTheScreenBeforeTheLoopWaits)
{
    const Editor& e = OpenEditor();
    Settle(e);
    HWND popup = nullptr;
    int mismatches = -2;
    g_onNestedLoop = [&] {
        popup = CreateWindowExW(0, EditorClass, u"", WS_POPUP, 640, 420, 90, 70, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(popup, SW_SHOW);
        UpdateWindow(popup);
        bool done = false;
        // The hook runs at the point where the loop would wait. It compares the popup's pixels on
        // the screen at that moment, then sets done and posts a message, so that GetMessageW
        // returns and the loop ends. Later calls return at once.
        Win32Testing::SetInputWaitHook([&] {
            if (done)
                return;
            X11HostLoop::Sync(e.host);
            XSync(display_, False);
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes a{};
                if (XGetWindowAttributes(display_, children[i], &a) && a.x == 640 && a.y == 420 &&
                    a.map_state == IsViewable)
                    mismatches = Mismatches(popup, children[i]);
            }
            XFree(children);
            done = true;
            PostMessageW(popup, WM_NULL, 0, 0);
        });
        MSG message{};
        while (!done && GetMessageW(&message, nullptr, 0, 0))
            DispatchMessageW(&message);
        // Removed before done goes out of scope, since the hook holds a reference to it.
        Win32Testing::SetInputWaitHook(nullptr);
    };
    // Posted and not sent, so the handler runs from the pump inside the HostTick of the next
    // Settle, which puts the loop within the service.
    PostMessageW(e.editor, WM_USER + 9, 0, 0);
    Settle(e, 1);
    g_onNestedLoop = nullptr;
    EXPECT_EQ(mismatches, 0) << "-2: the loop never waited, -1: no surface";
    DestroyWindow(popup);
    Settle(e);
}

// A host's run loop on poll: handlers by descriptor and timers, called from Run and Tick.
class PollRunLoop final : public Steinberg::Linux::IRunLoop
{
public:
    explicit PollRunLoop(bool refuseSharedDescriptors = false) : refuseShared_(refuseSharedDescriptors) {}

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                      Steinberg::Linux::FileDescriptor fd) override
    {
        // Plays a host that takes no descriptors at all. A test must set the flag before Attach,
        // which does the registering.
        if (refuseDescriptors)
            return Steinberg::kResultFalse;
        // Plays a host that accepts each descriptor once, whichever handler brings it.
        for (const auto& [h, f] : handlers)
            if (f == fd && refuseShared_)
                return Steinberg::kResultFalse;
        handlers.emplace_back(handler, fd);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override
    {
        // The interface names only the handler, so its entries for all descriptors go together.
        std::erase_if(handlers, [&](const auto& entry) { return entry.first == handler; });
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                               Steinberg::Linux::TimerInterval milliseconds) override
    {
        timers.emplace_back(handler, milliseconds);
        // Only ever counts up. A timer that is removed and registered again leaves the list at one
        // entry, but shows here.
        ++timerRegistrations;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override
    {
        std::erase_if(timers, [&](const auto& entry) { return entry.first == handler; });
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override
    {
        QUERY_INTERFACE(queried, obj, Steinberg::FUnknown::iid, Steinberg::Linux::IRunLoop)
        QUERY_INTERFACE(queried, obj, Steinberg::Linux::IRunLoop::iid, Steinberg::Linux::IRunLoop)
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // The loop lives on the test's stack, so release only counts and deletes nothing. The count
    // starts at 1 for the test itself, and a client that has let go leaves it at 1 again.
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    // Calls the handlers of the readable descriptors (no waiting).
    void Run()
    {
        std::vector<pollfd> fds;
        for (const auto& [h, fd] : handlers)
            fds.push_back(pollfd{fd, POLLIN, 0});
        poll(fds.data(), fds.size(), 0);
        // Works on a copy because a handler may register or unregister during its call. The copy
        // has the same order as fds, so index i means the same entry in both.
        const auto copy = handlers;
        for (size_t i = 0; i < copy.size(); ++i)
            if (fds[i].revents & POLLIN)
                copy[i].first->onFDIsSet(copy[i].second);
    }
    void Tick()
    {
        // Copied for the same reason: a client that changes its interval replaces its timer entry
        // from inside onTimer.
        for (const auto& [timer, interval] : std::vector(timers))
            timer->onTimer();
    }

    std::vector<std::pair<Steinberg::Linux::IEventHandler*, int>> handlers;
    std::vector<std::pair<Steinberg::Linux::ITimerHandler*, Steinberg::Linux::TimerInterval>> timers;
    Steinberg::uint32 references = 1;
    int timerRegistrations = 0;
    bool refuseDescriptors = false;

private:
    bool refuseShared_;
};

TEST_F(X11PresenterTest, TheRunLoopClientRegistersOnceAndIdlesWithoutRequestsOrRepaints)
{
    const Editor& e = OpenEditor();
    PollRunLoop loop;
    X11HostLoop::Vst3RunLoopClient* client = X11HostLoop::Vst3RunLoopClient::Create(e.host);
    ASSERT_TRUE(client->Attach(&loop));
    ASSERT_EQ(loop.handlers.size(), 2u); // the connection and the wake handle
    ASSERT_EQ(loop.timers.size(), 1u);
    EXPECT_EQ(loop.timers[0].second, X11HostLoop::TickMilliseconds);
    // The ticks around the round trip carry out whatever attaching and opening have left pending,
    // so the counts below start from rest.
    loop.Tick();
    X11HostLoop::Sync(e.host);
    loop.Tick();

    // (d) Fifty calls with nothing to read: no request but the poll, no repaint, no blocking.
    const uint64_t calls = X11HostLoop::CallsMade();
    const int paints = g_paints;
    for (int i = 0; i < 50; ++i)
        client->onFDIsSet(loop.handlers[0].second);
    EXPECT_EQ(X11HostLoop::CallsMade(), calls);
    EXPECT_EQ(g_paints, paints);

    client->Detach();
    EXPECT_TRUE(loop.handlers.empty());
    EXPECT_TRUE(loop.timers.empty());
    // Detach has to give back the references it took on the loop, not only the registrations.
    EXPECT_EQ(loop.references, 1u);
    client->release();
}

// With the wake handle watched the host's timer is there when the editor thread's next timer
// is due (a steady clock registers it once), and at rest once an editor frame; a host that
// watches no descriptor keeps the short tick, the only way a post reaches the editor there.
TEST_F(X11PresenterTest, TheRunLoopTimerFollowsTheEditorsNextTimerWhileTheWakeHandleIsWatched)
{
    const Editor& e = OpenEditor();
    // Time now moves only through AdvanceTestClock, so which timer is due at a tick does not
    // depend on the speed of the machine.
    Win32Testing::SetTestClock(1000);
    struct Step
    {
        const char* name;
        UINT timer; // the editor's timer period, 0 for none
        unsigned expected;
    };
    // With the wake handle watched, the interval is the editor's period held between the two
    // limits: 30 stays 30, 1000 and no timer give the longest tick, and 5 is raised to the short
    // tick.
    const Step steps[] = {
        {"a 30 ms clock", 30, 30},
        {"a resting clock", 1000, X11HostLoop::LongestTickMilliseconds},
        {"no timer", 0, X11HostLoop::LongestTickMilliseconds},
        {"a short timer", 5, X11HostLoop::TickMilliseconds},
    };
    for (const bool watched : {true, false}) {
        PollRunLoop loop;
        loop.refuseDescriptors = !watched;
        X11HostLoop::Vst3RunLoopClient* client = X11HostLoop::Vst3RunLoopClient::Create(e.host);
        ASSERT_TRUE(client->Attach(&loop));
        for (const Step& step : steps) {
            KillTimer(e.editor, 1);
            if (step.timer != 0)
                SetTimer(e.editor, 1, step.timer, nullptr);
            // The first tick after a change may register the timer anew with the new interval. The
            // count is taken after it, so the three ticks that follow must keep that registration.
            loop.Tick();
            const int registrations = loop.timerRegistrations;
            // Three periods of the clock: each tick runs the timer that is due.
            for (int i = 0; i < 3; ++i) {
                // One full period makes the timer due at each tick. Without a timer there is no
                // period, so the clock simply moves on by 100 ms.
                Win32Testing::AdvanceTestClock(step.timer != 0 ? step.timer : 100);
                loop.Tick();
            }
            ASSERT_EQ(loop.timers.size(), 1u) << step.name;
            EXPECT_EQ(loop.timers[0].second, watched ? step.expected : X11HostLoop::TickMilliseconds)
                << step.name << (watched ? "" : ", no descriptor watched");
            EXPECT_EQ(loop.timerRegistrations, registrations) << step.name << ": registered again";
        }
        KillTimer(e.editor, 1);
        client->Detach();
        EXPECT_TRUE(loop.timers.empty());
        client->release();
    }
    Win32Testing::UseSteadyClock();
}

TEST_F(X11PresenterTest, TheTimerAloneKeepsInputAndRepaintsGoing)
{
    // (e) A host that never calls the descriptors' handlers.
    const Editor& e = OpenEditor();
    PollRunLoop loop;
    X11HostLoop::Vst3RunLoopClient* client = X11HostLoop::Vst3RunLoopClient::Create(e.host);
    ASSERT_TRUE(client->Attach(&loop));
    const POINT origin = RootOf(Child(e));
    g_log.clear();
    Click(POINT{origin.x + 7, origin.y + 9}, 1);
    // Reads the click into the connection's queue without dispatching it. The tick alone then has
    // to find it there, since Run is not called in this test.
    X11HostLoop::Sync(e.host);
    loop.Tick();
    ASSERT_EQ(Only(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Only(WM_LBUTTONDOWN)[0].lParam, MAKELPARAM(7, 9));

    g_shift = 5;
    InvalidateRect(e.editor, nullptr, FALSE);
    loop.Tick();
    X11HostLoop::Sync(e.host);
    EXPECT_EQ(Mismatches(e), 0);
    client->release();
}

TEST_F(X11PresenterTest, TwoEditorsWorkUnderAHostThatRefusesADescriptorTwice)
{
    // (f) Both editors share the thread's wake handle; the host takes it once.
    const Window second = MakeParent(300, 200, 600, 500);
    OpenEditor(200, 150);
    OpenEditor(180, 120, second);
    PollRunLoop loop(true);
    X11HostLoop::Vst3RunLoopClient* a = X11HostLoop::Vst3RunLoopClient::Create(editors_[0].host);
    X11HostLoop::Vst3RunLoopClient* b = X11HostLoop::Vst3RunLoopClient::Create(editors_[1].host);
    ASSERT_TRUE(a->Attach(&loop));
    ASSERT_TRUE(b->Attach(&loop));
    // Two connections and one shared wake handle. The second offer of the wake handle is refused,
    // and Attach has to succeed all the same.
    EXPECT_EQ(loop.handlers.size(), 3u);

    g_log.clear();
    const POINT first = RootOf(Child(editors_[0]));
    const POINT other = RootOf(Child(editors_[1]));
    Click(POINT{first.x + 3, first.y + 4}, 1);
    Click(POINT{other.x + 5, other.y + 6}, 1);
    X11HostLoop::Sync(editors_[0].host);
    X11HostLoop::Sync(editors_[1].host);
    // Run serves the descriptors the host has taken and Tick the timers; together they must reach
    // both editors, although only one client holds the wake handle.
    loop.Run();
    loop.Tick();
    const std::vector<Seen> downs = Only(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].window, editors_[0].editor);
    EXPECT_EQ(downs[1].window, editors_[1].editor);

    g_shift = 9;
    InvalidateRect(editors_[0].editor, nullptr, FALSE);
    InvalidateRect(editors_[1].editor, nullptr, FALSE);
    loop.Run();
    loop.Tick();
    X11HostLoop::Sync(editors_[0].host);
    X11HostLoop::Sync(editors_[1].host);
    EXPECT_EQ(Mismatches(editors_[0]), 0);
    EXPECT_EQ(Mismatches(editors_[1]), 0);
    // Detach is not called here: the last release has to take the registrations back itself, as
    // the empty list shows.
    a->release();
    b->release();
    EXPECT_TRUE(loop.handlers.empty());
}

// Tests that start an X server of their own (the shared one's DISPLAY comes back afterwards).
class X11ServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!XvfbServer::Installed()) {
            if (std::getenv("CI") != nullptr)
                FAIL() << X11Testing::MissingXvfb;
            GTEST_SKIP() << X11Testing::MissingXvfb;
        }
        const char* shared = std::getenv("DISPLAY");
        // Copied into a string, because the pointer from getenv may no longer be valid once
        // DISPLAY has been set to another server.
        previous_ = shared != nullptr ? shared : "";
        ASSERT_TRUE(X11HostLoop::Install());
        RegisterEditorClass();
    }
    void TearDown() override
    {
        if (!previous_.empty())
            setenv("DISPLAY", previous_.c_str(), 1);
    }

private:
    std::string previous_;
};

TEST_F(X11ServerTest, StoppingTheServerUnderAnOpenEditorFallsBackAndClosesCleanly)
{
    // Counted outside the block, and again after it, so that the server object's own descriptors
    // are gone by the second count.
    const int descriptors = OpenDescriptors();
    {
        XvfbServer server;
        ASSERT_TRUE(server.Start()) << server.Error();
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 200, 0, 0, 0);
        XMapWindow(display, parent);
        // The parent outlives this client, so that only the server's end ends the editor's window.
        XSetCloseDownMode(display, RetainPermanent);
        XSync(display, False);
        Editor e = Open(parent, 200, 150);
        Win32Presenting::HostTick(e.host);
        X11HostLoop::Sync(e.host);
        ASSERT_TRUE(X11HostLoop::IsPresented(e.host));
        // With this client gone, the parent is kept alive by its close-down mode alone, and the
        // editor is still presented when the server stops.
        XCloseDisplay(display);
        server.Stop();

        const uint64_t calls = X11HostLoop::CallsMade();
        InvalidateRect(e.editor, nullptr, FALSE);
        Win32Presenting::HostTick(e.host);
        EXPECT_FALSE(X11HostLoop::IsPresented(e.host));
        // A second tick after the presenter has ended checks that the editor can still be served
        // without a connection.
        Win32Presenting::HostTick(e.host);
        Close(e);
        // Finding the broken connection is the last X call: the close sends nothing.
        EXPECT_LE(X11HostLoop::CallsMade() - calls, 0u);
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(X11ServerTest, OnASixteenBitScreenThePixelsAreConvertedToTheVisual)
{
    {
        XvfbServer server;
        ASSERT_TRUE(server.Start("640x480x16")) << server.Error();
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 80, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
        Editor e = Open(parent, 64, 48);
        for (int i = 0; i < 2; ++i) {
            Win32Presenting::HostTick(e.host);
            X11HostLoop::Sync(e.host);
        }
        ASSERT_TRUE(X11HostLoop::IsPresented(e.host));
        EXPECT_FALSE(X11HostLoop::UsesSharedMemory(e.host)); // the rows need converting
        XImage* image = XGetImage(display, X11HostLoop::ChildWindowOf(e.host), 0, 0, 64, 48, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        int wrong = 0;
        // Adding 127, half of 255, rounds to the nearest step. For a channel value of 7 and a top
        // of 31 that is (217 + 127) / 255 = 1, where dropping the low three bits would give 0.
        const auto scale = [](uint32_t channel, uint32_t top) { return (channel * top + 127) / 255; };
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint32_t p = Pattern(x, y);
                // Packs red into bits 11 to 15, green into 5 to 10 and blue into 0 to 4. The
                // pattern value 0x090A03 becomes 1, 2 and 0, so 0x0840.
                const uint32_t want = scale(p >> 16 & 0xFF, 31) << 11 | scale(p >> 8 & 0xFF, 63) << 5 |
                                      scale(p & 0xFF, 31);
                wrong += XGetPixel(image, x, y) != want;
            }
        XDestroyImage(image);
        EXPECT_EQ(wrong, 0);
        Close(e);
        XCloseDisplay(display);
    }
}

TEST(X11PluginTest, ThePluginNeedsNoXLibrary)
{
    std::ifstream in(YOMBREL_PLUGIN_PATH, std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string file = buffer.str();
    // The file must hold a whole header before it is read through a pointer. The magic number and
    // the class are checked next, because the structures used further down are the 64-bit ones.
    ASSERT_GE(file.size(), sizeof(Elf64_Ehdr));
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(file.data());
    ASSERT_EQ(std::memcmp(header->e_ident, ELFMAG, SELFMAG), 0);
    ASSERT_EQ(header->e_ident[EI_CLASS], ELFCLASS64);
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(file.data() + header->e_shoff);
    std::vector<std::string> needed;
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNAMIC)
            continue;
        // A dynamic section names its string table by section index in sh_link. The library names
        // are offsets into that table, each ending at a zero byte.
        const Elf64_Shdr& strings = sections[sections[i].sh_link];
        const auto* entries = reinterpret_cast<const Elf64_Dyn*>(file.data() + sections[i].sh_offset);
        // DT_NULL ends the list, and a linker may leave spare entries behind it, so the section's
        // size is only the outer limit.
        for (size_t n = 0; n < sections[i].sh_size / sizeof(Elf64_Dyn) && entries[n].d_tag != DT_NULL; ++n)
            if (entries[n].d_tag == DT_NEEDED)
                needed.emplace_back(file.data() + strings.sh_offset + entries[n].d_un.d_val);
    }
    // Without this check an empty list would let the loop below pass without having looked at a
    // single name.
    ASSERT_FALSE(needed.empty());
    // These are the plug-in's direct dependencies only. The search matches anywhere in a name, so
    // libX11.so.6 and libxcb.so.1 would both be found.
    for (const std::string& library : needed) {
        EXPECT_EQ(library.find("libX"), std::string::npos) << library;
        EXPECT_EQ(library.find("xcb"), std::string::npos) << library;
        EXPECT_EQ(library.find("xkb"), std::string::npos) << library;
    }
}

} // namespace

TEST_F(X11PresenterTest, FocusThatMovesToADialogOverTheEditorStaysInTheDialog)
{
    const Editor& e = OpenEditor();
    // The editor's X window takes the keyboard first.
    const POINT origin = RootOf(Child(e));
    Click(POINT{origin.x + 5, origin.y + 5}, 1);
    Settle(e);
    HWND dialog = ShowDialog(e);
    ASSERT_NE(dialog, nullptr);
    SetFocus(dialog);
    // A click into the dialog gives its X window the keyboard, so the editor's loses it.
    Click(POINT{300 + 80, 200 + 45}, 1);
    Settle(e);
    EXPECT_EQ(GetFocus(), dialog) << "the editor's losing the X focus leaves the dialog its own";
    EXPECT_TRUE(IsWindowVisible(dialog));
    DestroyWindow(dialog);
    Settle(e);
}

// Hosts that embed through XEmbed (Ardour's) take the keyboard back from the client with
// XEMBED_FOCUS_OUT and XEMBED_WINDOW_DEACTIVATE when a window of ours over theirs gets it.
TEST_F(X11PresenterTest, TheEmbeddersFocusOutClearsTheEditorsFocusButNotADialogsOverIt)
{
    constexpr long XembedWindowDeactivate = 2;
    constexpr long XembedFocusOut = 5;
    const Editor& e = OpenEditor();
    SendEmbedded(e, parent_);
    Settle(e);
    HWND dialog = ShowDialog(e);
    ASSERT_NE(dialog, nullptr);
    // The same two messages go to the editor's X window in both passes. When the editor holds the
    // focus they clear it; when the dialog does, they do not concern it and must leave it there.
    for (const HWND holder : {e.editor, dialog}) {
        SetFocus(holder);
        for (const long message : {XembedFocusOut, XembedWindowDeactivate})
            X11Testing::SendXembed(display_, Child(e), message);
        Settle(e);
        EXPECT_EQ(GetFocus(), holder == dialog ? dialog : nullptr);
    }
    EXPECT_TRUE(IsWindowVisible(dialog));
    DestroyWindow(dialog);
    Settle(e);
}

namespace {

// The text of a window's 8-bit property; empty when it has none.
std::string TextProperty(Display* display, Window w, Atom name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length 256 counts 32-bit units, so up to 1024 bytes are read. A missing property also
    // returns Success, but with format 0, and the text then stays empty.
    if (XGetWindowProperty(display, w, name, 0, 256, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data != nullptr)
        XFree(data);
    return text;
}

// The root's viewable child at the point (with the redirect flag asked for).
Window RootChildAt(Display* display, int x, int y, bool overrideRedirect)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    // The list runs from the bottom window to the top one, so the last match, which is kept, is
    // the topmost.
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(display, children[i], &a) && (a.override_redirect != 0) == overrideRedirect &&
            a.x == x && a.y == y && a.map_state == IsViewable)
            found = children[i];
    }
    XFree(children);
    return found;
}

} // namespace

TEST_F(X11PresenterTest, ADialogIsAManagedTransientWindowAndLeavesThePointerToOtherClients)
{
    const Editor& e = OpenEditor();
    HWND dialog = ShowDialog(e);
    ASSERT_NE(dialog, nullptr);
    const Window shown = RootChildAt(display_, 300, 200, false);
    ASSERT_NE(shown, 0u) << "a window the window manager may frame, at the dialog's place";
    EXPECT_EQ(Mismatches(dialog, shown), 0);
    EXPECT_EQ(TextProperty(display_, shown, XA_WM_NAME), "Settings");
    EXPECT_EQ(TextProperty(display_, shown, AtomOf("_NET_WM_NAME")), "Settings");
    // parent_ is a direct child of the root and so is itself the host's top-level window.
    EXPECT_EQ(Property(shown, "WM_TRANSIENT_FOR"), (std::vector<long>{static_cast<long>(parent_)}))
        << "the host's top-level window";
    EXPECT_EQ(Property(shown, "_NET_WM_WINDOW_TYPE"),
              (std::vector<long>{static_cast<long>(AtomOf("_NET_WM_WINDOW_TYPE_DIALOG"))}));
    EXPECT_EQ(Property(shown, "WM_PROTOCOLS"), (std::vector<long>{static_cast<long>(AtomOf("WM_DELETE_WINDOW"))}));

    // Another client takes the pointer while the dialog is open.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window otherWindow = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 50, 50, 0, 0, 0);
    XMapWindow(other, otherWindow);
    XSync(other, False);
    // A grab by the presenter would make this AlreadyGrabbed. The second connection stands for a
    // client that belongs neither to the host nor to the editor.
    EXPECT_EQ(XGrabPointer(other, otherWindow, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime),
              GrabSuccess);
    XUngrabPointer(other, CurrentTime);
    XCloseDisplay(other);

    // The window manager's close button closes it as its own would.
    g_log.clear();
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = shown;
    close.xclient.message_type = AtomOf("WM_PROTOCOLS");
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(AtomOf("WM_DELETE_WINDOW"));
    close.xclient.data.l[1] = CurrentTime;
    // Sent without an event mask, the message goes to the client that created the window, which is
    // the presenter's connection.
    XSendEvent(display_, shown, False, NoEventMask, &close);
    Settle(e);
    MSG message{};
    // Delivers a WM_CLOSE that is still in the queue. If the ticks in Settle have dispatched it
    // already, the loop finds nothing and the log holds it just the same.
    while (PeekMessageW(&message, dialog, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    const std::vector<Seen> closes = Only(WM_CLOSE);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].window, dialog);
    // The default handling of WM_CLOSE may have destroyed the dialog by now.
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    Settle(e);
}

TEST_F(X11PresenterTest, ADialogPlacedOffTheScreenOpensInsideTheWorkArea)
{
    const long area[] = {0, 24, 1280, 1000};
    XChangeProperty(display_, DefaultRootWindow(display_), AtomOf("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(area), 4);
    XSync(display_, False);
    const Editor& e = OpenEditor();
    // Taken away as soon as the editor is open, so that it does not stay on the shared server for
    // other tests. The dialog is still placed by the area the presenter had at opening.
    XDeleteProperty(display_, DefaultRootWindow(display_), AtomOf("_NET_WORKAREA"));
    HWND dialog = CreateWindowExW(0, EditorClass, u"Value", WS_POPUP | WS_CAPTION, -60, 5, 160, 90, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    Settle(e);
    // Asked for at -60, 5, the dialog is moved by the least that brings it inside: x to 0 and y to
    // 24, below the panel. Its 160 x 90 pixels fit there without a change of size.
    EXPECT_NE(RootChildAt(display_, 0, 24, false), 0u);
    RECT at{};
    GetWindowRect(dialog, &at);
    EXPECT_EQ(at.left, 0);
    EXPECT_EQ(at.top, 24) << "the layer's window where the X window is";
    DestroyWindow(dialog);
    Settle(e);
}
