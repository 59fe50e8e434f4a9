#include "system/YFileFilterList.h"

int YCompareNoCaseAZ(const YString& a, const YString& b)
{
    const int n = a.GetLength() < b.GetLength() ? a.GetLength() : b.GetLength();
    for (int i = 0; i < n; ++i) {
        char16_t x = a.GetAt(i), y = b.GetAt(i);
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y + 32);
        if (x != y)
            return static_cast<int>(x) - static_cast<int>(y);
    }
    return a.GetLength() - b.GetLength();
}

void YFileFilter::AddExtension(const YString& extension)
{
    // "*.wav", ".wav" and "wav" name the same extension; "*" and "*.*" name none.
    YString ext = extension.Trimmed();
    if (ext.GetAt(0) == u'*')
        ext.Delete(0, 1);
    if (ext.GetAt(0) == u'.')
        ext.Delete(0, 1);
    if (ext.IsEmpty() || ext == YString("*") || HoldsExtension(ext))
        return;
    int32_t i = 0;
    while (i < Extensions.GetCount() && YCompareNoCaseAZ(Extensions[i], ext) < 0)
        ++i;
    Extensions.Insert(i, ext);
}

bool YFileFilter::HoldsExtension(const YString& extension) const
{
    return YContainerStorage::BinarySearch(0, Extensions.GetCount() - 1,
                                    [&](int32_t i) { return YCompareNoCaseAZ(Extensions[i], extension); }) >= 0;
}

bool YFileFilter::Admits(const YString& extension) const
{
    return Extensions.GetCount() == 0 || HoldsExtension(extension);
}

YFileFilter* YFileFilterList::Add(const YString& name, const YString& extensions)
{
    auto* filter = new YFileFilter(name);
    Filters.Add(filter);
    const int n = extensions.GetLength();
    int start = 0;
    for (int i = 0; i <= n; ++i) {
        const char16_t c = extensions.GetAt(i);
        if (i == n || c == u';' || c == u',') {
            filter->AddExtension(extensions.Mid(start, i - start));
            start = i + 1;
        }
    }
    return filter;
}

YFileFilter* YFileFilterList::AddCopy(const YFileFilter& filter)
{
    auto* copy = new YFileFilter(filter);
    Filters.Add(copy);
    return copy;
}

bool YFileFilterList::Admits(const YString& extension) const
{
    for (int32_t i = 0; i < Filters.GetCount(); ++i)
        if (Filters[i]->Admits(extension))
            return true;
    return false;
}

YString YFileFilterList::GetFirstExtension() const
{
    for (int32_t i = 0; i < Filters.GetCount(); ++i)
        if (Filters[i]->GetExtensionCount() > 0)
            return Filters[i]->GetFirstExtension();
    return YString();
}

int32_t YFileFilterList::GetExtensionCount() const
{
    int32_t total = 0;
    for (int32_t i = 0; i < Filters.GetCount(); ++i)
        total += Filters[i]->GetExtensionCount();
    return total;
}
