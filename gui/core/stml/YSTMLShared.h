#pragma once
// Small helpers that the STML items share.
#include "core/YString.h"
#include "graphics/YColor.h"

#include <algorithm>

#include <climits>
#include <cstdint>

// Layout arithmetic runs in 64 bits; results go back to 32 bits saturated.
inline int32_t YSTMLSaturate(int64_t value)
{
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int32_t>(value);
}

inline YColor YSTMLInvertRGB(YColor colour)
{
    return YColor(static_cast<uint8_t>(255 - colour.blue), static_cast<uint8_t>(255 - colour.green),
                  static_cast<uint8_t>(255 - colour.red), colour.alpha);
}

// The colour a shaded fill or an indicator fades to: 16 levels darker from the brightest
// channel at 128 and above, else 16 lighter, each channel scaled alike; alpha kept.
inline YColor YSTMLShade(YColor colour)
{
    const int32_t m = colour.red > colour.green ? (colour.red > colour.blue ? colour.red : colour.blue)
                                                : (colour.green > colour.blue ? colour.green : colour.blue);
    const int32_t s = m >= 128 ? m - 16 : m + 16;
    if (m == 0)
        return YColor(static_cast<uint8_t>(s), static_cast<uint8_t>(s), static_cast<uint8_t>(s), colour.alpha);
    return YColor(static_cast<uint8_t>(colour.blue * s / m), static_cast<uint8_t>(colour.green * s / m),
                  static_cast<uint8_t>(colour.red * s / m), colour.alpha);
}

// Tag and attribute names compare with A-Z folded.
inline bool YSTMLNamed(const YString& name, const char* literal)
{
    return YString::CompareRegion(name, 0, YString::BorrowStatic(literal), 0, YString::WholeString) == 0;
}

// Decimal sizes, margins, paddings, borders and spacings: 16-bit, as rows and cells keep them.
inline int32_t YSTMLDecimal16(const YString& text)
{
    return static_cast<int32_t>(std::clamp<int64_t>(text.ToInt64(10), -32768, 32767));
}
