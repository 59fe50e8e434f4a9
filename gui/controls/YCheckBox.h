#pragma once
// A box with two or three states, drawn by the style as a check mark at the left of its
// content. The state is its own byte or a byte of the program; boxes of a radio group keep
// exactly the last chosen one checked.
#include "core/YList.h"
#include "core/YValue.h"
#include "gui/core/control/YControlContent.h"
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

class YCheckBox : public YControlContent, public YStyledCheckBox
{
public:
    static constexpr int32_t TypeCheckBox = 8;
    static constexpr uint8_t FlagThreeState = 0x01;
    static constexpr int32_t KeyEnter = 13;

    // The state is clamped into 0..2 once, here; later values are taken as they come.
    YCheckBox(YControl* parent, const YString& name, const YContentRef& content,
              const YValueBinding<int8_t>& binding = nullptr);
    // With an empty content.
    YCheckBox(YControl* parent, const YString& name, const YValueBinding<int8_t>& binding = nullptr);
    static YCheckBox* CreateForXml(YControl* parentControl) { return new YCheckBox(parentControl, YString()); }

    void SetStateBinding(const YValueBinding<int8_t>& binding);
    // Three-state boxes cycle 0, 1, 2; others go between 0 and 1 (2 goes to 0).
    void Toggle(int32_t x, int32_t y);

    int32_t GetCheckState() const override;
    bool IsRadioButton() const override { return radioGroup != nullptr; }
    YBitmap* GetStateImage(int32_t state, int32_t& alpha) override;

    // Common, content and then the box's own attributes.
    void LoadFromXml(YXmlItem* item) override;
    // The content's size with the mark's strip at the left.
    void GetContentSize(int32_t& width, int32_t& height) override;
    void AdjustClientRect(YRectangle& content, YRectangle& client) override;
    bool OnEvent(YSystemEvent* event) override;
    // The link cursor.
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    // "check": the state; loading writes the byte directly, without notifying anyone.
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    bool IsThreeState() const { return (checkFlags & FlagThreeState) != 0; }

    int32_t defaultState = 0;
    YValueStorage<int8_t> state{YValueBinding<int8_t>(nullptr)};
    YRadioGroup* radioGroup = nullptr;
    // For states 1, 0 and 2; null lets the style draw its own mark.
    YBitmap* stateImages[3] = {};
    uint8_t imageAlphas[3] = {255, 255, 255};
    uint8_t checkFlags = 0;

private:
    // The style's width of the mark's strip.
    int32_t GetMarkWidth() const;
};

// A check box whose caption is a bold title over a paragraph of information, both read as
// markup: outside text is escaped by the caller.
class YCheckBoxWithInfo : public YCheckBox
{
public:
    YCheckBoxWithInfo(YControl* parent, const YString& name, const YString& title, const YString& info,
                      const YValueBinding<int8_t>& binding = nullptr);
};
