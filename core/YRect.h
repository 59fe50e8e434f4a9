#pragma once
// Rectangle with inclusive right and bottom edges (empty: 0, 0, -1, -1).
#include <cstdint>

struct YRect
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    // Largest left and top, smallest right and bottom; an empty result is left as computed.
    YRect Intersect(const YRect& other) const;
    // Bounds included on every side.
    bool Contains(int32_t x, int32_t y) const;
};
