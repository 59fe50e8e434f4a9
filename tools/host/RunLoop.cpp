/*
 * Keeps one list of descriptor handlers and one of timers, and calls them from Run, Tick or
 * CallHandlers on the calling thread. A handler may change the lists during its call, so each pass
 * walks a copy and asks Registered about the live list before calling an entry. The lists hold
 * bare pointers and have no lock, so a handler must be unregistered before it goes away.
 */
#include "host/RunLoop.h"

#include <algorithm>
#include <poll.h>

namespace host {

using namespace Steinberg;

tresult PLUGIN_API RunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (!handler || fd < 0)
        return kInvalidArgument;
    // The descriptor alone counts here, so the same handler registering it twice is refused too.
    if (personality_.refuseSharedDescriptors &&
        std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.fd == fd; })) {
        ++refusals_;
        return kResultFalse;
    }
    handlers_.push_back(Handler{handler, fd});
    return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    // Drops every descriptor this handler was registered for, not just one.
    const auto removed = std::erase_if(handlers_, [&](const Handler& h) { return h.handler == handler; });
    return removed > 0 ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API RunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    const Clock::duration interval = std::chrono::milliseconds(milliseconds);
    timers_.push_back(Timer{handler, interval, Clock::now() + interval});
    return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto removed = std::erase_if(timers_, [&](const Timer& t) { return t.handler == handler; });
    return removed > 0 ? kResultOk : kInvalidArgument;
}

bool RunLoop::Registered(const Linux::IEventHandler* handler) const
{
    return std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.handler == handler; });
}

bool RunLoop::Registered(const Linux::ITimerHandler* handler) const
{
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.handler == handler; });
}

void RunLoop::CallHandlers(int times)
{
    const std::vector<Handler> watched = handlers_;
    for (int i = 0; i < times; ++i)
        for (const Handler& h : watched)
            if (Registered(h.handler))
                h.handler->onFDIsSet(h.fd);
}

void RunLoop::CallReadable(int waitMilliseconds)
{
    if (!personality_.watchDescriptors) {
        // With no descriptors poll is a plain sleep, which keeps Run waiting for its next timer
        // instead of spinning.
        if (waitMilliseconds > 0)
            ::poll(nullptr, 0, waitMilliseconds);
        return;
    }
    const std::vector<Handler> watched = handlers_;
    std::vector<pollfd> fds;
    fds.reserve(watched.size());
    for (const Handler& h : watched)
        fds.push_back(pollfd{h.fd, POLLIN, 0});
    // Zero is a timeout and a negative result an error, such as a signal; either way no handler is
    // called in this pass.
    if (::poll(fds.data(), fds.size(), waitMilliseconds) <= 0)
        return;
    for (size_t i = 0; i < watched.size(); ++i)
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && Registered(watched[i].handler))
            watched[i].handler->onFDIsSet(watched[i].fd);
}

void RunLoop::Run(int waitMilliseconds)
{
    const Clock::time_point now = Clock::now();
    Clock::time_point next = now + std::chrono::milliseconds(std::max(waitMilliseconds, 0));
    for (const Timer& t : timers_)
        next = std::min(next, t.due);
    // Rounded up, since 0.4 ms cut to 0 would end the wait before the timer is due. An overdue
    // timer gives a wait of 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(next - now, Clock::duration::zero()));
    CallReadable(static_cast<int>(wait.count()));
    const Clock::time_point after = Clock::now();
    for (const Timer& t : std::vector<Timer>(timers_)) {
        if (t.due > after || !Registered(t.handler))
            continue;
        // Set before the call, as onTimer may unregister the timer. Counting from now means a 40
        // ms timer that is 100 ms late fires once, then again 40 ms later.
        for (Timer& own : timers_)
            if (own.handler == t.handler)
                own.due = after + own.interval;
        t.handler->onTimer();
    }
}

void RunLoop::Tick()
{
    CallReadable(0);
    const Clock::time_point now = Clock::now();
    // Due times are not looked at here: each timer fires and its interval starts anew.
    for (const Timer& t : std::vector<Timer>(timers_)) {
        if (!Registered(t.handler))
            continue;
        for (Timer& own : timers_)
            if (own.handler == t.handler)
                own.due = now + own.interval;
        t.handler->onTimer();
    }
}

} // namespace host
