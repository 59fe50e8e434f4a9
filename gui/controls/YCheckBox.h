#pragma once
// A box with two or three states, drawn by the style as a check mark at the left of its
// content. The state is its own byte or a byte of the program; boxes of a radio group keep
// exactly the last chosen one checked.
#include "core/YList.h"
#include "core/YValue.h"
#include "gui/core/YControl.h"
#include "gui/styles/YStyledControls.h"

class YCheckBox;

// Not a control: the members it points to are not owned, and point back to it.
class YRadioGroup
{
public:
    // A box added to a group with a selection is unchecked; to one without, a checked box
    // becomes the selection.
    void Add(YCheckBox* box);
    // Checks the box and unchecks every other member, repainting those that change.
    void Select(YCheckBox* box);

    YArray<YCheckBox*> members;
    YCheckBox* selection = nullptr;
};

class YCheckBox : public YControl, public YStyledCheckBox
{
public:
    static constexpr int32_t TypeCheckBox = 8;
    static constexpr uint8_t FlagThreeState = 0x01;
    static constexpr int32_t KeyEnter = 13;

    // The state is clamped into 0..2 once, here; later values are taken as they come.
    YCheckBox(YControl* parent, const YString& name, const YValueBinding<int8_t>& binding = nullptr);

    void SetStateBinding(const YValueBinding<int8_t>& binding);
    // Three-state boxes cycle 0, 1, 2; others go between 0 and 1 (2 goes to 0).
    void Toggle(int32_t x, int32_t y);

    int32_t GetCheckState() const override;
    bool IsRadioButton() const override { return radioGroup != nullptr; }
    YBitmap* GetStateImage(int32_t state, int32_t& alpha) override;

    void LoadFromXml(YXmlItem* item) override;
    bool OnEvent(YSystemEvent* event) override;

    bool IsThreeState() const { return (checkFlags & FlagThreeState) != 0; }

    int32_t defaultState = 0;
    YValueStorage<int8_t> state{YValueBinding<int8_t>(nullptr)};
    YRadioGroup* radioGroup = nullptr;
    // For states 1, 0 and 2; null lets the style draw its own mark.
    YBitmap* stateImages[3] = {};
    uint8_t imageAlphas[3] = {255, 255, 255};
    uint8_t checkFlags = 0;
};
