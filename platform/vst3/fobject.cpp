#include "platform/vst3/fobject.h"

namespace Steinberg {

tresult PLUGIN_API FObject::queryInterface(const TUID queryIid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    QUERY_INTERFACE(queryIid, obj, FUnknown::iid, FUnknown)
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API FObject::addRef()
{
    return refCount_.Add();
}

uint32 PLUGIN_API FObject::release()
{
    const int32 count = refCount_.Release();
    if (count == 0) {
        delete this;
        return 0;
    }
    return static_cast<uint32>(count);
}

} // namespace Steinberg
