#pragma once
// A window or menu must outlive every handler of its own that is still running: a handler may
// sit in a nested modal loop (a prompt, a question) while something else asks to delete the
// window. Handlers mark their control busy for their run; deleting a busy control only marks
// it, and the deletion runs at the next drain of the event queue after the last handler has
// returned. GUI thread only.
#include "gui/core/control/YControl.h"

#include <cstdint>

// Marks the control busy while the scope lives; scopes nest.
class YBusyScope
{
public:
    explicit YBusyScope(YControl* control);
    ~YBusyScope();
    YBusyScope(const YBusyScope&) = delete;
    YBusyScope& operator=(const YBusyScope&) = delete;

private:
    YControl* control_;
};

// Deletes the control at once when none of its handlers runs; else once the last one has
// returned, at the next drain of the event queue. A control already waiting stays waiting.
void YDeleteWhenIdle(YControl* control);
// The number of busy scopes open on the control.
int32_t YGetBusyCount(const YControl* control);
// Whether the control waits for its deferred deletion.
bool YIsDeletionPending(const YControl* control);
