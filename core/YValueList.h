#pragma once
// The index of one entry in a fixed list of names the owner supplies, shown, stored and
// typed as the entry's name.
#include "core/YValue.h"

class YStringList;

// What list and enumeration values share: an index into count named entries, clipped into
// them, stepped, and mapped to 0..1 by rounding to the nearest entry.
class YValueIndexed : public YValue
{
public:
    ~YValueIndexed() override;

    bool SetToDefault() override;
    void Load(YXmlItem& item) override;

    const YCharFilter::Interface* GetCharFilter() const override;
    YString FormatDisplay() const override;
    YContentRef GetContentFrom01(double x) const override;
    void Clip() override;
    bool Step(int steps, int magnitude) override;
    bool StepBy(int steps) override;
    double Get01() const override;
    bool Set01(double x) override;
    int GetCount() const override;
    YContentRef GetContentByIndex(int index) const override;
    bool SetByIndex(int index) override;

    int GetIndex() const { return storage_.Get(); }
    int GetDefaultIndex() const { return default_; }
    void SetDefaultIndex(int index) { default_ = index; }
    bool IsSet() const { return storage_.set; }

protected:
    // Clips the bound index into the entries and takes it as the default.
    YValueIndexed(const YValueBinding<int>& binding, int count);

    // The name of entry index, 0 <= index < count (borrowed or shared, never copied).
    virtual YString EntryName(int index) const = 0;
    // Sets the flag, writes the index when it differs; answers whether it differed.
    bool Assign(int64_t index);

private:
    // The name of an entry, or the empty text outside the entries.
    YString NameAt(int64_t index) const;
    // The entry index nearest to an index, or 0 without entries.
    int ClipIndex(int64_t index) const;
    // trunc((count - 1) x + 0.5), kept within int.
    int64_t IndexAt01(double x) const;

    int count_;
    int default_;
    YValueStorage<int> storage_;
};

// Entry: the name type handed out; Names: how the names are given; Index: the index type.
// Instances: <const char*, const char* const*, int> over an array of C strings, and
// <YString, const YStringList&, int> over a string list. The names must outlive the value.
template <class Entry, class Names, class Index>
class YValueList : public YValueIndexed
{
    static_assert(std::is_same_v<Index, int>, "list values hold an int index");

public:
    YValueList(const YValueBinding<Index>& binding, Names names, int count);
    ~YValueList() override;

    YString ToString() override;
    void FromString(const YString& text) override;
    bool ParseDisplay(const YString& text) override;

protected:
    YString EntryName(int index) const override;

private:
    using NamesPointer = std::conditional_t<std::is_reference_v<Names>, std::remove_reference_t<Names>*, Names>;

    NamesPointer names_;
};

extern template class YValueList<const char*, const char* const*, int>;
extern template class YValueList<YString, const YStringList&, int>;
