#pragma once
// A linear slider: a press jumps the value to the point, Ctrl or the middle button drags it by
// one step per pixel. A range tracker edits a second, upper value with the right button or
// with Alt held.
#include "gui/controls/YControlValue.h"

class YTracker : public YControlValue
{
public:
    static constexpr int32_t TypeTracker = 9;

    YTracker(YControl* parent, const YString& name, YValue* value = nullptr, bool ownsValue = false,
             YValue* maximum = nullptr, bool ownsMaximum = false);
    static YTracker* CreateForXml(YControl* parentControl) { return new YTracker(parentControl, YString()); }

    bool IsJumping() const { return HasFlag(FlagMode); }
    void GetStretchFlags(uint8_t& flags) override { flags = StretchX; }
    void WriteHelp(YXmlItem* item) override;
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

    // Inside the value box the style shows, if any.
    bool HitsValueBox(int32_t x, int32_t y);

    DragReference drag;

private:
    // The value or the maximum to the style's position of x.
    void Jump(int32_t x, bool onMaximum);
};
