#pragma once
// The tree of XML descriptions ("treecontrol") over items that show a content of their own.
#include "core/YContentData.h"
#include "gui/lists/YTreeControlT.h"

class YTreeControlItem : public YItemFlagWord
{
public:
    // Open, enabled, with a check box; an empty one-line text.
    YTreeControlItem();
    YTreeControlItem(const YTreeControlItem&) = delete;
    YTreeControlItem& operator=(const YTreeControlItem&) = delete;

    YString GetText(const YControl*) const { return content.GetText(); }
    YContentRef GetContent(const YControl*, int32_t) const { return content; }
    // Reads the item and its sub-elements "item" as children; answers the last item of the
    // subtree marked "selected", or null.
    YTreeControlItem* LoadFromXml(YXmlItem* element);

    YTreeControlItem* parent = nullptr;
    YTreeControlItem* next = nullptr;
    YTreeControlItem* previous = nullptr;
    int32_t level = 0;
    YNamedItemList<YTreeControlItem> children;
    YContentRef content;
};

extern template class YTreeControlT<YTreeControlItem>;

class YTreeControl : public YTreeControlT<YTreeControlItem>
{
public:
    using YTreeControlT::YTreeControlT;

    // A new empty root replaces the old one (deleted when the tree owns its items).
    void CreateRoot();
    // The tree's attributes, then the root from the first sub-element "item".
    void LoadFromXml(YXmlItem* item) override;
};
