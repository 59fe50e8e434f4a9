/*
 * Holds the one instantiation of the list box and menu templates for YMenuItem, which other units
 * pick up through the extern declarations in the header, and fills a menu from XML. Loading calls
 * itself for nested "item" elements, so the menu tree follows the element tree to its full depth.
 */
#include "gui/lists/YMenu.h"

#include "gui/core/control/YStdTypes.h"
#include "gui/core/xml/YXmlAttributeReader.h"

template class YListBoxT<YList<YMenuItem, 2>>;
template class YMenuT<YList<YMenuItem, 2>>;

bool YMenu::HasItemElements(YXmlItem* item)
{
    for (int32_t k = 0; k < item->GetSubItemCount(); ++k)
        if (item->GetSubItemAt(k)->GetName() == YString("item"))
            return true;
    return false;
}

void YMenu::LoadFromXml(YXmlItem* item)
{
    YMenuT::LoadFromXml(item);
    for (int32_t k = 0; k < item->GetSubItemCount(); ++k) {
        YXmlItem* sub = item->GetSubItemAt(k);
        if (sub->GetName() != YString("item"))
            continue;
        const YXmlAttributeReader read(sub);
        YString text;
        read.Has("text", text);
        // With -1 the icon cell stays empty but keeps its width.
        int32_t icon = -1;
        YString iconName;
        // A name outside the table gives the first icon, "left".
        if (read.Has("icon", iconName))
            icon = YKeywordTable<YStdIcon>::Find(iconName);
        // An id of -1 makes ShowModal return 2 on a choice, the same as a cancelled menu.
        int32_t value = 0;
        read.Int("id", value);
        auto* entry = new YMenuItem(text, icon, value);
        AddItem(entry);
        if (HasItemElements(sub)) {
            auto* subMenu = new YMenu(nullptr, YString());
            entry->subMenu = subMenu;
            // Set before the sub-menu is read, so that if reading throws, the entry's destructor
            // still deletes it.
            entry->ownsSubMenu = true;
            subMenu->LoadFromXml(sub);
        }
    }
}

YWindowMenu::YWindowMenu(const YString& windowName) : YWindow(nullptr, windowName, YString(), 0)
{
    moveToScreenCenter = 0;
    autoSaveState = 0;
    closeWhenDeactivated = 1;
    alwaysDispatchMouse = 1;
    captionOptions = 1;
    SetControlType(YMenuDefs::ControlType);
    captionType = 0;
}
