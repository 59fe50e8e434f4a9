#pragma once
// The creators of layouts and controls that XML user-interface descriptions name.
#include "core/YXmlItem.h"
#include "gui/core/xml/YCreatorRegistry.h"
#include "gui/core/layout/YLayout.h"
#include "gui/core/xml/YXmlLoader.h"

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

    void Create(YControl* parentControl, YXmlItem* item, bool addToLayout) override
    {
        T* control;
        if constexpr (requires { T::CreateForXml(parentControl); })
            control = T::CreateForXml(parentControl);
        else
            control = new T(parentControl, YString());
        control->LoadFromXml(item);
        if (!addToLayout || parentControl == nullptr || parentControl->clientControl == control || parentControl->layouts.GetCount() == 0)
            return;
        YLayout* layout = parentControl->layouts[parentControl->layouts.GetCount() - 1];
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

    void Create(YControl* parentControl, YXmlItem* item, bool) override
    {
        T* layout;
        if constexpr (requires { T::CreateForXml(parentControl); })
            layout = T::CreateForXml(parentControl);
        else
            layout = new T(parentControl);
        layout->LoadFromXml(item);
        YXmlLoader::CreateChildren(parentControl, item, true);
    }
};
