#include "gui/core/YXmlLoader.h"

#include "core/YValue.h"
#include "core/YXmlItem.h"
#include "gui/core/YValueCreators.h"
#include "system/YSync.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {

std::vector<std::unique_ptr<YControl::YXmlLoader::ValueCreator>>& Creators()
{
    static std::vector<std::unique_ptr<YControl::YXmlLoader::ValueCreator>> creators;
    return creators;
}

// Guards the list: creators may be added on one thread while another looks one up.
YLock& CreatorsLock()
{
    static YLock lock;
    return lock;
}

std::once_flag registered;

// Creators are never removed, so the one found stays valid after the lock is left.
YControl::YXmlLoader::ValueCreator* FindCreator(const YString& type)
{
    YLockGuard guard(CreatorsLock(), -1);
    for (const auto& creator : Creators()) {
        if (YString::CompareRegion(creator->typeName, 0, type, 0, YString::WholeString) == 0)
            return creator.get();
    }
    return nullptr;
}

} // namespace

void YControl::YXmlLoader::AddValueCreator(ValueCreator* creator)
{
    std::unique_ptr<ValueCreator> owned(creator);
    YLockGuard guard(CreatorsLock(), -1);
    Creators().push_back(std::move(owned));
}

YValue* YControl::YXmlLoader::CreateValue(YXmlItem& item)
{
    std::call_once(registered, RegisterValueCreators);
    const YString type = item.GetRequiredAttribute(YString("type"));
    ValueCreator* creator = FindCreator(type);
    return creator != nullptr ? creator->Create(item) : nullptr;
}
