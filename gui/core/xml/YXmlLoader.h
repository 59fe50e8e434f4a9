#pragma once
// The XML user-interface loader: the registry that maps element names to the creators of
// layouts and controls and "type" names to the creators of values, and the operations through
// which descriptions are built.
#include "core/YString.h"
#include "gui/core/control/YControl.h"

class YValue;
class YXmlItem;

class YControl::YXmlLoader
{
public:
    // Element creators (gui/core/YElementCreators.h) and value creators
    // (gui/core/YValueCreators.h).
    class Creator;
    template <class T>
    class Control;
    template <class T>
    class Layout;
    class ValueCreator;
    template <class T>
    class Value;

    // A layer's registration of its element creators.
    using Registration = void (*)();

    // Fills the registry once: the layouts and "control", the layers' registrations in the
    // order they were handed over, then the values. Every lookup runs it first.
    static void RegisterCreators();
    // A higher layer's registration, handed over by the start-up before the first lookup.
    static void AddLayerRegistration(Registration registration);

    // The creator of the item's name (without regard to case), or null.
    static Creator* FindCreator(const YXmlItem& item);
    // Each sub-item with a creator, in document order, is created on parent; the others are
    // skipped with everything below them.
    static void CreateChildren(YControl* parent, YXmlItem* item, bool addToLayout);

    // A new value (owned by the caller) of the class that the item's required "type" names,
    // without regard to case, after it has read the item's description; null for a type
    // that no creator carries. A missing "type" throws the item's required-attribute failure.
    static YValue* CreateValue(YXmlItem& item);

    // Take ownership; an equal name registered later is found first.
    static void AddCreator(Creator* creator);
    static void AddValueCreator(ValueCreator* creator);
    // Deletes the creators of one element bucket (0..31).
    static void ClearRegistryBucket(int32_t bucket);

    // gui/core's own creators, which RegisterCreators runs.
    static void RegisterLayoutCreators();
    static void RegisterValueCreators();
};
