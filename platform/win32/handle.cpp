#include "platform/win32/handle.h"

#include "platform/win32/errors.h"

namespace Win32Handle {

Object::~Object() = default;

DWORD Object::Wait(DWORD)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

void Object::Release()
{
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

} // namespace Win32Handle

BOOL WINAPI CloseHandle(HANDLE handle)
{
    Win32Handle::Object* object = Win32Handle::FromHandle(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->Release();
    return TRUE;
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    Win32Handle::Object* object = Win32Handle::FromHandle(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->Wait(milliseconds);
}
