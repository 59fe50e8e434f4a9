#include "gui/controls/YRepeaterButton.h"

#include <algorithm>

YRepeaterButton::YRepeaterButton(YControl* parentControl, const YString& buttonName)
    : YButton(parentControl, buttonName, -1)
{}

void YRepeaterButton::OnPress(int32_t px, int32_t py)
{
    auto guard = LockShared();
    if (HasFlag(FlagPressedByMouse) && HasFlag(FlagPressedByKey))
        return;
    Click(px, py);
    period = firstDelay;
    StartTimer(period);
}

void YRepeaterButton::OnRelease(int32_t, int32_t)
{
    auto guard = LockShared();
    if (HasFlag(FlagPressedByMouse) && HasFlag(FlagPressedByKey))
        return;
    StopTimer();
}

void YRepeaterButton::OnTimer()
{
    auto guard = LockExclusive();
    YVector2DT<int32_t> point;
    GetCursorPositionInWindow(point);
    Click(point.x, point.y);
    period = std::max(minimumPeriod, static_cast<int32_t>(period * 0.9));
    StartTimer(period);
}
