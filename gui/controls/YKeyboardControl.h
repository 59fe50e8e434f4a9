#pragma once
// The on-screen keyboard: key buttons that give a text field the same input events a real key
// would. The keys shown follow the field's character filter; letters follow the capital mode
// (automatic at sentence starts, always, never).
#include "core/YCharClass.h"
#include "graphics/YAlphaMask.h"
#include "gui/controls/YCheckBox.h"
#include "gui/core/control/YControl.h"

class YButton;
class YEdit;
class YLayoutBottom;
class YLayoutTop;

class YKeyboardControl : public YControl
{
public:
    YKeyboardControl(YControl* parent, const YString& name, const YCharFilter::Interface* filter, bool multiLine);
    ~YKeyboardControl() override;

    void OnCharKey(YOnClickParams* params);
    void OnSpecialKey(YOnClickParams* params);
    // One row of character keys, each disabled when the filter refuses its character.
    void AddKeyRow(YControl* block, const YString& row, const YCharFilter::Interface* filter, int32_t leftBorder,
                   int32_t rightBorder);
    // Whether the letter typed now is a capital.
    bool WantsCapital();

    // Bound to the mode check boxes.
    int8_t autoCaps = 0;
    int8_t capsLock = 0;
    YRadioGroup capsModeGroup;
    YAlphaMask enterIcon;
    YAlphaMask backspaceIcon;
    YLayoutTop* topLayout = nullptr;
    YLayoutBottom* bottomLayout = nullptr;
    // The field the keys type into; null until set.
    YEdit* edit = nullptr;
    // The field whose keyboard window this is; it forgets the window when the window goes.
    YEdit* field = nullptr;

private:
    // Into the block's newest layout, or (inClientArea) left for the caller to place.
    YButton* AddKey(YControl* block, const YString& name, const YString& label, int32_t code, bool special,
                    bool inClientArea = false);
};
