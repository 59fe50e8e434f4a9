#include "platform/win32/hosttick.h"

#include <atomic>

namespace {

std::atomic<Win32Presenting::HostTickHandler> g_handler{nullptr};

} // namespace

void Win32Presenting::SetHostTickHandler(HostTickHandler handler)
{
    g_handler.store(handler, std::memory_order_release);
}

Win32Presenting::PumpResult Win32Presenting::HostTick(HWND hostWindow)
{
    PumpResult result;
    const HostTickHandler handler = g_handler.load(std::memory_order_acquire);
    if (hostWindow != nullptr && handler != nullptr && handler(hostWindow, result))
        return result;
    return PumpThreadMessages(1024, TickWorkMilliseconds);
}
