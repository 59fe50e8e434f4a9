#pragma once
// A style for YDrawerUsingStyle that answers from tables: standard fonts, icons and bitmaps,
// state colours by colour code (the same for every state unless a test sets its own answer),
// metrics by index and the text shadow alpha. With YStubControl it makes YStubDrawer, a bitmap
// drawer that draws like a control's own.
#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"
#include "graphics/YDrawerUsingStyle.h"
#include "graphics/YFont.h"

#include <cstdint>
#include <functional>

struct YStubControl
{
    uint8_t state = 1; // enabled
    bool textShadow = false;
    int32_t fontIndex = 0;

    void GetState(uint8_t& out) const { out = state; }
    bool TakesTextShadow() const { return textShadow; }
    int32_t GetStdFontIndex() const { return fontIndex; }
};

class YStyleStub
{
public:
    static constexpr int32_t FontCount = 8;
    static constexpr int32_t IconCount = 53;
    static constexpr int32_t BitmapCount = 5;
    static constexpr int32_t ColourCount = 16;
    static constexpr int32_t MetricCount = 27;

    YStyleStub()
    {
        metrics[10] = 255; // "alphaenabled"
        metrics[11] = 128; // "alphadisabled"
        for (int32_t i = 0; i < ColourCount; ++i)
            colours[i] = YColor(static_cast<uint8_t>(i), static_cast<uint8_t>(16 * i), 0, 255);
    }

    YFont* GetStdFont(int32_t index, YStubControl*, uint8_t) { return In(index, FontCount) ? fonts[index] : nullptr; }
    YBitmap* GetStdIcon(int32_t index, YStubControl*, uint8_t) { return In(index, IconCount) ? icons[index] : nullptr; }
    YBitmap* GetStdBitmap(int32_t index, YStubControl*, uint8_t)
    {
        return In(index, BitmapCount) ? bitmaps[index] : nullptr;
    }
    void GetColor(YColor& colour, int32_t index, YStubControl*, uint8_t state)
    {
        if (stateColour)
            colour = stateColour(index, state);
        else
            colour = In(index, ColourCount) ? colours[index] : YColor();
    }
    int32_t GetMetric(int32_t index) { return In(index, MetricCount) ? metrics[index] : 0; }
    uint8_t GetTextShadowAlpha(YStubControl*) { return textShadowAlpha; }
    int32_t ScaleX(int32_t size) { return size; }
    int32_t ScaleY(int32_t size) { return size; }

    YFont* fonts[FontCount] = {};
    YBitmap* icons[IconCount] = {};
    YBitmap* bitmaps[BitmapCount] = {};
    YColor colours[ColourCount];
    int32_t metrics[MetricCount] = {};
    uint8_t textShadowAlpha = 0;
    // When set, answers the state colours instead of the table.
    std::function<YColor(int32_t index, uint8_t state)> stateColour;

private:
    static bool In(int32_t index, int32_t count) { return index >= 0 && index < count; }
};

using YStubDrawer = YDrawerUsingStyle<YDrawerToYBitmap, YStubControl, YStyleStub>;
