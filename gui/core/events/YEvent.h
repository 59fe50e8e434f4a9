#pragma once
// Events of the window system: handler lists over one kind of parameter record, raised at
// once (fire) or later on the GUI thread (post through the global event processor). A target
// remembers the events that hold its handlers, so that destroying either side leaves no
// dangling handler or queued call. Every change of a handler list, every post and every
// queue pop runs under YGlobalLock; handlers run without it. Firing, matching and delivery
// read the handler list without the lock: they belong to the thread that owns the event.
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "graphics/YVector2DT.h"

class YEventBase;
class YEventProcessor;

// Bits of the modifier byte of input events and keyboard shortcuts.
enum YModifier : uint8_t
{
    YModifierLeftButton = 0x01,
    YModifierMiddleButton = 0x02,
    YModifierRightButton = 0x04,
    YModifierButtons = 0x07,
    YModifierCtrl = 0x10,
    YModifierAlt = 0x20,
    YModifierShift = 0x40,
};

class YEventTarget : public YObject
{
public:
    YEventTarget() = default;
    YEventTarget(const YEventTarget&) = delete;
    YEventTarget& operator=(const YEventTarget&) = delete;
    // Disconnects the target from every event that holds one of its handlers.
    ~YEventTarget() override;

    // Lists the event unless it is listed already.
    void AddConnection(YEventBase* event);
    // Forgets the event's first listing, if any.
    void RemoveConnection(YEventBase* event);
    int32_t GetConnectionCount() const;

private:
    YArray<YEventBase*> connectedEvents_;
};

// A handler's function: called with its target, its context word and the record.
using YEventFunction = void (*)(YEventTarget* target, intptr_t context, void* params);

struct YHandlerNoAdditionals
{
    YEventTarget* target = nullptr;
    intptr_t context = 0;
    YEventFunction function = nullptr;
};

// A keyboard-shortcut handler: the key and modifiers it answers to and two data words that
// its calls receive in the record.
struct YKeyboardShortcut
{
    int32_t keyCode = 0;
    uint8_t modifierMask = 0;
    // Set: the mask only has to be contained in the pressed modifiers.
    uint8_t subset = 0;
    // Set: a window-wide shortcut rather than one of the focused control.
    uint8_t global = 0;
    int32_t data1 = 0;
    int32_t data2 = 0;
    YEventTarget* target = nullptr;
    intptr_t context = 0;
    YEventFunction function = nullptr;
};

// Parameter records. Each begins with the delivering processor (null when fired at once;
// a post overwrites it) and the sender.
struct YOnNotifyParams
{
    YEventProcessor* processor = nullptr;
    YObject* sender = nullptr;
};

// The sender is the thread.
struct YOnThreadNotifyParams
{
    YEventProcessor* processor = nullptr;
    YObject* sender = nullptr;
};

struct YOnClickParams
{
    YEventProcessor* processor = nullptr;
    YObject* sender = nullptr;
    int32_t x = 0;
    int32_t y = 0;
};

// The item: a pointer to a list, tree, menu or other item, an index, or a point.
template <class T>
struct YOnItemParams
{
    YEventProcessor* processor = nullptr;
    YObject* sender = nullptr;
    T item{};
};

// The menu bar posts the open menu (or 0) and the chosen item.
struct YOnMenuParams
{
    YEventProcessor* processor = nullptr;
    YObject* sender = nullptr;
    intptr_t menu = 0;
    intptr_t item = 0;
};

// The panel posts what changed (a control or caption button) and the parameter index.
struct YOnPluginParameterChangeParams
{
    YEventProcessor* processor = nullptr;
    YObject* sender = nullptr;
    intptr_t source = 0;
    intptr_t index = 0;
};

// Owns its text, so it is only ever fired at once, never posted.
struct YOnStringParams
{
    YEventProcessor* processor = nullptr;
    YObject* sender = nullptr;
    YString text;
};

