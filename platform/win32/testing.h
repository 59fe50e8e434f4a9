#pragma once
// Hooks through which tests replace the layer's outside effects (message boxes, the launcher,
// the clipboard owner). Never used by the system's own code paths.
#include "platform/win32/wintypes.h"

#include <functional>
#include <string>

namespace Win32Testing {

// Receives (text, caption, type) and answers the button id; an empty hook restores the default.
using MessageBoxHook = std::function<int(const std::u16string&, const std::u16string&, UINT)>;
void SetMessageBoxHook(MessageBoxHook hook);

} // namespace Win32Testing
