#pragma once
// Module names and handles. A module handle is the handle the dynamic loader knows the
// module by (what LoadLibraryW answers); its file name comes from the loader's map.
#include "platform/win32/wintypes.h"

#define DLL_PROCESS_DETACH 0u
#define DLL_PROCESS_ATTACH 1u
#define DLL_THREAD_ATTACH 2u
#define DLL_THREAD_DETACH 3u

// The module's full path as a Windows path of the layer ("Z:/..."); a null module is the
// process's executable. A short buffer gets the truncated, terminated path and the answer is
// size (ERROR_INSUFFICIENT_BUFFER); 0 on failure.
DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
// Only the process's executable (a null name) is looked up.
HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName);

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001u
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002u
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004u

// Only the FROM_ADDRESS form is offered: name is then an address inside the module. With
// FLAG_PIN the module stays mapped until the process ends, whatever FreeLibrary or dlclose
// are called later (RTLD_NODELETE on its own path); the main program is always pinned.
BOOL WINAPI GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module);

namespace Win32Module {
// The handle of the module that holds the given address (code or data), or null.
HMODULE FromAddress(const void* address);
// Whether the address lies in the process's executable: what a library frees when it is
// unloaded, a program keeps through its exit, while its other threads may still run.
bool InMainProgram(const void* address);
} // namespace Win32Module
