#include "graphics/YEdgeArray.h"

#include <utility>

namespace {

// Whether a comes after b in the order by y, then x.
bool After(const YPolygonEdge& a, const YPolygonEdge& b)
{
    return a.y > b.y || (a.y == b.y && a.x > b.x);
}

bool SamePlace(const YPolygonEdge& a, const YPolygonEdge& b)
{
    return a.y == b.y && a.x == b.x;
}

} // namespace

void YEdgeArray::SwapEdges(int32_t i, int32_t j)
{
    std::swap(items[i], items[j]);
}

void YEdgeArray::SelectionSort(int32_t first, int32_t last)
{
    // The largest record goes to the end of the range; the first of equal largest ones wins.
    for (; last > first; --last) {
        int32_t candidate = first;
        for (int32_t i = first + 1; i <= last; ++i) {
            if (After(items[i], items[candidate]))
                candidate = i;
        }
        SwapEdges(candidate, last);
    }
}

void YEdgeArray::SortByY(int32_t lo, int32_t hi)
{
    YPolygonEdge* e = items;
    for (;;) {
        if (hi - lo + 1 < 8) {
            SelectionSort(lo, hi);
            return;
        }
        int32_t mid = lo + (hi - lo) / 2;
        if (After(e[lo], e[hi]))
            SwapEdges(lo, hi);
        if (After(e[lo], e[mid]))
            SwapEdges(lo, mid);
        if (After(e[mid], e[hi]))
            SwapEdges(mid, hi);

        int32_t a = lo;
        int32_t b = hi;
        for (;;) {
            if (mid > a) {
                do
                    ++a;
                while (a < mid && !After(e[a], e[mid]));
            }
            if (mid <= a) {
                do
                    ++a;
                while (a <= hi && !After(e[a], e[mid]));
            }
            do
                --b;
            while (b > mid && After(e[b], e[mid]));
            if (b < a)
                break;
            SwapEdges(a, b);
            if (mid == b)
                mid = a;
        }

        ++b;
        if (mid < b) {
            do
                --b;
            while (b > mid && SamePlace(e[b], e[mid]));
        }
        if (mid >= b) {
            do
                --b;
            while (b > lo && SamePlace(e[b], e[mid]));
        }
        // The smaller part recursively, the larger by looping: the stack stays logarithmic.
        if (b - lo < hi - a) {
            SortByY(lo, b);
            lo = a;
        } else {
            SortByY(a, hi);
            hi = b;
        }
    }
}

void YEdgeArray::SortByX()
{
    YPolygonEdge* e = items;
    while (count > 1) {
        bool exchanged = false;
        for (int32_t i = 1; i < count; ++i) {
            if (e[i - 1].x > e[i].x) {
                SwapEdges(i - 1, i);
                exchanged = true;
            }
        }
        if (!exchanged)
            return;
        exchanged = false;
        for (int32_t i = count - 1; i >= 1; --i) {
            if (e[i - 1].x > e[i].x) {
                SwapEdges(i - 1, i);
                exchanged = true;
            }
        }
        if (!exchanged)
            return;
    }
}
