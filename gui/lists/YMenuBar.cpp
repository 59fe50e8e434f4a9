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
        YMenu* menu = nullptr;
        for (int32_t j = 0; j < sub->GetSubItemCount() && menu == nullptr; ++j)
            if (sub->GetSubItemAt(j)->GetName() == YString("item"))
                menu = new YMenu(nullptr, YString());
        Item* entry = nullptr;
        try {
            if (menu != nullptr)
                menu->LoadFromXml(sub);
            YContentRef content = YContentRef::MakeNew();
            content->LoadFromXml(sub);
            entry = new Item(content, menu, true, true);
        } catch (...) {
            delete menu;
            throw;
        }
        AddItem(entry);
    }
}
