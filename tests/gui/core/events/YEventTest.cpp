// Events: firing and posting, the order of deliveries, handlers that change the event while it
// runs, keyboard shortcuts, forwarding, callbacks and the allocation-free steady state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "gui/core/events/YEvent.h"
#include "support/YAllocationCounter.h"

namespace {

// Records every click it receives, and runs an optional action inside the call.
class ClickLog : public YEventTarget
{
public:
    void OnClick(YOnClickParams* params)
    {
        // Copies the record before the action runs, so the log holds this call even if the action
        // posts more, throws or destroys the event.
        calls.push_back(*params);
        if (action)
            action(*params);
    }
    std::vector<YOnClickParams> calls;
    std::function<void(const YOnClickParams&)> action;
};

// A raw handler function: counts its calls into the context's int.
void CountInto(YEventTarget*, intptr_t context, void*)
{
    // The context word carries the address of the counter, which must therefore outlive the
    // connection.
    ++*reinterpret_cast<int*>(context);
}

// The target receives no call itself; it ties the handler to a lifetime, so destroying the target
// takes the handler away.
YHandlerNoAdditionals Counter(YEventTarget* target, int& count)
{
    return YHandlerNoAdditionals{target, reinterpret_cast<intptr_t>(&count), &CountInto};
}

TEST(YEvent, PostWithoutHandlersQueuesNothing)
{
    YEventProcessor processor;
    YEvent<YOnNotifyParams> event;
    // With nobody connected there is nothing to queue, and false tells the caller so. FireNow
    // below answers the same way.
    EXPECT_FALSE(event.Post(&processor, YOnNotifyParams{}));
    EXPECT_EQ(processor.GetQueueCount(), 0);
    processor.ProcessEvents();
    EXPECT_FALSE(event.FireNow(YOnNotifyParams{}));
}

TEST(YEvent, PostsAreDeliveredInPostingOrderEachWithItsOwnRecord)
{
    YEventProcessor processor;
    ClickLog log;
    YObject sender;
    YEvent<YOnClickParams> first;
    YEvent<YOnClickParams> second;
    first.Connect<&ClickLog::OnClick>(&log);
    second.Connect<&ClickLog::OnClick>(&log);
    // One target on two events counts as two connections.
    EXPECT_EQ(log.GetConnectionCount(), 2);

    EXPECT_TRUE(first.PostClick(&processor, &sender, 1, 10));
    EXPECT_TRUE(first.PostClick(&processor, &sender, 2, 20));
    // Whatever the caller puts in the processor field, the post sets it.
    EXPECT_TRUE(first.Post(&processor, YOnClickParams{&YGlobalEventProcessor(), &sender, 3, 30}));
    EXPECT_TRUE(second.PostClick(&processor, nullptr, 4, 40));
    EXPECT_EQ(processor.GetQueueCount(), 4);
    EXPECT_TRUE(log.calls.empty());

    processor.ProcessEvents();
    ASSERT_EQ(log.calls.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log.calls[i].x, i + 1);
        // Position i carries x = i + 1 and y = 10 * (i + 1), so a record mixed up with another
        // post of the same event would show.
        EXPECT_EQ(log.calls[i].y, 10 * (i + 1));
        EXPECT_EQ(log.calls[i].processor, &processor);
        // The first three come from first with a sender; the fourth was posted by second with
        // null.
        EXPECT_EQ(log.calls[i].sender, i < 3 ? &sender : nullptr);
    }
    EXPECT_EQ(processor.GetQueueCount(), 0);
    EXPECT_EQ(first.GetPendingCount(), 0);

    // Fired at once, the record arrives as given.
    EXPECT_TRUE(first.FireNow(YOnClickParams{nullptr, &sender, 5, 50}));
    // The processor field stays null because an immediate call goes through no queue; a handler
    // can tell the two modes apart by it.
    EXPECT_EQ(log.calls.back().processor, nullptr);
    EXPECT_EQ(log.calls.back().x, 5);
}

