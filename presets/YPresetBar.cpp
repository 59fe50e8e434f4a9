/*
 * Builds the caption buttons of a preset bar and runs its modal menu. The Make functions return
 * buttons that belong to no caption until AddToCaption passes them to an owner. RunPresetMenu
 * turns the root's preset elements into numbered entries, lets the target's describe callback fill
 * or refuse each, and maps the chosen number back to its element.
 */
#include "presets/YPresetBar.h"

#include "core/YContentData.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YControl.h"
#include "gui/lists/YMenu.h"
#include "presets/YPresetsFile.h"

namespace YPresetBar {

namespace {

// The caption keeps a separated button 8 pixels from the buttons to its right.
void Separate(YCaptionButton* button)
{
    button->SetFlag(YCaptionButton::FlagGapBefore, true);
}

// Both strings must be literals or otherwise static, as they are passed to BorrowStatic. The help
// text goes to YTranslate whole, tags included.
YCaptionButton* MakeButton(const char* identifier, const YContentRef& content, const char* help)
{
    auto* button = new YCaptionButton(YString::BorrowStatic(identifier), content, false);
    button->helpText = YTranslate(YString::BorrowStatic(help));
    return button;
}

} // namespace

YCaptionButton* MakePresetsButton(bool full)
{
    const YString text = full ? YTranslate(YString("Presets")) : YString();
    YCaptionButton* button =
        MakeButton("presetbutton", YContentRef::WithStdIcon(text, IconProcess, YContentImagePosition::Left),
                   "<name>Presets button</name> displays a window where you can load and manage available presets. "
                   "Hold <control>Ctrl</control> to load a random preset instead.");
    Separate(button);
    return button;
}

YCaptionButton* MakeArrowButton(bool next)
{
    if (next)
        return MakeButton("presetnext", YContentRef::WithStdIcon(YString(), IconRight, YContentImagePosition::Left),
                          "<name><img icon=right> button</name> loads next preset.");
    return MakeButton("presetprevious", YContentRef::WithStdIcon(YString(), IconLeft, YContentImagePosition::Left),
                      "<name><img icon=left> button</name> loads previous preset.");
}

YCaptionButton* MakeRandomButton()
{
    // The default text flags plus single line.
    constexpr uint8_t SingleLineText = YContentData::DefaultTextFlags | 0x10;
    YCaptionButton* button =
        MakeButton("Random", YContentRef(YTranslate(YString("Random")), SingleLineText),
                   "<name>Random button</name> generates random settings using existing presets.");
    Separate(button);
    return button;
}

void AddToCaption(YControl* owner, YCaptionButton* button)
{
    owner->AddLinkedParameter(button);
}

bool IsCtrlHeld(YControl* owner)
{
    // Starts at 0, so a null owner reads as Ctrl not held.
    uint8_t state = 0;
    if (owner != nullptr)
        owner->GetMouseState(state);
    return (state & CtrlBit) != 0;
}

int32_t RunPresetMenu(YXmlItem& root, const MenuTarget& target, YControl* owner, const YString& editDescription,
                      const YString& closeDescription, YXmlItem*& chosen)
{
    // Cleared first, so it stays null for Add, Edit, Close and a cancelled menu.
    chosen = nullptr;
    YMenu menu(owner, YString());
    YArray<YXmlItem*> presets;
    for (int32_t k = 0; k < root.GetSubItemCount(); ++k) {
        YXmlItem* element = root.GetSubItemAt(k);
        if (!YPresets::IsNamed(*element, YPresets::PresetElement))
            continue;
        // The value is the preset's place among the root's presets, shown or not.
        const int32_t i = presets.GetCount();
        // Added before describe is asked, so a refused preset still uses up its number. With three
        // presets and the second refused, the menu holds values 0 and 2, and choosing 2 finds the
        // third preset at presets[2]. Elements that are not presets take no number.
        presets.Add(element);
        YContentRef content = YContentRef::MakeNew();
        if (target.describe(target.context, *element, content, owner))
            menu.AddItem(new YMenuItem(content, i));
    }
    // The fixed values stay distinct from the preset numbers as long as the root has at most
    // 100000 presets (0 to 99999).
    menu.AddItem(new YMenuItem(YString("Add"), editDescription, IconAdd, AddValue));
    menu.AddItem(new YMenuItem(YString("Edit"), editDescription, IconProcess, EditValue));
    menu.AddItem(new YMenuItem(YString("Close"), closeDescription, IconClose, CloseValue));
    menu.ShowModal(owner);
    const int32_t value = menu.chosenValue;
    // Add (100001), Edit (100000) and Close (-1) normally fall outside this range, so the caller
    // tells them apart by the returned value. A chosen preset is a pointer to the root's own
    // element, not a copy.
    if (value >= 0 && value < presets.GetCount())
        chosen = presets[value];
    return value;
}

YString EditDescription()
{
    return YTranslate(YString("Shows a preset editor providing additional features."));
}

YString CloseDescription()
{
    return YTranslate(YString("Closes this menu."));
}

} // namespace YPresetBar
