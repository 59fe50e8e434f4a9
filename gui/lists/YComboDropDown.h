#pragma once
// The drop-down list of the combo edit: a popup menu over entries that show their bare text on
// one line (never read as markup). Every entry has the value 0, so the chosen entry is told by
// the menu's chosenItem; the combo edit names the entry type YComboEdit::MenuItem.
#include "gui/lists/YMenu.h"

class YStringList;

class YComboEditMenuItem : public YMenuItem
{
public:
    // Plain text, one line, vertically centred.
    static constexpr uint8_t TextFlags = 0x18;

    explicit YComboEditMenuItem(const YString& entryText);

    YString text;
};

extern template class YListBoxT<YList<YComboEditMenuItem, 2>>;
extern template class YMenuT<YList<YComboEditMenuItem, 2>>;

using YComboDropDown = YMenuT<YList<YComboEditMenuItem, 2>>;

// Deletes the drop-down's entries and appends one per text, in order.
void YSetComboDropDownItems(YComboDropDown& dropDown, const YStringList& texts);
