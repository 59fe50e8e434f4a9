#pragma once
// Synchronisation of the Win32 kernel on POSIX: critical sections, mutexes, semaphores,
// thread-local storage, yielding, sleeping, thread ids and the millisecond timer.
#include "platform/win32/handle.h"
#include "platform/win32/wintypes.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>

typedef LONG* LPLONG;
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// A re-entrant lock of one process. An uncontended enter is one compare-and-swap on the
// state word and a re-entry none; only a thread that finds it held sleeps (on a futex).
struct CRITICAL_SECTION
{
    std::atomic<uint32_t> state; // 0 free, 1 held, 2 held with sleepers
    std::atomic<pthread_t> owner;
    uint32_t recursion; // the owner's only
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

// Constant initialiser of a critical section, for locks that must work before dynamic
// initialisation has run (the library-wide lock). Such a section needs no Initialize.
#define Y_CRITICAL_SECTION_STATIC_INIT \
    {                                  \
    }

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);
void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section);
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);

// Mutexes are re-entrant for their owner; a mutex whose owner thread ends is abandoned and
// the next wait reports WAIT_ABANDONED (and owns it). Names are not supported (null only).
HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
BOOL WINAPI ReleaseMutex(HANDLE mutex);

// Timed waits on semaphores measure on the steady clock.
HANDLE WINAPI CreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCWSTR name);
BOOL WINAPI ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);

// Thread-local storage; indexes are limited only by memory. A new index reads 0 in every
// thread.
#define TLS_OUT_OF_INDEXES 0xFFFFFFFFu
DWORD WINAPI TlsAlloc();
BOOL WINAPI TlsFree(DWORD index);
LPVOID WINAPI TlsGetValue(DWORD index);
BOOL WINAPI TlsSetValue(DWORD index, LPVOID value);

BOOL WINAPI SwitchToThread();
void WINAPI Sleep(DWORD milliseconds);
// The system's thread id (the id CreateThread reports).
DWORD WINAPI GetCurrentThreadId();
// The one millisecond clock of the layer: steady, unless a test runs its own (testing.h).
ULONGLONG WINAPI GetTickCount64();
// GetTickCount64's low 32 bits, wrapping at 2^32.
DWORD WINAPI timeGetTime();
