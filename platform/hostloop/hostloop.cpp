#include "platform/hostloop/hostloop.h"

#include <atomic>

namespace {

// Constant-initialised: a registration from another library's static construction may come
// before this file's.
constinit std::atomic<const X11HostLoop::Implementation*> g_implementation{nullptr};

const X11HostLoop::Implementation* Implemented()
{
    return g_implementation.load(std::memory_order_acquire);
}

} // namespace

void X11HostLoop::SetImplementation(const Implementation* implementation)
{
    g_implementation.store(implementation, std::memory_order_release);
}

bool X11HostLoop::Install()
{
    const Implementation* x11 = Implemented();
    return x11 != nullptr && x11->install();
}

X11HostLoop::Descriptors X11HostLoop::DescriptorsOf(HWND hostWindow)
{
    const Implementation* x11 = Implemented();
    return x11 != nullptr ? x11->descriptorsOf(hostWindow) : Descriptors{};
}

void X11HostLoop::MoveToCallingThread(HWND hostWindow)
{
    if (const Implementation* x11 = Implemented())
        x11->moveToCallingThread(hostWindow);
}
