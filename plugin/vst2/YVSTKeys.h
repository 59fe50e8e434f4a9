#pragma once
// The hosts' keys for the editor: VST virtual keys as Windows virtual keys, and one key call
// turned into the character and key events of the editor control.
#include <cstdint>

#include "plugin/YAudioPlugin.h"

// The Windows virtual key of a VST virtual key; 0 for one without (keypad, function keys,
// modifiers, unknown codes).
int32_t TranslateVSTVirtualKey(int32_t virtualKey);

// A key press (down) or release: the character event, then the key event, each with the
// mouse position and the modifiers; true when a control used either. A character above
// U+FFFF (or below 0) is no character the control can take and is dropped.
bool ProcessVSTKeyDown(bool down, int32_t virtualKey, int32_t character, YAudioPlugin::YEditor* control);