struct YOnKeyboardShortcutParams
{
    YEventProcessor* processor = nullptr;
    YObject* sender = nullptr;
    int32_t keyCode = 0;
    uint8_t modifiers = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t global = 0;
    // Filled from the matching handler at delivery.
    int32_t data1 = 0;
    int32_t data2 = 0;
};

namespace YEventDetail {

// Member functions taking a pointer to a record: their class and record type.
template <class M>
struct MemberTraits;
template <class C, class R, class Q>
struct MemberTraits<R (C::*)(Q*)>
{
    using Class = C;
    using Params = Q;
};
template <class C, class R, class Q>
struct MemberTraits<R (C::*)(Q*) noexcept> : MemberTraits<R (C::*)(Q*)>
{};

template <class P>
constexpr bool IsItemRecord = false;
template <class T>
constexpr bool IsItemRecord<YOnItemParams<T>> = true;

// The records with two values after the sender.
template <class P>
constexpr bool IsPairRecord = std::same_as<P, YOnMenuParams> || std::same_as<P, YOnItemParams<YVector2DT<int>>> ||
                              std::same_as<P, YOnPluginParameterChangeParams>;

// YGlobalLock for a scope.
class GlobalLockScope
{
public:
    GlobalLockScope();
    ~GlobalLockScope();
    GlobalLockScope(const GlobalLockScope&) = delete;
    GlobalLockScope& operator=(const GlobalLockScope&) = delete;
};

// A first-in, first-out ring of records that keeps room for MinCapacity entries once it has
// held one, so that steady posting never allocates; above that its capacity follows the count
// in powers of two, both ways. A shrink the heap refuses keeps the larger block.
template <class T>
class Fifo
{
public:
    static constexpr int32_t MinCapacity = 16;

    Fifo() = default;
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;
    ~Fifo()
    {
        Clear();
        std::free(static_cast<void*>(items_));
    }

    int32_t GetCount() const { return count_; }
    int32_t GetCapacity() const { return capacity_; }

    // A failed growth throws "Out of memory." and changes nothing.
    void Push(const T& value)
    {
        if (count_ == capacity_)
            Refit(YContainerStorage::NeededCapacity(count_ + 1), true);
        ::new (static_cast<void*>(items_ + Place(count_))) T(value);
        ++count_;
    }

    // The oldest entry, taken out; the queue must not be empty.
    T PopFront()
    {
        T value(std::move(items_[head_]));
        items_[head_].~T();
        head_ = (head_ + 1) & (capacity_ - 1);
        --count_;
        Shrink();
        return value;
    }

    // Takes back the newest entry (a post whose queue entry failed).
    void PopBack()
    {
        items_[Place(count_ - 1)].~T();
        --count_;
    }

    // The entry at the offset from the oldest one.
    const T& operator[](int32_t offset) const { return items_[Place(offset)]; }

    // Removes every entry equal to value, keeping the order of the others.
    void RemoveAll(const T& value)
    {
        RemoveIf([&value](const T& entry) { return entry == value; });
    }

    // Removes the entries for which remove(entry) answers true, asking once for each entry,
    // oldest first; the others keep their order.
    template <class Remove>
    void RemoveIf(Remove remove)
    {
        int32_t kept = 0;
        for (int32_t i = 0; i < count_; ++i) {
            T& entry = items_[Place(i)];
            if (remove(static_cast<const T&>(entry)))
                continue;
            if (kept != i)
                items_[Place(kept)] = std::move(entry);
            ++kept;
        }
        for (int32_t i = kept; i < count_; ++i)
            items_[Place(i)].~T();
        count_ = kept;
        Shrink();
    }

    // Empties the queue and keeps its room.
    void Clear()
    {
        for (int32_t i = 0; i < count_; ++i)
            items_[Place(i)].~T();
        count_ = 0;
        head_ = 0;
    }
    // Empties the queue and gives its room back.
    void Release()
    {
        Clear();
        std::free(static_cast<void*>(items_));
        items_ = nullptr;
        capacity_ = 0;
    }

private:
    int32_t Place(int32_t offset) const { return (head_ + offset) & (capacity_ - 1); }

