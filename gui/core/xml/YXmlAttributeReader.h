#pragma once
// Reads the attributes of one element of an XML user-interface description; an absent
// attribute leaves the target as it was.
#include "core/YXmlItem.h"

class YXmlAttributeReader
{
public:
    explicit YXmlAttributeReader(YXmlItem* item) : item_(item) {}

    bool Has(const char* name, YString& value) const
    {
        const YString key = YString::BorrowStatic(name);
        if (!item_->HasAttribute(key))
            return false;
        value = item_->GetAttribute(key);
        return true;
    }
    // Decimal; text that is no number reads as 0.
    bool Int(const char* name, int32_t& value) const
    {
        YString text;
        if (!Has(name, text))
            return false;
        value = static_cast<int32_t>(text.ToInt64());
        return true;
    }
    bool Double(const char* name, double& value) const
    {
        YString text;
        if (!Has(name, text))
            return false;
        value = text.ToDouble();
        return true;
    }
    template <class Apply>
    void Flag(const char* name, Apply apply) const
    {
        int32_t value;
        if (Int(name, value))
            apply(value != 0);
    }

private:
    YXmlItem* item_;
};
