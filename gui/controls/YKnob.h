#pragma once
// A rotary knob with its label above the value text: dragged vertically without end, stepped by
// the wheel and the arrow keys, typed into after Shift or a click on the value text.
#include "gui/controls/YControlValue.h"

class YKnob : public YControlValue
{
public:
    static constexpr int32_t TypeKnob = 11;

    YKnob(YControl* parent, const YString& name, YValue* value = nullptr, bool ownsValue = false);
    ~YKnob() override;
    void WriteHelp(YXmlItem* item) override;
    static YKnob* CreateForXml(YControl* parentControl) { return new YKnob(parentControl, YString()); }

    // Shares the content as the label (a private copy when it is shared elsewhere) and repaints.
    void SetLabelContent(const YContentRef& content);
    YContentRef GetLabelContent();

    // The larger of the value text and the label, each way.
    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    void GetStretchFlags(uint8_t& flags) override { flags = StretchX; }
    // The label in the upper half, the value text in the lower.
    void PaintContent(YDrawer* drawer) override;
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

    // Right of the square of the control's height at the left, inside the outer rectangle.
    bool HitsValueText(int32_t x, int32_t y) const;

    DragReference drag;

private:
    // The label takes the bold font where the control has the normal one.
    class LabelFont;

    YContentRef label_;
};
