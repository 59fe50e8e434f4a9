#pragma once
// The host's run loop for VST 3 editors on Linux: the plug-in's descriptors watched with poll and
// its timers on the steady clock, all called on the thread that runs the loop.
#include "host/Vst3Objects.h"

#include "platform/vst3/iplugview.h"

#include <chrono>
#include <vector>

namespace host {

class RunLoop final : public HostOwned<Steinberg::Linux::IRunLoop>
{
public:
    // How the host treats the plug-in's descriptors: hosts differ, and the plug-in works with each.
    struct Personality
    {
        bool watchDescriptors = true;         // false: only the timers are ever called
        bool refuseSharedDescriptors = false; // a second registration of one descriptor fails
    };

    RunLoop() = default;
    explicit RunLoop(Personality personality) : personality_(personality) {}

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queryIid, void** obj) override
    {
        return Answer(queryIid, obj);
    }
    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // Waits at most waitMilliseconds for a readable descriptor or the next timer, then calls
    // what is ready.
    void Run(int waitMilliseconds);
    // Calls the handlers of the readable descriptors (no waiting) and every timer.
    void Tick();
    bool Empty() const { return handlers_.empty() && timers_.empty(); }
    // Calls every handler this many times, whether its descriptor is readable or not.
    void CallHandlers(int times);
    size_t HandlerCount() const { return handlers_.size(); }
    int Refusals() const { return refusals_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Handler
    {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        Clock::duration interval;
        Clock::time_point due;
    };

    void CallReadable(int waitMilliseconds);
    // A handler may unregister itself or another one from inside its call.
    bool Registered(const Steinberg::Linux::IEventHandler* handler) const;
    bool Registered(const Steinberg::Linux::ITimerHandler* handler) const;

    Personality personality_;
    std::vector<Handler> handlers_;
    std::vector<Timer> timers_;
    int refusals_ = 0;
};

} // namespace host
