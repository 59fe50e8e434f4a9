#include "host/X11Editor.h"

#include "host/PngFile.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>
// Xlib's macros (None, Bool, Status) come after everything they would clash with.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace host {
namespace {

// The host's window loop waits this long at most for the plug-in before it looks at its own
// connection again.
constexpr int kLoopMilliseconds = 10;

struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};

int ShiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const unsigned long value = (pixel & mask) >> ShiftOf(mask);
    const unsigned long top = mask >> ShiftOf(mask);
    return static_cast<uint8_t>(value * 255 / top);
}

// The window's pixels as the server shows them, the embedded editor included.
std::vector<uint8_t> Picture(Display* display, Window window, EditorSize size)
{
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(size.width),
                              static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        throw HostError("could not read the window's pixels from the X server");
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 3);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            rgb.push_back(Channel(pixel, image->red_mask));
            rgb.push_back(Channel(pixel, image->green_mask));
            rgb.push_back(Channel(pixel, image->blue_mask));
        }
    XDestroyImage(image);
    return rgb;
}

} // namespace

EditorSize ShowEditorOnX11(Plugin& plugin, const std::string& output, int seconds)
{
    const char* name = std::getenv("DISPLAY");
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display)
        throw HostError(std::string("cannot open the X display '") + (name ? name : "") + "' (DISPLAY)");
    Display* d = display.get();
    // A grey of the host's own, which only an editor that did not embed would leave showing.
    constexpr unsigned long kBackground = 0x303030;
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, kBackground);
    struct WindowDestroyer
    {
        Display* display;
        Window window;
        bool alive = true;
        ~WindowDestroyer()
        {
            if (alive)
                XDestroyWindow(display, window);
            XSync(display, False);
        }
    } owned{d, window};
    const std::string title = plugin.Name();
    XStoreName(d, window, title.c_str());
    Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, window, &deleteWindow, 1);
    XSelectInput(d, window, StructureNotifyMask);
    XMapWindow(d, window);
    XSync(d, False);

    std::unique_ptr<EmbeddedEditor> editor = plugin.EmbedEditor(window, [d, window](EditorSize size) {
        if (size.width > 0 && size.height > 0)
            XResizeWindow(d, window, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
        XFlush(d);
    });
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(std::max(seconds, 0));
    bool open = true;
    editor->Tick();
    while (open && (seconds < 0 || Clock::now() < end)) {
        while (open && XPending(d) > 0) {
            XEvent event{};
            XNextEvent(d, &event);
            if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
                open = false;
            if (event.type == DestroyNotify && event.xdestroywindow.window == window)
                open = owned.alive = false;
        }
        if (open)
            editor->Run(kLoopMilliseconds);
    }
    if (!owned.alive)
        throw HostError("the window was destroyed before it could be pictured");
    // What the editor has to show reaches the server before the picture is taken.
    editor->Tick();
    editor->Tick();
    XSync(d, False);
    const EditorSize size = editor->Size();
    if (size.width <= 0 || size.height <= 0)
        throw HostError("the editor reported no size");
    const std::vector<uint8_t> rgb = Picture(d, window, size);
    editor.reset();
    WriteRgbPng(output, size.width, size.height, rgb);
    return size;
}

} // namespace host
