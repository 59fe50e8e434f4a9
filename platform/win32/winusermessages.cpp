/*
 * Gives each thread a queue of posted messages, sends from other threads, timers and an eventfd,
 * and builds the message calls on it. A read first serves the waiting sends, then takes a posted
 * message, the quit flag, a paint or a due timer, in that order. Code that adds work or changes
 * timers does so under the desktop's lock and calls Wake; the reading thread calls Drain, looks
 * for work, and sleeps in poll only when it finds none. Window procedures, tasks, timer
 * procedures, presenter callbacks and test hooks run with the lock released, since they may call
 * back into the layer and the mutex is not recursive.
 */
#include "platform/win32/clock.h"
#include "platform/win32/errors.h"
#include "platform/win32/testing.h"
#include "platform/win32/threadobject.h"
#include "platform/win32/winuserinternal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

// Messages, queues and timers: each thread's queue, sending across threads, reading and
// posting, the pump the presenters run, and moving a window tree to another thread.

using namespace WinUserInternal;

// --- Queues: lock held unless told --------------------------------------------------------

namespace WinUserInternal {
// Looks without creating: a thread that has made no queue yet answers null, and callers take that
// as unreachable. OwnQueue is the one that makes a queue, and only for the calling thread.
Queue* FindQueue(Desktop& desktop, DWORD thread)
{
    auto it = desktop.threads.find(thread);
    return it == desktop.threads.end() ? nullptr : it->second.queue.get();
}

void Wake(Queue& queue)
{
    const uint64_t one = 1;
    // The flag and the descriptor must change together under the lock. Ten posts before the thread
    // reads cost one write: the first sets signalled, the other nine find it set. If signalled
    // stayed true with nothing in the eventfd, later calls would skip the write and the thread
    // would sleep on.
    if (queue.wake >= 0 && !queue.signalled) {
        queue.signalled = true;
        [[maybe_unused]] const ssize_t written = ::write(queue.wake, &one, sizeof one);
    }
}

} // namespace WinUserInternal

namespace {
void WakeAll(Desktop& desktop)
{
    for (auto& [thread, state] : desktop.threads)
        if (state.queue)
            Wake(*state.queue);
}

// Runs when the clock moves. A thread's sleep may have been computed from the old time, so every
// queue is woken and its thread looks at its timers again.
void ClockMoved()
{
    Desktop& desktop = TheDesktop();
    std::lock_guard<std::mutex> guard(desktop.lock);
    WakeAll(desktop);
}

// The sends still waiting on a queue that goes are answered 0.
void AbandonSent(Desktop& desktop, Queue& queue)
{
    for (const std::shared_ptr<SentItem>& item : queue.sent) {
        // The result keeps its initial 0, and done is what lets the loop in SendAcross end.
        // Without the Wake the sender would stay in a poll without a time limit.
        item->done = true;
        if (Queue* sender = FindQueue(desktop, item->sender))
            Wake(*sender);
    }
    queue.sent.clear();
}

// Ends the calling thread's queue with the thread.
struct QueueOwner
{
    // Stays 0 until OwnQueue has made a queue for the thread, so that a thread without one has
    // nothing to undo.
    DWORD thread = 0;
    ~QueueOwner()
    {
        if (thread == 0)
            return;
        Desktop& desktop = TheDesktop();
        std::lock_guard<std::mutex> guard(desktop.lock);
        auto it = desktop.threads.find(thread);
        if (it == desktop.threads.end() || !it->second.queue)
            return;
        Queue& queue = *it->second.queue;
        AbandonSent(desktop, queue);
        // Closed under the lock and together with the queue, because Wake writes to this number
        // under the same lock. A close outside it could let a write reach an unrelated descriptor
        // that was given the same number.
        if (queue.wake >= 0)
            ::close(queue.wake);
        // Only the queue goes; the thread's entry in the map stays. FindQueue answers null from
        // here on, so later posts and sends to this thread fail at once.
        it->second.queue.reset();
    }
};
// Per thread without a thread_local destructor, which would pin the library after dlclose.
Win32ThreadObject<QueueOwner>& QueueOwners()
{
    static Win32ThreadObject<QueueOwner> owners;
    return owners;
}

} // namespace

namespace WinUserInternal {
// The calling thread's queue, made at its first use; null only when no eventfd can be had.
Queue* OwnQueue(Desktop& desktop)
{
    const DWORD self = GetCurrentThreadId();
    ThreadState& state = desktop.threads[self];
    if (!state.queue) {
        // Registered once in the process, with the first queue. The desktop's lock is held here
        // and ClockMoved takes it too, so the listener must not be run from inside SetListener on
        // this thread.
        static const bool listening = [] {
            Win32Clock::SetListener(&ClockMoved);
            return true;
        }();
        (void)listening;
        auto queue = std::make_unique<Queue>();
        // Non-blocking, so that neither the write in Wake nor the read in Drain can stall a thread
        // that holds the desktop's lock.
        queue->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        // The queue is not stored on failure, so the next call tries again.
        if (queue->wake < 0)
            return nullptr;
        state.queue = std::move(queue);
        if (QueueOwner* owner = QueueOwners().Get())
            owner->thread = self;
    }
    return state.queue.get();
}

} // namespace WinUserInternal