    // Halves the room once a quarter of it is used: a queue that hovers at a power of two
    // does not grow and shrink on every post.
    void Shrink()
    {
        if (capacity_ > MinCapacity && count_ <= capacity_ / 4)
            Refit(capacity_ / 2, false);
    }

    // Moves the entries, oldest first, into a block of at least MinCapacity places.
    void Refit(int32_t places, bool growing)
    {
        if (places < MinCapacity)
            places = MinCapacity;
        if (places == capacity_)
            return;
        T* block = static_cast<T*>(std::malloc(static_cast<size_t>(places) * sizeof(T)));
        if (block == nullptr) {
            if (growing)
                YThrowOutOfMemory();
            return;
        }
        for (int32_t i = 0; i < count_; ++i) {
            T& entry = items_[Place(i)];
            ::new (static_cast<void*>(block + i)) T(std::move(entry));
            entry.~T();
        }
        std::free(static_cast<void*>(items_));
        items_ = block;
        capacity_ = places;
        head_ = 0;
    }

    T* items_ = nullptr;
    int32_t capacity_ = 0;
    int32_t head_ = 0;
    int32_t count_ = 0;
};

// One walk over a handler list in progress, kept on the caller's stack. Removals while it
// runs move its place so that every remaining handler keeps its turn, and the death of the
// list ends it before anything of the list is read again.
struct Walk
{
    int32_t index = 0;
    // The count taken once for a delivery; -1 for a firing, which reads the live count.
    int32_t limit = -1;
    bool alive = true;
    Walk* outer = nullptr;
};

// Handlers in connection order, with the walks over them in progress (innermost first).
template <class H>
class HandlerList
{
public:
    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;
    ~HandlerList()
    {
        for (Walk* walk = walks_; walk != nullptr; walk = walk->outer)
            walk->alive = false;
    }

    int32_t GetCount() const { return handlers_.GetCount(); }
    const H& operator[](int32_t index) const { return handlers_[index]; }
    void Add(const H& handler) { handlers_.Add(handler); }

    // Removes every handler of the target; true when there was one.
    bool RemoveTarget(const YEventTarget* target)
    {
        bool removed = false;
        for (int32_t i = handlers_.GetCount() - 1; i >= 0; --i) {
            if (handlers_[i].target != target)
                continue;
            handlers_.RemoveAt(i);
            removed = true;
            for (Walk* walk = walks_; walk != nullptr; walk = walk->outer) {
                if (i <= walk->index)
                    --walk->index;
                if (i < walk->limit)
                    --walk->limit;
            }
        }
        return removed;
    }

    // Calls every handler with the record; see ForEach.
    bool CallAll(void* params, bool fixedCount)
    {
        return ForEach(fixedCount, [params](const H& handler) {
            handler.function(handler.target, handler.context, params);
            return true;
        });
    }

    // Calls call(handler) for each handler in turn; with fixedCount only for the handlers
    // present at the start. Answers whether a call was made. The list, and whatever owns it,
    // may die inside a call: the walk then ends without touching it.
    template <class Call>
    bool ForEach(bool fixedCount, Call call)
    {
        Walk walk;
        walk.limit = fixedCount ? handlers_.GetCount() : -1;
        walk.outer = walks_;
        walks_ = &walk;
        struct Unlink
        {
            Walk& walk;
            Walk*& walks;
            ~Unlink()
            {
                if (walk.alive)
                    walks = walk.outer;
            }
        } unlink{walk, walks_};
        bool called = false;
        for (; walk.index < handlers_.GetCount() && (walk.limit < 0 || walk.index < walk.limit); ++walk.index) {
            // A copy: the call may grow or shrink the list.
            const H handler = handlers_[walk.index];
            called |= call(handler);
            if (!walk.alive)
                break;
        }
        return called;
    }

private:
    YArray<H> handlers_;
    Walk* walks_ = nullptr;
};

} // namespace YEventDetail

