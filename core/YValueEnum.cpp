#include "core/YValueEnum.h"

#include "core/YCharClass.h"
#include "core/YXmlItem.h"

#include <cmath>

YValueEnumBase::YValueEnumBase(const YValueBinding<int>& binding, YKeywordTableData& table)
    : mTable(table), mStorage(binding), mDefault(0)
{
    Assign(ClipIndex(*mStorage.current));
    mDefault = *mStorage.current;
}

YValueEnumBase::~YValueEnumBase() = default;

YString YValueEnumBase::NameAt(int index) const
{
    if (index < 0 || index >= mTable.GetCount())
        return YString();
    return mTable.NameAt(index);
}

bool YValueEnumBase::Assign(int64_t index)
{
    mStorage.set = true;
    const int target = static_cast<int>(index);
    if (target == *mStorage.current)
        return false;
    *mStorage.current = target;
    return true;
}

int YValueEnumBase::ClipIndex(int64_t index) const
{
    const int n = mTable.GetCount();
    if (n == 0 || index < 0)
        return 0;
    if (index >= n)
        return n - 1;
    return static_cast<int>(index);
}

int64_t YValueEnumBase::IndexAt01(double x) const
{
    double r = std::trunc((mTable.GetCount() - 1) * x + 0.5);
    if (!(r >= -2147483648.0))
        r = -2147483648.0;
    if (r > 2147483647.0)
        r = 2147483647.0;
    return static_cast<int64_t>(r);
}

YString YValueEnumBase::ToString()
{
    return GetDisplayText();
}

void YValueEnumBase::FromString(const YString& text)
{
    ParseDisplayText(text);
}

bool YValueEnumBase::SetToDefault()
{
    const bool changed = mDefault != *mStorage.current;
    Assign(mDefault);
    Clip();
    return changed;
}

void YValueEnumBase::Load(YXmlItem& item)
{
    YStorable::Load(item);
    Clip();
}

void YValueEnumBase::LoadDefinition(YXmlItem& item)
{
    YValue::LoadDefinition(item);
    bool hasDefault = false;
    if (item.HasAttribute(YString("default")))
    {
        hasDefault = true;
        mDefault = mTable.Find(item.GetCachedAttribute());
        Assign(mDefault);
    }
    if (item.HasAttribute(YString("value")))
    {
        Assign(mTable.Find(item.GetCachedAttribute()));
        if (!hasDefault)
            mDefault = *mStorage.current;
    }
    Clip();
}

const YCharFilter::Interface* YValueEnumBase::GetCharFilter() const
{
    return &YCharFilter::AllFilter::Instance;
}

YString YValueEnumBase::FormatDisplay() const
{
    return NameAt(*mStorage.current);
}

YContentRef YValueEnumBase::GetContentFrom01(double x) const
{
    return YContentRef(NameAt(ClipIndex(IndexAt01(x))), YValueContentFlags);
}

bool YValueEnumBase::ParseDisplay(const YString& text)
{
    // A text that names no member selects member 0.
    return Assign(mTable.Find(text));
}

void YValueEnumBase::Clip()
{
    const int clipped = ClipIndex(*mStorage.current);
    if (clipped != *mStorage.current)
        Assign(clipped);
}

bool YValueEnumBase::Step(int steps, int)
{
    const int before = *mStorage.current;
    Assign(ClipIndex(static_cast<int64_t>(before) + steps));
    return *mStorage.current != before;
}

bool YValueEnumBase::StepBy(int steps)
{
    return Step(steps, 0);
}

double YValueEnumBase::Get01() const
{
    const int n = mTable.GetCount();
    if (n <= 1)
        return 0.0;
    return static_cast<double>(*mStorage.current) / (n - 1);
}

bool YValueEnumBase::Set01(double x)
{
    const int64_t rounded = IndexAt01(x);
    const bool changed = rounded != *mStorage.current;
    Assign(ClipIndex(rounded));
    return changed;
}

int YValueEnumBase::GetCount() const
{
    return mTable.GetCount();
}

YContentRef YValueEnumBase::GetContentByIndex(int index) const
{
    return YContentRef(NameAt(ClipIndex(index)), YValueContentFlags);
}

bool YValueEnumBase::SetByIndex(int index)
{
    return Assign(ClipIndex(index));
}
