// The parameter registry of the plug-in: global indices over the automation adapters, the
// forwarding parameter operations, temporary adapters and the deferred editor refresh.
#include <cmath>
#include <utility>

#include "core/YBoundary.h"
#include "core/YPath.h"
#include "core/YSharedRandom.h"
#include "plugin/YAudioPlugin.h"

void YAudioPlugin::AutomationAdapter::SetParameterIfChanged(int32_t index, double value, bool silent)
{
    if (std::fabs(value - GetValue(index)) >= 1e-50)
        SetParameter(index, value, silent);
}

void YAudioPlugin::AutomationAdapter::Randomize(double amount)
{
    YBoundary("YAudioPlugin::AutomationAdapter::Randomize", [&] {
        if (!IsRandomizable())
            return;
        for (int32_t i = 0; i < parameterCount; ++i) {
            const double r = YSharedRandom::Next() / 32767.0;
            if (amount >= 1.0) {
                SetParameter(i, r, true);
                continue;
            }
            // Moves the value by up to amount in either direction: r = 0.75 with amount 0.2 adds
            // 0.1. The next line keeps the result within 0 to 1; amounts of 1 and above ignore the
            // old value altogether.
            double v = GetValue(i) + (r - 0.5) * 2.0 * amount;
            v = v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
            SetParameter(i, v, true);
        }
    });
}

// Appends without numbering. The new adapter's parameters cannot be reached by global index until
// RebuildParameterIndex has run.
void YAudioPlugin::AddAutomationAdapter(AutomationAdapter* target)
{
    automationAdapters.Add(target);
}

// Sorts the adapters if asked, numbers their parameters and rebuilds the ramp entries. It has to
// run after each change to the adapter list, since lookups and entries rely on positions in it.
void YAudioPlugin::RebuildParameterIndex()
{
    const int32_t n = automationAdapters.GetCount();
    if (sortAdapters != 0 && n > 1) {
        // Alternating passes that swap only strictly greater keys keep equal keys in order.
        AutomationAdapter** items = automationAdapters.items;
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (int32_t i = 0; i + 1 < n; ++i)
                if (items[i]->orderKey > items[i + 1]->orderKey) {
                    std::swap(items[i], items[i + 1]);
                    swapped = true;
                }
            if (!swapped)
                break;
            swapped = false;
            // The forward pass carries the largest key to the end, this one the smallest to the
            // front. It starts at n - 2 because it compares with i + 1. Keys 3, 1, 2 are sorted by
            // the first forward pass, and this pass finds nothing left to swap.
            for (int32_t i = n - 2; i >= 0; --i)
                if (items[i]->orderKey > items[i + 1]->orderKey) {
                    std::swap(items[i], items[i + 1]);
                    swapped = true;
                }
        }
    }

    int32_t total = 0;
    int32_t visible = 0;
    bool anyInterpolated = false;
    for (int32_t a = 0; a < n; ++a) {
        AutomationAdapter* target = automationAdapters[a];
        // A running sum: adapters with 3, 2 and 4 parameters start at 0, 3 and 5, with a total of
        // 9. The starts therefore rise along the list, which the binary search in
        // FindAutomationAdapter depends on.
        target->firstGlobalIndex = total;
        total += target->parameterCount;
        // Temporary adapters have global indices too, but are left out of the visible count.
        if (target->temporary == 0)
            visible += target->parameterCount;
        for (int32_t i = 0; i < target->parameterCount; ++i)
            if (target->IsInterpolated(i))
                anyInterpolated = true;
    }
    totalParameterCount = total;
    visibleParameterCount = visible;
    {
        // Each adapter waits at most once: adding to the list then never allocates on the
        // audio thread.
        YLockGuard guard(pendingLock, -1);
        pendingEditorUpdates.Reserve(n);
    }
    // Cleared before the early return, so that no entry keeps a position from the previous adapter
    // order.
    interpolationEntries.Clear();
    interpolatedEntries.Clear();
    if (!anyInterpolated)
        return;
    for (int32_t a = 0; a < n; ++a) {
        AutomationAdapter* target = automationAdapters[a];
        for (int32_t i = 0; i < target->parameterCount; ++i) {
            // Parameters without interpolation get an entry as well, which keeps the position of
            // an entry equal to the global parameter index.
            InterpolationEntry entry;
            entry.adapterIndex = a;
            entry.localIndex = i;
            entry.interpolated = target->IsInterpolated(i) ? 1 : 0;
            if (entry.interpolated != 0) {
                // Starting from the present value means that a rebuild alone causes no ramp.
                entry.previous = target->GetValue(i);
                // The count before the Add below is the position this entry is about to take.
                interpolatedEntries.Add(interpolationEntries.GetCount());
            }
            interpolationEntries.Add(entry);
        }
    }
}

