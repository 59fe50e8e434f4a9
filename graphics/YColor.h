#pragma once
// A colour as the bytes blue, green, red, alpha (read as a little-endian word: 0xAARRGGBB),
// with straight alpha. This is also the pixel form of 32-bit bitmaps.
#include <cstdint>
#include <cstring>

#include "core/YString.h"

struct YColor
{
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 0;

    YColor() = default;
    constexpr YColor(uint8_t b, uint8_t g, uint8_t r, uint8_t a) : blue(b), green(g), red(r), alpha(a) {}
    static constexpr YColor FromValue(uint32_t value)
    {
        return YColor(static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                      static_cast<uint8_t>(value >> 24));
    }
    constexpr uint32_t GetValue() const
    {
        return uint32_t{blue} | uint32_t{green} << 8 | uint32_t{red} << 16 | uint32_t{alpha} << 24;
    }
    friend constexpr bool operator==(const YColor&, const YColor&) = default;

    // Hue on a circle of 256 steps (0 red, 85 green, 170 blue), saturation and value, all
    // in integer arithmetic; alpha is neither read nor written.
    void SetHSV(uint8_t hue, uint8_t saturation, uint8_t value);
    void GetHSV(uint8_t& hue, uint8_t& saturation, uint8_t& value) const;

    // Eight hexadecimal digits RRGGBBAA, the form the style and layout files store.
    YString ToHexString() const;
    YString& ToHexString(YString& target) const;

    // Opaque black on light colours (luminance of 128 or more), else opaque white.
    static YColor GetContrastColor(YColor colour)
    {
        const uint32_t luminance = 19595u * colour.red + 38469u * colour.green + 7471u * colour.blue;
        return (luminance & 0x800000u) != 0 ? YColor(0, 0, 0, 255) : YColor(255, 255, 255, 255);
    }
};

// Reads RRGGBBAA (exactly eight characters) or RRGGBB with alpha 255 from the text's
// hexadecimal prefix; text that is no number gives 0. Stores the colour and returns it.
YColor ParseColorAttribute(YColor& colour, const YString& text);

static_assert(sizeof(YColor) == 4, "a colour is one 32-bit pixel");
