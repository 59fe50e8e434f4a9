#pragma once
// The input event the window procedure builds from a native message and the control tree
// dispatches. Mouse positions are in the window's client coordinates.
#include <cstdint>

class YControl;

struct YSystemEvent
{
    // Types.
    static constexpr int32_t LeftDown = 0;
    static constexpr int32_t RightDown = 1;
    static constexpr int32_t MiddleDown = 2;
    static constexpr int32_t LeftUp = 3;
    static constexpr int32_t RightUp = 4;
    static constexpr int32_t MiddleUp = 5;
    static constexpr int32_t LeftDoubleClick = 6;
    static constexpr int32_t RightDoubleClick = 7;
    static constexpr int32_t MiddleDoubleClick = 8;
    static constexpr int32_t MouseMove = 9;
    static constexpr int32_t Wheel = 10;
    static constexpr int32_t MouseEnter = 11;
    static constexpr int32_t MouseLeave = 12;
    static constexpr int32_t KeyDown = 13;
    static constexpr int32_t KeyUp = 14;
    static constexpr int32_t Character = 15;
    static constexpr int32_t FocusGained = 16;
    static constexpr int32_t FocusLost = 17;
    static constexpr int32_t Activation = 18;
    static constexpr int32_t CollapseChanged = 19;
    static constexpr int32_t Hidden = 20;
    // A popup menu tells the control that opened it from a menu bar that it ended.
    static constexpr int32_t MenuEnded = 21;
    // Modifier bits.
    static constexpr uint8_t LeftButton = 0x01;
    static constexpr uint8_t MiddleButton = 0x02;
    static constexpr uint8_t RightButton = 0x04;
    static constexpr uint8_t Control = 0x10;
    static constexpr uint8_t Alt = 0x20;
    static constexpr uint8_t Shift = 0x40;

    // Mouse events are the types below KeyDown.
    bool IsMouse() const { return type < KeyDown; }
    bool IsKey() const { return type >= KeyDown && type <= Character; }

    int32_t type = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t modifiers = 0;
    int32_t keyCode = 0;
    char16_t character = 0;
    int32_t wheelDelta = 0;
    // Activation: 1 when the window became active.
    uint8_t active = 0;
    // Activation lost: the native handle of the window that takes it (0 when not ours).
    uintptr_t otherWindow = 0;
    // Menu ended: the menu and its result (1 chosen, 2 cancelled).
    YControl* menu = nullptr;
    intptr_t menuResult = 0;
};
