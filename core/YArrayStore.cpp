// Short number arrays stored as one attribute per element: prefix followed by the index.
#include "core/YStoreContext.h"
#include "core/YXmlItem.h"

namespace {

YString ElementName(const YString& prefix, int index)
{
    YString name = prefix;
    name += YString::FromInteger(index);
    return name;
}

} // namespace

void YStoreContext::StoreFloatArray(float* values, int count, const YString& prefix, int first)
{
    for (int i = 0; i < count; ++i) {
        const YString name = ElementName(prefix, first + i);
        if (Direction != 0) {
            Item->SetAttribute(name, values[i]);
            continue;
        }
        // A sub-item of the element's name, carrying "value", wins over the attribute.
        const YString text = Item->HasSubItem(name) ? Item->GetCachedSubItem()->GetRequiredAttribute(YString("value"))
                                                    : Item->GetAttribute(name, YString());
        values[i] = static_cast<float>(text.ToDouble());
    }
}

void YStoreContext::StoreFloatArray32(float* values, const YString& prefix, int first)
{
    StoreFloatArray(values, 32, prefix, first);
}

void YStoreContext::StoreByteArray(uint8_t* values, int count, const YString& prefix, int first, uint8_t defaultValue)
{
    for (int i = 0; i < count; ++i) {
        const YString name = ElementName(prefix, first + i);
        if (Direction != 0) {
            // Only a value equal to the default is left out; any other value is written, so
            // that it loads back as itself.
            if (values[i] == defaultValue)
                Item->RemoveAttribute(name);
            else
                Item->SetAttribute(name, static_cast<int32_t>(static_cast<int8_t>(values[i])));
            continue;
        }
        YString text;
        if (Item->HasSubItem(name))
            text = Item->GetCachedSubItem()->GetRequiredAttribute(YString("value"));
        else if (Item->HasAttribute(name))
            text = Item->GetCachedAttribute();
        else {
            values[i] = defaultValue;
            continue;
        }
        values[i] = static_cast<uint8_t>(text.ToInt64(10));
    }
}
