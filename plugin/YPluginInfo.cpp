#include "plugin/YPluginInfo.h"

YPluginProcessState::YPluginProcessState()
{
    YAdapterState::Init(*this);
}

void YAdapterState::Init(YPluginProcessState& state)
{
    state.flag = 0;
    for (YPluginProcessState::ValueSlot& slot : state.slots)
        slot = YPluginProcessState::ValueSlot();
    state.value = 0.0;
    state.integer = 0;
    state.owned = nullptr;
    state.settingsVersion = 0;
    state.midSide = 0;
    state.editorOpen.store(1, std::memory_order_relaxed);
    state.editorMode = nullptr;
    state.lastFlag = 1;
    for (double& f : state.factors)
        f = 1.0;
}

void YAdapterState::ReleaseOwned(YPluginProcessState& state)
{
    delete state.owned;
    state.owned = nullptr;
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
    YAdapterState::ReleaseOwned(processState);
}
