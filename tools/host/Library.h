#pragma once
// A shared library opened for the life of the object.
#include "host/Plugin.h"

#include <dlfcn.h>

namespace host {

class Library
{
public:
    explicit Library(const std::string& path)
    {
        // A name without a slash would be looked up on the library search path, not here.
        const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
        handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* reason = dlerror();
            throw HostError("cannot load plug-in '" + path + "': " + (reason ? reason : "unknown error"));
        }
    }
    ~Library()
    {
        if (handle_)
            dlclose(handle_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    void* Handle() const { return handle_; }
    template <typename Function>
    Function Find(const char* name) const
    {
        return reinterpret_cast<Function>(dlsym(handle_, name));
    }

private:
    void* handle_ = nullptr;
};

} // namespace host
