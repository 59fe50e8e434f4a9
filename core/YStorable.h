#pragma once
// A setting kept under a name, stored into and loaded from the XML attribute of that name.
#include "core/YCallbackSlot.h"
#include "core/YObject.h"
#include "core/YString.h"

class YXmlItem;

class YStorable : public YObject
{
public:
    YStorable();
    ~YStorable() override;

    YStorable(const YStorable&) = delete;
    YStorable& operator=(const YStorable&) = delete;

    YString GetName() const { return name_; }
    void SetName(const YString& name) { name_ = name; }

    // The setting as text; the base has none.
    virtual YString ToString();
    // Sets the setting from text; the base ignores it.
    virtual void FromString(const YString& text);
    // True when the setting changed; the base never changes.
    virtual bool SetToDefault();
    // Writes ToString into the attribute named after the storable, default or not.
    virtual bool Store(YXmlItem& item);
    // FromString of the attribute when present, else SetToDefault.
    virtual void Load(YXmlItem& item);

protected:
    YString name_;
    // Carried for owners; nothing here calls the handler.
    YCallbackSlot handler_;
};