// The trampoline of member-function handlers: calls Method on the target with the record.
// The member function travels as the template argument, never in the handler's context.
template <auto Method>
void YEventTrampoline(YEventTarget* target, intptr_t, void* params)
{
    using Traits = YEventDetail::MemberTraits<decltype(Method)>;
    (static_cast<typename Traits::Class*>(target)->*Method)(static_cast<typename Traits::Params*>(params));
}

// The class of a member-function handler.
template <auto Method>
using YEventMemberClass = typename YEventDetail::MemberTraits<decltype(Method)>::Class;

namespace YEventDetail {

// The plain handler record of a member function over the record P.
template <class P, auto Method>
YHandlerNoAdditionals MemberHandler(YEventTarget* target)
{
    using Params = typename MemberTraits<decltype(Method)>::Params;
    static_assert(std::same_as<std::remove_const_t<Params>, P>, "the handler takes another record");
    return YHandlerNoAdditionals{target, 0, &YEventTrampoline<Method>};
}

} // namespace YEventDetail

class YEventBase : public YEventTarget
{
public:
    // The oldest pending record to its handlers; throws "Index out of range." without one.
    virtual void DeliverPending() = 0;
    // Forgets the pending records and withdraws the event's queue entries.
    virtual void DropPending() = 0;
    // Removes every handler of the target and tells the target.
    virtual void Disconnect(YEventTarget* target) = 0;

protected:
    // The processor of the most recent post, whose queue entries a drop or the event's death
    // withdraws.
    YEventProcessor* processor_ = nullptr;
};

class YEventProcessor : public YObject
{
public:
    // Installs the step by which a finished thread with a processor posts its finish event.
    YEventProcessor();
    YEventProcessor(const YEventProcessor&) = delete;
    YEventProcessor& operator=(const YEventProcessor&) = delete;
    // Frees the queue without delivering anything.
    ~YEventProcessor() override = default;

    // Queues one delivery of the event; a failed growth throws "Out of memory.".
    void Enqueue(YEventBase* event);
    // Removes every queue entry of the event.
    void Remove(YEventBase* event);
    // Removes the entries of the event for which drop(k) answers true, k counting the event's
    // entries from the oldest one on; the others keep their places.
    template <class Drop>
    void RemoveEntriesOf(YEventBase* event, Drop drop)
    {
        YEventDetail::GlobalLockScope lock;
        int32_t k = 0;
        queue_.RemoveIf([&](YEventBase* const& entry) { return entry == event && drop(k++); });
    }
    // GUI thread: delivers the queued events, oldest first, including those that handlers
    // post meanwhile. An exception of a delivery leaves the drain; the rest stays queued.
    void ProcessEvents();
    // Called by a finished thread that posted its finish event; nothing here.
    virtual void Notify() {}
    int32_t GetQueueCount() const;
    // The library's shut-down: gives the room of an empty queue back (the processor itself
    // is never destroyed, and an unloaded library leaves nothing that reaches the room).
    void ReleaseEmptyQueue();

private:
    YEventDetail::Fifo<YEventBase*> queue_;
};

// The one processor that every post goes to; it lives as long as the process.
YEventProcessor& YGlobalEventProcessor();

template <class P, class H = YHandlerNoAdditionals>
class YEvent : public YEventBase
{
    static constexpr bool IsShortcut = std::same_as<H, YKeyboardShortcut>;

public:
    YEvent() = default;
    // Withdraws the queued deliveries and unregisters from every handler's target.
    ~YEvent() override
    {
        YEventDetail::GlobalLockScope lock;
        if (processor_ != nullptr)
            processor_->Remove(this);
        for (int32_t i = 0; i < handlers_.GetCount(); ++i)
            if (handlers_[i].target != nullptr)
                handlers_[i].target->RemoveConnection(this);
    }

    // Appends the handler and registers the event at its target.
    void Connect(const H& handler)
    {
        YEventDetail::GlobalLockScope lock;
        handlers_.Add(handler);
        if (handler.target != nullptr)
            handler.target->AddConnection(this);
    }

