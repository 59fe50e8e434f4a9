#include "graphics/YColor.h"

#include "core/YFormatter.h"

#include <algorithm>

void YColor::SetHSV(uint8_t hue, uint8_t saturation, uint8_t value)
{
    const int s = saturation;
    const int v = value;
    if (s == 0) {
        blue = green = red = value;
        return;
    }
    const int h6 = hue * 6;
    const int sector = h6 >> 8;
    const int f = h6 & 255;
    const auto p = static_cast<uint8_t>(((255 - s) * (v + 1)) >> 8);
    if (sector & 1) {
        const auto q = static_cast<uint8_t>(((255 - (((s + 1) * f) >> 8)) * (v + 1)) >> 8);
        switch (sector) {
        case 1:
            red = q;
            green = value;
            blue = p;
            break;
        case 3:
            red = p;
            green = q;
            blue = value;
            break;
        default:
            red = value;
            green = p;
            blue = q;
            break;
        }
    } else {
        const auto t = static_cast<uint8_t>(((255 - (((255 - f) * (s + 1)) >> 8)) * (v + 1)) >> 8);
        switch (sector) {
        case 0:
            red = value;
            green = t;
            blue = p;
            break;
        case 2:
            red = p;
            green = value;
            blue = t;
            break;
        default:
            red = t;
            green = p;
            blue = value;
            break;
        }
    }
}

void YColor::GetHSV(uint8_t& hue, uint8_t& saturation, uint8_t& value) const
{
    const int r = red;
    const int g = green;
    const int b = blue;
    const int largest = std::max({r, g, b});
    const int d = largest - std::min({r, g, b});
    value = static_cast<uint8_t>(largest);
    if (d == 0) {
        hue = 0;
        saturation = 0;
        return;
    }
    saturation = static_cast<uint8_t>(d * 255 / largest);
    int h;
    if (r == largest)
        h = (g - b) * 255 / (6 * d);
    else if (g == largest)
        h = 85 + (b - r) * 255 / (6 * d);
    else
        h = 170 + (r - g) * 255 / (6 * d);
    hue = static_cast<uint8_t>(h & 255);
}

YString YColor::ToHexString() const
{
    YString text;
    return ToHexString(text);
}

YString& YColor::ToHexString(YString& target) const
{
    target = YFormatter(YString("{0x;02}{1x;02}{2x;02}{3x;02}")).Arg(red).Arg(green).Arg(blue).Arg(alpha).ToString();
    return target;
}

YColor ParseColorAttribute(YColor& colour, const YString& text)
{
    const auto v = static_cast<uint64_t>(text.ToInt64(16));
    auto byte = [v](int shift) { return static_cast<uint8_t>(v >> shift); };
    if (text.GetLength() == 8)
        colour = YColor(byte(8), byte(16), byte(24), byte(0));
    else
        colour = YColor(byte(0), byte(8), byte(16), 255);
    return colour;
}
