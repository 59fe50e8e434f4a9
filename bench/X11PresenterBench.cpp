// The editor presented into an X window on a private Xvfb: a full 800 x 600 frame through MIT-SHM
// and through put_image (the server done with it), and a host tick with nothing to do. Skipped
// when Xvfb is not installed.
#include "platform/win32/hosttick.h"
#include "platform/win32/presenting.h"
#include "platform/win32/winuser.h"
#include "platform/x11/hostloop.h"
#include "x11/XvfbServer.h"

#include <benchmark/benchmark.h>
// Xlib's macros come last.
#include <X11/Xlib.h>

namespace {

LRESULT CALLBACK BlankProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// An 800 x 600 editor embedded in a host window of its own server.
class XEditor
{
public:
    explicit XEditor(bool sharedMemory)
    {
        if (!server_.Start() || !X11HostLoop::Install())
            return;
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr)
            return;
        parent_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 800, 600, 0, 0, 0);
        XMapWindow(display_, parent_);
        XSync(display_, False);
        static const ATOM atom = [] {
            WNDCLASSEXW c{};
            c.cbSize = sizeof c;
            c.lpfnWndProc = &BlankProc;
            c.lpszClassName = u"YX11BenchEditor";
            return RegisterClassExW(&c);
        }();
        X11HostLoop::SetSharedMemoryAllowed(sharedMemory);
        host = Win32Presenting::AdoptForeignWindow(Win32Presenting::ForeignKind::X11Window, parent_);
        editor = CreateWindowExW(0, MAKEINTATOM(atom), u"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                                 nullptr);
        SetParent(editor, host);
        SetWindowLongW(editor, GWL_STYLE, static_cast<LONG>(WS_CHILD | WS_VISIBLE));
        ShowWindow(editor, SW_SHOW);
        SetWindowPos(host, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        for (int i = 0; i < 3; ++i) {
            Win32Presenting::HostTick(host);
            X11HostLoop::Sync(host);
        }
        X11HostLoop::SetSharedMemoryAllowed(true);
    }
    ~XEditor()
    {
        if (host != nullptr)
            Win32Presenting::ReleaseForeignWindow(host);
        if (editor != nullptr)
            DestroyWindow(editor);
        if (display_ != nullptr)
            XCloseDisplay(display_);
        server_.Stop();
    }
    bool Ready() const { return host != nullptr && X11HostLoop::IsPresented(host); }

    HWND host = nullptr;
    HWND editor = nullptr;

private:
    X11Testing::XvfbServer server_;
    Display* display_ = nullptr;
    Window parent_ = 0;
};

void PresentFullFrame(benchmark::State& state, bool sharedMemory)
{
    if (!X11Testing::XvfbServer::Installed()) {
        state.SkipWithError(X11Testing::MissingXvfb);
        return;
    }
    XEditor e(sharedMemory);
    if (!e.Ready() || X11HostLoop::UsesSharedMemory(e.host) != sharedMemory) {
        state.SkipWithError("no X window for the editor");
        return;
    }
    for (auto _ : state) {
        InvalidateRect(e.editor, nullptr, FALSE);
        Win32Presenting::HostTick(e.host); // paints and sends the frame
        X11HostLoop::Sync(e.host);         // the server has drawn it
    }
}

void BM_X11PresentFullFrameSharedMemory(benchmark::State& state)
{
    PresentFullFrame(state, true);
}
BENCHMARK(BM_X11PresentFullFrameSharedMemory)->Unit(benchmark::kMillisecond);

void BM_X11PresentFullFramePutImage(benchmark::State& state)
{
    PresentFullFrame(state, false);
}
BENCHMARK(BM_X11PresentFullFramePutImage)->Unit(benchmark::kMillisecond);

void BM_X11IdleTick(benchmark::State& state)
{
    if (!X11Testing::XvfbServer::Installed()) {
        state.SkipWithError(X11Testing::MissingXvfb);
        return;
    }
    XEditor e(true);
    if (!e.Ready()) {
        state.SkipWithError("no X window for the editor");
        return;
    }
    for (auto _ : state)
        Win32Presenting::HostTick(e.host);
}
BENCHMARK(BM_X11IdleTick)->Unit(benchmark::kMicrosecond);

} // namespace