// Finds the last adapter whose first index is not above the given one. An adapter without
// parameters shares its start with the next one and is passed over: with counts 3, 0, 2 the starts
// are 0, 3, 3, and index 3 reaches the third adapter.
YAudioPlugin::AutomationAdapter* YAudioPlugin::FindAutomationAdapter(int32_t index, int32_t& local) const
{
    local = 0;
    const int32_t n = automationAdapters.GetCount();
    // A host index outside the list reaches no adapter: hosts are not trusted to stay below
    // the count, and an empty registry has nothing to reach.
    if (n == 0 || index < 0 || index >= totalParameterCount)
        return nullptr;
    int32_t low = 0;
    int32_t high = n - 1;
    while (low < high) {
        // Rounded up on purpose. With low 3 and high 4, rounding down would give 3 again, and low
        // = middle would repeat forever.
        const int32_t middle = low + (high - low + 1) / 2;
        if (automationAdapters[middle]->firstGlobalIndex <= index)
            low = middle;
        else
            high = middle - 1;
    }
    AutomationAdapter* target = automationAdapters[low];
    local = index - target->firstGlobalIndex;
    return target;
}

namespace {
// Runs the operation on the adapter of a global index; neutral when there is none or it fails.
template <class Result, class Operation>
Result ForwardToAdapter(const YAudioPlugin& plugin, const char* context, int32_t index, Result neutral,
                        Operation operation) noexcept
{
    // The parameter methods below all pass through here, so the index check and the conversion to
    // a local index exist once. The neutral value serves both for an unknown index and for a
    // failed operation; a caller cannot tell the two apart.
    return YBoundary(context, neutral, [&]() -> Result {
        int32_t local = 0;
        YAudioPlugin::AutomationAdapter* target = plugin.FindAutomationAdapter(index, local);
        if (target == nullptr)
            return neutral;
        return operation(*target, local);
    });
}
} // namespace

void YAudioPlugin::SetParameter(int32_t index, double value, bool flag)
{
    ForwardToAdapter(*this, "YAudioPlugin::SetParameter", index, 0, [&](AutomationAdapter& target, int32_t local) {
        target.SetParameter(local, value, flag);
        return 0;
    });
}

void YAudioPlugin::SetParameterIfChanged(int32_t index, double value, bool flag)
{
    ForwardToAdapter(*this, "YAudioPlugin::SetParameterIfChanged", index, 0,
                     [&](AutomationAdapter& target, int32_t local) {
                         // Much coarser than the test in the adapter's own method of this name: a
                         // change from 0.5 to 0.50000005 is dropped here.
                         if (std::fabs(target.GetValue(local) - value) > 1e-7)
                             target.SetParameter(local, value, flag);
                         return 0;
                     });
}

double YAudioPlugin::GetParameter(int32_t index)
{
    return ForwardToAdapter(*this, "YAudioPlugin::GetParameter", index, 0.0,
                            [&](AutomationAdapter& target, int32_t local) { return target.GetValue(local); });
}

YString YAudioPlugin::GetParameterName(int32_t index)
{
    return ForwardToAdapter(*this, "YAudioPlugin::GetParameterName", index, YString(),
                            [&](AutomationAdapter& target, int32_t local) { return target.GetParameterName(local); });
}

YString YAudioPlugin::GetParameterID(int32_t index)
{
    return ForwardToAdapter(*this, "YAudioPlugin::GetParameterID", index, YString(),
                            [&](AutomationAdapter& target, int32_t local) {
                                // Built from group, path and name, without the index, so that the
                                // ID stays the same when adapters are sorted differently or others
                                // are added.
                                return YPath::Combine(YPath::Combine(target.groupName, target.GetParameterPath(local)),
                                                      target.GetParameterName(local));
                            });
}

YString YAudioPlugin::GetParameterValueName(int32_t index)
{
    return ForwardToAdapter(
        *this, "YAudioPlugin::GetParameterValueName", index, YString(),
        [&](AutomationAdapter& target, int32_t local) { return target.GetParameterValueName(local); });
}

YString YAudioPlugin::GetParameterValueNameFrom01(int32_t index, double value)
{
    return ForwardToAdapter(
        *this, "YAudioPlugin::GetParameterValueNameFrom01", index, YString(),
        [&](AutomationAdapter& target, int32_t local) { return target.GetParameterValueNameFrom01(local, value); });
}