namespace {
// Must run before the thread looks for work, not after. Work added after the drain signals the
// eventfd anew and the next poll returns at once; draining after the look would swallow that
// signal and leave the work lying until some other wake-up.
void Drain(Queue& queue)
{
    uint64_t count = 0;
    if (queue.wake >= 0 && queue.signalled) {
        queue.signalled = false;
        [[maybe_unused]] const ssize_t got = ::read(queue.wake, &count, sizeof count);
    }
}

} // namespace

namespace WinUserInternal {
// Runs what other threads sent to the calling thread, in sending order (no lock held).
void ServeSent();

// Waits on the calling thread's queue (and its presenter's descriptor) for at most timeout ms
// (no lock held). Answers after one wake-up, time-out or presenter callback.
void WaitOnQueue(DWORD timeout);

// Sends the item to the owner thread's queue and waits for its answer (no lock held).
LRESULT SendAcross(DWORD owner, const std::shared_ptr<SentItem>& item);

// Runs the change on the window's owner thread, at once when that is the caller's (no lock
// held); answers false when the window or its owner's queue is gone.
bool OnOwner(HWND window, const std::function<void()>& change)
{
    DWORD owner = 0;
    // Only the owner is read under the lock. The change itself runs after WithWindow has released
    // it, so it may take the lock itself.
    if (!WithWindow(window, false, [&](Desktop&, Window& w) {
            owner = w.thread;
            return true;
        }))
        return false;
    if (owner == GetCurrentThreadId()) {
        change();
        return true;
    }
    auto item = std::make_shared<SentItem>();
    // The task does not need the handle, but RebindWindowTree picks the items to move by it, so a
    // change still waiting follows its window to the new owner.
    item->window = window;
    item->task = change;
    SendAcross(owner, item);
    // SendAcross answers 0 both for an item it could not queue and for an ordinary result of 0, so
    // done is what tells the two apart.
    return item->done;
}

// Leaves the task in the owner's queue without waiting (lock held).
void Later(Desktop& desktop, const Window& window, std::function<void()> task)
{
    // With no queue on the owner's side the task is dropped and the caller is not told.
    Queue* queue = FindQueue(desktop, window.thread);
    if (queue == nullptr)
        return;
    // The sender stays 0, so ServeSent has nobody to wake when the task has run. The handle is
    // kept so that the item moves along when the window changes threads.
    auto item = std::make_shared<SentItem>();
    item->window = window.handle;
    item->task = std::move(task);
    queue->sent.push_back(std::move(item));
    Wake(*queue);
}

// --- Sending ------------------------------------------------------------------------------

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Calls the window's procedure directly, which is allowed on the owner thread only; any other
    // thread gets 0 and ERROR_ACCESS_DENIED. The procedure is copied out under the lock and called
    // after its release, because it will usually call the layer again.
    WNDPROC procedure = nullptr;
    if (!WithWindow(window, false, [&](Desktop&, Window& w) {
            if (w.thread != GetCurrentThreadId()) {
                SetLastError(ERROR_ACCESS_DENIED);
                return false;
            }
            procedure = w.procedure;
            return true;
        }))
        return 0;
    return procedure(window, message, wParam, lParam);
}

} // namespace WinUserInternal

LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD owner = 0;
    if (!WithWindow(window, false, [&](Desktop&, Window& w) {
            owner = w.thread;
            return true;
        }))
        return 0;
    // The owner calls its own procedure at once, ahead of anything in its queue. Other threads
    // wait until the owner serves its sent items, which it does when it reads messages or waits in
    // a send of its own.
    if (owner == GetCurrentThreadId())
        return Send(window, message, wParam, lParam);
    auto item = std::make_shared<SentItem>();
    item->window = window;
    item->message = message;
    item->wParam = wParam;
    item->lParam = lParam;
    return SendAcross(owner, item);
}

// --- Sent messages and waits ----------------------------------------------------------------

