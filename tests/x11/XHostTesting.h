#pragma once
// What the X11 tests do as a host on the server: look at windows and properties, send XEmbed
// messages, give XTest input, and count the process's descriptors and shared-memory segments.
#include <string>
#include <vector>

// Xlib's types without its macros, which would clash with what includes this.
struct _XDisplay;

namespace X11Testing {

using Display = _XDisplay;
using Window = unsigned long;

// The process's open descriptors.
int OpenDescriptors();
// The System V segments this process made that still exist (the table is the machine's).
int SharedMemorySegments();

// The 32-bit items of a window's property; empty when it has none.
std::vector<long> Property(Display* display, Window w, const char* name);
// An XEmbed message from the embedder to its client.
void SendXembed(Display* display, Window client, long message, long data1 = 0);
// XEMBED_EMBEDDED_NOTIFY from the embedder to its client.
void SendEmbeddedNotify(Display* display, Window client, Window embedder);

struct RootPoint
{
    int x = 0;
    int y = 0;
};
// The window's origin on the root.
RootPoint RootOf(Display* display, Window w);
// XTest input at root coordinates, each carried out by the server before it returns.
void MovePointer(Display* display, RootPoint at);
void Click(Display* display, RootPoint at, unsigned button);
void Button(Display* display, unsigned button, bool press);
void TypeKey(Display* display, unsigned long keysym);

} // namespace X11Testing
