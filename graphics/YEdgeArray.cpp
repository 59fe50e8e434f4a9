#include "graphics/YEdgeArray.h"

#include <algorithm>
#include <utility>

void YEdgeArray::Add(const YEdge& edge)
{
    if (count_ == capacity_) {
        const int32_t capacity = std::max(16, capacity_ * 2);
        YEdge* edges = new YEdge[capacity];
        std::copy(edges_, edges_ + count_, edges);
        delete[] edges_;
        edges_ = edges;
        capacity_ = capacity;
    }
    edges_[count_++] = edge;
}

void YEdgeArray::SwapEdges(int32_t i, int32_t j)
{
    std::swap(edges_[i], edges_[j]);
}

void YEdgeArray::SelectionSort(int32_t first, int32_t last)
{
    // The largest record goes to the end of the range; the first of equal largest ones wins.
    for (; last > first; --last) {
        int32_t candidate = first;
        for (int32_t i = first + 1; i <= last; ++i) {
            const YEdge& e = edges_[i];
            const YEdge& c = edges_[candidate];
            if (e.top > c.top || (e.top == c.top && e.x > c.x))
                candidate = i;
        }
        SwapEdges(candidate, last);
    }
}
