#include "platform/win32/module.h"

#include "platform/win32/errors.h"
#include "platform/win32/wpath.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace {

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return std::string();
    return std::string(buffer, static_cast<size_t>(n));
}

std::string ModulePath(HMODULE module)
{
    if (module == nullptr)
        return ExecutablePath();
    link_map* map = nullptr;
    if (::dlinfo(static_cast<void*>(module), RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        return std::string();
    if (map->l_name == nullptr || map->l_name[0] == 0)
        return ExecutablePath(); // the main program has no name in the map
    char resolved[PATH_MAX];
    if (::realpath(map->l_name, resolved) != nullptr)
        return std::string(resolved);
    return std::string(map->l_name);
}

} // namespace

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size)
{
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string path = ModulePath(module);
    if (path.empty()) {
        buffer[0] = 0;
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const std::u16string name = Win32Path::FromPosix(path);
    if (name.size() >= size) {
        name.copy(buffer, size - 1);
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    name.copy(buffer, name.size());
    buffer[name.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(name.size());
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName)
{
    if (moduleName != nullptr) {
        SetLastError(ERROR_NOT_FOUND);
        return nullptr;
    }
    // The main program is always loaded; asking for it adds no reference that matters.
    return static_cast<HMODULE>(::dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD));
}

BOOL WINAPI GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module)
{
    if (module != nullptr)
        *module = nullptr;
    if (module == nullptr || (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0 ||
        ((flags & GET_MODULE_HANDLE_EX_FLAG_PIN) != 0 && (flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Dl_info info;
    link_map* map = nullptr;
    if (::dladdr1(reinterpret_cast<const void*>(name), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
        map == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    if ((flags & GET_MODULE_HANDLE_EX_FLAG_PIN) != 0 && map->l_name != nullptr && map->l_name[0] != 0) {
        // Opening the loaded object again by its own name with RTLD_NODELETE marks it as
        // never to be unmapped; the extra reference that this open adds is never given back.
        if (::dlopen(map->l_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) == nullptr) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return FALSE;
        }
    }
    *module = reinterpret_cast<HMODULE>(map);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

namespace Win32Module {

HMODULE FromAddress(const void* address)
{
    Dl_info info;
    link_map* map = nullptr;
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr)
        return nullptr;
    return reinterpret_cast<HMODULE>(map);
}

bool InMainProgram(const void* address)
{
    return FromAddress(address) == GetModuleHandleW(nullptr);
}

} // namespace Win32Module
