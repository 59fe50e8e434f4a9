#pragma once
// Starting programs: the C run time's _spawnvpe and the kernel's process handles. Programs are
// started with posix_spawn and an argument vector, never through a shell; tests replace the
// launcher (testing.h).
#include "platform/win32/wintypes.h"

#include <cstdint>

#define _P_WAIT 0
#define _P_NOWAIT 1
#ifndef STILL_ACTIVE
#define STILL_ACTIVE 259u
#endif

// Searches the PATH for a name without a separator; a Windows path is converted. envp null
// inherits the environment. _P_WAIT answers the exit code (128 + the signal for a program
// killed by one), _P_NOWAIT the process id; -1 with errno when the program cannot be started.
// folder (our addition): the child's working folder, a Windows path; null inherits ours.
intptr_t _spawnvpe(int mode, const char* cmdname, const char* const* argv, const char* const* envp,
                   const char* folder = nullptr);

// Exit code of a process handle from ShellExecuteExW, STILL_ACTIVE while it runs. The handle
// is waited for with WaitForSingleObject and released with CloseHandle (handle.h); a process
// still running then is reaped in the background.
BOOL WINAPI GetExitCodeProcess(HANDLE process, DWORD* exitCode);
DWORD WINAPI GetCurrentProcessId();

namespace Win32Process {
// A handle for a started process (or, under the test hook, one that has already ended).
HANDLE Open(int pid, bool ended, int exitCode);
// Starts argv through the launcher without waiting (-1 on failure); used by the shell.
int StartNoWait(const char* const* argv, const char* posixFolder, bool& ended, int& exitCode);
// True while a process with the id runs (a zombie counts as running until it is reaped).
bool Exists(DWORD pid);
} // namespace Win32Process
