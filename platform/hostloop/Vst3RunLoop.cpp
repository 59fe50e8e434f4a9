#include "platform/hostloop/Vst3RunLoop.h"

#include "platform/hostloop/hostloop.h"
#include "platform/win32/hosttick.h"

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
    Detach();
    if (loop == nullptr)
        return false;
    loop_ = loop;
    loop_->addRef();
    // One handler for both descriptors: a host that refuses the second one still calls the timer.
    const Descriptors watch = DescriptorsOf(host_);
    for (const int fd : {watch.connection, watch.wake})
        if (fd >= 0 && loop_->registerEventHandler(this, fd) == Steinberg::kResultOk)
            handlerRegistered_ = true;
    timerRegistered_ = loop_->registerTimer(this, TickMilliseconds) == Steinberg::kResultOk;
    return handlerRegistered_ || timerRegistered_;
}

void X11HostLoop::Vst3RunLoopClient::Detach()
{
    if (loop_ == nullptr)
        return;
    if (handlerRegistered_)
        loop_->unregisterEventHandler(this);
    if (timerRegistered_)
        loop_->unregisterTimer(this);
    handlerRegistered_ = timerRegistered_ = false;
    Steinberg::Linux::IRunLoop* loop = loop_;
    loop_ = nullptr;
    loop->release();
}

void PLUGIN_API X11HostLoop::Vst3RunLoopClient::onFDIsSet(Steinberg::Linux::FileDescriptor)
{
    Win32Presenting::HostTick(host_);
}

void PLUGIN_API X11HostLoop::Vst3RunLoopClient::onTimer()
{
    Win32Presenting::HostTick(host_);
}

Steinberg::tresult PLUGIN_API X11HostLoop::Vst3RunLoopClient::queryInterface(const Steinberg::TUID queried, void** obj)
{
    if (obj == nullptr)
        return Steinberg::kInvalidArgument;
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
