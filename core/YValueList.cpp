#include "core/YValueList.h"

#include "core/YCharClass.h"
#include "core/YStringList.h"
#include "core/YXmlItem.h"

#include <cmath>

YValueIndexed::YValueIndexed(const YValueBinding<int>& binding, int count)
    : count_(count < 0 ? 0 : count), default_(0), storage_(binding)
{
    Assign(ClipIndex(storage_.Get()));
    default_ = storage_.Get();
}

YValueIndexed::~YValueIndexed() = default;

YString YValueIndexed::NameAt(int64_t index) const
{
    if (index < 0 || index >= count_)
        return YString();
    return EntryName(static_cast<int>(index));
}

bool YValueIndexed::Assign(int64_t index)
{
    storage_.set = true;
    const int target = static_cast<int>(index);
    if (target == storage_.Get())
        return false;
    storage_.Put(target);
    return true;
}

int YValueIndexed::ClipIndex(int64_t index) const
{
    if (count_ == 0 || index < 0)
        return 0;
    if (index >= count_)
        return count_ - 1;
    return static_cast<int>(index);
}

int64_t YValueIndexed::IndexAt01(double x) const
{
    double r = std::trunc((count_ - 1) * x + 0.5);
    if (!(r >= -2147483648.0))
        r = -2147483648.0;
    if (r > 2147483647.0)
        r = 2147483647.0;
    return static_cast<int64_t>(r);
}

bool YValueIndexed::SetToDefault()
{
    const bool changed = default_ != storage_.Get();
    Assign(default_);
    Clip();
    return changed;
}

void YValueIndexed::Load(YXmlItem& item)
{
    YStorable::Load(item);
    Clip();
}

const YCharFilter::Interface* YValueIndexed::GetCharFilter() const
{
    return &YCharFilter::AllFilter::Instance;
}

YString YValueIndexed::FormatDisplay() const
{
    return NameAt(storage_.Get());
}

YContentRef YValueIndexed::GetContentFrom01(double x) const
{
    return YContentRef(NameAt(ClipIndex(IndexAt01(x))), YValueContentFlags);
}

void YValueIndexed::Clip()
{
    const int clipped = ClipIndex(storage_.Get());
    if (clipped != storage_.Get())
        Assign(clipped);
}

bool YValueIndexed::Step(int steps, int)
{
    const int before = storage_.Get();
    Assign(ClipIndex(static_cast<int64_t>(before) + steps));
    return storage_.Get() != before;
}

bool YValueIndexed::StepBy(int steps)
{
    return Step(steps, 0);
}

double YValueIndexed::Get01() const
{
    // One entry or none has no travel.
    if (count_ <= 1)
        return 0.0;
    return static_cast<double>(storage_.Get()) / (count_ - 1);
}

bool YValueIndexed::Set01(double x)
{
    const int64_t rounded = IndexAt01(x);
    const bool changed = rounded != storage_.Get();
    Assign(ClipIndex(rounded));
    return changed;
}

int YValueIndexed::GetCount() const
{
    return count_;
}

YContentRef YValueIndexed::GetContentByIndex(int index) const
{
    return YContentRef(NameAt(ClipIndex(index)), YValueContentFlags);
}

bool YValueIndexed::SetByIndex(int index)
{
    return Assign(ClipIndex(index));
}

template <class Entry, class Names, class Index>
YValueList<Entry, Names, Index>::YValueList(const YValueBinding<Index>& binding, Names names, int count)
    : YValueIndexed(binding, count), names_(nullptr)
{
    if constexpr (std::is_reference_v<Names>)
        names_ = &names;
    else
        names_ = names;
}

template <class Entry, class Names, class Index>
YValueList<Entry, Names, Index>::~YValueList() = default;

template <class Entry, class Names, class Index>
YString YValueList<Entry, Names, Index>::EntryName(int index) const
{
    if constexpr (std::is_reference_v<Names>)
        return (*names_)[index];
    else
        return YString::BorrowStatic(names_[index]);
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
bool YValueList<Entry, Names, Index>::ParseDisplay(const YString& text)
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        if (YString::CompareRegion(EntryName(i), 0, text, 0, YString::WholeString) == 0)
            return Assign(i);
    }
    return false;
}

template class YValueList<const char*, const char* const*, int>;
template class YValueList<YString, const YStringList&, int>;
