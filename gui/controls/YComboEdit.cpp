/*
 * Adds a button and a popup list of suggestions to a single-line edit. Button and arrow keys both
 * lead to ShowDropDown, which fills the list from items and shows it; the choice arrives later
 * through onClose, is turned into an index and then into the field's text.
 */
#include "gui/controls/YComboEdit.h"

#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/core/control/YHelp.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/events/YSystemEvent.h"

YComboEdit::YComboEdit(YControl* parentControl, const YString& controlName, const YString& initialText)
    : YEdit(parentControl, controlName, initialText, true)
{
    menuButton = new YButton(this, YString("Menu"), -1);
    menuButton->usesParentHelp = 1;
    menuButton->onClick.Connect<&YComboEdit::OnMenuButtonClick>(this);
    (new YLayoutRight(this))->AddControl(menuButton);
}

YComboEdit::~YComboEdit()
{
    // Still null when the list was never opened, which delete accepts.
    delete dropDown;
}

// The argument must be a list other than items itself, because items is cleared before the copying
// starts.
void YComboEdit::SetItems(const YStringList& texts)
{
    auto guard = LockExclusive();
    items.Clear();
    for (int32_t i = 0; i < texts.GetCount(); ++i)
        items.Add(texts[i]);
}

void YComboEdit::ShowDropDown()
{
    if (dropDown == nullptr) {
        dropDown = new YComboDropDown(nullptr, YString());
        YPopupHolderLink<YComboDropDown>::Attach(dropDown, &dropDown);
        dropDown->onClose.Connect<&YComboEdit::OnDropDownClose>(this);
    }
    {
        // Filled again at each opening, so suggestions replaced by SetItems show up the next time.
        auto guard = LockShared();
        YSetComboDropDownItems(*dropDown, items);
    }
    // At the mouse pointer, also when a key opened it.
    dropDown->ShowModeless(this);
}

void YComboEdit::OnDropDownClose(YOnNotifyParams*)
{
    if (dropDown == nullptr || dropDown->chosenValue < 0 || dropDown->chosenItem == nullptr)
        return;
    // The list was filled from items, so the position of the chosen entry serves as the index into
    // items.
    for (int32_t i = 0; i < dropDown->GetItemCount(); ++i)
        if (dropDown->GetItem(i) == dropDown->chosenItem) {
            OnDropDownClosed(i);
            return;
        }
}

void YComboEdit::OnMenuButtonClick(YOnClickParams*)
{
    ShowDropDown();
}

void YComboEdit::OnDropDownClosed(int32_t chosenIndex)
{
    auto guard = LockExclusive();
    // The suggestions may have been replaced while the list was open: index 4 with only 3 texts
    // left changes nothing.
    if (chosenIndex < 0 || chosenIndex >= items.GetCount())
        return;
    SetText(items[chosenIndex]);
}

bool YComboEdit::OnEvent(YSystemEvent* event)
{
    if (event->keyCode == VK_UP || event->keyCode == VK_DOWN) {
        if (event->type == YSystemEvent::KeyDown) {
            ShowDropDown();
            return true;
        }
        // The release is consumed as well, so YEdit does not see the end of a key press whose
        // start it never got.
        if (event->type == YSystemEvent::KeyUp)
            return true;
    }
    return YEdit::OnEvent(event);
}

void YComboEdit::LoadFromXml(YXmlItem* item)
{
    YEdit::LoadFromXml(item);
    YStringList texts;
    if (YXmlItem* list = item->FindSubItem(YString("items")))
        for (int32_t i = 0; i < list->GetSubItemCount(); ++i) {
            YXmlItem* entry = list->GetSubItemAt(i);
            // The entry's name is matched without regard to case, so "Item" counts too; other
            // children are skipped.
            if (entry->GetName().ToLower() == YString("item"))
                texts.Add(entry->GetAttribute(YString("text")));
        }
    SetItems(texts);
}

void YComboEdit::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YEdit::WriteHelp(item);
    YWriteHelpKind(item, "Combo-edit",
                   "Combo-edit control is editable like normal editor, however you can use button located on the "
                   "right side to show a menu containing predefined values ",
                   {"<control>Up, Down or Space key</control> or a click on the button shows the menu."});
}
