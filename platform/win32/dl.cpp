#include "platform/win32/dl.h"

#include "platform/win32/errors.h"
#include "platform/win32/wpath.h"

#include <dlfcn.h>
#include <string>

HMODULE WINAPI LoadLibraryW(LPCWSTR fileName)
{
    std::string path;
    if (!Win32Path::ToPosix(fileName, path))
        return nullptr;
    // Symbols stay local so that two copies of the library do not bind to each other.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return static_cast<HMODULE>(handle);
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName)
{
    if (module == nullptr || procName == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* symbol = ::dlsym(static_cast<void*>(module), procName);
    if (symbol == nullptr)
        SetLastError(ERROR_NOT_FOUND);
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL WINAPI FreeLibrary(HMODULE module)
{
    if (module == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return ::dlclose(static_cast<void*>(module)) == 0 ? TRUE : FALSE;
}
