#pragma once
// A value text between two small arrow buttons that step it; a click on the text or Enter
// opens the list of a discrete value.
#include "gui/controls/YControlValue.h"

class YRepeaterButton;

class YSwitcher : public YControlValue
{
public:
    static constexpr int32_t TypeSwitcher = 15;

    YSwitcher(YControl* parent, const YString& name, YValue* value = nullptr, bool ownsValue = false);
    static YSwitcher* CreateForXml(YControl* parentControl) { return new YSwitcher(parentControl, YString()); }

    void GetStretchFlags(uint8_t& flags) override { flags = StretchX; }
    void WriteHelp(YXmlItem* item) override;
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

    void OnUpClick(YOnClickParams* params);
    void OnDownClick(YOnClickParams* params);

    // Children of the switcher.
    YRepeaterButton* upButton;
    YRepeaterButton* downButton;

private:
    // YValue::Step by one small step; refresh and notify when it moved.
    void StepOnce(int32_t direction);
    // YValue::StepBy; refresh and notify when it moved.
    void StepFine(int32_t steps);
};
