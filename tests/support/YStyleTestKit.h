#pragma once
// Test kit of the style tests: a base style whose frame and caption are fixed numbers and
// which paints nothing.
#include "gui/styles/YBaseStyle.h"

// Borders Border x Border (client borders ClientBorder x ClientBorder), caption CaptionHeight.
class YTestBaseStyle : public YBaseStyle
{
public:
    static constexpr int32_t Border = 3;
    static constexpr int32_t ClientBorder = 2;
    static constexpr int32_t CaptionHeight = 15;

    void GetDescription(YStyleDescription& description) override { description.name = YString("YTestBaseStyle"); }
    int32_t GetCaptionHeight(int32_t, int32_t, bool) override { return CaptionHeight; }
    void GetBorderSize(int32_t, int32_t mode, int32_t& horizontal, int32_t& vertical) override
    {
        horizontal = vertical = mode == 0 ? Border : ClientBorder;
    }
    void PaintControl(YControl*, YDrawer*) override {}
    void AdjustContentRect(YControl*, YRectangle&) override {}
    double GetTrackerPosition(YControl*, int32_t) override { return 0.0; }
    void GetTrackerButtonRect(YRectangle&, YControl*) override {}
    void OnScrollBarMouse(YControl*, YSystemEvent*) override {}
    int32_t GetScrollBarCursor(YControl*, int32_t, int32_t, int32_t) override { return 0; }
    void DrawCheckMark(YControl*, YDrawer*, int32_t, const YRectangle&) override {}
    void DrawListItem(YControl*, YDrawer*, const YRectangle&, int32_t, bool) override {}
    void DrawTreeExpander(YControl*, YDrawer*, const YRectangle&) override {}
    void DrawTreeLine(YControl*, YDrawer*, int32_t, int32_t, int32_t, int32_t) override {}
    void DrawTab(YControl*, YDrawer*, int32_t, int32_t, int32_t, int32_t, bool) override {}
    void DrawMenuBarItem(YControl*, YDrawer*, int32_t, int32_t, int32_t, int32_t, bool, bool) override {}
    void DrawSplitter(YControl*, YDrawer*, int32_t, int32_t, int32_t, int32_t, int32_t, bool) override {}
};
