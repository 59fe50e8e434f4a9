#include "graphics/YEdgeArray.h"

#include <algorithm>
#include <utility>

void YEdgeArray::Add(const YEdge& edge)
{
    if (mCount == mCapacity) {
        const int32_t capacity = std::max(16, mCapacity * 2);
        YEdge* edges = new YEdge[capacity];
        std::copy(mEdges, mEdges + mCount, edges);
        delete[] mEdges;
        mEdges = edges;
        mCapacity = capacity;
    }
    mEdges[mCount++] = edge;
}

void YEdgeArray::SwapEdges(int32_t i, int32_t j)
{
    std::swap(mEdges[i], mEdges[j]);
}

void YEdgeArray::SelectionSort(int32_t first, int32_t last)
{
    // The largest record goes to the end of the range; the first of equal largest ones wins.
    for (; last > first; --last) {
        int32_t candidate = first;
        for (int32_t i = first + 1; i <= last; ++i) {
            const YEdge& e = mEdges[i];
            const YEdge& c = mEdges[candidate];
            if (e.top > c.top || (e.top == c.top && e.x > c.x))
                candidate = i;
        }
        SwapEdges(candidate, last);
    }
}
