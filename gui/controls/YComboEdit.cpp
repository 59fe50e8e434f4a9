#include "gui/controls/YComboEdit.h"

#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/core/YLayouts.h"
#include "gui/core/YSystemEvent.h"

YComboEdit::YComboEdit(YControl* parentControl, const YString& controlName, const YString& initialText)
    : YEdit(parentControl, controlName, initialText, true)
{
    menuButton = new YButton(this, YString("Menu"), -1);
    menuButton->usesParentHelp = 1;
    menuButton->onClick.Connect<&YComboEdit::OnMenuButtonClick>(this);
    (new YLayoutRight(this))->AddControl(menuButton);
}

void YComboEdit::SetItems(const YStringList& texts)
{
    auto guard = LockExclusive();
    items.Clear();
    for (int32_t i = 0; i < texts.GetCount(); ++i)
        items.Add(texts[i]);
}

void YComboEdit::ShowDropDown()
{
    // The popup list of the suggestions opens here at the mouse once menus exist; its close
    // handler is OnDropDownClosed.
}

void YComboEdit::OnMenuButtonClick(YOnClickParams*)
{
    ShowDropDown();
}

void YComboEdit::OnDropDownClosed(int32_t chosenIndex)
{
    auto guard = LockExclusive();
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
            if (entry->GetName().ToLower() == YString("item"))
                texts.Add(entry->GetAttribute(YString("text")));
        }
    SetItems(texts);
}
