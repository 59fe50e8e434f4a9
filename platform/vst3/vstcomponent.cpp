#include "platform/vst3/vstcomponent.h"

namespace Steinberg {
namespace Vst {

Component::Component() = default;

void Component::removeAudioBusses()
{
    audioInputs.clear();
    audioOutputs.clear();
}

void Component::removeEventBusses()
{
    eventInputs.clear();
    eventOutputs.clear();
}

void Component::removeAllBusses()
{
    removeAudioBusses();
    removeEventBusses();
}

tresult PLUGIN_API Component::initialize(FUnknown* context)
{
    return ComponentBase::initialize(context);
}

tresult PLUGIN_API Component::terminate()
{
    removeAllBusses();
    return ComponentBase::terminate();
}

tresult PLUGIN_API Component::getControllerClassId(TUID classId)
{
    if (!classId || !controllerClass.isValid())
        return kResultFalse;
    controllerClass.toTUID(classId);
    return kResultTrue;
}

tresult PLUGIN_API Component::setIoMode(IoMode mode)
{
    (void)mode;
    return kNotImplemented;
}

BusList* Component::getBusList(MediaType type, BusDirection dir)
{
    if (type == kAudio)
        return dir == kInput ? &audioInputs : dir == kOutput ? &audioOutputs : nullptr;
    if (type == kEvent)
        return dir == kInput ? &eventInputs : dir == kOutput ? &eventOutputs : nullptr;
    return nullptr;
}

int32 PLUGIN_API Component::getBusCount(MediaType type, BusDirection dir)
{
    const BusList* list = getBusList(type, dir);
    return list ? list->size() : 0;
}

tresult PLUGIN_API Component::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus)
{
    const BusList* list = getBusList(type, dir);
    const Bus* found = list ? list->at(index) : nullptr;
    if (!found)
        return kInvalidArgument;
    bus.mediaType = type;
    bus.direction = dir;
    return found->getInfo(bus) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API Component::getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo)
{
    (void)inInfo;
    (void)outInfo;
    return kNotImplemented;
}

tresult PLUGIN_API Component::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
    const BusList* list = getBusList(type, dir);
    Bus* found = list ? list->at(index) : nullptr;
    if (!found)
        return kInvalidArgument;
    found->setActive(state);
    return kResultTrue;
}

tresult PLUGIN_API Component::setActive(TBool state)
{
    (void)state;
    return kResultOk;
}

tresult PLUGIN_API Component::setState(IBStream* state)
{
    (void)state;
    return kNotImplemented;
}

tresult PLUGIN_API Component::getState(IBStream* state)
{
    (void)state;
    return kNotImplemented;
}

tresult PLUGIN_API Component::queryInterface(const TUID queryIid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    QUERY_INTERFACE(queryIid, obj, IComponent::iid, IComponent)
    return ComponentBase::queryInterface(queryIid, obj);
}

} // namespace Vst
} // namespace Steinberg
