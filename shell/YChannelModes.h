#pragma once
// The channel modes as the editor names them: the caption-button text, the menu name and the
// description of each mode of the plug-in's channel-mode table.
#include <cstdint>

#include "core/YString.h"

struct YChannelModeLook
{
    const char* button;
    const char* menuName;
    const char* description;
};

inline constexpr int32_t YChannelModeLookCount = 8;
extern const YChannelModeLook YChannelModeLooks[YChannelModeLookCount];

// "<p><b>" + menu name + "</b><p>" + the translated description; the settings window and the
// channel-mode menu show it.
YString ChannelModeHelp(int32_t mode);
// The caption-button text of the mode; empty outside the table.
YString ChannelModeButtonText(int32_t mode);