TEST(YEvent, AHandlerThatPostsTheSameEventSeesItLaterInTheSameDrain)
{
    YEventProcessor processor;
    ClickLog log;
    YEvent<YOnClickParams> event;
    YEvent<YOnClickParams> other;
    event.Connect<&ClickLog::OnClick>(&log);
    other.Connect<&ClickLog::OnClick>(&log);
    log.action = [&](const YOnClickParams& params) {
        // This bound ends the chain. ProcessEvents runs until the queue is empty, posts made
        // meanwhile included, so a handler that reposted without end would keep it from returning.
        if (params.x < 3)
            event.PostClick(&processor, nullptr, params.x + 1, 0);
    };
    event.PostClick(&processor, nullptr, 1, 0);
    // 100 is not below 3, so this delivery posts nothing and only marks its place in the order.
    other.PostClick(&processor, nullptr, 100, 0);
    processor.ProcessEvents();
    // The re-posts run after everything queued before them.
    ASSERT_EQ(log.calls.size(), 4u);
    EXPECT_EQ(log.calls[0].x, 1);
    EXPECT_EQ(log.calls[1].x, 100);
    EXPECT_EQ(log.calls[2].x, 2);
    EXPECT_EQ(log.calls[3].x, 3);
    EXPECT_EQ(processor.GetQueueCount(), 0);
}

TEST(YEvent, PostsDuringADrainKeepTheirOrderWhileTheQueueGrows)
{
    // Ten posts, then forty more from inside the first delivery: the queue and the pending
    // list grow while their oldest entry is not at the start of their room.
    YEventProcessor processor;
    ClickLog log;
    YEvent<YOnClickParams> event;
    event.Connect<&ClickLog::OnClick>(&log);
    log.action = [&](const YOnClickParams& params) {
        // Only the first delivery posts. At that moment 1 to 9 are still waiting, so 10 to 49 must
        // line up behind them even if the storage is moved.
        if (params.x == 0)
            for (int i = 10; i < 50; ++i)
                event.PostClick(&processor, nullptr, i, 0);
    };
    for (int i = 0; i < 10; ++i)
        event.PostClick(&processor, nullptr, i, 0);
    processor.ProcessEvents();
    ASSERT_EQ(log.calls.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(log.calls[i].x, i);
}

TEST(YEvent, HandlersConnectedDuringAFiringRunInItButNotInADelivery)
{
    YEventProcessor processor;
    YEventTarget target;
    YEvent<YOnNotifyParams> event;
    int late = 0;
    int connector = 0;
    bool connectNow = true;
    struct Connector : YEventTarget
    {
        std::function<void()> run;
        void OnNotify(YOnNotifyParams*) { run(); }
    } source;
    source.run = [&] {
        ++connector;
        // Connects once per arming; without the gate, each run would add another handler and the
        // counts below would no longer add up.
        if (connectNow) {
            connectNow = false;
            event.Connect(Counter(&target, late));
        }
    };
    event.Connect<&Connector::OnNotify>(&source);

    // The connector runs first and adds the counter behind itself; an immediate firing still
    // reaches it, so late is 1 after one call.
    EXPECT_TRUE(event.FireNow(YOnNotifyParams{}));
    EXPECT_EQ(late, 1);

    connectNow = true;
    late = 0;
    event.Post(&processor, YOnNotifyParams{});
    processor.ProcessEvents();
    EXPECT_EQ(connector, 2);
    EXPECT_EQ(late, 1); // the handler of the firing, not the one connected now
    // Two counters are connected by now and the connector adds no more, so late goes from 1 to 3.
    event.Post(&processor, YOnNotifyParams{});
    processor.ProcessEvents();
    EXPECT_EQ(late, 3); // both connected handlers
}

TEST(YEvent, HandlersRemovedDuringACallAreSkippedAndTheOthersKeepTheirTurn)
{
    YEventProcessor processor;
    YEvent<YOnNotifyParams> event;
    int counts[4] = {};
    std::unique_ptr<YEventTarget> targets[4];
    for (auto& target : targets)
        target = std::make_unique<YEventTarget>();
    struct Remover : YEventTarget
    {
        std::function<void()> run;
        void OnNotify(YOnNotifyParams*) { run(); }
    } remover;

    // Handlers: 0, remover, 1, 2, 3. The remover destroys the first target (before it) and
    // the third (after it); handlers 1 and 3 must still run, 2 must not.
    event.Connect(Counter(targets[0].get(), counts[0]));
    event.Connect<&Remover::OnNotify>(&remover);
    for (int i = 1; i < 4; ++i)
        event.Connect(Counter(targets[i].get(), counts[i]));
    remover.run = [&] {
        // Removing a handler in front of the running one shifts the later ones forward. A walk
        // that only counted positions would then skip handler 1.
        targets[0].reset();
        targets[2].reset();
    };
    event.Post(&processor, YOnNotifyParams{});
    processor.ProcessEvents();
    // Handler 0 had its turn before the remover ran, so its one call stands.
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(counts[3], 1);

    // The same while firing at once; the remover also disconnects itself.
    remover.run = [&] {
        // Handler 1 goes before its turn in this round and stays at 1, while handler 3 is still
        // reached and gets to 2.
        targets[1].reset();
        // The remover takes itself off while its own call is running, so the walk must cope with
        // losing the current entry.
        event.Disconnect(&remover);
    };
    event.FireNow(YOnNotifyParams{});
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[3], 2);
    EXPECT_EQ(remover.GetConnectionCount(), 0);
}