namespace {
// Set while the thread is inside PumpThreadMessages or GetMessageW.
thread_local bool t_reading = false;

// The WM_PAINT a pass with a budget dispatches, and the end of the budget.
struct PaintDeadline
{
    HWND window = nullptr;
    std::chrono::steady_clock::time_point end;
};
// Each thread has its own, and it is empty except while PumpThreadMessages dispatches a paint
// under a budget.
thread_local PaintDeadline t_paintDeadline;

// The test's answer to an empty queue, for the thread that installed it.
struct InputWaitHookSlot
{
    std::mutex lock;
    Win32Testing::InputWaitHook hook;
    DWORD thread = 0;
};

InputWaitHookSlot& TheInputWaitHook()
{
    static auto* slot = new InputWaitHookSlot(); // never destroyed: waits may run at exit
    return *slot;
}

// Lets the thread's presenter drain its input and send what was painted before the thread
// sleeps: a wait inside a nested loop (a modal window opened from the presenter's own service)
// is the only moment it gets. False when the thread watches no presenter.
bool CallPresenterBeforeWait()
{
    std::function<void()> callback;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Queue* queue = OwnQueue(desktop);
        if (queue == nullptr || queue->presenterFd < 0 || !queue->presenterCallback)
            return false;
        // Copied so that it can run after the lock is released, and so that a callback which calls
        // WatchPresenterInput does not destroy the function that is running.
        callback = queue->presenterCallback;
    }
    // True means that the callback ran, not that it brought any input; the caller has to read the
    // queue again to find out.
    callback();
    return true;
}

// Runs the hook (outside every lock of the layer, so that it may feed input); false when the
// calling thread has none.
bool CallInputWaitHook()
{
    InputWaitHookSlot& slot = TheInputWaitHook();
    Win32Testing::InputWaitHook hook;
    {
        std::lock_guard<std::mutex> guard(slot.lock);
        // A hook belongs to the thread that installed it; other threads pass by and go on to sleep
        // normally.
        if (!slot.hook || slot.thread != GetCurrentThreadId())
            return false;
        hook = slot.hook;
    }
    hook();
    return true;
}

} // namespace

namespace WinUserInternal {
void ServeSent()
{
    Desktop& desktop = TheDesktop();
    for (;;) {
        std::shared_ptr<SentItem> item;
        {
            Guard guard(desktop.lock);
            // Looked up afresh on each turn, because the item before ran without the lock and may
            // have added sends, served some in a nested call or moved a window tree.
            Queue* queue = FindQueue(desktop, GetCurrentThreadId());
            if (queue == nullptr || queue->sent.empty())
                return;
            // Taken off the queue before it runs. A nested ServeSent, reached when the procedure
            // itself sends or reads messages, would otherwise run the same item again.
            item = std::move(queue->sent.front());
            queue->sent.pop_front();
        }
        LRESULT result = 0;
        if (item->task)
            item->task();
        else
            result = Send(item->window, item->message, item->wParam, item->lParam);
        Guard guard(desktop.lock);
        // Result and done are set under the lock in which SendAcross checks them, so a sender that
        // sees done also sees the result.
        item->result = result;
        item->done = true;
        if (Queue* sender = FindQueue(desktop, item->sender))
            Wake(*sender);
    }
}

void WaitOnQueue(DWORD timeout)
{
    pollfd fds[2]{};
    int count = 1;
    std::function<void()> callback;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Queue* queue = OwnQueue(desktop);
        if (queue == nullptr)
            return;
        // The descriptors are copied and the lock is released before poll. Sleeping with the lock
        // held would keep other threads from queuing the very work that is to end the sleep.
        fds[0] = pollfd{queue->wake, POLLIN, 0};
        if (queue->presenterFd >= 0) {
            fds[1] = pollfd{queue->presenterFd, POLLIN, 0};
            callback = queue->presenterCallback;
            count = 2;
        }
    }
    // Poll takes a signed int and reads a negative value as no limit. A long finite timeout such
    // as 0xFFFFFFFE would become -2 and sleep for ever, so it is cut to 0x7FFFFFFF; the callers
    // loop and simply wait again.
    const int wait = timeout == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(timeout, 0x7FFFFFFF));
    // A hang-up counts as input, so the presenter learns that its other end has gone. A poll that
    // fails or is interrupted by a signal returns like a wake-up. The eventfd is not drained here;
    // that is left to the caller's next turn.
    if (::poll(fds, static_cast<nfds_t>(count), wait) > 0 && count == 2 && (fds[1].revents & (POLLIN | POLLHUP)) &&
        callback)
        callback();
}

LRESULT SendAcross(DWORD owner, const std::shared_ptr<SentItem>& item)
{
    Desktop& desktop = TheDesktop();
    {
        Guard guard(desktop.lock);
        Queue* target = FindQueue(desktop, owner);
        // Both queues are needed: the owner's to carry the item, and the sender's own to be woken
        // through when the answer is there. If either is missing, the item is not queued and its
        // done stays false.
        if (target == nullptr || OwnQueue(desktop) == nullptr)
            return 0;
        item->sender = GetCurrentThreadId();
        // The owner's queue and this call share the item, so it lives until both have let go of
        // it.
        target->sent.push_back(item);
        Wake(*target);
    }
    // The order is drain, serve, check, wait. If the answer comes after the check, its Wake has
    // made the eventfd readable and the poll returns at once. Serving inside the loop prevents a
    // deadlock: when A sends to B and B's procedure sends back to A, A answers here while it still
    // waits for B.
    for (;;) {
        {
            Guard guard(desktop.lock);
            if (Queue* own = FindQueue(desktop, GetCurrentThreadId()))
                Drain(*own);
        }
        ServeSent(); // the owner may send back while it serves us
        {
            Guard guard(desktop.lock);
            if (item->done)
                return item->result;
        }
        WaitOnQueue(INFINITE);
    }
}

} // namespace WinUserInternal

