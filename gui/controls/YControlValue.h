#pragma once
// The base of the controls that show and edit one value (and, for a range, a second value
// that is its upper limit). Every value rule (clipping, stepping, text) is the value's own:
// the control only picks the operation, then refreshes its text and notifies.
#include "gui/core/control/YControlContent.h"
#include "gui/core/events/YEvent.h"
#include "gui/styles/YStyledControls.h"

class YEditTextDialog;
class YMenu;
class YValue;
class YXmlItem;

class YControlValue : public YControlContent, public YStyledValue
{
public:
    // Option bits.
    static constexpr uint8_t FlagOwnsValue = 0x01;
    static constexpr uint8_t FlagOwnsMaximum = 0x02;
    static constexpr uint8_t FlagListAllowed = 0x04;
    static constexpr uint8_t FlagTypingAllowed = 0x08;
    static constexpr uint8_t FlagDragging = 0x10;
    // Tracker: a jump drag runs; value button: the value is picked from a list.
    static constexpr uint8_t FlagMode = 0x20;
    // Tracker: the value box is shown.
    static constexpr uint8_t FlagValueBox = 0x40;
    // Virtual keys the subclasses answer.
    static constexpr int32_t KeyBackspace = 8;
    static constexpr int32_t KeyEnter = 13;
    static constexpr int32_t KeyEscape = 27;
    static constexpr int32_t KeyEnd = 35;
    static constexpr int32_t KeyHome = 36;
    static constexpr int32_t KeyLeft = 37;
    static constexpr int32_t KeyUp = 38;
    static constexpr int32_t KeyRight = 39;
    static constexpr int32_t KeyDown = 40;
    // Standard cursors the subclasses choose.
    static constexpr int32_t CursorArrow = 0;
    static constexpr int32_t CursorLink = 4;
    static constexpr int32_t CursorArrowUpDown = 11;
    static constexpr int32_t CursorHollow = 13;

    YControlValue(YControl* parent, const YString& name, YValue* value, bool ownsValue, YValue* maximum,
                  bool ownsMaximum);
    ~YControlValue() override;

    // Common and content attributes; then the owned values are dropped and the "value" and
    // "maxvalue" children, when present, become the new owned ones.
    void LoadFromXml(YXmlItem* item) override;
    void Arrange() override;
    // The value bar, then the content.
    void PaintContent(YDrawer* drawer) override;
    // Rebuilds the content from the values (putting a range's limits in order), then repaints.
    void Actualise() override;
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    int32_t GetNormalisedValues(double& first, double& second) const override;
    bool ShowsValueBox() const override { return HasFlag(FlagValueBox); }

    YValue* GetValue() const { return value_; }
    YValue* GetMaximumValue() const { return maximum_; }
    // Binds another value (deleting an owned predecessor) and refreshes.
    void SetValue(YValue* value, bool owns);
    void SetMaximumValue(YValue* value, bool owns);

    void StepValue(int32_t steps, bool onMaximum);
    void ResetToDefault();
    // The position is clamped to 0..1 first.
    void SetNormalizedValue(double position, bool onMaximum);
    // A single value with a count of entries.
    bool IsDiscrete() const;
    // The next or previous entry, wrapping around.
    void CycleValue(int32_t delta);
    // The confirmed text of the prompt, through the value's own parsing; always notifies.
    void ApplyValueText(YOnStringParams* params);
    void ApplyMaxValueText(YOnStringParams* params);

    // Opens a modeless prompt for the value (or the maximum) as typed text; nothing without
    // that value.
    virtual void PromptValue(bool onMaximum);
    // Lets the user pick one entry of a discrete value, when lists are allowed: a modeless menu,
    // or for long grouped lists a modal window of columns.
    virtual void ShowValueList();
    // The list menu's close handler: its chosen entry, if any, becomes the value.
    void ApplyListChoice(YOnNotifyParams* params);

    bool HasFlag(uint8_t flag) const { return (valueFlags & flag) != 0; }
    void SetFlag(uint8_t flag, bool on)
    {
        valueFlags = on ? static_cast<uint8_t>(valueFlags | flag) : static_cast<uint8_t>(valueFlags & ~flag);
    }

    // Opacity of the value bar over the control; 0 paints none.
    uint8_t barAlpha = 0;
    uint8_t valueFlags = 0;
    // The list popup and the prompt window shown last, each owned while its flag is set.
    YMenu* listMenu = nullptr;
    bool ownsListMenu = true;
    YEditTextDialog* promptDialog = nullptr;
    bool ownsPromptDialog = true;

protected:
    // Where a vertical drag measures from, and the value it started at.
    struct DragReference
    {
        int32_t x = 0;
        int32_t y = 0;
        double savedValue = 0.0;
    };

    // Event position in control coordinates.
    YVector2DT<int32_t> ToControl(const YSystemEvent* event) const;
    void BeginDrag(DragReference& drag, const YVector2DT<int32_t>& point);
    // One move of an endless vertical drag: steps per pixel moved up, then the cursor goes back
    // to the reference point (the reference follows the mouse only when it cannot).
    void DragVertically(DragReference& drag, const YVector2DT<int32_t>& point, int32_t stepsPerPixel,
                        bool onMaximum);
    // Set01 of the value (or the maximum) with the saved position, refresh, notify.
    void RestoreSavedValue(const DragReference& drag, bool onMaximum);
    bool IsShiftHeldNow();
    // End and Home set 1 and 0, Left and Down step back, Up and Right forward; their key-up is
    // swallowed. False for any other event.
    bool HandleStepKeys(const YSystemEvent* event, bool onMaximum);
    // The knob's and rotator's rules: a left press drags unless it asks for the prompt (Shift,
    // or a hit the caller saw), which opens on the release.
    bool HandleDialEvent(YSystemEvent* event, DragReference& drag, bool promptHit);
    // The knob's, rotator's and value button's moves while dragging (4 steps a pixel, 1 with
    // Ctrl or the middle button) and wheel steps; false for anything else.
    bool HandleDragAndWheel(const YSystemEvent* event, DragReference& drag);

private:
    void ReleaseOwnedValues();
    // Sets the entry when the value is still a discrete one that has it, then notifies.
    void ApplyListIndex(int32_t index);
    YValue* Target(bool onMaximum) const { return onMaximum && maximum_ != nullptr ? maximum_ : value_; }

    YValue* value_;
    YValue* maximum_;
};

// The current entry of a discrete value: 0 for a count of 1 or less, else the normalised value
// over the entries, rounded half up.
int32_t GetValueIndex(const YValue* value);
