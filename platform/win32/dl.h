#pragma once
// Loading libraries at run time: LoadLibraryW, GetProcAddress and FreeLibrary on dlopen,
// dlsym and dlclose. Paths are Windows paths of the layer (Z: is the POSIX root, both
// separators accepted); a bare name is searched as the system's loader searches.
#include "platform/win32/wintypes.h"

typedef INT_PTR(WINAPI* FARPROC)();

HMODULE WINAPI LoadLibraryW(LPCWSTR fileName);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName);
BOOL WINAPI FreeLibrary(HMODULE module);
