#pragma once
// A VST 3 view's editor in an X window, driven by the host's run loop: the X connection and the
// editor thread's wake handle as event handlers, and a timer that drains the X events, runs the
// queued messages and due timers and paints, all on the host's GUI thread. While the host
// watches the wake handle the timer follows the editor thread's next due timer (between
// TickMilliseconds and LongestTickMilliseconds); otherwise it keeps TickMilliseconds.
#include "platform/vst3/iplugview.h"
#include "platform/win32/wintypes.h"

#include <atomic>
#include <vector>

namespace X11HostLoop {

// The host's run loop: from the frame (IPlugFrame), else from the host context; null when
// neither has one. The answer holds a reference the caller releases.
Steinberg::Linux::IRunLoop* RunLoopOf(Steinberg::FUnknown* frame, Steinberg::FUnknown* hostContext);

class Vst3RunLoopClient final : public Steinberg::Linux::IEventHandler, public Steinberg::Linux::ITimerHandler
{
public:
    // A new client with one reference (the caller's).
    static Vst3RunLoopClient* Create(HWND hostWindow);

    // Registers the descriptors once each and the timer; a refused registration is no error
    // (the timer drains as well). False only when nothing at all could be registered.
    bool Attach(Steinberg::Linux::IRunLoop* loop);
    // Unregisters everything and lets go of the run loop.
    void Detach();

    // Polls only: never blocks; may come with nothing to read.
    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;
    void PLUGIN_API onTimer() override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    explicit Vst3RunLoopClient(HWND hostWindow) : host_(hostWindow) {}
    ~Vst3RunLoopClient();

    void Tick();
    void RegisterTimer(unsigned milliseconds);

    HWND host_;
    Steinberg::Linux::IRunLoop* loop_ = nullptr;
    bool handlerRegistered_ = false;
    bool timerRegistered_ = false;
    bool wakeWatched_ = false;
    unsigned timerPeriod_ = 0;
    std::atomic<Steinberg::uint32> references_{1};
};

} // namespace X11HostLoop
