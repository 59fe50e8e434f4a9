#include "graphics/YEdgeArray.h"

#include <gtest/gtest.h>

namespace {

YEdge Edge(int32_t x, int32_t top, int32_t tag = 0)
{
    YEdge e;
    e.x = x;
    e.top = top;
    e.direction = tag;
    return e;
}

TEST(YEdgeArrayTest, SelectionSort)
{
    YEdgeArray edges;
    edges.Add(Edge(5, 2));
    edges.Add(Edge(1, 2));
    edges.Add(Edge(9, 1));
    edges.SelectionSort(0, 2);
    EXPECT_EQ(edges[0].x, 9);
    EXPECT_EQ(edges[0].top, 1);
    EXPECT_EQ(edges[1].x, 1);
    EXPECT_EQ(edges[2].x, 5);
}

TEST(YEdgeArrayTest, SortsOnlyItsRangeAndSwapsWholeRecords)
{
    YEdgeArray edges;
    const int32_t keys[][2] = {{7, 0}, {3, 9}, {3, 4}, {8, 4}, {1, 4}, {3, 4}, {0, 0}};
    for (int32_t i = 0; i < 7; ++i)
        edges.Add(Edge(keys[i][0], keys[i][1], 100 + i));
    for (int32_t i = 0; i < 40; ++i) // grows past its first block
        edges.Add(Edge(i, 50));
    edges.SelectionSort(1, 5);
    const int32_t expected[][2] = {{7, 0}, {1, 4}, {3, 4}, {3, 4}, {8, 4}, {3, 9}, {0, 0}};
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(edges[i].x, expected[i][0]) << i;
        EXPECT_EQ(edges[i].top, expected[i][1]) << i;
    }
    EXPECT_EQ(edges[0].direction, 100);
    EXPECT_EQ(edges[6].direction, 106);
    EXPECT_EQ(edges[5].direction, 101);

    edges.SwapEdges(0, 46);
    EXPECT_EQ(edges[46].direction, 100);
    EXPECT_EQ(edges[0].x, 39);
    EXPECT_EQ(edges.GetCount(), 47);
}

} // namespace
