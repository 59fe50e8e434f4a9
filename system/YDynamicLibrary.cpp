#include "system/YDynamicLibrary.h"

#include "core/YObject.h"
#include "core/YTranslate.h"
#include "platform/win32/dl.h"
#include "system/YByteArray.h"
#include "system/YModule.h"

YDynamicLibrary::~YDynamicLibrary()
{
    Free();
}

bool YDynamicLibrary::Load(const YString& path)
{
    Free();
    path_ = path;
    const YByteArray wide = path.ToWide(true);
    handle_ = LoadLibraryW(reinterpret_cast<LPCWSTR>(wide.GetData()));
    return handle_ != nullptr;
}

void YDynamicLibrary::Free()
{
    if (handle_ != nullptr) {
        FreeLibrary(handle_);
        handle_ = nullptr;
        module_ = nullptr;
    }
}

void YDynamicLibrary::CheckLoaded() const
{
    if (handle_ == nullptr)
        throw YException(YString(), YTranslate("Dynamic link library has not been loaded."), 0);
}

FARPROC YDynamicLibrary::GetFunction(const YString& name) const
{
    CheckLoaded();
    const YByteArray bytes = name.ToAnsi(true);
    return GetProcAddress(handle_, reinterpret_cast<LPCSTR>(bytes.GetData()));
}

int32_t YDynamicLibrary::CallService(const char* serviceName, YPluginNotifyParams* params) const
{
    CheckLoaded();
    if (module_ == nullptr)
        throw YException(YString(), YTranslate("The library does not support Corvalen service access."), 0);
    return module_->CallService(serviceName, params);
}
