#include "core/YStorable.h"

#include "core/YXmlItem.h"

YStorable::YStorable() : mName(YString("value"))
{
}

YStorable::~YStorable()
{
    mHandler.Reset();
}

YString YStorable::ToString()
{
    return YString();
}

void YStorable::FromString(const YString&)
{
}

bool YStorable::SetToDefault()
{
    return false;
}

bool YStorable::Store(YXmlItem& item)
{
    item.SetAttribute(mName, ToString());
    return true;
}

void YStorable::Load(YXmlItem& item)
{
    if (item.HasAttribute(mName))
        FromString(item.GetCachedAttribute());
    else
        SetToDefault();
}
