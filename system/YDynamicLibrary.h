#pragma once
// The record of a loaded library of the same maker: its path, its handle and, once the
// hand-over through its YLibraryDLLInitialize export has run, its module, whose named
// services are then called by name.
#include <cstdint>

#include "core/YString.h"
#include "platform/win32/dl.h"

class YModule;
struct YPluginNotifyParams;

class YDynamicLibrary
{
public:
    YDynamicLibrary() = default;
    YDynamicLibrary(const YDynamicLibrary&) = delete;
    YDynamicLibrary& operator=(const YDynamicLibrary&) = delete;
    // Frees a loaded library and forgets its module.
    ~YDynamicLibrary();

    // Loads the library file (a record holds one library: a loaded one is freed first).
    // Answers whether it loaded.
    bool Load(const YString& path);
    // Frees the library and forgets its module.
    void Free();

    // "Dynamic link library has not been loaded." (code 0) when no library is loaded.
    void CheckLoaded() const;
    // The export of that name, or null.
    FARPROC GetFunction(const YString& name) const;
    // The other module's answer (-1 for a name it does not serve); without a module throws
    // "The library does not support Corvalen service access." (code 0).
    int32_t CallService(const char* serviceName, YPluginNotifyParams* params) const;

    const YString& GetPath() const { return path_; }
    void SetPath(const YString& path) { path_ = path; }
    HMODULE GetHandle() const { return handle_; }
    YModule* GetModule() const { return module_; }
    void SetModule(YModule* module) { module_ = module; }

private:
    YString path_;
    HMODULE handle_ = nullptr;
    YModule* module_ = nullptr;
};
