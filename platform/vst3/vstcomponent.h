#pragma once
// The component base: bus lists and the IComponent queries over them.
#include "platform/vst3/ivstcomponent.h"
#include "platform/vst3/vstbus.h"
#include "platform/vst3/vstcomponentbase.h"

namespace Steinberg {
namespace Vst {

class Component : public ComponentBase, public IComponent
{
public:
    Component();

    void setControllerClass(const FUID& classId) { controllerClass = classId; }

    void removeAudioBusses();
    void removeEventBusses();
    void removeAllBusses();

    // IPluginBase: terminate also removes every bus.
    tresult PLUGIN_API initialize(FUnknown* context) override;
    tresult PLUGIN_API terminate() override;

    // IComponent
    tresult PLUGIN_API getControllerClassId(TUID classId) override;
    tresult PLUGIN_API setIoMode(IoMode mode) override;
    int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
    tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override;
    tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
    tresult PLUGIN_API setActive(TBool state) override;
    tresult PLUGIN_API setState(IBStream* state) override;
    tresult PLUGIN_API getState(IBStream* state) override;

    // FUnknown: IComponent, then the base's.
    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return ComponentBase::addRef(); }
    uint32 PLUGIN_API release() override { return ComponentBase::release(); }

protected:
    // The list of a media type and direction, or null for values outside them.
    BusList* getBusList(MediaType type, BusDirection dir);

    FUID controllerClass;
    BusList audioInputs{kAudio, kInput};
    BusList audioOutputs{kAudio, kOutput};
    BusList eventInputs{kEvent, kInput};
    BusList eventOutputs{kEvent, kOutput};
};

} // namespace Vst
} // namespace Steinberg
