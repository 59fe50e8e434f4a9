#pragma once
// A rectangle of pixels; right and bottom belong to it (empty: 0, 0, -1, -1).
#include <algorithm>
#include <cstdint>

struct YRectangle
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;
};

// Largest left and top, smallest right and bottom; an empty result is left as computed.
constexpr YRectangle YIntersect(const YRectangle& a, const YRectangle& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The first of the positions start, start + step, start + 2 step, ... whose tile (step long)
// reaches first or beyond: where laying tiles from start toward a clip edge at first begins.
inline int64_t YFirstTileAt(int64_t start, int64_t first, int64_t step)
{
    return first <= start ? start : start + (first - start) / step * step;
}
