#pragma once
// Callback slots: a handler object that a slot borrows or owns.
#include <cstdint>

class YObject;

// A handler that is either empty (mode 0), borrowed (any other mode) or owned (mode 2).
struct YCallbackSlot
{
    int32_t mode = 0;
    YObject* handler = nullptr;

    YCallbackSlot() = default;
    YCallbackSlot(int32_t slotMode, YObject* slotHandler) : mode(slotMode), handler(slotHandler) {}
    // An owned handler has one owner: copying is not allowed, moving hands it over.
    YCallbackSlot(const YCallbackSlot&) = delete;
    YCallbackSlot& operator=(const YCallbackSlot&) = delete;
    YCallbackSlot(YCallbackSlot&& other) noexcept;
    YCallbackSlot& operator=(YCallbackSlot&& other) noexcept;
    // Most slots never hold a handler: they go without a call.
    ~YCallbackSlot()
    {
        if (mode != 0)
            Reset();
    }

    // Deletes an owned handler and sets the mode to 0 (the pointer keeps its stale value).
    void Reset() noexcept;
    // Resets, then takes the new handler.
    void Set(int32_t slotMode, YObject* slotHandler) noexcept;
    bool IsSet() const noexcept { return mode != 0; }
    // Resets four slots in a row, the fourth first.
    static void ResetFour(YCallbackSlot* slots) noexcept;
};
