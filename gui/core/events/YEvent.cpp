#include "gui/core/events/YEvent.h"

#include "core/YImmortal.h"
#include "system/YSync.h"
#include "system/YThread.h"

using YEventDetail::GlobalLockScope;

YEventDetail::GlobalLockScope::GlobalLockScope()
{
    YGlobalLockEnter();
}

YEventDetail::GlobalLockScope::~GlobalLockScope()
{
    YGlobalLockLeave();
}

YEventTarget::~YEventTarget()
{
    GlobalLockScope lock;
    // Each Disconnect removes the event from the list through RemoveConnection; the removal
    // here only guards against an event that found no handler of this target.
    while (connectedEvents_.GetCount() > 0) {
        YEventBase* event = connectedEvents_[0];
        event->Disconnect(this);
        if (connectedEvents_.GetCount() > 0 && connectedEvents_[0] == event)
            connectedEvents_.RemoveAt(0);
    }
}

void YEventTarget::AddConnection(YEventBase* event)
{
    GlobalLockScope lock;
    for (YEventBase* listed : connectedEvents_)
        if (listed == event)
            return;
    connectedEvents_.Add(event);
}

void YEventTarget::RemoveConnection(YEventBase* event)
{
    GlobalLockScope lock;
    for (int32_t i = 0; i < connectedEvents_.GetCount(); ++i)
        if (connectedEvents_[i] == event) {
            connectedEvents_.RemoveAt(i);
            return;
        }
}

int32_t YEventTarget::GetConnectionCount() const
{
    GlobalLockScope lock;
    return connectedEvents_.GetCount();
}

namespace {

void PostThreadFinish(YThread& thread, YEventProcessor& processor, YObject* finishEvent)
{
    if (finishEvent != nullptr) {
        YOnThreadNotifyParams params;
        params.sender = &thread;
        static_cast<YThreadFinishEvent*>(finishEvent)->Post(&processor, params);
    }
    processor.Notify();
}

YObject* MakeThreadFinishEvent()
{
    return new YThreadFinishEvent;
}

} // namespace

YEventProcessor::YEventProcessor()
{
    YThread::SetFinishStep(&PostThreadFinish);
}

YThreadFinishEvent& YGetThreadFinishEvent(YThread& thread)
{
    return *static_cast<YThreadFinishEvent*>(thread.GetFinishEvent(&MakeThreadFinishEvent));
}

void YEventProcessor::Enqueue(YEventBase* event)
{
    GlobalLockScope lock;
    queue_.Push(event);
}

void YEventProcessor::Remove(YEventBase* event)
{
    GlobalLockScope lock;
    queue_.RemoveAll(event);
}

int32_t YEventProcessor::GetQueueCount() const
{
    GlobalLockScope lock;
    return queue_.GetCount();
}

void YEventProcessor::ReleaseEmptyQueue()
{
    GlobalLockScope lock;
    if (queue_.GetCount() == 0)
        queue_.Release();
}

void YEventProcessor::ProcessEvents()
{
    for (;;) {
        YEventBase* event = nullptr;
        {
            GlobalLockScope lock;
            if (queue_.GetCount() == 0)
                return;
            event = queue_.PopFront();
        }
        // Handlers run without the lock; they may post, connect, disconnect or destroy events.
        event->DeliverPending();
    }
}

YEventProcessor& YGlobalEventProcessor()
{
    // Never destroyed: events of static objects withdraw their entries after the static
    // destructors of this unit have run.
    static YImmortal<YEventProcessor> processor;
    return *processor;
}