// --- Reading the queue (lock held) ----------------------------------------------------------

namespace {
bool InRange(UINT message, UINT min, UINT max)
{
    // Both limits 0 mean no limit. Any other pair is a closed range, so a min of 0 with a max of 5
    // lets only 0 to 5 through.
    return (min == 0 && max == 0) || (message >= min && message <= max);
}

// A filter value and not a window: it selects the messages that have no window, such as those from
// PostThreadMessageW.
const HWND ThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

bool ForWindow(Desktop& desktop, HWND target, HWND filter)
{
    if (filter == nullptr)
        return true;
    if (filter == ThreadMessagesOnly)
        return target == nullptr;
    // Once a real window is the filter, messages without a window do not match and stay in the
    // queue.
    return target != nullptr && IsWithin(desktop, target, filter);
}

} // namespace

namespace WinUserInternal {
bool VisibleChain(Desktop& desktop, const Window* w)
{
    // One hidden ancestor hides the window, whatever its own style says. Starting from null
    // answers true.
    for (; w != nullptr; w = Find(desktop, w->parent))
        if (!(w->style & WS_VISIBLE))
            return false;
    return true;
}

} // namespace WinUserInternal

namespace {
// The first window of the thread to paint: parents before children, top of z-order first.
HWND FindPaint(Desktop& desktop, const std::vector<HWND>& list, DWORD thread, HWND filter)
{
    for (HWND h : list) {
        const Window* w = Find(desktop, h);
        // Passes over the whole subtree, so a visible child of a hidden window gets no WM_PAINT.
        if (!(w->style & WS_VISIBLE) || w->destroying)
            continue;
        if (w->thread == thread && !IsEmpty(w->update) && ForWindow(desktop, h, filter))
            return h;
        // Children are searched even when the parent belongs to another thread, since ownership is
        // kept per window.
        if (HWND child = FindPaint(desktop, w->children, thread, filter))
            return child;
    }
    return nullptr;
}

} // namespace

namespace WinUserInternal {
MSG Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const Desktop& desktop)
{
    // The tick count is cut to 32 bits, so the time wraps after about 49.7 days. The position is
    // the desktop's cursor at the moment the message is made, not when it is read.
    return MSG{window, message, wParam, lParam, static_cast<DWORD>(GetTickCount64()), desktop.cursor};
}

void SetKey(BYTE keys[256], WPARAM key, bool down)
{
    BYTE& state = keys[key & 0xFF];
    // The toggle bit flips only on the step from up to down, so auto-repeat leaves it alone. From
    // 0x00: down gives 0x81, a repeat keeps 0x81, up gives 0x01, the next down 0x80 and the next
    // up 0x00.
    if (down && !(state & 0x80))
        state ^= 0x01;
    state = down ? (state | 0x80) : (state & ~0x80);
}

} // namespace WinUserInternal

namespace {
// Input read from the queue moves the thread's key state.
void Read(Queue& queue, const MSG& m)
{
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // These are the thread's keys as of the messages it has taken, not the desktop's current
        // ones. TranslateMessage thus sees Shift as it was when the key press was read, even if
        // Shift has been released since.
        SetKey(queue.keys, m.wParam, m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        SetKey(queue.keys, VK_LBUTTON, m.message != WM_LBUTTONUP);
        return;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
        SetKey(queue.keys, VK_RBUTTON, m.message != WM_RBUTTONUP);
        return;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
        SetKey(queue.keys, VK_MBUTTON, m.message != WM_MBUTTONUP);
        return;
    default:
        return;
    }
}

bool Take(Desktop& desktop, Queue& queue, MSG& out, HWND filter, UINT min, UINT max, bool remove)
{
    const DWORD self = GetCurrentThreadId();
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        // Takes the oldest entry that passes both filters; the ones passed over keep their places
        // for a later read with other filters.
        if (InRange(it->message, min, max) && ForWindow(desktop, it->hwnd, filter)) {
            out = *it;
            if (remove) {
                queue.posted.erase(it);
                // Only a removed message moves the key state. A peek that leaves the message would
                // otherwise count the same key press once per look.
                Read(queue, out);
            }
            return true;
        }
    }
    // Comes after the posted messages, so whatever was posted before or after PostQuitMessage and
    // passes the filter is still delivered first. Clearing the flag on removal makes the quit
    // arrive once.
    if (queue.quit && InRange(WM_QUIT, min, max)) {
        out = Message(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, desktop);
        if (remove)
            queue.quit = false;
        return true;
    }
    if (InRange(WM_PAINT, min, max) && filter != ThreadMessagesOnly)
        if (HWND painted = FindPaint(desktop, desktop.topLevel, self, filter)) {
            // Made from the window's update rectangle and not stored, so there is nothing to
            // remove. The same paint comes back on each read until the rectangle is emptied, and
            // because timers come last, a window that does not empty it holds them back.
            out = Message(painted, WM_PAINT, 0, 0, desktop);
            return true;
        }
    if (InRange(WM_TIMER, min, max)) {
        const ULONGLONG now = GetTickCount64();
        Timer* due = nullptr;
        for (Timer& t : queue.timers)
            if (t.due <= now && ForWindow(desktop, t.window, filter) && (due == nullptr || t.due < due->due))
                due = &t;
        if (due != nullptr) {
            out = Message(due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->procedure), desktop);
            // Counted from now and not from the old due time, so missed periods are not made up.
            // With a period of 100 due at 1000 and read at 1350, there is one message and the next
            // is due at 1450. A peek leaves the timer due.
            if (remove)
                due->due = now + due->elapse;
            return true;
        }
    }
    return false;
}