TEST(YEvent, AHandlerMayDestroyTheEventItRunsIn)
{
    YEventProcessor processor;
    ClickLog log;
    YEvent<YOnClickParams> survivor;
    // Held by pointer so that the handler can destroy it in the middle of its own delivery.
    auto doomed = std::make_unique<YEvent<YOnClickParams>>();
    int after = 0;
    YEventTarget counterTarget;
    doomed->Connect<&ClickLog::OnClick>(&log);
    doomed->Connect(Counter(&counterTarget, after));
    survivor.Connect<&ClickLog::OnClick>(&log);
    log.action = [&](const YOnClickParams& params) {
        // Only the first post triggers this. Its sibling with x = 2 is still queued then and must
        // vanish together with the event.
        if (params.x == 1)
            doomed.reset();
    };
    doomed->PostClick(&processor, nullptr, 1, 0);
    doomed->PostClick(&processor, nullptr, 2, 0);
    survivor.PostClick(&processor, nullptr, 3, 0);
    processor.ProcessEvents();
    // The walk over the dead event stops; its second post went with it.
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[1].x, 3);
    // Connected behind the log on the dead event, this handler would have been next, and it never
    // gets its turn.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(counterTarget.GetConnectionCount(), 0);
    // Only the connection to survivor is left; the destroyed event took back its own.
    EXPECT_EQ(log.GetConnectionCount(), 1);
}

TEST(YEvent, DestroyedEventsAndTargetsLeaveNothingBehind)
{
    YEventProcessor processor;
    ClickLog log;
    YEvent<YOnClickParams> kept;
    kept.Connect<&ClickLog::OnClick>(&log);
    {
        YEvent<YOnClickParams> doomed;
        doomed.Connect<&ClickLog::OnClick>(&log);
        doomed.PostClick(&processor, nullptr, 1, 0);
        // Queued between the two posts of the doomed event, so entries have to be removed on both
        // sides of one that stays.
        kept.PostClick(&processor, nullptr, 2, 0);
        doomed.PostClick(&processor, nullptr, 3, 0);
        EXPECT_EQ(processor.GetQueueCount(), 3);
        EXPECT_EQ(log.GetConnectionCount(), 2);
    }
    EXPECT_EQ(processor.GetQueueCount(), 1);
    EXPECT_EQ(log.GetConnectionCount(), 1);
    processor.ProcessEvents();
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].x, 2);

    // A dead target's handlers go; its queued post still pops and reaches the others.
    int remaining = 0;
    YEventTarget other;
    kept.Connect(Counter(&other, remaining));
    {
        // Destroyed while a post is pending. The record belongs to the event and not to a target,
        // so the remaining handlers still receive it.
        ClickLog gone;
        kept.Connect<&ClickLog::OnClick>(&gone);
        kept.PostClick(&processor, nullptr, 4, 0);
    }
    processor.ProcessEvents();
    EXPECT_EQ(remaining, 1);
    EXPECT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(processor.GetQueueCount(), 0);

    // Dropped records withdraw their queue entries.
    kept.PostClick(&processor, nullptr, 5, 0);
    kept.PostClick(&processor, nullptr, 6, 0);
    EXPECT_EQ(kept.GetPendingCount(), 2);
    // Drops the records but not the handlers: the queue is empty, so the drain that follows
    // delivers nothing.
    kept.DropPending();
    EXPECT_EQ(processor.GetQueueCount(), 0);
    processor.ProcessEvents();
    EXPECT_EQ(log.calls.size(), 2u);
}

