#pragma once
// Naming a new preset: the prompt that every target whose presets have names asks first.
#include <cstdint>

class YControl;
class YXmlItem;

// Offers "Preset " followed by index + 1 (index: the presets already listed) in the prompt
// "Enter name of the new preset", owned by owner, until the user confirms a name that is not
// empty or cancels; the name, as typed, becomes the element's "name". Replacing keeps the
// element's name and asks nothing. False on Cancel, with the element unchanged.
bool AskPresetName(YXmlItem& element, int32_t index, YControl* owner, bool replacing);
