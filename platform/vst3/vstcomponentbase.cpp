#include "platform/vst3/vstcomponentbase.h"

namespace Steinberg {
namespace Vst {

ComponentBase::~ComponentBase()
{
    if (peerConnection)
        peerConnection->release();
    if (hostContext)
        hostContext->release();
}

tresult PLUGIN_API ComponentBase::initialize(FUnknown* context)
{
    // Tracked apart from the context, which a host may pass as null.
    if (initialized_)
        return kResultFalse;
    initialized_ = true;
    hostContext = context;
    if (hostContext)
        hostContext->addRef();
    return kResultOk;
}

tresult PLUGIN_API ComponentBase::terminate()
{
    if (peerConnection) {
        peerConnection->release();
        peerConnection = nullptr;
    }
    if (hostContext) {
        hostContext->release();
        hostContext = nullptr;
    }
    initialized_ = false;
    return kResultOk;
}

tresult PLUGIN_API ComponentBase::connect(IConnectionPoint* other)
{
    if (!other)
        return kInvalidArgument;
    if (peerConnection)
        return kResultFalse;
    peerConnection = other;
    peerConnection->addRef();
    return kResultOk;
}

tresult PLUGIN_API ComponentBase::disconnect(IConnectionPoint* other)
{
    if (!peerConnection || other != peerConnection)
        return kResultFalse;
    peerConnection->release();
    peerConnection = nullptr;
    return kResultOk;
}

tresult PLUGIN_API ComponentBase::notify(IMessage* message)
{
    (void)message;
    return kResultFalse;
}

tresult PLUGIN_API ComponentBase::queryInterface(const TUID queryIid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    QUERY_INTERFACE(queryIid, obj, IPluginBase::iid, IPluginBase)
    QUERY_INTERFACE(queryIid, obj, IConnectionPoint::iid, IConnectionPoint)
    return FObject::queryInterface(queryIid, obj);
}

} // namespace Vst
} // namespace Steinberg
