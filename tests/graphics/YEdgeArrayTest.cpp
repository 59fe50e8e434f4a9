/*
 * Checks an array of polygon edges: its three sorts, the swap of two records, growth and removal.
 * The range sorts order by y and then x between two inclusive indexes, while the sort by x covers
 * the whole array and keeps equal edges in order. Most tests store a tag in each edge's direction,
 * which shows afterwards which record landed where and that whole records moved, not just their
 * keys.
 */
#include "graphics/YEdgeArray.h"

#include "support/YFailureMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The tag travels in direction, which is not a sort key, so it identifies a record after a move.
YPolygonEdge Edge(int32_t x, int32_t y, int32_t tag = 0)
{
    YPolygonEdge e;
    e.x = x;
    e.y = y;
    e.direction = tag;
    return e;
}

TEST(YEdgeArrayTest, SelectionSort)
{
    YEdgeArray edges;
    edges.Append(Edge(5, 2));
    edges.Append(Edge(1, 2));
    edges.Append(Edge(9, 1));
    // Both bounds are inclusive: 0 and 2 cover all three edges.
    edges.SelectionSort(0, 2);
    EXPECT_EQ(edges[0].x, 9);
    EXPECT_EQ(edges[0].y, 1);
    EXPECT_EQ(edges[1].x, 1);
    EXPECT_EQ(edges[2].x, 5);
}

TEST(YEdgeArrayTest, SortsOnlyItsRangeAndSwapsWholeRecords)
{
    YEdgeArray edges;
    const int32_t keys[][2] = {{7, 0}, {3, 9}, {3, 4}, {8, 4}, {1, 4}, {3, 4}, {0, 0}};
    for (int32_t i = 0; i < 7; ++i)
        edges.Append(Edge(keys[i][0], keys[i][1], 100 + i));
    for (int32_t i = 0; i < 40; ++i) // grows past its first block
        edges.Append(Edge(i, 50));
    // Indexes 0 and 6 lie outside the range. Their y of 0 would bring them to the front if they
    // were sorted too.
    edges.SelectionSort(1, 5);
    const int32_t expected[][2] = {{7, 0}, {1, 4}, {3, 4}, {3, 4}, {8, 4}, {3, 9}, {0, 0}};
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(edges[i].x, expected[i][0]) << i;
        EXPECT_EQ(edges[i].y, expected[i][1]) << i;
    }
    EXPECT_EQ(edges[0].direction, 100);
    EXPECT_EQ(edges[6].direction, 106);
    // The edge {3, 9} started at index 1 with tag 101 and has the largest y in the range, so it
    // ends at index 5.
    EXPECT_EQ(edges[5].direction, 101);

    // Index 46 holds the last of the 40 extra edges, whose x is 39.
    edges.SwapEdges(0, 46);
    EXPECT_EQ(edges[46].direction, 100);
    EXPECT_EQ(edges[0].x, 39);
    EXPECT_EQ(edges.GetCount(), 47);
}

TEST(YEdgeArrayTest, AppendGrowsToPowersOfTwoAndRemoveAtFitsTheCapacity)
{
    YEdgeArray edges;
    // Capacity after each append: the third edge raises it to 4, the fifth to 8 and the ninth to
    // 16.
    const int32_t capacities[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int32_t i = 0; i < 9; ++i) {
        edges.Append(Edge(i, 0, i));
        EXPECT_EQ(edges.capacity, capacities[i]) << i;
    }
    edges.RemoveAt(0);
    // After the first removal index 3 holds tag 4, so tags 0 and 4 are the ones missing below.
    edges.RemoveAt(3);
    EXPECT_EQ(edges.GetCount(), 7);
    EXPECT_EQ(edges.capacity, 8);
    const int32_t left[] = {1, 2, 3, 5, 6, 7, 8};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(edges[i].direction, left[i]) << i;
    // With seven edges left, -1 and 7 are the nearest indexes outside the valid range.
    for (int32_t bad : {-1, 7})
        EXPECT_EQ(YFailureMessage([&] { edges.RemoveAt(bad); }), "Index out of range.") << bad;
    EXPECT_EQ(edges.GetCount(), 7);
}

TEST(YEdgeArrayTest, SortByYOrdersByYThenXAtEverySize)
{
    // A fixed seed gives the same edges on every run.
    std::mt19937 random(7);
    for (int32_t size : {1, 2, 7, 8, 9, 33, 200}) {
        YEdgeArray edges;
        std::vector<std::pair<int32_t, int32_t>> keys;
        for (int32_t i = 0; i < size; ++i) {
            // Few distinct keys, so that runs of equal edges reach the partition.
            const int32_t y = static_cast<int32_t>(random() % 5), x = static_cast<int32_t>(random() % 4) - 2;
            edges.Append(Edge(x, y, i));
            keys.emplace_back(y, x);
        }
        edges.Append(Edge(99, 99, -1)); // outside the sorted range
        edges.SortByY(0, size - 1);
        // Pairs compare by first and then second, so storing y before x gives the order expected
        // of SortByY.
        std::sort(keys.begin(), keys.end());
        std::vector<bool> seen(static_cast<size_t>(size));
        for (int32_t i = 0; i < size; ++i) {
            EXPECT_EQ(edges[i].y, keys[i].first) << size << " " << i;
            EXPECT_EQ(edges[i].x, keys[i].second) << size << " " << i;
            seen[static_cast<size_t>(edges[i].direction)] = true;
        }
        // Equal keys would hide a record that was copied over another; its lost tag would leave
        // this count below size.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), size) << "whole records move";
        EXPECT_EQ(edges[size].direction, -1);
    }
}

TEST(YEdgeArrayTest, SortByXIsStable)
{
    YEdgeArray edges;
    const int32_t xs[] = {4, 1, 4, 0, 1, 4, -3};
    for (int32_t i = 0; i < 7; ++i)
        edges.Append(Edge(xs[i], 0, i));
    edges.SortByX();
    // Equal x values keep their order of insertion: the edges with x 1 stay 1, 4 and those with x
    // 4 stay 0, 2, 5.
    const int32_t order[] = {6, 3, 1, 4, 0, 2, 5};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(edges[i].direction, order[i]) << i;

    YEdgeArray empty;
    empty.SortByX();
    EXPECT_EQ(empty.GetCount(), 0);
}

} // namespace
