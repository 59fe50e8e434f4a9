#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "support/YFailureMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An owned element that records its destruction.
struct Tracked : YObject
{
    Tracked(char n, std::vector<char>* log) : name(n), destroyed(log) {}
    Tracked(const Tracked&) = default;
    ~Tracked() override
    {
        if (destroyed != nullptr)
            destroyed->push_back(name);
    }
    char name;
    std::vector<char>* destroyed;
};

class YListTest : public ::testing::Test
{
protected:
    void Fill(const char* names)
    {
        for (const char* p = names; *p != 0; ++p)
            list.Add(new Tracked(*p, &destroyed));
    }

    std::string Names() const
    {
        std::string text;
        for (Tracked* item : list)
            text += item != nullptr ? item->name : '-';
        return text;
    }

    std::vector<char> destroyed;
    YList<Tracked> list;
};

TEST(YContainerTest, NeededCapacityFollowsPowersOfTwo)
{
    const int counts[] = {0, 1, 2, 3, 4, 5, 8, 9, 17};
    const int needed[] = {0, 1, 2, 4, 4, 8, 8, 16, 32};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(YContainerStorage::NeededCapacity(counts[i]), needed[i]) << counts[i];
}

TEST_F(YListTest, CapacityGrowsAndShrinksWithTheCount)
{
    const int capacities[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(list.Add(new Tracked('a', &destroyed)), i + 1);
        EXPECT_EQ(list.capacity, capacities[i]) << "after " << i + 1 << " appends";
    }
    std::vector<Tracked*> dropped(list.begin() + 5, list.end());
    list.SetCount(5);
    EXPECT_EQ(list.capacity, 8);
    for (Tracked* item : dropped)
        delete item;
    destroyed.clear();
    list.RemoveAt(0);
    EXPECT_EQ(list.count, 4);
    EXPECT_EQ(list.capacity, 4);
    while (list.count > 0)
        list.RemoveAt(list.count - 1);
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.capacity, 0);
    EXPECT_EQ(destroyed.size(), 5u);
}

TEST_F(YListTest, RemoveAtOutOfRangeThrowsAndChangesNothing)
{
    Fill("ABCDE");
    for (int index : {5, -1}) {
        EXPECT_EQ(YFailureMessage([&] { list.RemoveAt(index); }), "Index out of range.") << index;
        EXPECT_EQ(Names(), "ABCDE");
        EXPECT_EQ(list.capacity, 8);
    }
    EXPECT_THROW(list.Detach(5), YException);
    EXPECT_TRUE(destroyed.empty());
}

TEST_F(YListTest, RemoveDestroysUnlessKept)
{
    Fill("ABC");
    list.RemoveAt(1);
    EXPECT_EQ(Names(), "AC");
    EXPECT_EQ(destroyed, std::vector<char>({'B'}));
    Tracked* c = list[1];
    list.Detach(1);
    EXPECT_EQ(Names(), "A");
    EXPECT_EQ(destroyed.size(), 1u);
    delete c;
}

TEST_F(YListTest, InsertClampsTheIndex)
{
    Fill("BC");
    EXPECT_EQ(list.Insert(-3, new Tracked('A', &destroyed)), 0);
    EXPECT_EQ(list.Insert(list.count + 10, new Tracked('D', &destroyed)), 3);
    EXPECT_EQ(list.Insert(2, new Tracked('x', &destroyed)), 2);
    EXPECT_EQ(Names(), "ABxCD");
}

TEST_F(YListTest, MoveItemShiftsTheElementsBetween)
{
    struct Case
    {
        int from, to;
        const char* expected;
    };
    const Case cases[] = {
        {0, 3, "BCDAE"}, {4, 1, "AEBCD"}, {1, 99, "ACDEB"}, {-5, 2, "BCADE"}, {2, 2, "ABCDE"},
    };
    for (const Case& c : cases) {
        list.Clear();
        Fill("ABCDE");
        list.MoveItem(c.from, c.to);
        EXPECT_EQ(Names(), c.expected) << c.from << " -> " << c.to;
        EXPECT_EQ(list.capacity, 8);
    }
    YList<Tracked> empty;
    empty.MoveItem(0, 3); // nothing to move, nothing touched
    EXPECT_EQ(empty.count, 0);
}

TEST_F(YListTest, ClearDestroysInOrderOrKeeps)
{
    Fill("ABC");
    list.Insert(1, nullptr);
    std::vector<Tracked*> kept(list.begin(), list.end());
    list.Clear(true);
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.capacity, 0);
    for (Tracked* item : kept)
        list.Add(item);
    list.Clear();
    EXPECT_EQ(destroyed, std::vector<char>({'A', 'B', 'C'}));
}

TEST_F(YListTest, SetCountNeverGrowsAndNegativeEmpties)
{
    Fill("ABC");
    list.SetCount(4);
    EXPECT_EQ(list.count, 3);
    std::vector<Tracked*> dropped(list.begin(), list.end());
    list.SetCount(-5);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.items, nullptr);
    EXPECT_TRUE(destroyed.empty());
    for (Tracked* item : dropped)
        delete item;
}

