#pragma once
// Files and folders: attributes, creating, moving and deleting, folder searches, volumes and
// drives, the current and the temporary folder. Paths are Windows paths (see wpath.h).
#include "platform/win32/wintypes.h"

typedef DWORD* LPDWORD;
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAW
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;

#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

// Symbolic links report FILE_ATTRIBUTE_REPARSE_POINT (plus FILE_ATTRIBUTE_DIRECTORY when they
// lead to a folder), as on Windows: the layer never looks through a link by itself.
DWORD WINAPI GetFileAttributesW(LPCWSTR path);
// Only FILE_ATTRIBUTE_READONLY has an effect (the owner's write permission); links are left alone.
BOOL WINAPI SetFileAttributesW(LPCWSTR path, DWORD attributes);

BOOL WINAPI CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
// Removes an empty folder, or a link to a folder (the link only).
BOOL WINAPI RemoveDirectoryW(LPCWSTR path);
// Deletes a file or a link to a file; refuses read-only files and folders, as Windows does.
BOOL WINAPI DeleteFileW(LPCWSTR path);
// Fails when the target exists.
BOOL WINAPI MoveFileW(LPCWSTR from, LPCWSTR to);
// MOVEFILE_REPLACE_EXISTING replaces the target in one step; MOVEFILE_WRITE_THROUGH returns
// only once the target's folder is on the disk (it fails when that sync fails).
BOOL WINAPI MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);

// The last part of the pattern may hold '*' and '?' (case ignored). Entries come sorted by
// name without regard to case, "." and ".." first, as on an NTFS volume.
HANDLE WINAPI FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
BOOL WINAPI FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
BOOL WINAPI FindClose(HANDLE find);

// Only the volume "Z:\" exists.
BOOL WINAPI GetVolumeInformationW(LPCWSTR root, LPWSTR volumeName, DWORD volumeNameSize, LPDWORD serial,
                                  LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPWSTR fileSystemName,
                                  DWORD fileSystemNameSize);
// Writes "Z:\" followed by two zeros.
DWORD WINAPI GetLogicalDriveStringsW(DWORD size, LPWSTR buffer);

DWORD WINAPI GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
// Ends with '/'. Under YOMBREL_ROOT it is that folder's "tmp", created when missing.
DWORD WINAPI GetTempPathW(DWORD size, LPWSTR buffer);