    // Connects a member function of the target: event.Connect<&Panel::OnClick>(panel).
    template <auto Method>
    requires std::same_as<H, YHandlerNoAdditionals>
    void Connect(YEventMemberClass<Method>* target) { Connect(YEventDetail::MemberHandler<P, Method>(target)); }

    void ConnectString(const H& handler) requires std::same_as<P, YOnStringParams> { Connect(handler); }

    // Calls every handler now with the caller's record, including those connected by a call
    // meanwhile; true when a call was made.
    bool FireNow(P params) { return handlers_.CallAll(&params, false); }

    int32_t GetHandlerCount() const { return handlers_.GetCount(); }

    // Queues one delivery of the record (its processor set to the given one); false, and
    // nothing queued, while the event has no handler.
    bool Post(YEventProcessor* through, P params) requires(!IsShortcut)
    {
        YEventDetail::GlobalLockScope lock;
        if (handlers_.GetCount() == 0)
            return false;
        Queue(through, params);
        return true;
    }

    bool PostClick(YEventProcessor* through, YObject* sender, int32_t x,
                   int32_t y) requires std::same_as<P, YOnClickParams>
    {
        return Post(through, YOnClickParams{nullptr, sender, x, y});
    }

    // Records with one value after the sender: items by pointer or index.
    template <class V>
    requires YEventDetail::IsItemRecord<P> && requires(YObject* sender, V value) { P{nullptr, sender, value}; }
    bool PostWithValues(YEventProcessor* through, YObject* sender, V value)
    {
        return Post(through, P{nullptr, sender, value});
    }

    // Records with two values after the sender: the menu, point-item and parameter-change
    // records.
    template <class A, class B>
    requires YEventDetail::IsPairRecord<P> && requires(YObject* sender, A first, B second)
    {
        P{nullptr, sender, first, second};
    }
    bool PostWithThreeValues(YEventProcessor* through, YObject* sender, A first, B second)
    {
        return Post(through, P{nullptr, sender, first, second});
    }

    // Queues the record, its mouse-button bits cleared, only when a handler matches it.
    bool PostShortcut(YEventProcessor* through, P params) requires IsShortcut
    {
        YEventDetail::GlobalLockScope lock;
        if (handlers_.GetCount() == 0)
            return false;
        params.modifiers &= static_cast<uint8_t>(~YModifierButtons);
        for (int32_t i = 0; i < handlers_.GetCount(); ++i)
            if (Matches(handlers_[i], params.keyCode, params.modifiers, params.global != 0)) {
                Queue(through, params);
                return true;
            }
        return false;
    }

    // Whether a handler of the window-wide set (global) or of the control's own set answers
    // the key with exactly these modifiers.
    bool MatchShortcut(int32_t keyCode, uint8_t modifiers, bool global = false) const requires IsShortcut
    {
        for (int32_t i = 0; i < handlers_.GetCount(); ++i)
            if (Matches(handlers_[i], keyCode, modifiers, global))
                return true;
        return false;
    }

    // A handler whose target is another event of this kind: posts the record on to the
    // processor that delivered it, or fires the other event at once when it was fired.
    static void Forward(YEventTarget* target, intptr_t, void* params) requires(!IsShortcut)
    {
        auto* to = static_cast<YEvent*>(target);
        P& record = *static_cast<P*>(params);
        if (record.processor != nullptr)
            to->Post(record.processor, record);
        else
            to->FireNow(record);
    }

    void DeliverPending() override
    {
        P params = TakeOldest();
        // Only the handlers present now; handlers connected by a call wait for the next one.
        if constexpr (IsShortcut) {
            handlers_.ForEach(true, [&](const H& handler) {
                if (!Matches(handler, params.keyCode, params.modifiers, params.global != 0))
                    return false;
                params.data1 = handler.data1;
                params.data2 = handler.data2;
                handler.function(handler.target, handler.context, &params);
                return true;
            });
        } else {
            handlers_.CallAll(&params, true);
        }
    }

