#include "core/YRect.h"

YRect YRect::Intersect(const YRect& other) const
{
    YRect r;
    r.left = left > other.left ? left : other.left;
    r.top = top > other.top ? top : other.top;
    r.right = right < other.right ? right : other.right;
    r.bottom = bottom < other.bottom ? bottom : other.bottom;
    return r;
}

bool YRect::Contains(int32_t x, int32_t y) const
{
    return x >= left && x <= right && y >= top && y <= bottom;
}
