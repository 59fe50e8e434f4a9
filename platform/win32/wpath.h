#pragma once
// Windows paths <-> POSIX paths. The drive Z: is the POSIX root; both separators are accepted;
// a path without a drive is relative to the process's current folder.
#include "platform/win32/wintypes.h"

#include <string>
#include <string_view>

namespace Win32Path {
// UTF-8 POSIX form of a Windows path; false (and ERROR_PATH_NOT_FOUND or ERROR_INVALID_NAME as
// the last error) for another drive, a UNC path or an empty path.
bool ToPosix(std::u16string_view path, std::string& out);
bool ToPosix(LPCWSTR path, std::string& out);
// "Z:" followed by the POSIX path, with forward slashes; a relative path is taken from the
// current folder.
std::u16string FromPosix(std::string_view path);
} // namespace Win32Path
