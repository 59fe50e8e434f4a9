#pragma once
// The XML user-interface loader. For now: the values that descriptions declare.
#include "core/YString.h"
#include "gui/core/YControl.h"

class YValue;
class YXmlItem;

class YControl::YXmlLoader
{
public:
    // A creator per value type name (gui/core/YValueCreators.h).
    class ValueCreator;
    template <class T>
    class Value;

    // A new value (owned by the caller) of the class that the item's required "type" names,
    // without regard to case, after it has read the item's description; null for a type
    // that no creator carries. A missing "type" throws the item's required-attribute failure.
    static YValue* CreateValue(YXmlItem& item);

    // Takes ownership; creators are searched in registration order.
    static void AddValueCreator(ValueCreator* creator);

private:
    // The library's value types, registered once on the first CreateValue.
    static void RegisterValueCreators();
};
