#include "core/YValueList.h"

#include "core/YCharClass.h"
#include "core/YStringList.h"
#include "core/YXmlItem.h"

#include <cmath>

template <class Entry, class Names, class Index>
YValueList<Entry, Names, Index>::YValueList(const YValueBinding<Index>& binding, Names names, int count)
    : mNames(nullptr), mCount(count < 0 ? 0 : count), mDefault(0), mStorage(binding)
{
    if constexpr (std::is_reference_v<Names>)
        mNames = &names;
    else
        mNames = names;
    Assign(ClipIndex(*mStorage.current));
    mDefault = *mStorage.current;
}

template <class Entry, class Names, class Index>
YValueList<Entry, Names, Index>::~YValueList() = default;

template <class Entry, class Names, class Index>
YString YValueList<Entry, Names, Index>::NameAt(int index) const
{
    if (index < 0 || index >= mCount)
        return YString();
    if constexpr (std::is_reference_v<Names>)
        return (*mNames)[index];
    else
        return YString(mNames[index]);
}

template <class Entry, class Names, class Index>
bool YValueList<Entry, Names, Index>::Assign(int64_t index)
{
    mStorage.set = true;
    const Index target = static_cast<Index>(index);
    if (target == *mStorage.current)
        return false;
    *mStorage.current = target;
    return true;
}

template <class Entry, class Names, class Index>
int YValueList<Entry, Names, Index>::ClipIndex(int64_t index) const
{
    if (mCount == 0 || index < 0)
        return 0;
    if (index >= mCount)
        return mCount - 1;
    return static_cast<int>(index);
}

template <class Entry, class Names, class Index>
int64_t YValueList<Entry, Names, Index>::IndexAt01(double x) const
{
    double r = std::trunc((mCount - 1) * x + 0.5);
    if (!(r >= -2147483648.0))
        r = -2147483648.0;
    if (r > 2147483647.0)
        r = 2147483647.0;
    return static_cast<int64_t>(r);
}

template <class Entry, class Names, class Index>
YString YValueList<Entry, Names, Index>::ToString()
{
    return FormatDisplay();
}

template <class Entry, class Names, class Index>
void YValueList<Entry, Names, Index>::FromString(const YString& text)
{
    ParseDisplay(text);
}

template <class Entry, class Names, class Index>
bool YValueList<Entry, Names, Index>::SetToDefault()
{
    const bool changed = mDefault != *mStorage.current;
    Assign(mDefault);
    Clip();
    return changed;
}

template <class Entry, class Names, class Index>
void YValueList<Entry, Names, Index>::Load(YXmlItem& item)
{
    YStorable::Load(item);
    Clip();
}

template <class Entry, class Names, class Index>
const YCharFilter::Interface* YValueList<Entry, Names, Index>::GetCharFilter() const
{
    return &YCharFilter::AllFilter::Instance;
}

template <class Entry, class Names, class Index>
YString YValueList<Entry, Names, Index>::FormatDisplay() const
{
    return NameAt(*mStorage.current);
}

template <class Entry, class Names, class Index>
YContentRef YValueList<Entry, Names, Index>::GetContentFrom01(double x) const
{
    return YContentRef(NameAt(ClipIndex(IndexAt01(x))), YValueContentFlags);
}

template <class Entry, class Names, class Index>
bool YValueList<Entry, Names, Index>::ParseDisplay(const YString& text)
{
    for (int i = 0; i < mCount; ++i)
    {
        if (YString::CompareRegion(NameAt(i), 0, text, 0, YString::WholeString) == 0)
            return Assign(i);
    }
    return false;
}

template <class Entry, class Names, class Index>
void YValueList<Entry, Names, Index>::Clip()
{
    const int clipped = ClipIndex(*mStorage.current);
    if (clipped != *mStorage.current)
        Assign(clipped);
}

template <class Entry, class Names, class Index>
bool YValueList<Entry, Names, Index>::Step(int steps, int)
{
    const Index before = *mStorage.current;
    Assign(ClipIndex(static_cast<int64_t>(before) + steps));
    return *mStorage.current != before;
}

template <class Entry, class Names, class Index>
bool YValueList<Entry, Names, Index>::StepBy(int steps)
{
    return Step(steps, 0);
}

template <class Entry, class Names, class Index>
double YValueList<Entry, Names, Index>::Get01() const
{
    // One entry or none has no travel.
    if (mCount <= 1)
        return 0.0;
    return static_cast<double>(*mStorage.current) / (mCount - 1);
}

template <class Entry, class Names, class Index>
bool YValueList<Entry, Names, Index>::Set01(double x)
{
    const int64_t rounded = IndexAt01(x);
    const bool changed = rounded != *mStorage.current;
    Assign(ClipIndex(rounded));
    return changed;
}

template <class Entry, class Names, class Index>
int YValueList<Entry, Names, Index>::GetCount() const
{
    return mCount;
}

template <class Entry, class Names, class Index>
YContentRef YValueList<Entry, Names, Index>::GetContentByIndex(int index) const
{
    return YContentRef(NameAt(ClipIndex(index)), YValueContentFlags);
}

template <class Entry, class Names, class Index>
bool YValueList<Entry, Names, Index>::SetByIndex(int index)
{
    return Assign(ClipIndex(index));
}

template class YValueList<const char*, const char* const*, int>;
template class YValueList<YString, const YStringList&, int>;
