#pragma once
// A button that clicks when pressed and keeps clicking, faster and faster, while held by the
// mouse or the Enter key.
#include "gui/controls/YButton.h"

class YRepeaterButton : public YButton
{
public:
    YRepeaterButton(YControl* parent, const YString& name);
    // Hides the button's own, which would make a plain button.
    static YRepeaterButton* CreateForXml(YControl* parentControl) { return new YRepeaterButton(parentControl, YString()); }

    // Both press sources share one repeat: only the first press starts it, only the last
    // release ends it.
    void OnPress(int32_t px, int32_t py) override;
    void OnKeyPress(int32_t px, int32_t py) override { OnPress(px, py); }
    void OnRelease(int32_t px, int32_t py) override;
    void OnKeyRelease(int32_t px, int32_t py) override { OnRelease(px, py); }
    // Clicks at the mouse position and shortens the period by a tenth, down to the minimum.
    void OnTimer() override;

    int32_t period = 0;
    int32_t minimumPeriod = 40;
    int32_t firstDelay = 200;
};
