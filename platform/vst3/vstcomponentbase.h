#pragma once
// The common base of components and edit controllers: the host context from initialize and the
// peer connection point.
#include "platform/vst3/fobject.h"
#include "platform/vst3/ipluginbase.h"
#include "platform/vst3/ivstmessage.h"

namespace Steinberg {
namespace Vst {

class ComponentBase : public FObject, public IPluginBase, public IConnectionPoint
{
public:
    ComponentBase() = default;
    ~ComponentBase() override;

    FUnknown* getHostContext() const { return hostContext; }
    IConnectionPoint* getPeer() const { return peerConnection; }

    // IPluginBase: a second initialize before terminate answers kResultFalse and changes nothing.
    tresult PLUGIN_API initialize(FUnknown* context) override;
    tresult PLUGIN_API terminate() override;

    // IConnectionPoint
    tresult PLUGIN_API connect(IConnectionPoint* other) override;
    tresult PLUGIN_API disconnect(IConnectionPoint* other) override;
    tresult PLUGIN_API notify(IMessage* message) override;

    // FUnknown: IPluginBase and IConnectionPoint, then FObject's.
    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return FObject::addRef(); }
    uint32 PLUGIN_API release() override { return FObject::release(); }

protected:
    FUnknown* hostContext = nullptr;
    IConnectionPoint* peerConnection = nullptr;

private:
    bool initialized_ = false;
};

} // namespace Vst
} // namespace Steinberg
