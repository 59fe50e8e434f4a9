#pragma once
// The flag byte at the start of every list, tree and menu item, and the plain flag word that
// item types without a flag source of their own build on.
#include <cstdint>

namespace YItemFlags {
constexpr uint8_t CheckMask = 0x03;
constexpr uint8_t Enabled = 0x04;
// Multi-selection lists: the row is selected; trees set it in the row flags of the selection.
constexpr uint8_t Selected = 0x08;
// Trees: the children are shown.
constexpr uint8_t Open = 0x10;
constexpr uint8_t HasCheckBox = 0x20;
constexpr uint8_t NewListItem = Enabled | HasCheckBox;
constexpr uint8_t NewTreeItem = Enabled | Open | HasCheckBox;
} // namespace YItemFlags

// The list and tree templates read an item's flags and write its check state only through
// these operations, which an item type may hide with its own (a controller row answers its
// check state from the controller it shows).
struct YItemFlagWord
{
    explicit YItemFlagWord(uint32_t initial = YItemFlags::NewListItem) : flags(initial) {}

    uint8_t GetFlags() const { return static_cast<uint8_t>(flags); }
    void SetCheckState(int32_t state)
    {
        flags = (flags & ~uint32_t{YItemFlags::CheckMask}) | (static_cast<uint32_t>(state) & YItemFlags::CheckMask);
    }
    // Any bit but the check state.
    void SetFlag(uint8_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~uint32_t{bit}); }

    uint32_t flags;
};
