#include "core/YCallbackSlot.h"

#include "core/YObject.h"

YCallbackSlot::YCallbackSlot(YCallbackSlot&& other) noexcept : mode(other.mode), handler(other.handler)
{
    other.mode = 0;
}

YCallbackSlot& YCallbackSlot::operator=(YCallbackSlot&& other) noexcept
{
    if (this != &other) {
        Reset();
        mode = other.mode;
        handler = other.handler;
        other.mode = 0;
    }
    return *this;
}

void YCallbackSlot::Reset() noexcept
{
    if (mode == 2 && handler)
        delete handler;
    mode = 0;
}

void YCallbackSlot::Set(int32_t slotMode, YObject* slotHandler) noexcept
{
    Reset();
    mode = slotMode;
    handler = slotHandler;
}

void YCallbackSlot::ResetFour(YCallbackSlot* slots) noexcept
{
    for (int i = 3; i >= 0; --i)
        slots[i].Reset();
}