double YAudioPlugin::ParseParameterValueName(int32_t index, const YString& text)
{
    return ForwardToAdapter(
        *this, "YAudioPlugin::ParseParameterValueName", index, 0.0,
        [&](AutomationAdapter& target, int32_t local) { return target.ParseParameterValueName(local, text); });
}

YString YAudioPlugin::GetParameterUnitsName(int32_t index)
{
    return ForwardToAdapter(
        *this, "YAudioPlugin::GetParameterUnitsName", index, YString(),
        [&](AutomationAdapter& target, int32_t local) { return target.GetParameterUnitsName(local); });
}

int32_t YAudioPlugin::GetParameterType(int32_t index)
{
    return ForwardToAdapter(*this, "YAudioPlugin::GetParameterType", index, 0,
                            [&](AutomationAdapter& target, int32_t local) { return target.GetParameterType(local); });
}

double YAudioPlugin::GetParameterDefaultValue(int32_t index)
{
    return ForwardToAdapter(
        *this, "YAudioPlugin::GetParameterDefaultValue", index, 0.0,
        [&](AutomationAdapter& target, int32_t local) { return target.GetParameterDefaultValue(local); });
}

// Clears everything that may still refer to the temporary adapters before removing them. The
// global indices and ramp entries are not renewed here; that takes a RebuildParameterIndex
// afterwards.
void YAudioPlugin::DestroyTemporaryAutomationAdapters()
{
    YBoundary("YAudioPlugin::DestroyTemporaryAutomationAdapters", [&] {
        // A refresh already posted is withdrawn first, so that it does not run while the adapters
        // are being removed.
        if (automationUpdateThread != nullptr && YThePluginWindowServices != nullptr)
            YThePluginWindowServices->CancelPostedCalls(automationUpdateThread->GetRequestCall());
        {
            // The automation-update thread and NeedUpdateEditor use the list concurrently.
            YLockGuard guard(pendingLock, -1);
            pendingEditorUpdates.Clear();
            pendingEditorUpdateCount.store(0, std::memory_order_relaxed);
        }
        controllerLookupBuilt = 0;
        noteControllerLookupBuilt = 0;
        // Goes backwards, so that a removal does not shift the entries still to be visited. The
        // flag is true for adapters the plug-in does not own, which leave the list without being
        // destroyed.
        for (int32_t i = automationAdapters.GetCount() - 1; i >= 0; --i) {
            AutomationAdapter* target = automationAdapters[i];
            if (target->temporary != 0)
                automationAdapters.RemoveAt(i, target->owned == 0);
        }
    });
}

void YAudioPlugin::NeedUpdateEditor(AutomationAdapter* target)
{
    YBoundary("YAudioPlugin::NeedUpdateEditor", [&] {
        YLockGuard guard(pendingLock, -1);
        // An adapter waiting already is not added again. This keeps the list within the space
        // reserved by RebuildParameterIndex, one place per adapter.
        for (int32_t i = 0; i < pendingEditorUpdates.GetCount(); ++i)
            if (pendingEditorUpdates[i] == target)
                return;
        pendingEditorUpdates.Add(target);
        // The count is mirrored in an atomic, so that the regular passes can see whether anything
        // waits without taking the lock.
        pendingEditorUpdateCount.store(pendingEditorUpdates.GetCount(), std::memory_order_relaxed);
    });
}

// Takes the list under the lock but refreshes the controls outside it, so that slow drawing does
// not hold up NeedUpdateEditor. An adapter that reports again meanwhile goes into the next round.
void YAudioPlugin::OnAutomationUpdateRequest()
{
    YArray<AutomationAdapter*> taken;
    {
        YLockGuard guard(pendingLock, -1);
        taken = pendingEditorUpdates;
        // Emptied in place: the storage stays, so that NeedUpdateEditor on the audio thread
        // does not allocate.
        pendingEditorUpdates.count = 0;
        pendingEditorUpdateCount.store(0, std::memory_order_relaxed);
    }
    for (int32_t i = 0; i < taken.GetCount(); ++i)
        taken[i]->UpdateControl();
}

void YAudioPlugin::StartAutomationUpdateThread()
{
    // The flag makes repeated calls harmless: the thread is started once.
    if (automationUpdateThread == nullptr || automationUpdateThread->started != 0)
        return;
    automationUpdateThread->started = 1;
    automationUpdateThread->SetPriority(YThread::Lowest);
    automationUpdateThread->Start();
}

