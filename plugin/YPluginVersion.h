#pragma once
// The program's version as both host entries give it: the text of the VST 3 class and the
// VST 2 number (the text's value times 1000, the way VST 2 hosts read versions).
#include <cstdint>

inline constexpr const char* YPluginVersionText = "7.10";
inline constexpr int32_t YPluginVersionNumber = 7100;
