#pragma once
// The growable array of polygon edges that the scan-line polygon fill sorts and walks.
#include "core/YList.h"

#include <cstdint>

// One non-horizontal edge of a polygon outline.
struct YPolygonEdge
{
    int32_t x = 0;    // on the current row
    int32_t y = 0;    // the current row
    int32_t xTop = 0; // the upper end (smaller y)
    int32_t yTop = 0;
    int32_t xBottom = 0; // the lower end; yBottom > yTop
    int32_t yBottom = 0;
    int32_t direction = 0; // +1 when the outline runs downward along it, -1 upward
};

// An array of edges stored inline, grown only by Append.
class YEdgeArray : private YArray<YPolygonEdge>
{
public:
    using YArray::capacity;
    using YArray::count;
    using YArray::GetCount;
    using YArray::items;
    using YArray::operator[];
    using YArray::begin;
    using YArray::end;
    // Removes the edge, moving the later ones down, and fits the capacity to the count;
    // throws "Index out of range." for an index outside the array.
    using YArray::RemoveAt;

    // Adds a copy at the end, growing to the next power of two of the count.
    void Append(const YPolygonEdge& edge) { Add(edge); }

    // Exchanges the records i and j (indices inside the array, not checked).
    void SwapEdges(int32_t i, int32_t j);
    // Sorts first to last ascending by current y, then x; equal records may change places.
    void SelectionSort(int32_t first, int32_t last);
    // Quicksort of first to last by current y, then x (selection sort below 8 edges). Not
    // stable: the fill relies on the order it gives equal edges.
    void SortByY(int32_t first, int32_t last);
    // Bidirectional bubble sort of the whole array by current x, stable; one pass each way
    // for the nearly sorted active list of the next row.
    void SortByX();
};
