/*
 * Drives an X server as a test's host would: it reads properties, sends client messages and fakes
 * input, and reads /proc to count what the process still holds. The functions keep no state
 * between calls; each X call works on the display it is given. Those that send something end with
 * XSync, so the server has handled the request before the caller goes on to look at its effect.
 */
#include "XHostTesting.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
// After the standard headers: Xlib's macros would clash with them.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

int X11Testing::OpenDescriptors()
{
    int count = 0;
    if (DIR* folder = opendir("/proc/self/fd")) {
        // Counts the entries "." and ".." and the folder's own descriptor too. These are the same
        // at each call, so compare two results rather than reading one as an exact number.
        while (readdir(folder) != nullptr)
            ++count;
        closedir(folder);
    }
    return count;
}

int X11Testing::SharedMemorySegments()
{
    std::ifstream in("/proc/sysvipc/shm");
    std::string line;
    std::getline(in, line); // the heading
    int count = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long key = 0, id = 0, perms = 0, size = 0, creator = 0;
        // The fifth column is the creator's process id; a line that does not parse is skipped.
        if (fields >> key >> id >> perms >> size >> creator && creator == getpid())
            ++count;
    }
    return count;
}

std::vector<long> X11Testing::Property(Display* display, Window w, const char* name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, w, XInternAtom(display, name, False), 0, 64, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        // Xlib hands over 32-bit items as an array of long, even where long has 64 bits. At most
        // 64 items are asked for.
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    if (data != nullptr)
        XFree(data);
    return values;
}

void X11Testing::SendXembed(Display* display, Window client, long message, long data1)
{
    // Zeroed, so the fields not set below, data.l[2] and data.l[4], go out as 0.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = XInternAtom(display, "_XEMBED", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = message;
    event.xclient.data.l[3] = data1;
    XSendEvent(display, client, False, NoEventMask, &event);
    XSync(display, False);
}

void X11Testing::SendEmbeddedNotify(Display* display, Window client, Window embedder)
{
    SendXembed(display, client, 0, static_cast<long>(embedder)); // XEMBED_EMBEDDED_NOTIFY
}

X11Testing::RootPoint X11Testing::RootOf(Display* display, Window w)
{
    RootPoint point;
    Window unused = 0;
    XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &point.x, &point.y, &unused);
    return point;
}

void X11Testing::MovePointer(Display* display, RootPoint at)
{
    XTestFakeMotionEvent(display, -1, at.x, at.y, 0);
    XSync(display, False);
}

void X11Testing::Button(Display* display, unsigned button, bool press)
{
    XTestFakeButtonEvent(display, button, press ? True : False, 0);
    XSync(display, False);
}

void X11Testing::Click(Display* display, RootPoint at, unsigned button)
{
    XTestFakeMotionEvent(display, -1, at.x, at.y, 0);
    XTestFakeButtonEvent(display, button, True, 0);
    XTestFakeButtonEvent(display, button, False, 0);
    XSync(display, False);
}

void X11Testing::TypeKey(Display* display, unsigned long keysym)
{
    // The key is pressed without modifiers.
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XSync(display, False);
}
