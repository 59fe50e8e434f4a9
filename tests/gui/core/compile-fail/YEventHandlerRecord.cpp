// Built by CTest, not linked: without YEVENT_WRONG_RECORD it must compile, with it it must
// not, because a member-function handler must take the event's own record.
#include "gui/core/events/YEvent.h"

class Panel : public YEventTarget
{
public:
    void OnClick(YOnClickParams*) {}
    void OnNotify(YOnNotifyParams*) {}
};

void Wire(Panel& panel, YEvent<YOnClickParams>& clicks)
{
    clicks.Connect<&Panel::OnClick>(&panel);
#ifdef YEVENT_WRONG_RECORD
    clicks.Connect<&Panel::OnNotify>(&panel);
#endif
}