TEST_F(YListTest, MoveAllToTakesTheStorageOfAnEmptyDestination)
{
    Fill("ABCDE");
    YList<Tracked> destination;
    Tracked** storage = list.items;
    list.MoveAllTo(destination);
    EXPECT_EQ(destination.items, storage);
    EXPECT_EQ(destination.capacity, 8);
    EXPECT_EQ(destination.count, 5);
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.count, 0);

    Fill("XY");
    list.MoveAllTo(destination);
    EXPECT_EQ(destination.count, 7);
    EXPECT_EQ(destination[5]->name, 'X');
    EXPECT_EQ(destination[6]->name, 'Y');
    EXPECT_TRUE(destroyed.empty());
}

TEST_F(YListTest, CopiesAreDeepOrShareThePointers)
{
    Fill("ABC");
    YList<Tracked> deep(list);
    ASSERT_EQ(deep.count, 3);
    EXPECT_EQ(deep.capacity, 4);
    EXPECT_NE(deep[0], list[0]);
    EXPECT_EQ(deep[2]->name, 'C');

    YList<Tracked> shared = YList<Tracked>::CopyPointers(list);
    EXPECT_EQ(shared[1], list[1]);
    EXPECT_EQ(shared.capacity, 4);
    shared.Clear(true); // the objects belong to the source

    deep = list; // deep assignment destroys the old copies first
    EXPECT_EQ(destroyed.size(), 3u);
    EXPECT_NE(deep[0], list[0]);
}

TEST(YArrayTest, StringsSurviveRelocationAndShifts)
{
    YArray<YString> array;
    for (int i = 0; i < 20; ++i)
        array.Add(YString::FromInt(i));
    array.Insert(0, YString("first"));
    array.Insert(5, array[10]); // an element of the array itself
    array.RemoveAt(2);
    ASSERT_EQ(array.count, 21);
    EXPECT_EQ(array[0].ToStdString(), "first");
    EXPECT_EQ(array[1].ToStdString(), "0");
    EXPECT_EQ(array[4].ToStdString(), "9"); // the copy of its own element
    EXPECT_EQ(array[5].ToStdString(), "4");
    EXPECT_EQ(array[20].ToStdString(), "19");
    array.Swap(0, 20);
    EXPECT_EQ(array[0].ToStdString(), "19");
    array.SetCount(3);
    EXPECT_EQ(array.capacity, 4);
    EXPECT_EQ(array[2].ToStdString(), "2");
}

TEST(YArrayTest, AddCopiesResizeAndFree)
{
    YArray<int> array;
    array.AddCopies(3, 7);
    EXPECT_EQ(array.count, 3);
    EXPECT_EQ(array.capacity, 4);
    EXPECT_EQ(array[2], 7);
    array.Resize(4);
    EXPECT_EQ(array.count, 4);
    array.Resize(1);
    EXPECT_EQ(array.capacity, 1);
    array.Free();
    EXPECT_EQ(array.items, nullptr);
    EXPECT_EQ(array.count, 0);

    YArray<YString> strings;
    strings.Resize(2); // places of string type come out as empty strings
    EXPECT_TRUE(strings[1].IsEmpty());
    strings.AddCopies(2, YString("x"));
    EXPECT_EQ(strings[3].ToStdString(), "x");
}

TEST(YArrayTest, CopyAndMoveAllTo)
{
    YArray<YString> source;
    for (const char* text : {"a", "b", "c", "d", "e"})
        source.Add(YString::CopyFromAnsi(text));
    YArray<YString> copy(source);
    EXPECT_EQ(copy.capacity, 8);
    EXPECT_TRUE(copy[4].SharesWith(source[4]));

    YArray<YString> destination;
    destination.Add(YString("z"));
    source.MoveAllTo(destination);
    EXPECT_EQ(destination.count, 6);
    EXPECT_EQ(destination[5].ToStdString(), "e");
    EXPECT_EQ(source.count, 0);
    EXPECT_EQ(source.items, nullptr);
}

TEST(YArrayTest, FailedGrowthKeepsTheOldBlockAndThrows)
{
    YArray<int> small;
    small.Add(1);
    int* block = small.items;
    EXPECT_EQ(YFailureMessage([&] { small.Reserve(YContainerStorage::MaxCount + 1); }), "Out of memory.");
    EXPECT_EQ(YFailureMessage([&] { small.AddCopies(0x7fffffff, 2); }), "Out of memory.");
    EXPECT_EQ(small.items, block);
    EXPECT_EQ(small.count, 1);
    EXPECT_EQ(small.capacity, 1);
    EXPECT_EQ(small[0], 1);

#ifndef __SANITIZE_ADDRESS__ // the sanitizer's heap aborts instead of refusing
    // A block the heap cannot give (a petabyte): realloc fails, the old block stays.
    struct Megabyte
    {
        char bytes[1 << 20];
    };
    YArray<Megabyte> big;
    big.Resize(1);
    big.items[0].bytes[7] = 42;
    Megabyte* old = big.items;
    EXPECT_EQ(YFailureMessage([&] { big.Reserve(1 << 30); }), "Out of memory.");
    EXPECT_EQ(big.items, old);
    EXPECT_EQ(big.capacity, 1);
    EXPECT_EQ(big.items[0].bytes[7], 42);
#endif
}

TEST(YArray2DTest, FreeReleasesRowsAndCounts)
{
    YArray2D<YString> table;
    table.SetSize(3, 2);
    table.rows[2][1] = YString::CopyFromAnsi("cell");
    EXPECT_EQ(table.rowCount, 3);
    table.Free();
    EXPECT_EQ(table.rows, nullptr);
    EXPECT_EQ(table.rowCount, 0);
    EXPECT_EQ(table.columns, 0);
}

} // namespace
