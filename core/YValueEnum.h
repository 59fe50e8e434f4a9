#pragma once
// One member of an enumeration, held as its index and shown, stored and typed as the
// member's name from the enumeration's keyword table.
#include "core/YKeywordTable.h"
#include "core/YValue.h"

// The behaviour shared by every enumeration; YValueEnum<E> supplies E's table.
class YValueEnumBase : public YValue
{
public:
    ~YValueEnumBase() override;

    YString ToString() override;
    void FromString(const YString& text) override;
    bool SetToDefault() override;
    void Load(YXmlItem& item) override;

    void LoadDefinition(YXmlItem& item) override;
    const YCharFilter::Interface* GetCharFilter() const override;
    YString FormatDisplay() const override;
    YContentRef GetContentFrom01(double x) const override;
    bool ParseDisplay(const YString& text) override;
    void Clip() override;
    bool Step(int steps, int magnitude) override;
    bool StepBy(int steps) override;
    double Get01() const override;
    bool Set01(double x) override;
    int GetCount() const override;
    YContentRef GetContentByIndex(int index) const override;
    bool SetByIndex(int index) override;

    int GetIndex() const { return *mStorage.current; }
    int GetDefaultIndex() const { return mDefault; }
    void SetDefaultIndex(int index) { mDefault = index; }
    bool IsSet() const { return mStorage.set; }

protected:
    YValueEnumBase(const YValueBinding<int>& binding, YKeywordTableData& table);

private:
    YString NameAt(int index) const;
    bool Assign(int64_t index);
    int ClipIndex(int64_t index) const;
    int64_t IndexAt01(double x) const;

    YKeywordTableData& mTable;
    YValueStorage<int> mStorage;
    int mDefault;
};

template <class E>
class YValueEnum : public YValueEnumBase
{
public:
    explicit YValueEnum(const YValueBinding<int>& binding) : YValueEnumBase(binding, YKeywordTableOf<E>::Get()) {}

    E GetMember() const { return static_cast<E>(GetIndex()); }
};
