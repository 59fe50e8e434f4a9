/*
 * Fills the bar from XML, creating a menu for each "item" that has "item" children and handing it
 * to its entry with the owning flag set.
 */
#include "gui/lists/YMenuBar.h"

#include "core/YXmlItem.h"

template class YMenuBarT<YMenu>;

void YMenuBar::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    for (int32_t k = 0; k < item->GetSubItemCount(); ++k) {
        YXmlItem* sub = item->GetSubItemAt(k);
        if (sub->GetName() != YString("item"))
            continue;
        YMenu* menu = YMenu::HasItemElements(sub) ? new YMenu(nullptr, YString()) : nullptr;
        Item* entry = nullptr;
        try {
            if (menu != nullptr)
                menu->LoadFromXml(sub);
            YContentRef content = YContentRef::MakeNew();
            content->LoadFromXml(sub);
            entry = new Item(content, menu, true, true);
        } catch (...) {
            // No entry owns the menu until Item is constructed, so it is freed here.
            delete menu;
            throw;
        }
        AddItem(entry);
    }
}