void YAudioPlugin::StopAutomationUpdateThread()
{
    // Left alive, never freed under its body, when it will not end while the library unloads.
    YThread::StopAndDelete(automationUpdateThread);
    // The other methods test this pointer, so waking or cancelling after the stop does nothing.
    automationUpdateThread = nullptr;
}

// Takes the adapters owned elsewhere out of the list first, backwards as above, so that Clear
// meets only those the plug-in owns.
void YAudioPlugin::ReleaseAutomationAdapters() noexcept
{
    for (int32_t i = automationAdapters.GetCount() - 1; i >= 0; --i)
        if (automationAdapters[i]->owned == 0)
            automationAdapters.RemoveAt(i, true);
    automationAdapters.Clear();
}

YAudioPlugin::AutomationUpdateRequestThread::~AutomationUpdateRequestThread()
{
    // The order matters: the thread can post until it has ended, so cancelling before the wait
    // could leave a late call behind that holds a pointer to the plug-in.
    RequestStop();
    Wait(-1);
    if (YThePluginWindowServices != nullptr)
        YThePluginWindowServices->CancelPostedCalls(GetRequestCall());
}

// Built from the same function and context each time, so that a cancel names the same call as the
// post.
YPluginPostedCall YAudioPlugin::AutomationUpdateRequestThread::GetRequestCall()
{
    YPluginPostedCall call;
    call.function = &RunRequest;
    call.context = &plugin;
    return call;
}

void YAudioPlugin::AutomationUpdateRequestThread::RunRequest(void* context)
{
    static_cast<YAudioPlugin*>(context)->OnAutomationUpdateRequest();
}

bool YAudioPlugin::AutomationUpdateRequestThread::PostRequestIfPending()
{
    // A stale count only delays or repeats a post.
    if (plugin.GetPendingEditorUpdateCount() == 0 || YThePluginWindowServices == nullptr ||
        !YThePluginWindowServices->HasGUIInstance())
        return false;
    return YThePluginWindowServices->PostCall(GetRequestCall());
}

int32_t YAudioPlugin::AutomationUpdateRequestThread::Thread()
{
    while (!IsStopRequested()) {
        // While the open editor's clock makes the passes, one clock is enough: this thread
        // sleeps until the editor closes (or stops making them).
        const bool onEditorClock = plugin.editorOpen.load(std::memory_order_relaxed) != 0 &&
                                   plugin.editorClockPasses.load(std::memory_order_acquire) != 0;
        // The loop body is left out while the editor makes the passes, so that the same work is
        // not done on two threads at once.
        if (!onEditorClock)
            YBoundary("YAudioPlugin::AutomationUpdateRequestThread::Thread", [&] {
                plugin.RunPendingLatencyReport();
                plugin.OnAutomationUpdateTick();
                PostRequestIfPending();
            });
        // With the editor's clock in charge there is no timeout, so closing the editor has to go
        // along with WakeAutomationUpdateThread. Otherwise the loop polls at a fixed interval.
        GetWakeSemaphore().Wait(onEditorClock ? -1 : 100);
    }
    return 0;
}

// The editor clock's counterpart of the loop body above. It refreshes the controls directly
// instead of posting a call.
void YAudioPlugin::RunAutomationUpdatePass()
{
    RunPendingLatencyReport();
    OnAutomationUpdateTick();
    if (GetPendingEditorUpdateCount() != 0)
        OnAutomationUpdateRequest();
}

void YAudioPlugin::WakeAutomationUpdateThread()
{
    if (automationUpdateThread != nullptr)
        automationUpdateThread->GetWakeSemaphore().Unlock();
}

double YAudioPlugin::GetInterpolatedValue(const InterpolationEntry& entry)
{
    // The adapter position may be out of date when the list has shrunk since the last rebuild. A
    // read then gives 0.0, and the two writers below do nothing.
    if (entry.adapterIndex < 0 || entry.adapterIndex >= automationAdapters.GetCount())
        return 0.0;
    return automationAdapters[entry.adapterIndex]->GetValue(entry.localIndex);
}

void YAudioPlugin::SetInterpolatedValue(const InterpolationEntry& entry, double value)
{
    if (entry.adapterIndex >= 0 && entry.adapterIndex < automationAdapters.GetCount())
        automationAdapters[entry.adapterIndex]->SetParameter(entry.localIndex, value, true);
}

void YAudioPlugin::SetInterpolationMark(const InterpolationEntry& entry, bool on)
{
    if (entry.adapterIndex >= 0 && entry.adapterIndex < automationAdapters.GetCount())
        automationAdapters[entry.adapterIndex]->SetInterpolation(entry.localIndex, on);
}
