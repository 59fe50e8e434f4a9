#pragma once
// UTF-16 <-> UTF-8 for the layer's own calls into POSIX, which speaks bytes.
#include <string>
#include <string_view>

namespace Win32Text {
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
} // namespace Win32Text