TEST(YEvent, DroppingSomeRecordsKeepsTheOthersInTheirPlaces)
{
    YEventProcessor processor;
    ClickLog log;
    YEvent<YOnClickParams> first;
    YEvent<YOnClickParams> second;
    first.Connect<&ClickLog::OnClick>(&log);
    second.Connect<&ClickLog::OnClick>(&log);
    // Odd numbers go to first and even ones to second, so the queue alternates between the events.
    for (int x = 1; x <= 5; ++x)
        (x % 2 != 0 ? first : second).PostClick(&processor, nullptr, x, 0);
    // The queue entry that goes must be the one belonging to 3. An event's deliveries take its
    // oldest record, so removing the last entry instead would let 5 run in 3's place and give 1,
    // 2, 5, 4.
    first.DropPendingIf([](const YOnClickParams& params) { return params.x == 3; });
    EXPECT_EQ(first.GetPendingCount(), 2);
    EXPECT_EQ(processor.GetQueueCount(), 4);
    processor.ProcessEvents();
    std::vector<int> delivered;
    for (const YOnClickParams& call : log.calls)
        delivered.push_back(call.x);
    EXPECT_EQ(delivered, (std::vector<int>{1, 2, 4, 5}));
}

TEST(YEvent, FailedDeliveriesLeaveTheRestQueued)
{
    YEventProcessor processor;
    ClickLog log;
    YEvent<YOnClickParams> event;
    event.Connect<&ClickLog::OnClick>(&log);

    // A queue entry without a record.
    YEvent<YOnClickParams> empty;
    empty.Connect<&ClickLog::OnClick>(&log);
    // Queues the event directly, past Post, so its turn comes without a record to deliver, and the
    // drain throws.
    processor.Enqueue(&empty);
    event.PostClick(&processor, nullptr, 1, 0);
    EXPECT_THROW(processor.ProcessEvents(), YException);
    // The failing entry has already been taken off when the exception leaves, so the next drain
    // goes on with the post behind it and does not fail again.
    EXPECT_EQ(processor.GetQueueCount(), 1);
    processor.ProcessEvents();
    ASSERT_EQ(log.calls.size(), 1u);

    // A handler that throws.
    log.action = [](const YOnClickParams& params) {
        if (params.x == 2)
            throw YException(YString(), YString("handler failed"));
    };
    event.PostClick(&processor, nullptr, 2, 0);
    event.PostClick(&processor, nullptr, 3, 0);
    EXPECT_THROW(processor.ProcessEvents(), YException);
    // The same holds when the handler throws: 2 is used up and isn't delivered a second time, and
    // 3 waits for the next drain.
    EXPECT_EQ(processor.GetQueueCount(), 1);
    processor.ProcessEvents();
    EXPECT_EQ(log.calls.back().x, 3);
}