    void DropPending() override
    {
        YEventDetail::GlobalLockScope lock;
        if (pending_.GetCount() == 0)
            return;
        if (processor_ != nullptr)
            processor_->Remove(this);
        pending_.Clear();
    }

    // Forgets the pending records for which match(record) answers true and withdraws their
    // queue entries; the others are delivered as they would have been. For records that
    // point at something about to be freed.
    template <class Match>
    void DropPendingIf(Match match)
    {
        YEventDetail::GlobalLockScope lock;
        if (pending_.GetCount() == 0)
            return;
        // The event's k-th queue entry delivers its k-th pending record.
        if (processor_ != nullptr)
            processor_->RemoveEntriesOf(this, [&](int32_t k) { return k < pending_.GetCount() && match(pending_[k]); });
        pending_.RemoveIf(match);
    }

    void Disconnect(YEventTarget* target) override
    {
        YEventDetail::GlobalLockScope lock;
        if (handlers_.RemoveTarget(target) && target != nullptr)
            target->RemoveConnection(this);
    }

    int32_t GetPendingCount() const
    {
        YEventDetail::GlobalLockScope lock;
        return pending_.GetCount();
    }

private:
    static bool Matches(const YKeyboardShortcut& handler, int32_t keyCode, uint8_t modifiers, bool global)
    {
        if ((handler.global != 0) != global || handler.keyCode != keyCode)
            return false;
        if (handler.subset != 0)
            return (modifiers & handler.modifierMask) == handler.modifierMask;
        return modifiers == handler.modifierMask;
    }

    // Under the lock: one pending record and one queue entry, or neither.
    void Queue(YEventProcessor* through, P& params)
    {
        static_assert(std::is_trivially_copyable_v<P>, "records that own members are only fired at once");
        params.processor = through;
        processor_ = through;
        pending_.Push(params);
        try {
            through->Enqueue(this);
        } catch (...) {
            pending_.PopBack();
            throw;
        }
    }

    P TakeOldest()
    {
        YEventDetail::GlobalLockScope lock;
        if (pending_.GetCount() == 0)
            YThrowIndexOutOfRange();
        return pending_.PopFront();
    }

    YEventDetail::HandlerList<H> handlers_;
    YEventDetail::Fifo<P> pending_;
};

// The keyboard-shortcut event of controls and windows.
class YOnKeyboardShortcut : public YEvent<YOnKeyboardShortcutParams, YKeyboardShortcut>
{};

// A handler list that is only ever called at once: no processor, no pending records, and
// its targets are not told about it (their owner disconnects them).
template <class P, class H = YHandlerNoAdditionals>
class YCallback : public YObject
{
public:
    YCallback() = default;
    YCallback(const YCallback&) = delete;
    YCallback& operator=(const YCallback&) = delete;

    void Connect(const H& handler)
    {
        YEventDetail::GlobalLockScope lock;
        handlers_.Add(handler);
    }

    template <auto Method>
    requires std::same_as<H, YHandlerNoAdditionals>
    void Connect(YEventMemberClass<Method>* target) { Connect(YEventDetail::MemberHandler<P, Method>(target)); }

    // Calls every handler at once, including those connected by a call meanwhile.
    void Call(P params) { handlers_.CallAll(&params, false); }

    // Removes every handler of the target.
    virtual void Disconnect(YEventTarget* target)
    {
        YEventDetail::GlobalLockScope lock;
        handlers_.RemoveTarget(target);
    }

    int32_t GetHandlerCount() const { return handlers_.GetCount(); }

private:
    YEventDetail::HandlerList<H> handlers_;
};

class YThread;

// A thread's finish event: posted through the thread's event processor once its body and
// AfterRun are done, with the thread as sender. Made on the first call and owned by the
// thread; connect before the thread starts.
using YThreadFinishEvent = YEvent<YOnThreadNotifyParams>;
YThreadFinishEvent& YGetThreadFinishEvent(YThread& thread);
