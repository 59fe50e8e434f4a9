#pragma once
// The creators of layouts and controls that XML user-interface descriptions name.
#include "core/YXmlItem.h"
#include "gui/core/YCreatorRegistry.h"
#include "gui/core/YLayout.h"
#include "gui/core/YXmlLoader.h"

class YControl::YXmlLoader::Creator : public YCreatorRecord
{
public:
    explicit Creator(const YString& elementName) : YCreatorRecord(elementName) {}

    virtual void Create(YControl* parent, YXmlItem* item, bool addToLayout) = 0;
};

// Makes a T on the parent as its XML creation asks (T::CreateForXml when the class has one,
// else T (parent, empty name)), lets it read the element, and adds it to the parent's newest
// layout unless it became the parent's client control.
template <class T>
class YControl::YXmlLoader::Control : public YControl::YXmlLoader::Creator
{
public:
    explicit Control(const YString& elementName) : Creator(elementName) {}

    void Create(YControl* parent, YXmlItem* item, bool addToLayout) override
    {
        T* control;
        if constexpr (requires { T::CreateForXml(parent); })
            control = T::CreateForXml(parent);
        else
            control = new T(parent, YString());
        control->LoadFromXml(item);
        if (!addToLayout || parent == nullptr || parent->clientControl == control || parent->layouts.GetCount() == 0)
            return;
        YLayout* layout = parent->layouts[parent->layouts.GetCount() - 1];
        layout->AddControl(control);
        layout->LoadControlFromXml(control, item);
    }
};

// Makes a T on the parent (T::CreateForXml when the class has one, else T (parent)), lets it
// read the element, then creates the element's children into it.
template <class T>
class YControl::YXmlLoader::Layout : public YControl::YXmlLoader::Creator
{
public:
    explicit Layout(const YString& elementName) : Creator(elementName) {}

    void Create(YControl* parent, YXmlItem* item, bool) override
    {
        T* layout;
        if constexpr (requires { T::CreateForXml(parent); })
            layout = T::CreateForXml(parent);
        else
            layout = new T(parent);
        layout->LoadFromXml(item);
        YXmlLoader::CreateChildren(parent, item, true);
    }
};