// Milliseconds until the first timer of the queue is due; INFINITE when it has none.
DWORD NextTimer(const Queue& queue)
{
    if (queue.timers.empty())
        return INFINITE;
    const ULONGLONG now = GetTickCount64();
    ULONGLONG first = ~ULONGLONG{0};
    for (const Timer& t : queue.timers)
        first = std::min(first, t.due);
    // A timer already due gives 0. One due at 1500 with the clock at 1480 gives 20. The cap at
    // INFINITE - 1 keeps a very distant timer from being taken for no timer.
    return first <= now ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(first - now, INFINITE - 1));
}

// Reads the calling thread's queue after serving what was sent to it (no lock held).
bool Read(MSG& out, HWND filter, UINT min, UINT max, bool remove, DWORD* nextTimer = nullptr)
{
    Desktop& desktop = TheDesktop();
    {
        Guard guard(desktop.lock);
        // Drained before the sends are served and the queue is searched, so work that comes in
        // meanwhile leaves the eventfd readable for the next wait.
        if (Queue* queue = OwnQueue(desktop))
            Drain(*queue);
    }
    ServeSent();
    Guard guard(desktop.lock);
    // Looked up again, since the served procedures ran without the lock.
    Queue* queue = OwnQueue(desktop);
    if (queue == nullptr)
        return false;
    const bool taken = Take(desktop, *queue, out, filter, min, max, remove);
    // Reported after Take, so a timer just taken counts with its new due time, and the caller can
    // sleep on this value when nothing was taken.
    if (nextTimer != nullptr)
        *nextTimer = NextTimer(*queue);
    return taken;
}

bool BadFilter(HWND filter)
{
    if (filter == nullptr || filter == ThreadMessagesOnly)
        return false;
    if (IsWindow(filter))
        return false;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return true;
}

// How long a wait may sleep for the next timer: with the test clock, until the clock moves.
DWORD TimerWait(DWORD nextTimer)
{
    // Poll measures real time, which says nothing about a test clock. ClockMoved wakes all queues
    // when that clock moves, so the wait needs no limit of its own.
    return Win32Clock::IsTestClock() ? INFINITE : nextTimer;
}

} // namespace

// --- Posting and reading ----------------------------------------------------------------------

namespace {
// Appends to the queue and wakes it (lock held).
BOOL PostTo(Desktop& desktop, Queue* queue, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Reached when the target thread has not made a queue yet or its queue has ended; the message
    // is then not kept anywhere.
    if (queue == nullptr) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    queue->posted.push_back(Message(window, message, wParam, lParam, desktop));
    Wake(*queue);
    return TRUE;
}
} // namespace

BOOL WINAPI PostThreadMessageW(DWORD thread, UINT message, WPARAM wParam, LPARAM lParam)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    // A thread can post to itself before any other call, because its queue is made here. Another
    // thread must already have one.
    Queue* queue = thread == GetCurrentThreadId() ? OwnQueue(desktop) : FindQueue(desktop, thread);
    return PostTo(desktop, queue, nullptr, message, wParam, lParam);
}

BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == nullptr)
        return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
    return WithWindow(window, FALSE, [&](Desktop& desktop, Window& w) -> BOOL {
        return PostTo(desktop, FindQueue(desktop, w.thread), window, message, wParam, lParam);
    });
}

void WINAPI PostQuitMessage(int exitCode)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    if (Queue* queue = OwnQueue(desktop)) {
        // A flag and not a queue entry: Take makes the WM_QUIT when no posted message matches. A
        // second call before that only replaces the exit code.
        queue->quit = true;
        queue->quitCode = exitCode;
        Wake(*queue);
    }
}

