#pragma once
// A rectangle of pixels; right and bottom belong to it (empty: 0, 0, -1, -1).
#include <cstdint>

struct YRectangle
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;
};