TEST(YEvent, ValueFormsFillTheirRecords)
{
    YEventProcessor processor;
    YObject sender;
    // The handlers copy what they need, so the checks after the drain do not depend on the
    // delivered records still existing.
    struct Receiver : YEventTarget
    {
        void OnIndex(YOnItemParams<int>* params) { index = params->item; }
        void OnItem(YOnItemParams<YObject*>* params) { item = params->item; }
        void OnPoint(YOnItemParams<YVector2DT<int>>* params) { point = params->item; }
        void OnMenu(YOnMenuParams* params) { menu = *params; }
        void OnChange(YOnPluginParameterChangeParams* params) { change = *params; }
        int index = 0;
        YObject* item = nullptr;
        YVector2DT<int> point;
        YOnMenuParams menu;
        YOnPluginParameterChangeParams change;
    } receiver;
    YEvent<YOnItemParams<int>> indexEvent;
    YEvent<YOnItemParams<YObject*>> itemEvent;
    YEvent<YOnItemParams<YVector2DT<int>>> pointEvent;
    YEvent<YOnMenuParams> menuEvent;
    YEvent<YOnPluginParameterChangeParams> changeEvent;
    indexEvent.Connect<&Receiver::OnIndex>(&receiver);
    itemEvent.Connect<&Receiver::OnItem>(&receiver);
    pointEvent.Connect<&Receiver::OnPoint>(&receiver);
    menuEvent.Connect<&Receiver::OnMenu>(&receiver);
    changeEvent.Connect<&Receiver::OnChange>(&receiver);

    YObject chosen;
    // Squeezed through 32 bits this value would become 0, and wide + 5 would become 5, so a
    // narrowed word shows up in the checks. The shift needs an intptr_t of more than 40 bits.
    const intptr_t wide = static_cast<intptr_t>(1) << 40; // pointer-sized words keep every bit
    EXPECT_TRUE(indexEvent.PostWithValues(&processor, &sender, 7));
    EXPECT_TRUE(itemEvent.PostWithValues(&processor, &sender, &chosen));
    // The two values fill the fields behind processor and sender in order: x and y here, menu and
    // item next, then source and index.
    EXPECT_TRUE(pointEvent.PostWithThreeValues(&processor, &sender, 3, 4));
    EXPECT_TRUE(menuEvent.PostWithThreeValues(&processor, &sender, wide, reinterpret_cast<intptr_t>(&chosen)));
    EXPECT_TRUE(changeEvent.PostWithThreeValues(&processor, &sender, reinterpret_cast<intptr_t>(&chosen), wide + 5));
    processor.ProcessEvents();
    EXPECT_EQ(receiver.index, 7);
    EXPECT_EQ(receiver.item, &chosen);
    EXPECT_EQ(receiver.point.x, 3);
    EXPECT_EQ(receiver.point.y, 4);
    EXPECT_EQ(receiver.menu.processor, &processor);
    EXPECT_EQ(receiver.menu.sender, &sender);
    EXPECT_EQ(receiver.menu.menu, wide);
    EXPECT_EQ(receiver.menu.item, reinterpret_cast<intptr_t>(&chosen));
    EXPECT_EQ(receiver.change.source, reinterpret_cast<intptr_t>(&chosen));
    EXPECT_EQ(receiver.change.index, wide + 5);
}

TEST(YEvent, StringEventsFireAtOnce)
{
    struct Receiver : YEventTarget
    {
        void OnText(YOnStringParams* params) { text = params->text; }
        YString text;
    } receiver;
    YEvent<YOnStringParams> event;
    // Takes a ready-made handler record, so the trampoline that calls the member function is named
    // by hand.
    event.ConnectString(YHandlerNoAdditionals{&receiver, 0, &YEventTrampoline<&Receiver::OnText>});
    EXPECT_TRUE(event.FireNow(YOnStringParams{nullptr, nullptr, YString("renamed")}));
    EXPECT_EQ(receiver.text, YString("renamed"));
}

TEST(YEvent, ForwardKeepsTheDeliveryMode)
{
    YEventProcessor processor;
    ClickLog log;
    YEvent<YOnClickParams> source;
    YEvent<YOnClickParams> target;
    target.Connect<&ClickLog::OnClick>(&log);
    // The handler's target is itself an event, so a chain is an ordinary connection and is counted
    // like one.
    source.Connect(YHandlerNoAdditionals{&target, 0, &YEvent<YOnClickParams>::Forward});
    EXPECT_EQ(target.GetConnectionCount(), 1);

    // Fired: the target fires at once.
    source.FireNow(YOnClickParams{nullptr, nullptr, 1, 0});
    ASSERT_EQ(log.calls.size(), 1u);
    // Null shows that the forwarded call was immediate too and did not pass through a queue.
    EXPECT_EQ(log.calls[0].processor, nullptr);

    // Posted: the target is posted to the same processor, delivered in the same drain.
    source.PostClick(&processor, nullptr, 2, 0);
    EXPECT_EQ(log.calls.size(), 1u);
    // Two steps in one drain: the source's entry runs Forward, which posts to the target, and the
    // loop then finds that new entry.
    processor.ProcessEvents();
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[1].x, 2);
    EXPECT_EQ(log.calls[1].processor, &processor);
    EXPECT_EQ(processor.GetQueueCount(), 0);
}

TEST(YCallback, CallsAtOnceAndForgetsDisconnectedTargets)
{
    ClickLog log;
    ClickLog other;
    // Declared last, so it is destroyed before the two targets it points to, which do not know of
    // it.
    YCallback<YOnClickParams> callback;
    callback.Connect<&ClickLog::OnClick>(&log);
    callback.Connect<&ClickLog::OnClick>(&other);
    EXPECT_EQ(log.GetConnectionCount(), 0); // targets are not told about callbacks
    // Log is called first and adds a second registration of other, so the same call reaches other
    // twice.
    log.action = [&](const YOnClickParams&) { callback.Connect<&ClickLog::OnClick>(&other); };
    callback.Call(YOnClickParams{nullptr, nullptr, 1, 2});
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(other.calls.size(), 2u); // connected during the call, called in it
    // Cleared so that the next call does not connect other again.
    log.action = nullptr;
    // One call removes both registrations of other, and only the log's is left.
    callback.Disconnect(&other);
    EXPECT_EQ(callback.GetHandlerCount(), 1);
    callback.Call(YOnClickParams{});
    EXPECT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(other.calls.size(), 2u);
}

