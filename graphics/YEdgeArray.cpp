/*
 * Orders the edges of the polygon fill in place, by row and then x or by x alone. The y-based
 * sorts share one comparison, and every exchange goes through SwapEdges, so whole records move and
 * the array is never reallocated.
 */
#include "graphics/YEdgeArray.h"

#include <utility>

namespace {

// The sign of a minus b in the order by current y, then x.
int32_t CompareByYThenX(const YPolygonEdge& a, const YPolygonEdge& b)
{
    if (a.y != b.y)
        return a.y > b.y ? 1 : -1;
    return a.x == b.x ? 0 : a.x > b.x ? 1 : -1;
}

} // namespace

void YEdgeArray::SwapEdges(int32_t i, int32_t j)
{
    std::swap(items[i], items[j]);
}

void YEdgeArray::SelectionSort(int32_t first, int32_t last)
{
    YContainerStorage::SelectionSort(
        first, last, [this](int32_t i, int32_t j) { return CompareByYThenX(items[i], items[j]); },
        [this](int32_t i, int32_t j) { SwapEdges(i, j); });
}

void YEdgeArray::SortByY(int32_t first, int32_t last)
{
    YContainerStorage::QuickSort(
        first, last, [this](int32_t i, int32_t j) { return CompareByYThenX(items[i], items[j]); },
        [this](int32_t i, int32_t j) { SwapEdges(i, j); });
}

// Passes run forward, then backward, until one exchanges nothing: x values 1, 5, 3 become 1, 3, 5
// going forward, and the backward pass ends the sort. The strict comparison leaves edges of equal
// x in their order.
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
