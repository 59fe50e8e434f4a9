#pragma once
// The creators through which XML user-interface descriptions build their values: one per
// "type" name, each making a fresh value with a fixed starting number and range that then
// reads the description.
#include "core/YString.h"
#include "gui/core/xml/YCreatorRegistry.h"
#include "gui/core/xml/YXmlLoader.h"

class YValue;
class YXmlItem;

class YControl::YXmlLoader::ValueCreator : public YCreatorRecord
{
public:
    explicit ValueCreator(const YString& typeName) : YCreatorRecord(typeName) {}

    // A new value owned by the caller.
    virtual YValue* Create(YXmlItem& item) = 0;
};

// Builds a T with the class's starting number and range, then T::LoadDefinition (item).
template <class T>
class YControl::YXmlLoader::Value : public YControl::YXmlLoader::ValueCreator
{
public:
    explicit Value(const YString& typeName) : ValueCreator(typeName) {}
    YValue* Create(YXmlItem& item) override;
};
