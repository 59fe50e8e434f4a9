#pragma once
// Kernel objects behind HANDLEs. Every object of the layer (threads, mutexes, semaphores,
// processes) lives in one table: a handle is a slot index with a generation, never a
// pointer, so a closed, foreign or made-up handle is refused with ERROR_INVALID_HANDLE
// instead of being used as memory. The table holds one shared owner per open handle; a
// caller that looks a handle up holds its own owner for the call, so a handle closed by
// another thread meanwhile cannot free the object under it.
#include "platform/win32/wintypes.h"

#include <memory>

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
    virtual ~Object();

    // WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT or WAIT_FAILED; INFINITE waits without
    // limit. The base cannot be waited for.
    virtual DWORD Wait(DWORD milliseconds);
};

// Enters the object in the table; answers its new handle, or null when the table is full.
HANDLE Insert(std::shared_ptr<Object> object);
// The object behind an open handle, or null (null, INVALID_HANDLE_VALUE, closed or unknown).
std::shared_ptr<Object> Lookup(HANDLE handle);
// The object when it is of type T, else null: a handle of another kind is no T.
template <class T>
std::shared_ptr<T> Get(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(Lookup(handle));
}
// Takes the handle out of the table; answers whether it was open.
bool Remove(HANDLE handle);
// Open handles (for tests that check nothing leaks).
size_t Count();

} // namespace Win32Handle

BOOL WINAPI CloseHandle(HANDLE handle);
DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
