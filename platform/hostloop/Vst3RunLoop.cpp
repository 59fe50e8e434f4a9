/*
 * Drives the editor from the host's callbacks: a ready descriptor and the timer both end in Tick,
 * which runs HostTick and then adjusts the timer to the delay it reports. Between Attach and
 * Detach, loop_ holds a counted reference, and the flags record what is registered with the host.
 */
#include "platform/hostloop/Vst3RunLoop.h"

#include "platform/hostloop/hostloop.h"
#include "platform/win32/hosttick.h"

#include <algorithm>

Steinberg::Linux::IRunLoop* X11HostLoop::RunLoopOf(Steinberg::FUnknown* frame, Steinberg::FUnknown* hostContext)
{
    for (Steinberg::FUnknown* source : {frame, hostContext}) {
        void* loop = nullptr;
        if (source != nullptr && source->queryInterface(Steinberg::Linux::IRunLoop::iid, &loop) == Steinberg::kResultOk &&
            loop != nullptr)
            return static_cast<Steinberg::Linux::IRunLoop*>(loop);
    }
    return nullptr;
}

X11HostLoop::Vst3RunLoopClient* X11HostLoop::Vst3RunLoopClient::Create(HWND hostWindow)
{
    return new Vst3RunLoopClient(hostWindow);
}

X11HostLoop::Vst3RunLoopClient::~Vst3RunLoopClient()
{
    Detach();
}

bool X11HostLoop::Vst3RunLoopClient::Attach(Steinberg::Linux::IRunLoop* loop)
{
    // Drops earlier registrations first, so a null loop simply detaches. This may release the old
    // loop, so the caller must hold its own reference to the one passed in.
    Detach();
    if (loop == nullptr)
        return false;
    loop_ = loop;
    loop_->addRef();
    // One handler for both descriptors: a host that refuses the second one still calls the timer.
    const Descriptors watch = DescriptorsOf(host_);
    for (const int fd : {watch.connection, watch.wake}) {
        if (fd < 0 || loop_->registerEventHandler(this, fd) != Steinberg::kResultOk)
            continue;
        handlerRegistered_ = true;
        wakeWatched_ = wakeWatched_ || fd == watch.wake;
    }
    RegisterTimer(TickMilliseconds);
    return handlerRegistered_ || timerRegistered_;
}

void X11HostLoop::Vst3RunLoopClient::RegisterTimer(unsigned milliseconds)
{
    // The old timer goes first, so the client never has two.
    if (timerRegistered_)
        loop_->unregisterTimer(this);
    timerRegistered_ = loop_->registerTimer(this, milliseconds) == Steinberg::kResultOk;
    timerPeriod_ = timerRegistered_ ? milliseconds : 0;
}

void X11HostLoop::Vst3RunLoopClient::Tick()
{
    // Held over the tick, which may detach the client or let the view go.
    addRef();
    const DWORD next = Win32Presenting::HostTick(host_).nextTimer;
    // Tested after HostTick, which may have detached the client.
    if (loop_ != nullptr && wakeWatched_) {
        const auto wanted = static_cast<unsigned>(std::clamp<DWORD>(next, TickMilliseconds, LongestTickMilliseconds));
        // A few milliseconds either way leave the host's timer, so that a steady clock, whose
        // next due time jitters, registers once.
        constexpr unsigned Slack = 4;
        // With a period of 50, wanted values from 46 to 54 keep the timer and 55 registers anew.
        // Adding the slack on both sides avoids unsigned underflow.
        if (!timerRegistered_ || wanted + Slack < timerPeriod_ || wanted > timerPeriod_ + Slack)
            RegisterTimer(wanted);
    }
    // May delete this object, so no member may be used afterwards.
    release();
}

void X11HostLoop::Vst3RunLoopClient::Detach()
{
    if (loop_ == nullptr)
        return;
    if (handlerRegistered_)
        loop_->unregisterEventHandler(this);
    if (timerRegistered_)
        loop_->unregisterTimer(this);
    handlerRegistered_ = timerRegistered_ = wakeWatched_ = false;
    timerPeriod_ = 0;
    Steinberg::Linux::IRunLoop* loop = loop_;
    // Cleared before the release, so a call that comes back in during it finds the client
    // detached.
    loop_ = nullptr;
    loop->release();
}

void PLUGIN_API X11HostLoop::Vst3RunLoopClient::onFDIsSet(Steinberg::Linux::FileDescriptor)
{
    Tick();
}

void PLUGIN_API X11HostLoop::Vst3RunLoopClient::onTimer()
{
    Tick();
}

Steinberg::tresult PLUGIN_API X11HostLoop::Vst3RunLoopClient::queryInterface(const Steinberg::TUID queried, void** obj)
{
    if (obj == nullptr)
        return Steinberg::kInvalidArgument;
    // Both bases derive from FUnknown, so one path is named to avoid ambiguity.
    QUERY_INTERFACE(queried, obj, Steinberg::FUnknown::iid, Steinberg::Linux::IEventHandler)
    QUERY_INTERFACE(queried, obj, Steinberg::Linux::IEventHandler::iid, Steinberg::Linux::IEventHandler)
    QUERY_INTERFACE(queried, obj, Steinberg::Linux::ITimerHandler::iid, Steinberg::Linux::ITimerHandler)
    *obj = nullptr;
    return Steinberg::kNoInterface;
}

Steinberg::uint32 PLUGIN_API X11HostLoop::Vst3RunLoopClient::addRef()
{
    return ++references_;
}

Steinberg::uint32 PLUGIN_API X11HostLoop::Vst3RunLoopClient::release()
{
    const Steinberg::uint32 left = --references_;
    if (left == 0)
        delete this;
    return left;
}
