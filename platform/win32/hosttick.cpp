#include "platform/win32/hosttick.h"

#include <atomic>

namespace {

std::atomic<Win32Presenting::HostTickHandler> g_handler{nullptr};
std::atomic<Win32Presenting::FrameProbe> g_probe{nullptr};

} // namespace

void Win32Presenting::SetHostTickHandler(HostTickHandler handler)
{
    g_handler.store(handler, std::memory_order_release);
}

void Win32Presenting::SetFrameProbe(FrameProbe probe)
{
    g_probe.store(probe, std::memory_order_release);
}

Win32Presenting::PumpResult Win32Presenting::HostTick(HWND hostWindow)
{
    if (const FrameProbe probe = g_probe.load(std::memory_order_acquire))
        probe();
    PumpResult result;
    const HostTickHandler handler = g_handler.load(std::memory_order_acquire);
    if (hostWindow != nullptr && handler != nullptr && handler(hostWindow, result))
        return result;
    return PumpThreadMessages(1024, TickWorkMilliseconds);
}
