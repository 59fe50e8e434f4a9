#include "plugin/YPluginInfo.h"

YPluginProcessState::YPluginProcessState()
{
    ResetBlock();
    for (double& f : factors)
        f = 1.0;
}

void YPluginProcessState::ResetBlock()
{
    for (ValueSlot& slot : slots) {
        if (slot.count < slot.limit)
            slot.flag = 0;
        slot.current = slot.next;
        slot.count = 0;
    }
}

YPluginInfo::YPluginInfo()
{
    for (double& f : factors)
        f = 1.0;
}

YPluginInfo::~YPluginInfo()
{
    delete processState.owned;
    processState.owned = nullptr;
}
