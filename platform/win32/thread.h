#pragma once
// Threads on POSIX threads: created (optionally suspended) with CreateThread, resumed with
// ResumeThread, waited for through their handle (WaitForSingleObject), with Win32 priorities
// mapped onto the thread's nice value. There is no TerminateThread: a thread of the layer
// always ends by returning from its procedure.
#include "platform/win32/handle.h"
#include "platform/win32/wintypes.h"

typedef DWORD* LPDWORD;
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);

#define CREATE_SUSPENDED 0x00000004u
#define STILL_ACTIVE 259u

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

// The stack size is the system's default whatever is asked; security attributes are ignored.
HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                           LPVOID parameter, DWORD flags, LPDWORD threadId);
// Answers the previous suspend count, (DWORD)-1 for a handle that is not a thread.
DWORD WINAPI ResumeThread(HANDLE thread);
// A priority that the process may not take (raising it needs privileges on POSIX) keeps the
// thread's current priority and still succeeds; an unknown value fails.
BOOL WINAPI SetThreadPriority(HANDLE thread, int priority);
// The priority in effect (after a refused raise, the one kept).
int WINAPI GetThreadPriority(HANDLE thread);
BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
