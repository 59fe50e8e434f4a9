#pragma once
// The preset bar, the Random button and the preset menu as every preset manager builds them:
// the caption buttons with their contents and help texts, and the menu of the top-level
// presets with "Add", "Edit" and "Close". YPresetManagerT connects the handlers and supplies
// the target's describe step; nothing here touches a target.
#include <cstdint>

#include "core/YList.h"
#include "core/YString.h"
#include "gui/controls/YCaptionButton.h"

class YContentRef;
class YControl;
class YXmlItem;

namespace YPresetBar {

// Menu entry values.
constexpr int32_t EditValue = 100000;
constexpr int32_t AddValue = 100001;
constexpr int32_t CloseValue = -1;
// The modifier bit of Ctrl in the window system's input state.
constexpr uint8_t CtrlBit = 0x10;
// Standard icons.
constexpr int32_t IconLeft = 0;
constexpr int32_t IconRight = 1;
constexpr int32_t IconAdd = 4;
constexpr int32_t IconClose = 16;
constexpr int32_t IconProcess = 38;

// "presetbutton": the translated "Presets" with the "process" icon, or the icon alone for the
// compact bar; the help text set, not yet added to a caption.
YCaptionButton* MakePresetsButton(bool full);
// "presetprevious" and "presetnext".
YCaptionButton* MakeArrowButton(bool next);
// "Random": text only, single line, separated from the buttons to its right.
YCaptionButton* MakeRandomButton();
// Appends the button to the owner's caption; the owner takes it.
void AddToCaption(YControl* owner, YCaptionButton* button);

// Whether Ctrl is held now, as the owner's window system tells.
bool IsCtrlHeld(YControl* owner);

// What a preset menu needs of its manager's target.
struct MenuTarget
{
    // Fills one entry's content; false leaves the preset out.
    bool (*describe)(void* context, YXmlItem& element, YContentRef& content, YControl* owner) = nullptr;
    void* context = nullptr;
};

// Shows the menu of the root's direct presets (each described by the target) and the three
// fixed entries modally at the mouse, owned by the owner. Answers the chosen value (-1 when
// cancelled); a chosen preset's element is given in chosen.
int32_t RunPresetMenu(YXmlItem& root, const MenuTarget& target, YControl* owner, const YString& editDescription,
                      const YString& closeDescription, YXmlItem*& chosen);

// The menu button's descriptions, translated.
YString EditDescription();
YString CloseDescription();

} // namespace YPresetBar
