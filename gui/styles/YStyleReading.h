#pragma once
// Reading numbers from a style definition. Definitions come from files anyone can drop into a
// styles folder, so values out of range saturate rather than overflow.
#include "core/YString.h"
#include "core/YXmlItem.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace YStyleReading {

inline int32_t Saturate(int64_t value)
{
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < low ? low : value > high ? high : value);
}

// Truncated toward zero, saturated to int32; NaN is 0.
inline int32_t Truncate(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// A size scaled by a resize factor, truncated.
inline int32_t Scale(int32_t value, double factor)
{
    return Truncate(value * factor);
}

// Decimal text; the fallback when the attribute is absent.
inline int32_t ReadInt(YXmlItem& item, const YString& name, int32_t fallback)
{
    return item.HasAttribute(name) ? Saturate(item.GetAttribute(name).ToInt64(10)) : fallback;
}

inline double ReadReal(YXmlItem& item, const YString& name, double fallback)
{
    return item.HasAttribute(name) ? item.GetAttribute(name).ToDouble() : fallback;
}

} // namespace YStyleReading
