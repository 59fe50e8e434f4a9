#pragma once
// One member of an enumeration, held as its index and shown, stored and typed as the
// member's name from the enumeration's keyword table.
#include "core/YKeywordTable.h"
#include "core/YValueList.h"

// The behaviour shared by every enumeration; YValueEnum<E> supplies E's table.
class YValueEnumBase : public YValueIndexed
{
public:
    ~YValueEnumBase() override;

    YString ToString() override;
    void FromString(const YString& text) override;
    void LoadDefinition(YXmlItem& item) override;
    bool ParseDisplay(const YString& text) override;

protected:
    YValueEnumBase(const YValueBinding<int>& binding, YKeywordTableData& table);

    YString EntryName(int index) const override;

private:
    YKeywordTableData& table_;
};

template <class E>
class YValueEnum : public YValueEnumBase
{
public:
    explicit YValueEnum(const YValueBinding<int>& binding) : YValueEnumBase(binding, YKeywordTableOf<E>::Get()) {}

    E GetMember() const { return static_cast<E>(GetIndex()); }
};
