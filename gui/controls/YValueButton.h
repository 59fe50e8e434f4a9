#pragma once
// A value in an edit-like box under a faint bar of its position: a short list is picked from
// on a click, anything else is dragged vertically.
#include "gui/controls/YControlValue.h"

class YValueButton : public YControlValue
{
public:
    static constexpr int32_t TypeEdit = 14;
    // Values with at most this many entries are picked from a list.
    static constexpr int32_t MaximalListCount = 19;

    YValueButton(YControl* parent, const YString& name, YValue* value = nullptr, bool ownsValue = false);

    bool IsListMode() const { return HasFlag(FlagMode); }
    void GetStretchFlags(uint8_t& flags) override { flags = StretchX; }
    void WriteHelp(YXmlItem* item) override;
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

    DragReference drag;
};
