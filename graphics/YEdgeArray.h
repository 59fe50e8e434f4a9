#pragma once
// The growable array of polygon edges that the scan-line polygon fill sorts and walks.
#include <cstdint>

// One polygon edge: 28 bytes of seven 32-bit fields.
struct YEdge
{
    int32_t x = 0;   // current x on the scan line
    int32_t top = 0; // top y
    int32_t x1 = 0;  // top point
    int32_t y1 = 0;
    int32_t x2 = 0; // bottom point
    int32_t y2 = 0;
    int32_t direction = 0; // +1 or -1
};

static_assert(sizeof(YEdge) == 28, "an edge record is 28 bytes");

class YEdgeArray
{
public:
    YEdgeArray() = default;
    YEdgeArray(const YEdgeArray&) = delete;
    YEdgeArray& operator=(const YEdgeArray&) = delete;
    ~YEdgeArray() { delete[] edges_; }

    // Appends a record, doubling the block when it is full.
    void Add(const YEdge& edge);
    void Clear() { count_ = 0; }
    int32_t GetCount() const { return count_; }
    YEdge& operator[](int32_t index) { return edges_[index]; }
    const YEdge& operator[](int32_t index) const { return edges_[index]; }

    // Exchanges the records i and j (indices inside the array, not checked).
    void SwapEdges(int32_t i, int32_t j);
    // Sorts first to last ascending by top y, then x; equal records may change places.
    void SelectionSort(int32_t first, int32_t last);

private:
    int32_t capacity_ = 0;
    YEdge* edges_ = nullptr;
    int32_t count_ = 0;
};
