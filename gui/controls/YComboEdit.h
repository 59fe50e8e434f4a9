#pragma once
// A single-line edit field with a drop-down list of suggested texts: Up, Down or the "Menu"
// button open it, and a chosen entry becomes the field's text without a change notification.
#include "core/YStringList.h"
#include "gui/controls/YEdit.h"
#include "gui/lists/YComboDropDown.h"

class YComboEdit : public YEdit
{
public:
    // The drop-down's entry: the suggestion's text, shown literally.
    using MenuItem = YComboEditMenuItem;

    YComboEdit(YControl* parent, const YString& name, const YString& initialText);
    ~YComboEdit() override;
    void WriteHelp(YXmlItem* item) override;
    static YComboEdit* CreateForXml(YControl* parentControl)
    {
        return new YComboEdit(parentControl, YString(), YString());
    }

    // Also the "items" child with its "item" entries; without it the list is emptied.
    void LoadFromXml(YXmlItem* item) override;
    bool OnEvent(YSystemEvent* event) override;

    // Replaces the suggestions.
    void SetItems(const YStringList& texts);
    const YStringList& GetItems() const { return items; }
    // Opens the drop-down list at the mouse.
    void ShowDropDown();
    void OnMenuButtonClick(YOnClickParams* params);
    // The list closed: with an entry chosen (0 or more) its text becomes the field's text.
    void OnDropDownClosed(int32_t chosenIndex);
    // The drop-down's close: every entry is valued 0, so the chosen one is its chosenItem.
    void OnDropDownClose(YOnNotifyParams* params);

    YStringList items;
    YButton* menuButton = nullptr;
    // Made at the first opening, owned.
    YComboDropDown* dropDown = nullptr;
};
