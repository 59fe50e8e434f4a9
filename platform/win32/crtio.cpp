#include "platform/win32/crtio.h"
#include "platform/win32/errors.h"
#include "platform/win32/wpath.h"
#include "platform/win32/wtext.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

FILE* _wfopen(const WCHAR* path, const WCHAR* mode)
{
    std::string p;
    if (!path || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    if (!Win32Path::ToPosix(path, p)) {
        errno = ENOENT;
        return nullptr;
    }
    const std::string m = Win32Text::ToUtf8(mode);
    // "e": the descriptor is not inherited by programs we start.
    FILE* file = std::fopen(p.c_str(), (m + "e").c_str());
    if (!file) {
        Win32Errors::SetFromErrno();
        return nullptr;
    }
    // A folder is no file, as on Windows.
    struct stat st;
    if (fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file);
        errno = EACCES;
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return file;
}

int _fseeki64(FILE* file, int64_t offset, int origin)
{
    return fseeko(file, static_cast<off_t>(offset), origin);
}

int64_t _ftelli64(FILE* file)
{
    return static_cast<int64_t>(ftello(file));
}

int _fileno(FILE* file)
{
    return fileno(file);
}

int _chsize_s(int descriptor, int64_t size)
{
    if (size < 0)
        return EINVAL;
    return ftruncate(descriptor, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int fputws(const WCHAR* text, FILE* file)
{
    if (!text || !file)
        return EOF;
    std::u16string_view view(text);
    const std::string bytes = Win32Text::ToUtf8(view);
    return std::fputs(bytes.c_str(), file) < 0 ? EOF : 0;
}