BOOL WINAPI PeekMessageW(LPMSG message, HWND window, UINT min, UINT max, UINT remove)
{
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (BadFilter(window))
        return FALSE;
    return Read(*message, window, min, max, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WINAPI GetMessageW(LPMSG message, HWND window, UINT min, UINT max)
{
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        // An error answers -1, which is neither the 0 of WM_QUIT nor the 1 of an ordinary message;
        // a loop that only tests for non-zero takes it for a message.
        return -1;
    }
    if (BadFilter(window))
        return -1;
    // Restored instead of cleared: a modal loop opened from a message that PumpThreadMessages
    // dispatched ends with the flag still set, so the outer pump stays marked as running.
    const bool outer = t_reading;
    t_reading = true;
    DWORD nextTimer = INFINITE;
    while (!Read(*message, window, min, max, true, &nextTimer)) {
        // Presenter and hook may both put input in the queue, so each is followed by a new read
        // before the thread sleeps. The reads also refresh nextTimer, in case a timer was set or
        // killed meanwhile.
        if (CallPresenterBeforeWait() && Read(*message, window, min, max, true, &nextTimer))
            break;
        if (CallInputWaitHook() && Read(*message, window, min, max, true, &nextTimer))
            break;
        WaitOnQueue(TimerWait(nextTimer));
    }
    t_reading = outer;
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI WaitMessage()
{
    MSG message{};
    DWORD nextTimer = INFINITE;
    // The same wait as in GetMessageW, but it only looks: the message stays in the queue for the
    // caller's next read, and the copy here is dropped.
    while (!Read(message, nullptr, 0, 0, false, &nextTimer)) {
        if (CallPresenterBeforeWait() && Read(message, nullptr, 0, 0, false, &nextTimer))
            break;
        if (CallInputWaitHook() && Read(message, nullptr, 0, 0, false, &nextTimer))
            break;
        WaitOnQueue(TimerWait(nextTimer));
    }
    return TRUE;
}

namespace {
// The US layout's character of a key, 0 for none.
WCHAR CharacterOf(UINT key, bool shift, bool control)
{
    if (key >= 'A' && key <= 'Z') {
        // Control with a letter gives the control codes 1 to 26, so Ctrl+C gives 'C' - 'A' + 1 =
        // 3.
        if (control)
            return static_cast<WCHAR>(key - 'A' + 1);
        return static_cast<WCHAR>(shift ? key : key - 'A' + 'a');
    }
    if (control)
        return 0;
    if (key >= '0' && key <= '9')
        return shift ? u")!@#$%^&*("[key - '0'] : static_cast<WCHAR>(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return static_cast<WCHAR>(u'0' + key - VK_NUMPAD0);
    struct Pair
    {
        UINT key;
        WCHAR plain, shifted;
    };
    static constexpr Pair pairs[] = {
        {VK_SPACE, u' ', u' '},     {VK_RETURN, u'\r', u'\r'},   {VK_BACK, 8, 8},           {VK_TAB, u'\t', u'\t'},
        {VK_ESCAPE, 27, 27},        {VK_OEM_1, u';', u':'},      {VK_OEM_PLUS, u'=', u'+'}, {VK_OEM_COMMA, u',', u'<'},
        {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'},    {VK_OEM_3, u'`', u'~'},
        {VK_OEM_4, u'[', u'{'},     {VK_OEM_5, u'\\', u'|'},     {VK_OEM_6, u']', u'}'},    {VK_OEM_7, u'\'', u'"'},
        {VK_MULTIPLY, u'*', u'*'},  {VK_ADD, u'+', u'+'},        {VK_SUBTRACT, u'-', u'-'}, {VK_DECIMAL, u'.', u'.'},
        {VK_DIVIDE, u'/', u'/'},
    };
    for (const Pair& p : pairs)
        if (p.key == key)
            return shift ? p.shifted : p.plain;
    return 0;
}
} // namespace

BOOL WINAPI TranslateMessage(const MSG* message)
{
    if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    Queue* queue = OwnQueue(desktop);
    if (queue == nullptr)
        return FALSE;
    const bool shift = (queue->keys[VK_SHIFT] & 0x80) != 0;
    // Control counts for WM_KEYDOWN only. A WM_SYSKEYDOWN of C with Control held yields a
    // WM_SYSCHAR of 'c' and not the control code 3.
    const bool control = (queue->keys[VK_CONTROL] & 0x80) != 0 && message->message == WM_KEYDOWN;
    const WCHAR character = CharacterOf(static_cast<UINT>(message->wParam), shift, control);
    if (character == 0)
        return FALSE;
    const UINT kind = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Put at the front so that the character is read before input already waiting. With the
    // presses of A and B queued, translating A gives its character before B's press is read.
    queue->posted.push_front(Message(message->hwnd, kind, character, message->lParam, desktop));
    Wake(*queue);
    return TRUE;
}

LRESULT WINAPI DispatchMessageW(const MSG* message)
{
    if (message == nullptr || message->hwnd == nullptr)
        return 0;
    if (message->message == WM_TIMER && message->lParam != 0) {
        {
            Desktop& desktop = TheDesktop();
            Guard guard(desktop.lock);
            const Window* w = Lookup(desktop, message->hwnd);
            // The window may have been destroyed or moved to another thread since the message was
            // read; its timer procedure is then not called.
            if (w == nullptr || w->thread != GetCurrentThreadId())
                return 0;
        }
        reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam, message->time);
        return 0;
    }
    return Send(message->hwnd, message->message, message->wParam, message->lParam);
}

// --- Timers -------------------------------------------------------------------------------------

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure)
{
    return WithWindow(window, 0, [&](Desktop& desktop, Window& w) -> UINT_PTR {
        // The timer lives in the queue of the window's owner, whichever thread sets it, because
        // that thread's reads make the WM_TIMER.
        Queue* queue = FindQueue(desktop, w.thread);
        if (queue == nullptr) {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return 0;
        }
        // Short periods are raised to the minimum; a period of 0 would leave the timer due at
        // every read.
        elapse = std::max<UINT>(elapse, USER_TIMER_MINIMUM);
        const Timer timer{window, id, elapse, GetTickCount64() + elapse, procedure};
        auto same = std::find_if(queue->timers.begin(), queue->timers.end(),
                                 [&](const Timer& t) { return t.window == window && t.id == id; });
        if (same != queue->timers.end())
            *same = timer;
        else
            queue->timers.push_back(timer);
        // An owner already asleep chose its timeout without this timer. Waking it makes it read
        // again and take the new due time into account.
        Wake(*queue);
        return id != 0 ? id : 1;
    });
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id)
{
    return WithWindow(window, FALSE, [&](Desktop& desktop, Window& w) -> BOOL {
        Queue* queue = FindQueue(desktop, w.thread);
        // Ticks are made from this list when read and are not queued, so erasing the entry leaves
        // no tick of the timer waiting.
        const size_t removed = queue == nullptr ? 0 : std::erase_if(queue->timers, [&](const Timer& t) {
            return t.window == window && t.id == id;
        });
        if (removed == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Wake(*queue);
        return TRUE;
    });
}

namespace {
// Moves the entries that match to the end of to, keeping their order.
template <class List, class Match>
void MoveMatching(List& from, List& to, Match match)
{
    // The two lists must be different ones, since appending to the list being walked would spoil
    // the iterator. RebindWindowTree ensures this by leaving the calling thread out of the
    // previous owners.
    for (auto it = from.begin(); it != from.end();)
        if (match(*it)) {
            to.push_back(std::move(*it));
            it = from.erase(it);
        } else {
            ++it;
        }
}

void CollectTree(Desktop& desktop, HWND window, std::unordered_set<HWND>& tree)
{
    tree.insert(window);
    // The window and its descendants must still be in the desktop, as the lookup is used without a
    // null check. Only child links are followed, so windows that are merely owned by the tree are
    // not collected.
    for (HWND child : Find(desktop, window)->children)
        CollectTree(desktop, child, tree);
}
} // namespace

BOOL Win32Presenting::RebindWindowTree(HWND topLevel)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* root = Lookup(desktop, topLevel);
    if (root == nullptr)
        return FALSE;
    // Only a whole top-level tree can move, so that a child is not parted from its parent's thread
    // by this call.
    if (!IsTopLevel(*root) || root->destroying) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The target queue is made before anything changes, so failing here leaves the tree with its
    // old owners.
    Queue* target = OwnQueue(desktop);
    if (target == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    const DWORD self = GetCurrentThreadId();
    std::unordered_set<HWND> tree;
    CollectTree(desktop, topLevel, tree);
    std::vector<DWORD> previousOwners;
    for (HWND h : tree) {
        Window* w = Find(desktop, h);
        // Windows of one tree may belong to several threads. Each former owner is listed once, and
        // the caller is left out since its entries are already in place.
        if (w->thread != self && std::find(previousOwners.begin(), previousOwners.end(), w->thread) ==
                                     previousOwners.end())
            previousOwners.push_back(w->thread);
        w->thread = self;
    }
    const auto inTree = [&](HWND h) { return h != nullptr && tree.count(h) != 0; };
    ThreadState& mine = StateOf(desktop, self);
    for (DWORD thread : previousOwners) {
        ThreadState& theirs = StateOf(desktop, thread);
        for (HWND ThreadState::*field : {&ThreadState::active, &ThreadState::focus, &ThreadState::capture})
            if (inTree(theirs.*field)) {
                // The caller's own active, focus or capture window wins. If it already has a focus
                // window, the tree's focus is dropped and not moved, but the old owner's field is
                // cleared either way, so it does not keep pointing at a window it no longer owns.
                if (mine.*field == nullptr)
                    mine.*field = theirs.*field;
                theirs.*field = nullptr;
            }
        Queue* queue = theirs.queue.get();
        if (queue == nullptr)
            continue;
        MoveMatching(queue->timers, target->timers, [&](const Timer& t) { return inTree(t.window); });
        // Messages without a window stay with the old thread, as do its quit flag, key state and
        // presenter.
        MoveMatching(queue->posted, target->posted, [&](const MSG& m) { return inTree(m.hwnd); });
        // The senders of moved items go on waiting unaware: they wait for done on the shared item,
        // and whichever thread serves it wakes them.
        MoveMatching(queue->sent, target->sent,
                     [&](const std::shared_ptr<SentItem>& item) { return inTree(item->window); });
    }
    // Whatever now waits here (paints included) is seen by this thread's next wait.
    Wake(*target);
    return TRUE;
}

Win32Presenting::PumpResult Win32Presenting::PumpThreadMessages(UINT limit, DWORD budgetMilliseconds)
{
    PumpResult result;
    // A pump started from a message this thread is dispatching in another pump, or while it waits
    // in GetMessageW, dispatches nothing and only reports the next timer. This keeps a presenter
    // callback from re-entering the message loop.
    if (t_reading) {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        if (const Queue* queue = FindQueue(desktop, GetCurrentThreadId()))
            result.nextTimer = NextTimer(*queue);
        return result;
    }
    t_reading = true;
    // Work time, not the test clock: a turn hands the thread back to its host within the budget.
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::milliseconds(budgetMilliseconds);
    bool overBudget = false;
    MSG message{};
    while (result.dispatched < limit && Read(message, nullptr, 0, 0, true, &result.nextTimer)) {
        if (message.message == WM_QUIT)
            break;
        TranslateMessage(&message);
        if (message.message == WM_PAINT && budgetMilliseconds != INFINITE) {
            // The deadline counts from the start of the pass, not of the paint. With a budget of 8
            // ms and 5 ms already spent, the paint is left 3 ms.
            t_paintDeadline = PaintDeadline{message.hwnd, start + budget};
            DispatchMessageW(&message);
            // Cleared straight away, so that GetPaintDeadline does not answer a later paint with
            // an old deadline.
            t_paintDeadline = PaintDeadline{};
        } else {
            DispatchMessageW(&message);
        }
        ++result.dispatched;
        // Checked after the dispatch, so even a budget of 0 lets one message through and the queue
        // keeps moving. A running message is not interrupted; a long one simply ends the pass.
        if (budgetMilliseconds != INFINITE && std::chrono::steady_clock::now() - start >= budget) {
            overBudget = true;
            break;
        }
    }
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        if (Queue* queue = FindQueue(desktop, GetCurrentThreadId())) {
            // Computed again because the last dispatch may have set or killed timers after the
            // read that filled it.
            result.nextTimer = NextTimer(*queue);
            // What is left makes the wake handle readable, so that the host comes back soon.
            if (overBudget)
                Wake(*queue);
        }
    }
    t_reading = false;
    return result;
}

bool Win32Presenting::GetPaintDeadline(HWND window, std::chrono::steady_clock::time_point& deadline)
{
    // Answers only for the window whose paint is being dispatched on this thread; another window
    // painted from inside that paint gets false.
    if (window == nullptr || t_paintDeadline.window != window)
        return false;
    deadline = t_paintDeadline.end;
    return true;
}

int Win32Presenting::GetQueueWakeHandle(DWORD thread)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    // Asking for the own thread makes the queue if needed; another thread without one gives -1.
    // The descriptor stays the queue's, which closes it when its thread ends, so the caller must
    // not close it.
    const Queue* queue = thread == GetCurrentThreadId() ? OwnQueue(desktop) : FindQueue(desktop, thread);
    return queue == nullptr ? -1 : queue->wake;
}

void Win32Presenting::WatchPresenterInput(int fd, std::function<void()> callback)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    if (Queue* queue = OwnQueue(desktop)) {
        queue->presenterFd = fd;
        // A negative fd ends the watch, and the callback is dropped with it, so that nothing it
        // holds is kept alive. There is one watch per thread; a new one replaces the old.
        queue->presenterCallback = fd >= 0 ? std::move(callback) : nullptr;
    }
}

void Win32Testing::SetInputWaitHook(InputWaitHook hook)
{
    InputWaitHookSlot& slot = TheInputWaitHook();
    std::lock_guard<std::mutex> guard(slot.lock);
    // An empty hook switches the call off, and a new one replaces the old for whichever thread had
    // it, since there is a single slot for the process.
    slot.hook = std::move(hook);
    slot.thread = GetCurrentThreadId();
}
