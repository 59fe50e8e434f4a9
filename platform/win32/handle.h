#pragma once
// Kernel objects behind HANDLEs: one reference-counted base that every waitable object of the
// layer (threads, mutexes, semaphores, ...) derives from, so that CloseHandle and the waits
// work on all of them.
#include "platform/win32/wintypes.h"

#include <atomic>

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

namespace Win32Handle {

class Object
{
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT or WAIT_FAILED; INFINITE waits without
    // limit. The base cannot be waited for.
    virtual DWORD Wait(DWORD milliseconds);

    void AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the object with its last reference.
    void Release();

protected:
    virtual ~Object();

private:
    std::atomic<int> refs_{1};
};

// The object behind a handle of the layer, or null (INVALID_HANDLE_VALUE included).
inline Object* FromHandle(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return static_cast<Object*>(handle);
}

inline HANDLE ToHandle(Object* object) { return static_cast<HANDLE>(object); }

} // namespace Win32Handle

BOOL WINAPI CloseHandle(HANDLE handle);
DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
