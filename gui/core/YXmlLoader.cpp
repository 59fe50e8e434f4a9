#include "gui/core/YXmlLoader.h"

#include "core/YValue.h"
#include "gui/core/YValueCreators.h"
#include "core/YXmlItem.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {

std::vector<std::unique_ptr<YControl::YXmlLoader::ValueCreator>>& Creators()
{
    static std::vector<std::unique_ptr<YControl::YXmlLoader::ValueCreator>> creators;
    return creators;
}

std::once_flag registered;

} // namespace

void YControl::YXmlLoader::AddValueCreator(ValueCreator* creator)
{
    Creators().emplace_back(creator);
}

YValue* YControl::YXmlLoader::CreateValue(YXmlItem& item)
{
    std::call_once(registered, RegisterValueCreators);
    const YString type = item.GetRequiredAttribute(YString("type"));
    for (const auto& creator : Creators())
    {
        if (YString::CompareRegion(creator->typeName, 0, type, 0, YString::WholeString) == 0)
            return creator->Create(item);
    }
    return nullptr;
}
