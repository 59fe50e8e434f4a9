#pragma once
// The reference-counted base of the VST 3 helper classes: it starts with one reference (the
// creator's) and deletes itself when the last one is released.
#include "platform/vst3/funknown.h"

#include <atomic>

namespace Steinberg {

class FObject : public FUnknown
{
public:
    FObject() = default;
    FObject(const FObject&) = delete;
    FObject& operator=(const FObject&) = delete;
    virtual ~FObject() = default;

    // Answers FUnknown only; derived classes add their interfaces in front.
    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    int32 getRefCount() const { return refCount_.load(std::memory_order_relaxed); }

private:
    std::atomic<int32> refCount_{1};
};

} // namespace Steinberg
