#pragma once
// The reference-counted base of the VST 3 helper classes: it starts with one reference (the
// creator's) and deletes itself when the last one is released.
#include "platform/vst3/funknown.h"

#include <atomic>

namespace Steinberg {

// The count behind every reference-counted object of the layer: one reference (the creator's)
// at the start; Release answers the count left, and the owner deletes itself at 0.
class RefCount
{
public:
    uint32 Add() { return static_cast<uint32>(count_.fetch_add(1, std::memory_order_relaxed) + 1); }
    // The last release must see every write made through the other references.
    int32 Release() { return count_.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    int32 Get() const { return count_.load(std::memory_order_relaxed); }

private:
    std::atomic<int32> count_{1};
};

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

    int32 getRefCount() const { return refCount_.Get(); }

private:
    RefCount refCount_;
};

} // namespace Steinberg
