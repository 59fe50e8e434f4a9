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
    return static_cast<uint32>(refCount_.fetch_add(1, std::memory_order_relaxed) + 1);
}

uint32 PLUGIN_API FObject::release()
{
    // The last release must see every write made through the other references.
    const int32 count = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) {
        delete this;
        return 0;
    }
    return static_cast<uint32>(count);
}

} // namespace Steinberg
