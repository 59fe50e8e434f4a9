/*
 * Counts the running handlers of each control and puts off a requested deletion until the count is
 * back at zero. Scopes raise and lower the count in one shared list, and a deletion request only
 * marks an entry found there. The last scope to end on a marked control posts an event, and its
 * handler deletes the control.
 */
#include "gui/core/control/YDeferredDeletion.h"

#include <algorithm>
#include <vector>

namespace {

struct BusyEntry
{
    YControl* control;
    int32_t count;
    bool pending;
};

// Deletes the controls whose last handler has returned; posted once per such return.
class DeferredDeleter : public YEventTarget
{
public:
    DeferredDeleter() { onIdle.Connect<&DeferredDeleter::OnIdle>(this); }

    // Holds a control only while a scope is open on it or its deletion is waiting. Adding or
    // erasing an entry can invalidate pointers obtained from Find.
    std::vector<BusyEntry> entries;
    YEvent<YOnNotifyParams> onIdle;

    BusyEntry* Find(const YControl* control)
    {
        for (BusyEntry& entry : entries)
            if (entry.control == control)
                return &entry;
        return nullptr;
    }

    void OnIdle(YOnNotifyParams*)
    {
        // A destructor may open or end scopes, so each deletion starts the search again.
        for (;;) {
            auto ready = std::find_if(entries.begin(), entries.end(),
                                      [](const BusyEntry& entry) { return entry.pending && entry.count == 0; });
            if (ready == entries.end())
                return;
            YControl* control = ready->control;
            // Erased before the delete, because the destructor may change the list and make the
            // iterator invalid.
            entries.erase(ready);
            delete control;
        }
    }
};

DeferredDeleter& Deleter()
{
    static DeferredDeleter deleter;
    return deleter;
}

} // namespace

YBusyScope::YBusyScope(YControl* control) : control_(control)
{
    if (control_ == nullptr)
        return;
    DeferredDeleter& deleter = Deleter();
    if (BusyEntry* entry = deleter.Find(control_))
        ++entry->count;
    else
        deleter.entries.push_back(BusyEntry{control_, 1, false});
}

YBusyScope::~YBusyScope()
{
    if (control_ == nullptr)
        return;
    DeferredDeleter& deleter = Deleter();
    auto found = std::find_if(deleter.entries.begin(), deleter.entries.end(),
                              [this](const BusyEntry& entry) { return entry.control == control_; });
    // A count of zero with pending set keeps its entry until OnIdle runs. If a new scope opens
    // before that, the count is 1 again, OnIdle passes over the entry, and the end of that scope
    // posts once more.
    if (found == deleter.entries.end() || --found->count > 0)
        return;
    if (!found->pending) {
        deleter.entries.erase(found);
        return;
    }
    deleter.onIdle.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, nullptr});
}

void YDeleteWhenIdle(YControl* control)
{
    if (control == nullptr)
        return;
    DeferredDeleter& deleter = Deleter();
    BusyEntry* entry = deleter.Find(control);
    if (entry == nullptr) {
        delete control;
        return;
    }
    entry->pending = true;
}

int32_t YGetBusyCount(const YControl* control)
{
    const BusyEntry* entry = Deleter().Find(control);
    return entry != nullptr ? entry->count : 0;
}

bool YIsDeletionPending(const YControl* control)
{
    const BusyEntry* entry = Deleter().Find(control);
    return entry != nullptr && entry->pending;
}
