#pragma once
// A pointer to an object that it may own: resetting deletes the object only when owned.
#include "core/YObject.h"

class YOwnedPointer
{
public:
    YOwnedPointer() = default;
    YOwnedPointer(YObject* object, bool isOwned) : pointer(object), owned(isOwned) {}
    YOwnedPointer(const YOwnedPointer&) = delete;
    YOwnedPointer& operator=(const YOwnedPointer&) = delete;
    ~YOwnedPointer() { Reset(); }

    // Deletes the object when owned, then clears the pointer; an unowned object is left alone.
    void Reset() noexcept
    {
        YObject* object = pointer;
        pointer = nullptr;
        if (owned && object != nullptr)
            delete object;
        owned = false;
    }
    // Resets, then holds the new object.
    void Set(YObject* object, bool isOwned) noexcept
    {
        Reset();
        pointer = object;
        owned = isOwned;
    }

    YObject* pointer = nullptr;
    bool owned = false;
};
