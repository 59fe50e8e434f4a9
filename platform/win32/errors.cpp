#include "platform/win32/errors.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

struct ErrorText
{
    DWORD code;
    const char16_t* text;
};

// Our own wording for the codes this layer produces.
const ErrorText kTexts[] = {
    {ERROR_FILE_NOT_FOUND, u"The file could not be found."},
    {ERROR_PATH_NOT_FOUND, u"The path could not be found."},
    {ERROR_TOO_MANY_OPEN_FILES, u"Too many files are open."},
    {ERROR_ACCESS_DENIED, u"Access was denied."},
    {ERROR_INVALID_HANDLE, u"The handle is not valid."},
    {ERROR_NOT_ENOUGH_MEMORY, u"There is not enough memory for this operation."},
    {ERROR_NOT_SAME_DEVICE, u"The file cannot be moved to another device."},
    {ERROR_NO_MORE_FILES, u"There are no more files."},
    {ERROR_NOT_READY, u"The device is not ready."},
    {ERROR_SHARING_VIOLATION, u"The file is in use by another process."},
    {ERROR_FILE_EXISTS, u"The file already exists."},
    {ERROR_INVALID_PARAMETER, u"A parameter is not valid."},
    {ERROR_DISK_FULL, u"The disk is full."},
    {ERROR_INSUFFICIENT_BUFFER, u"The buffer is too small."},
    {ERROR_INVALID_NAME, u"The name is not valid."},
    {ERROR_DIR_NOT_EMPTY, u"The folder is not empty."},
    {ERROR_ALREADY_EXISTS, u"The file or folder already exists."},
    {ERROR_FILENAME_EXCED_RANGE, u"The file name is too long."},
    {ERROR_DIRECTORY, u"The name is not a folder."},
    {ERROR_IO_DEVICE, u"A device input or output error occurred."},
    {ERROR_NO_ASSOCIATION, u"No program is associated with this kind of file or link."},
    {ERROR_NOT_FOUND, u"The element was not found."},
    {ERROR_INVALID_WINDOW_HANDLE, u"The window handle is not valid."},
    {ERROR_TLW_WITH_WSCHILD, u"A top-level child window cannot be created."},
    {ERROR_CANNOT_FIND_WND_CLASS, u"The window class could not be found."},
    {ERROR_CLASS_ALREADY_EXISTS, u"The window class already exists."},
    {ERROR_CLASS_DOES_NOT_EXIST, u"The window class does not exist."},
    {ERROR_CLASS_HAS_WINDOWS, u"The window class still has open windows."},
    {ERROR_INVALID_INDEX, u"The index is not valid."},
    {ERROR_CLIPBOARD_NOT_OPEN, u"The clipboard is not open."},
    {ERROR_CANT_RESOLVE_FILENAME, u"The name could not be resolved (too many links)."},
    {ERROR_GEN_FAILURE, u"A device attached to the system is not working."},
};

const char16_t* FindText(DWORD code)
{
    for (const ErrorText& e : kTexts)
        if (e.code == code)
            return e.text;
    return nullptr;
}

size_t Length(const char16_t* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

} // namespace

DWORD WINAPI GetLastError()
{
    return t_lastError;
}

void WINAPI SetLastError(DWORD code)
{
    t_lastError = code;
}

DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size, void*)
{
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char16_t* text = FindText(messageId);
    if (!text) {
        SetLastError(ERROR_NOT_FOUND);
        return 0;
    }
    const size_t n = Length(text);
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        auto* out = static_cast<WCHAR*>(std::malloc((n + 1) * sizeof(WCHAR)));
        if (!out) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        std::memcpy(out, text, (n + 1) * sizeof(WCHAR));
        *reinterpret_cast<WCHAR**>(buffer) = out;
        return static_cast<DWORD>(n);
    }
    if (size < n + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text, (n + 1) * sizeof(WCHAR));
    return static_cast<DWORD>(n);
}

HLOCAL WINAPI LocalFree(HLOCAL memory)
{
    std::free(memory);
    return nullptr;
}

namespace Win32Errors {

DWORD FromErrno(int error)
{
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case EIO:
        return ERROR_IO_DEVICE;
    default:
        return ERROR_GEN_FAILURE;
    }
}

void SetFromErrno()
{
    SetLastError(FromErrno(errno));
}

} // namespace Win32Errors
