#pragma once
// The shell's system folders. Each kind maps to its XDG counterpart under the user's home;
// when YOMBREL_ROOT is set, that folder stands in for the home and the XDG variables are
// ignored, so that tests never touch the real home.
#include "platform/win32/wintypes.h"

#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_STARTMENU 0x000b
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_FONTS 0x0014
#define CSIDL_COMMON_STARTMENU 0x0016
#define CSIDL_COMMON_PROGRAMS 0x0017
#define CSIDL_COMMON_DESKTOPDIRECTORY 0x0019
#define CSIDL_APPDATA 0x001a
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_PROGRAM_FILES_COMMON 0x002b
#define CSIDL_COMMON_DOCUMENTS 0x002e

#define SHGFP_TYPE_CURRENT 0
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))

// Writes at most MAX_PATH characters; nothing is created. CSIDL_COMMON_DOCUMENTS has no
// counterpart and fails; CSIDL_FONTS is the system's read-only font folder.
HRESULT WINAPI SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path);
