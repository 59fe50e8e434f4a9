#include "platform/win32/wpath.h"
#include "platform/win32/errors.h"
#include "platform/win32/wtext.h"

#include <unistd.h>

namespace Win32Path {

bool ToPosix(std::u16string_view path, std::string& out)
{
    out.clear();
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::u16string p(path);
    for (char16_t& c : p)
        if (c == u'\\')
            c = u'/';
    if (p.size() >= 2 && p[1] == u':') {
        const char16_t drive = p[0];
        if (drive != u'Z' && drive != u'z') {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return false;
        }
        p.erase(0, 2);
        if (p.empty() || p[0] != u'/')
            p.insert(p.begin(), u'/');
    } else if (p.size() >= 2 && p[0] == u'/' && p[1] == u'/') {
        SetLastError(ERROR_INVALID_NAME); // UNC paths have no counterpart here
        return false;
    }
    out = Win32Text::ToUtf8(p);
    return true;
}

bool ToPosix(LPCWSTR path, std::string& out)
{
    if (!path) {
        out.clear();
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return ToPosix(std::u16string_view(path), out);
}

std::u16string FromPosix(std::string_view path)
{
    if (path.empty() || path.front() == '/')
        return u"Z:" + Win32Text::FromUtf8(path);
    // A relative path names a file of the current folder, which the drive form cannot say.
    std::string absolute;
    char buffer[4096];
    if (getcwd(buffer, sizeof(buffer)) != nullptr)
        absolute = buffer;
    if (absolute.empty() || absolute.back() != '/')
        absolute += '/';
    absolute.append(path.data(), path.size());
    return u"Z:" + Win32Text::FromUtf8(absolute);
}

} // namespace Win32Path
