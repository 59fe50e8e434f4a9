#pragma once
// The file dialog's list of file types, as far as the file listing reads it: each filter has a
// name and a list of extensions kept sorted (A-Z case ignored) for binary search; a filter
// without extensions admits every file.
#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"

class YFileFilter : public YObject
{
public:
    explicit YFileFilter(const YString& name = YString()) : Name(name) {}
    // The name is shared, the extensions copied one by one.
    YFileFilter(const YFileFilter& other) = default;
    YFileFilter& operator=(const YFileFilter&) = delete;

    // Inserts the extension at its sorted place (a leading '.' is dropped; duplicates kept once).
    void AddExtension(const YString& extension);
    // Binary search without regard to the case of A-Z.
    bool HoldsExtension(const YString& extension) const;
    // No extensions, or the extension is in the list.
    bool Admits(const YString& extension) const;
    int32_t GetExtensionCount() const { return Extensions.GetCount(); }
    const YString& GetExtension(int32_t index) const { return Extensions[index]; }
    // The first extension in sorted order; empty without any.
    YString GetFirstExtension() const { return Extensions.GetCount() > 0 ? Extensions[0] : YString(); }

    YString Name;

private:
    YArray<YString> Extensions;
};

class YFileFilterList : public YObject
{
public:
    // A new filter with the name and the extensions of the list ("wav;aif", ';' or ',' between,
    // an empty list for every file); answers it (the list owns it).
    YFileFilter* Add(const YString& name, const YString& extensions = YString());
    // A copy of the filter, owned by the list; answers the copy.
    YFileFilter* AddCopy(const YFileFilter& filter);
    // Deletes every filter.
    void Clear() { Filters.Clear(); }
    int32_t GetCount() const { return Filters.GetCount(); }
    YFileFilter* Get(int32_t index) const { return Filters[index]; }
    // True when any filter admits the extension (an empty list admits nothing).
    bool Admits(const YString& extension) const;
    // The first extension of the first filter that has one; empty when none has.
    YString GetFirstExtension() const;
    // The number of extensions of all filters together.
    int32_t GetExtensionCount() const;

private:
    YList<YFileFilter, 2> Filters;
};

// Case-insensitive (A-Z only) order of two texts, as the extension lists are kept.
int YCompareNoCaseAZ(const YString& a, const YString& b);