// Shortcut handlers: a Ctrl+S handler (subset or exact), its data words, and the match forms.
class ShortcutLog : public YEventTarget
{
public:
    void OnShortcut(YOnKeyboardShortcutParams* params) { calls.push_back(*params); }
    YKeyboardShortcut Handler(int32_t key, uint8_t mask, bool subset, bool global, int32_t data)
    {
        YKeyboardShortcut shortcut;
        shortcut.keyCode = key;
        shortcut.modifierMask = mask;
        shortcut.subset = subset ? 1 : 0;
        shortcut.global = global ? 1 : 0;
        shortcut.data1 = data;
        // The negated value makes the two data words differ, so swapping them would be noticed.
        shortcut.data2 = -data;
        shortcut.target = this;
        shortcut.function = &YEventTrampoline<&ShortcutLog::OnShortcut>;
        return shortcut;
    }
    std::vector<YOnKeyboardShortcutParams> calls;
};

// The processor is left unset, since PostShortcut fills it in; the fixed point lets a test
// recognise the record on arrival.
YOnKeyboardShortcutParams Keys(int32_t key, uint8_t modifiers, bool global = false)
{
    YOnKeyboardShortcutParams params;
    params.keyCode = key;
    params.modifiers = modifiers;
    params.x = 12;
    params.y = 34;
    params.global = global ? 1 : 0;
    return params;
}

TEST(YOnKeyboardShortcut, MatchesByKeyModifiersAndSet)
{
    constexpr int32_t KeyS = 'S';
    struct Case
    {
        uint8_t mask;
        bool subset;
        uint8_t pressed;
        bool matches;
    };
    // With subset set, the pressed modifiers may hold more than the mask but must include all of
    // it; without it, they must equal the mask. Ctrl+Shift thus matches a Ctrl handler only in the
    // subset form, and plain Ctrl never satisfies a Ctrl+Shift mask.
    const Case cases[] = {
        {YModifierCtrl, true, YModifierCtrl | YModifierShift, true},
        {YModifierCtrl, false, YModifierCtrl | YModifierShift, false},
        {YModifierCtrl, false, YModifierCtrl, true},
        {YModifierCtrl | YModifierShift, true, YModifierCtrl, false},
        // Button bits are cleared before matching.
        {YModifierCtrl, false, YModifierCtrl | YModifierLeftButton, true},
        {0, false, YModifierRightButton | YModifierMiddleButton, true},
    };
    for (const Case& c : cases) {
        // Names the failing row, as all of them share the same checks.
        SCOPED_TRACE(testing::Message() << "mask " << int(c.mask) << " subset " << c.subset << " pressed "
                                        << int(c.pressed));
        YEventProcessor processor;
        ShortcutLog log;
        YOnKeyboardShortcut event;
        event.Connect(log.Handler(KeyS, c.mask, c.subset, false, 5));
        // The match is tested while posting: without a matching handler the answer is false and
        // nothing enters the queue.
        EXPECT_EQ(event.PostShortcut(&processor, Keys(KeyS, c.pressed)), c.matches);
        EXPECT_EQ(processor.GetQueueCount(), c.matches ? 1 : 0);
        processor.ProcessEvents();
        ASSERT_EQ(log.calls.size(), c.matches ? 1u : 0u);
        if (c.matches) {
            // The handler receives the modifiers already cleared of button bits, not as they were
            // pressed.
            EXPECT_EQ(log.calls[0].modifiers, c.pressed & ~YModifierButtons);
            EXPECT_EQ(log.calls[0].processor, &processor);
            EXPECT_EQ(log.calls[0].x, 12);
            EXPECT_EQ(log.calls[0].data1, 5);
            EXPECT_EQ(log.calls[0].data2, -5);
        }
    }
}

