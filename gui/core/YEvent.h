#pragma once
// Events of the window system: handler lists that run at once (fire) or later on the GUI
// thread (post through the global event processor). A target remembers the events that hold
// its handlers, so that destroying either side leaves no dangling handler or queued call.
// Every change of a handler list, every post and every queue pop runs under YGlobalLock;
// handlers run without it.
#include <cstdint>

#include "core/YList.h"
#include "core/YObject.h"

class YEventBase;
class YEventProcessor;

class YEventTarget : public YObject
{
public:
    YEventTarget() = default;
    YEventTarget(const YEventTarget&) = delete;
    YEventTarget& operator=(const YEventTarget&) = delete;
    // Disconnects the target from every event that holds one of its handlers.
    ~YEventTarget() override;

    void AddConnection(YEventBase* event);
    void RemoveConnection(YEventBase* event);
    int32_t GetConnectionCount() const { return connectedEvents.GetCount(); }

private:
    YArray<YEventBase*> connectedEvents;
};

// The record every event hands its handlers: the delivering processor (null when fired at
// once) and the sender.
struct YOnNotifyParams
{
    YEventProcessor* processor = nullptr;
    YObject* sender = nullptr;
};

// A handler: a plain function called with its target, a context word and the record.
struct YHandlerNoAdditionals
{
    YEventTarget* target = nullptr;
    intptr_t context = 0;
    void (*function)(YEventTarget* target, intptr_t context, YOnNotifyParams* params) = nullptr;
};

class YEventBase : public YEventTarget
{
public:
    // The oldest pending record to its handlers; throws "Index out of range." without one.
    virtual void DeliverPending() = 0;
    // Forgets the pending records and withdraws the event's queue entries.
    virtual void DropPending() = 0;
    // Removes every handler of the target.
    virtual void Disconnect(YEventTarget* target) = 0;

protected:
    YEventProcessor* processor = nullptr;
};

// The event over YOnNotifyParams, the form the plug-in's requests use.
class YEvent : public YEventBase
{
public:
    YEvent() = default;
    ~YEvent() override;

    void Connect(const YHandlerNoAdditionals& handler);
    // Calls every handler now; true when there was one.
    bool FireNow(YOnNotifyParams params);
    // Queues one delivery in the processor; false (nothing queued) without handlers.
    bool Post(YEventProcessor* through, YObject* sender);
    // Withdraws the posts that have not run yet.
    void CancelPosts() { DropPending(); }
    int32_t GetPendingCount() const { return pending.GetCount(); }

    void DeliverPending() override;
    void DropPending() override;
    void Disconnect(YEventTarget* target) override;

private:
    YArray<YHandlerNoAdditionals> handlers;
    YArray<YOnNotifyParams> pending;
};

class YEventProcessor : public YObject
{
public:
    void Enqueue(YEventBase* event);
    // Removes every queue entry of the event.
    void Remove(YEventBase* event);
    // GUI thread: delivers the queued events, oldest first.
    void ProcessEvents();
    // Called by a finished thread that posted its finish event; nothing here.
    virtual void Notify() {}
    int32_t GetQueueCount() const;

private:
    YArray<YEventBase*> queue;
};

// The one processor that every post goes to.
YEventProcessor& YGlobalEventProcessor();
