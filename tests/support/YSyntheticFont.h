#pragma once
// A font without FreeType for layout, text and rich-text tests: every character renders as a
// solid mask (coverage 255) with a fixed advance, at a chosen ascent and line height, so that
// pixel results are exact. The glyph cache works as in a real font.
#include "graphics/YAlphaMask.h"
#include "graphics/YFont.h"

#include <map>
#include <string>

class YSyntheticFont : public YFont
{
public:
    // Each mask is maskWidth x maskHeight (0: the advance, the ascent) with its top row
    // maskTop pixels below the line's top.
    explicit YSyntheticFont(int32_t advancePixels = 6, int32_t ascentPixels = 8, int32_t lineHeightPixels = 10,
                            int32_t descentPixels = 2)
        : advance(advancePixels)
    {
        ascent = ascentPixels;
        descent = descentPixels;
        lineHeight = lineHeightPixels;
    }

    void RenderGlyph(uint16_t character, YGlyph& glyph) override
    {
        ++renders;
        glyph.valid = 1;
        const auto own = advances.find(character);
        glyph.advanceX = own != advances.end() ? own->second : advance;
        glyph.advanceY = 0;
        glyph.left = 0;
        glyph.top = maskTop;
        delete glyph.mask;
        glyph.mask = nullptr;
        const int32_t w = maskWidth > 0 ? maskWidth : glyph.advanceX;
        const int32_t h = maskHeight > 0 ? maskHeight : ascent;
        if (unmasked.find(static_cast<char16_t>(character)) != std::u16string::npos || w <= 0 || h <= 0)
            return;
        glyph.mask = new YAlphaMask();
        glyph.mask->SetSize(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                glyph.mask->SetCoverage(x, y, 255);
        glyph.mask->BuildSpans();
    }

    int32_t advance;
    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
    int32_t maskTop = 0;
    // Characters with an advance of their own.
    std::map<uint16_t, int32_t> advances;
    // Characters rendered without a mask (as a real font renders a blank).
    std::u16string unmasked;
    // How many glyphs were rendered (cache misses).
    int32_t renders = 0;
};
