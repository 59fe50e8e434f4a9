#pragma once
// The plug-in notification record: four (mode, pointer) pairs. Named services receive it as
// their parameter record; a pair whose mode is 2 owns its object and deletes it on reset.
#include <cstdint>

#include "core/YObject.h"
#include "core/YCallbackSlot.h"

struct YPluginNotifyParams
{
    YCallbackSlot Pairs[4];

    YPluginNotifyParams() = default;
    YPluginNotifyParams(int32_t mode0, const void* pointer0, int32_t mode1, const void* pointer1, int32_t mode2,
                        const void* pointer2, int32_t mode3, const void* pointer3)
    {
        Pairs[0] = YCallbackSlot(mode0, Object(pointer0));
        Pairs[1] = YCallbackSlot(mode1, Object(pointer1));
        Pairs[2] = YCallbackSlot(mode2, Object(pointer2));
        Pairs[3] = YCallbackSlot(mode3, Object(pointer3));
    }
    ~YPluginNotifyParams() { YCallbackSlot::ResetFour(Pairs); }
    YPluginNotifyParams(const YPluginNotifyParams&) = delete;
    YPluginNotifyParams& operator=(const YPluginNotifyParams&) = delete;

    // The pointer of a pair (an object or an 8-bit text, as the service defines).
    void* GetPointer(int index) const { return static_cast<void*>(Pairs[index].handler); }

private:
    static YObject* Object(const void* pointer) { return static_cast<YObject*>(const_cast<void*>(pointer)); }
};
