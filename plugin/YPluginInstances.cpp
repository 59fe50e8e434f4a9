#include "plugin/YPluginInstances.h"

#include "core/YObject.h"
#include "system/YLibrary.h"
#include "system/YModule.h"
#include "system/YSync.h"

YPluginInstanceCount& YPluginInstanceCount::operator=(YPluginInstanceCount&& other) noexcept
{
    if (this != &other) {
        Release();
        counted_ = other.counted_;
        other.counted_ = false;
    }
    return *this;
}

void YPluginInstanceCount::Release() noexcept
{
    if (!counted_)
        return;
    counted_ = false;
    YUnregisterPluginInstance();
}

void YEnsureModule(YPluginInstanceCount& count)
{
    // The lock is re-entrant: the library's own creation and counting take it again inside.
    YLockGuard guard(YGetModuleCreationLock(), -1);
    YEnsureModule();
    if (YTheModule.load() == nullptr)
        throw YException(YString("YEnsureModule"), YString("The module could not be created."));
    if (!count.counted_) {
        YRegisterPluginInstance();
        count.counted_ = true;
    }
}