TEST(YOnKeyboardShortcut, DeliveryCallsOnlyMatchingHandlersWithTheirData)
{
    YEventProcessor processor;
    ShortcutLog log;
    YOnKeyboardShortcut event;
    event.Connect(log.Handler('S', YModifierCtrl, false, false, 1));
    event.Connect(log.Handler('S', YModifierCtrl, true, false, 2));
    event.Connect(log.Handler('S', YModifierCtrl, false, true, 3)); // window-wide
    event.Connect(log.Handler('Z', YModifierCtrl, false, false, 4));
    event.Connect(log.Handler('S', YModifierCtrl | YModifierShift, false, false, 5));

    // With the button bit cleared this is plain Ctrl+S: 1 matches exactly and 2 as a subset. 3
    // belongs to the global set, 4 has another key and 5 also wants Shift.
    EXPECT_TRUE(event.PostShortcut(&processor, Keys('S', YModifierCtrl | YModifierLeftButton)));
    processor.ProcessEvents();
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0].data1, 1);
    EXPECT_EQ(log.calls[1].data1, 2);

    log.calls.clear();
    // The same keys from the global side reach handler 3 alone; the two sets do not overlap.
    EXPECT_TRUE(event.PostShortcut(&processor, Keys('S', YModifierCtrl, true)));
    processor.ProcessEvents();
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].data1, 3);
    EXPECT_FALSE(event.PostShortcut(&processor, Keys('Q', YModifierCtrl)));

    // The match forms keep to their set and take the modifiers as they are.
    EXPECT_TRUE(event.MatchShortcut('Z', YModifierCtrl));
    EXPECT_FALSE(event.MatchShortcut('Z', YModifierCtrl, true));
    EXPECT_TRUE(event.MatchShortcut('S', YModifierCtrl, true));
    // The button bit isn't cleared here as it is when posting, so a caller must strip it first to
    // get a match.
    EXPECT_FALSE(event.MatchShortcut('Z', YModifierCtrl | YModifierLeftButton));
    EXPECT_FALSE(YOnKeyboardShortcut().MatchShortcut('S', YModifierCtrl));
}

TEST(YEvent, SteadyPostingAndDrainingAllocatesNothing)
{
    YEventProcessor processor;
    ClickLog log;
    // Room for the log itself, so that its vector doesn't grow and add to the count of
    // allocations.
    log.calls.reserve(64);
    YEvent<YOnClickParams> event;
    YEvent<YOnClickParams> other;
    event.Connect<&ClickLog::OnClick>(&log);
    other.Connect<&ClickLog::OnClick>(&log);
    // A warm-up round: the queue and the pending lists of both events get their room before
    // counting starts.
    event.PostClick(&processor, nullptr, 0, 0);
    other.PostClick(&processor, nullptr, 0, 0);
    processor.ProcessEvents();

    YAllocationCounter::ThreadScope allocations;
    event.PostClick(&processor, nullptr, 1, 0);
    processor.ProcessEvents();
    // A burst of sixteen entries still fits the room the queue and the pending list keep.
    for (int i = 0; i < 8; ++i) {
        event.PostClick(&processor, nullptr, i, 0);
        other.PostClick(&processor, nullptr, i, 0);
    }
    processor.ProcessEvents();
    EXPECT_EQ(allocations.Count(), 0);
    // Two from the warm-up, one single post and sixteen from the burst.
    EXPECT_EQ(log.calls.size(), 19u);
}

TEST(YEvent, TheQueueShrinksBackAfterABacklog)
{
    YEventProcessor processor;
    YEventTarget target;
    int count = 0;
    YEvent<YOnNotifyParams> event;
    // A counter is used instead of a log, so the receiving side stores nothing per delivery.
    event.Connect(Counter(&target, count));
    // Everything is posted before the first drain, so the queue and the pending list have to hold
    // all 1000 at once.
    for (int i = 0; i < 1000; ++i)
        event.Post(&processor, YOnNotifyParams{});
    processor.ProcessEvents();
    EXPECT_EQ(count, 1000);

    // Back at the kept room: a small burst again allocates nothing.
    YAllocationCounter::ThreadScope allocations;
    // Sixteen is the burst that the kept room must still hold. If the backlog's end had released
    // all storage, these posts would have to allocate.
    for (int i = 0; i < 16; ++i)
        event.Post(&processor, YOnNotifyParams{});
    processor.ProcessEvents();
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(count, 1016);
}

} // namespace
