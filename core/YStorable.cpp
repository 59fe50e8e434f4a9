#include "core/YStorable.h"

#include "core/YXmlItem.h"

YStorable::YStorable() : name_(YString("value")) {}

YStorable::~YStorable()
{
    handler_.Reset();
}

YString YStorable::ToString()
{
    return YString();
}

void YStorable::FromString(const YString&) {}

bool YStorable::SetToDefault()
{
    return false;
}

bool YStorable::Store(YXmlItem& item)
{
    item.SetAttribute(name_, ToString());
    return true;
}

void YStorable::Load(YXmlItem& item)
{
    if (item.HasAttribute(name_))
        FromString(item.GetCachedAttribute());
    else
        SetToDefault();
}
