#include "core/YValueEnum.h"

#include "core/YXmlItem.h"

YValueEnumBase::YValueEnumBase(const YValueBinding<int>& binding, YKeywordTableData& table)
    : YValueIndexed(binding, table.GetCount()), table_(table)
{}

YValueEnumBase::~YValueEnumBase() = default;

YString YValueEnumBase::EntryName(int index) const
{
    return table_.NameAt(index);
}

YString YValueEnumBase::ToString()
{
    return GetDisplayText();
}

void YValueEnumBase::FromString(const YString& text)
{
    ParseDisplayText(text);
}

void YValueEnumBase::LoadDefinition(YXmlItem& item)
{
    YValue::LoadDefinition(item);
    bool hasDefault = false;
    if (item.HasAttribute(YString("default"))) {
        hasDefault = true;
        SetDefaultIndex(table_.Find(item.GetCachedAttribute()));
        Assign(GetDefaultIndex());
    }
    if (item.HasAttribute(YString("value"))) {
        Assign(table_.Find(item.GetCachedAttribute()));
        if (!hasDefault)
            SetDefaultIndex(GetIndex());
    }
    Clip();
}

bool YValueEnumBase::ParseDisplay(const YString& text)
{
    // A text that names no member selects member 0.
    return Assign(table_.Find(text));
}
