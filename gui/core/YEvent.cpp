#include "gui/core/YEvent.h"

#include "system/YSync.h"

namespace {
// YGlobalLock for a scope.
class GlobalLockScope
{
public:
    GlobalLockScope() { YGlobalLockEnter(); }
    ~GlobalLockScope() { YGlobalLockLeave(); }
    GlobalLockScope(const GlobalLockScope&) = delete;
    GlobalLockScope& operator=(const GlobalLockScope&) = delete;
};

template <class T>
void RemoveFirst(YArray<T>& list, const T& value)
{
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (list[i] == value) {
            list.RemoveAt(i);
            return;
        }
}
} // namespace

YEventTarget::~YEventTarget()
{
    // Each Disconnect removes the event from this list through RemoveConnection.
    for (;;) {
        YEventBase* event = nullptr;
        {
            GlobalLockScope scope;
            if (connectedEvents.GetCount() == 0)
                break;
            event = connectedEvents[connectedEvents.GetCount() - 1];
        }
        event->Disconnect(this);
        GlobalLockScope scope;
        RemoveFirst(connectedEvents, event);
    }
}

void YEventTarget::AddConnection(YEventBase* event)
{
    GlobalLockScope scope;
    for (int32_t i = 0; i < connectedEvents.GetCount(); ++i)
        if (connectedEvents[i] == event)
            return;
    connectedEvents.Add(event);
}

void YEventTarget::RemoveConnection(YEventBase* event)
{
    GlobalLockScope scope;
    RemoveFirst(connectedEvents, event);
}

YEvent::~YEvent()
{
    GlobalLockScope scope;
    if (processor != nullptr)
        processor->Remove(this);
    for (int32_t i = 0; i < handlers.GetCount(); ++i)
        if (handlers[i].target != nullptr)
            handlers[i].target->RemoveConnection(this);
    handlers.Clear();
    pending.Clear();
}

void YEvent::Connect(const YHandlerNoAdditionals& handler)
{
    GlobalLockScope scope;
    handlers.Add(handler);
    if (handler.target != nullptr)
        handler.target->AddConnection(this);
}

bool YEvent::FireNow(YOnNotifyParams params)
{
    YArray<YHandlerNoAdditionals> calls;
    {
        GlobalLockScope scope;
        calls = handlers;
    }
    for (int32_t i = 0; i < calls.GetCount(); ++i)
        calls[i].function(calls[i].target, calls[i].context, &params);
    return calls.GetCount() > 0;
}

bool YEvent::Post(YEventProcessor* through, YObject* sender)
{
    GlobalLockScope scope;
    if (handlers.GetCount() == 0)
        return false;
    YOnNotifyParams params;
    params.processor = through;
    params.sender = sender;
    pending.Add(params);
    processor = through;
    through->Enqueue(this);
    return true;
}

void YEvent::DeliverPending()
{
    YOnNotifyParams params;
    {
        GlobalLockScope scope;
        if (pending.GetCount() == 0)
            throw YException(YString(), YString("Index out of range."));
        params = pending[0];
        pending.RemoveAt(0);
    }
    FireNow(params);
}

void YEvent::DropPending()
{
    GlobalLockScope scope;
    if (pending.GetCount() == 0)
        return;
    if (processor != nullptr)
        processor->Remove(this);
    pending.Clear();
}

void YEvent::Disconnect(YEventTarget* target)
{
    GlobalLockScope scope;
    bool removed = false;
    for (int32_t i = handlers.GetCount() - 1; i >= 0; --i)
        if (handlers[i].target == target) {
            handlers.RemoveAt(i);
            removed = true;
        }
    if (removed && target != nullptr)
        target->RemoveConnection(this);
}

void YEventProcessor::Enqueue(YEventBase* event)
{
    GlobalLockScope scope;
    queue.Add(event);
}

void YEventProcessor::Remove(YEventBase* event)
{
    GlobalLockScope scope;
    for (int32_t i = queue.GetCount() - 1; i >= 0; --i)
        if (queue[i] == event)
            queue.RemoveAt(i);
}

int32_t YEventProcessor::GetQueueCount() const
{
    GlobalLockScope scope;
    return queue.GetCount();
}

void YEventProcessor::ProcessEvents()
{
    for (;;) {
        YEventBase* event = nullptr;
        {
            GlobalLockScope scope;
            if (queue.GetCount() == 0)
                return;
            event = queue[0];
            queue.RemoveAt(0);
        }
        event->DeliverPending();
    }
}

YEventProcessor& YGlobalEventProcessor()
{
    static YEventProcessor processor;
    return processor;
}
