/*
 * Fills a drop-down list from a set of texts: the old entries are cleared first, then each text
 * becomes a new entry in order.
 */
#include "gui/lists/YComboDropDown.h"

#include "core/YStringList.h"

template class YListBoxT<YList<YComboEditMenuItem, 2>>;
template class YMenuT<YList<YComboEditMenuItem, 2>>;

YComboEditMenuItem::YComboEditMenuItem(const YString& entryText)
    : YMenuItem(YContentRef(entryText, TextFlags), 0), text(entryText)
{}

void YSetComboDropDownItems(YComboDropDown& dropDown, const YStringList& texts)
{
    dropDown.Clear();
    for (int32_t i = 0; i < texts.GetCount(); ++i)
        dropDown.AddItem(new YComboEditMenuItem(texts[i]));
}
