#pragma once
// The one popup-menu class of the library, over YMenuItem entries, with its XML form; and
// the caption-less, focus-closing window that hosts popups made of ordinary controls.
#include "gui/core/control/YDeferredDeletion.h"
#include "gui/lists/YMenuItem.h"
#include "gui/lists/YMenuT.h"

extern template class YListBoxT<YList<YMenuItem, 2>>;
extern template class YMenuT<YList<YMenuItem, 2>>;

class YMenu : public YMenuT<YList<YMenuItem, 2>>
{
public:
    using YMenuT::YMenuT;

    // The list attributes, then one entry per sub-element "item" ("text", "icon", "id");
    // an "item" with "item" children of its own opens a sub-menu read from it, which the
    // entry owns.
    void LoadFromXml(YXmlItem* item) override;
    // Whether the element has "item" sub-elements, which make a menu of it.
    static bool HasItemElements(YXmlItem* item);
};

// Kept in a menu's tag table: when the menu is deleted before the control that holds it (the
// GUI going down deletes its windows), the holder's pointer is cleared instead of left
// dangling, before the closing window calls the holder's close handler.
template <class Popup>
class YPopupHolderLink : public YObject
{
public:
    static void Attach(Popup* popup, Popup** holder)
    {
        popup->AttachTag(YMenuDefs::HolderLinkTag, YSmallHashMap16::KindOwned, new YPopupHolderLink(popup, holder));
    }
    ~YPopupHolderLink() override
    {
        if (*holder_ == popup_)
            *holder_ = nullptr;
    }

private:
    YPopupHolderLink(Popup* popup, Popup** holder) : popup_(popup), holder_(holder) {}

    Popup* popup_;
    Popup** holder_;
};

// A control's popup menu made afresh: the holder's previous menu is deleted (once none of its
// handlers runs any more), and the new one clears the holder when the GUI deletes it first.
inline YMenu* YReplaceHeldMenu(YMenu*& holder, YControl* parent, const YString& name)
{
    if (holder != nullptr)
        YDeleteWhenIdle(holder);
    holder = new YMenu(parent, name);
    YPopupHolderLink<YMenu>::Attach(holder, &holder);
    return holder;
}

class YWindowMenu : public YWindow
{
public:
    explicit YWindowMenu(const YString& windowName);
};
