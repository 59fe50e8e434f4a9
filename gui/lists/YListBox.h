#pragma once
// The list box of XML descriptions ("listbox") over items that show a content of their own,
// and the list of text items.
#include "gui/lists/YListBoxItem.h"
#include "gui/lists/YListBoxT.h"

extern template class YListBoxT<YList<YListBoxItem, 2>>;
extern template class YListBoxT<YList<YStringListBoxItem, 2>>;

using YStringListBox = YListBoxT<YList<YStringListBoxItem, 2>>;

class YListBox : public YListBoxT<YList<YListBoxItem, 2>>
{
public:
    using YListBoxT::YListBoxT;

    // The list's attributes, then one item per sub-element "item"; "selected" is applied
    // again once the items exist.
    void LoadFromXml(YXmlItem* item) override;
};
