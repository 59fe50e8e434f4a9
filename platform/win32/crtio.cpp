#include "platform/win32/crtio.h"
#include "platform/win32/errors.h"
#include "platform/win32/wpath.h"
#include "platform/win32/wtext.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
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

int _commit(int descriptor)
{
    if (::fsync(descriptor) == 0)
        return 0;
    Win32Errors::SetFromErrno();
    return -1;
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

_locale_t _create_locale(int category, const char* locale)
{
    if (category != LC_ALL || locale == nullptr || std::strcmp(locale, "C") != 0)
        return nullptr;
    return reinterpret_cast<_locale_t>(::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr)));
}

void _free_locale(_locale_t locale)
{
    if (locale != nullptr)
        ::freelocale(reinterpret_cast<locale_t>(locale));
}

double _strtod_l(const char* text, char** end, _locale_t locale)
{
    if (locale == nullptr)
        return std::strtod(text, end);
    return ::strtod_l(text, end, reinterpret_cast<locale_t>(locale));
}

int _vsnprintf_s_l(char* buffer, size_t size, size_t count, const char* format, _locale_t locale, va_list args)
{
    if (buffer == nullptr || size == 0 || format == nullptr || count != _TRUNCATE) {
        errno = EINVAL;
        return -1;
    }
    const locale_t previous = locale != nullptr ? ::uselocale(reinterpret_cast<locale_t>(locale)) : nullptr;
    const int written = std::vsnprintf(buffer, size, format, args);
    if (locale != nullptr)
        ::uselocale(previous);
    if (written < 0) {
        buffer[0] = 0;
        return -1;
    }
    return static_cast<size_t>(written) >= size ? -1 : written;
}
