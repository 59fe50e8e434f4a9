#pragma once
// Thread-local last error, the Win32 error codes the layer reports, and their texts.
#include "platform/win32/wintypes.h"

typedef HANDLE HLOCAL;

#define ERROR_SUCCESS 0u
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_TOO_MANY_OPEN_FILES 4u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_INVALID_HANDLE 6u
#define ERROR_NOT_ENOUGH_MEMORY 8u
#define ERROR_NOT_SAME_DEVICE 17u
#define ERROR_NO_MORE_FILES 18u
#define ERROR_NOT_READY 21u
#define ERROR_SHARING_VIOLATION 32u
#define ERROR_FILE_EXISTS 80u
#define ERROR_INVALID_PARAMETER 87u
#define ERROR_DISK_FULL 112u
#define ERROR_INSUFFICIENT_BUFFER 122u
#define ERROR_INVALID_NAME 123u
#define ERROR_MOD_NOT_FOUND 126u
#define ERROR_DIR_NOT_EMPTY 145u
#define ERROR_ALREADY_EXISTS 183u
#define ERROR_FILENAME_EXCED_RANGE 206u
#define ERROR_DIRECTORY 267u
#define ERROR_IO_DEVICE 1117u
#define ERROR_NO_ASSOCIATION 1155u
#define ERROR_NOT_FOUND 1168u
#define ERROR_INVALID_WINDOW_HANDLE 1400u
#define ERROR_TLW_WITH_WSCHILD 1406u
#define ERROR_CANNOT_FIND_WND_CLASS 1407u
#define ERROR_CLASS_ALREADY_EXISTS 1410u
#define ERROR_CLASS_DOES_NOT_EXIST 1411u
#define ERROR_CLASS_HAS_WINDOWS 1412u
#define ERROR_INVALID_INDEX 1413u
#define ERROR_INVALID_THREAD_ID 1444u
#define ERROR_CLIPBOARD_NOT_OPEN 1418u
#define ERROR_CANT_RESOLVE_FILENAME 1921u
#define ERROR_GEN_FAILURE 31u

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u

#define LANG_USER_DEFAULT 0x400u

DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD code);

// Only FORMAT_MESSAGE_FROM_SYSTEM is supported. With ALLOCATE_BUFFER, `buffer` receives a
// pointer (free it with LocalFree); otherwise up to `size` characters are written. Answers the
// number of characters, 0 when the system holds no text for the code (ERROR_SUCCESS included).
DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                            void* arguments);

HLOCAL WINAPI LocalFree(HLOCAL memory);

namespace Win32Errors {
// Win32 code for a POSIX errno value.
DWORD FromErrno(int error);
// SetLastError(FromErrno(errno)).
void SetFromErrno();
} // namespace Win32Errors
