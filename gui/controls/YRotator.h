#pragma once
// A rotary control without a label: dragged like a knob; only Shift asks for a typed value.
#include "gui/controls/YControlValue.h"

class YRotator : public YControlValue
{
public:
    static constexpr int32_t TypeRotator = 10;

    YRotator(YControl* parent, const YString& name, YValue* value = nullptr, bool ownsValue = false);
    static YRotator* CreateForXml(YControl* parentControl) { return new YRotator(parentControl, YString()); }

    bool OnEvent(YSystemEvent* event) override;
    void WriteHelp(YXmlItem* item) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

    DragReference drag;
};
