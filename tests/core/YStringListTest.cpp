#include "core/YStringList.h"
#include "core/YAccentTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

namespace {

YStringList Make(std::initializer_list<const char*> texts)
{
    YStringList list;
    for (const char* text : texts)
        list.Add(YString::BorrowStatic(text));
    return list;
}

std::vector<std::string> Texts(const YStringList& list)
{
    std::vector<std::string> texts;
    for (const YString& s : list)
        texts.push_back(s.ToStdString());
    return texts;
}

TEST(YStringListTest, JoinPutsTheSeparatorBetween)
{
    EXPECT_EQ(Make({}).Join(YString(", ")).ToStdString(), "");
    EXPECT_EQ(Make({"a"}).Join(YString(", ")).ToStdString(), "a");
    EXPECT_EQ(Make({"a", "b", "c"}).Join(YString(", ")).ToStdString(), "a, b, c");
}

TEST(YStringListTest, InsertSortedGoesBeforeEqualNames)
{
    YStringList list = Make({"a", "B", "c"});
    EXPECT_EQ(list.InsertSorted(YString("b")), 1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "B", "c"}));
    EXPECT_EQ(list.InsertSorted(YString("z")), 4);
    EXPECT_EQ(list.InsertSorted(YString("")), 0);
}

TEST(YStringListTest, BinarySearchFoldsCase)
{
    YStringList empty;
    EXPECT_EQ(YStringList::BinarySearch(0, -1, &empty, YString("x")), -1);
    YStringList list = Make({"alpha", "Beta", "gamma"});
    EXPECT_EQ(YStringList::BinarySearch(0, 2, &list, YString("BETA")), 1);
    EXPECT_EQ(YStringList::BinarySearch(0, 2, &list, YString("alpha")), 0);
    EXPECT_EQ(YStringList::BinarySearch(0, 2, &list, YString("Gamma")), 2);
    EXPECT_EQ(YStringList::BinarySearch(0, 2, &list, YString("delta")), -1);
    EXPECT_EQ(YStringList::BinarySearch(0, 2, &list, YString("zeta")), -1);
}

TEST(YStringListTest, SelectionSortMovesTheEarliestMaximum)
{
    YStringList list = Make({"b", "B", "a"});
    list.SelectionSort(0, 2);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "B", "b"}));
}

TEST(YStringListTest, QuickSortSortsEveryShapeOfInput)
{
    std::mt19937 random(12345);
    for (int size = 0; size <= 70; ++size) {
        for (int alphabet : {3, 1000}) {
            YStringList list;
            for (int i = 0; i < size; ++i) {
                const int value = static_cast<int>(random() % alphabet);
                list.Add(YString::FromInt(value, 10, 4));
            }
            std::vector<std::string> expected = Texts(list);
            std::sort(expected.begin(), expected.end());
            list.QuickSort(0, list.count - 1);
            EXPECT_EQ(Texts(list), expected) << "size " << size;
        }
    }
    // Already sorted and reversed inputs.
    YStringList ascending, descending;
    for (int i = 0; i < 50; ++i) {
        ascending.Add(YString::FromInt(i, 10, 3));
        descending.Add(YString::FromInt(49 - i, 10, 3));
    }
    descending.QuickSort(0, 49);
    ascending.QuickSort(0, 49);
    EXPECT_EQ(Texts(descending), Texts(ascending));
    EXPECT_EQ(ascending[0].ToStdString(), "000");
}

TEST(YStringListTest, SortingIgnoresTheProcessLocale)
{
    // A locale that orders differently must not matter (falls back quietly when missing).
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old != nullptr ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    YStringList list;
    list.Add(YString(u"\u00e9t\u00e9"));
    list.Add(YString("Zebra"));
    list.Add(YString("ete"));
    list.Add(YString("apple"));
    list.QuickSort(0, 3);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(list[0].ToStdString(), "apple");
    // "été" and "ete" are equal keys, "Zebra" sorts after both.
    EXPECT_EQ(list[3].ToStdString(), "Zebra");
}

TEST(YStringListTest, CompareFoldsAccentsThenCase)
{
    const YString ecole(u"\u00c9cole");
    EXPECT_EQ(YString::CompareRegion(ecole, 0, YString("ecole"), 0, YString::WholeString), 0);
    EXPECT_LT(YString::CompareRegionCase(ecole, 0, YString("ecole"), 0, YString::WholeString), 0);
    EXPECT_EQ(YCompareNames(YString(u"\u00e0 la"), YString("A LA")), 0);
}

TEST(YSortedSearchTest, FindInsertPositionAnswersTheRangeHolder)
{
    struct Adapter
    {
        int32_t key;
    };
    YList<Adapter> adapters;
    for (int key : {0, 10, 25})
        adapters.Add(new Adapter{key});
    struct Case
    {
        int key;
        bool upper;
        int expected;
    };
    const Case cases[] = {{17, false, 1}, {17, true, 2}, {-4, false, 0}, {99, false, 2}, {10, false, 1},
                          {10, true, 1},  {0, true, 0},  {25, false, 2}, {3, true, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(YList<Adapter>::FindInsertPosition(0, 2, &adapters, c.key, c.upper), c.expected)
            << c.key << (c.upper ? " upper" : "");
    EXPECT_EQ(YList<Adapter>::FindInsertPosition(0, -1, &adapters, 5, false), -1);
    EXPECT_EQ(YList<Adapter>::FindInsertPosition(2, 2, &adapters, 5, false), 2);
}

TEST(YSortedSearchTest, NameSortedPointerListsAndKeyedRecords)
{
    struct Attribute
    {
        YString name;
        YString value;
    };
    YList<Attribute> attributes;
    for (const char* name : {"gamma", "Alpha", "beta", "Delta"})
        attributes.Add(new Attribute{YString::BorrowStatic(name), YString()});
    attributes.Sort(0, attributes.count - 1);
    EXPECT_EQ(attributes[0]->name.ToStdString(), "Alpha");
    EXPECT_EQ(attributes[3]->name.ToStdString(), "gamma");
    EXPECT_EQ(YList<Attribute>::FindSorted(0, 3, &attributes, YString("DELTA")), 2);
    EXPECT_EQ(YList<Attribute>::FindSortedAt4(0, 3, &attributes, YString("epsilon")), -1);

    YArray<YKeyedValue<int32_t>> table;
    EXPECT_EQ(table.SetKeyed16({YString("utf8"), 1}), 0);
    EXPECT_EQ(table.SetKeyed16({YString("ascii"), 2}), 0);
    EXPECT_EQ(table.SetKeyed16({YString("UTF8"), 3}), 1); // before the equal key, nothing replaced
    EXPECT_EQ(table.count, 3);
    EXPECT_EQ(table[1].value, 3);
    EXPECT_EQ(YArray<YKeyedValue<int32_t>>::FindSorted16(0, 2, &table, YString("ASCII")), 0);
    EXPECT_EQ(YArray<YKeyedValue<int32_t>>::FindSorted16(0, 2, &table, YString("latin1")), -1);

    YArray<YKeyedValue<YString>> pairs;
    pairs.SetKeyed24({YString("b"), YString("2")});
    EXPECT_EQ(pairs.SetKeyed24({YString("a"), YString("1")}), 0);
    EXPECT_EQ(pairs[1].value.ToStdString(), "2");
}

TEST(YSortedSearchTest, IntegerKeysCompareSignedAndSixteenBitKeysUnsigned)
{
    struct Pair
    {
        int32_t key;
        int32_t value;
    };
    YArray<Pair> pairs;
    for (int key : {-7, 0, 3, 40})
        pairs.Add({key, key * 2});
    EXPECT_EQ(YArray<Pair>::FindSortedInt32(0, 3, &pairs, -7), 0);
    EXPECT_EQ(YArray<Pair>::FindSortedInt32(0, 3, &pairs, 40), 3);
    EXPECT_EQ(YArray<Pair>::FindSortedInt32(0, 3, &pairs, 4), -1);

    struct Entry
    {
        uint16_t key;
        uint8_t value;
    };
    YArray<Entry> entries;
    EXPECT_EQ(entries.InsertSortedU16({0x8000, 1}), 0);
    EXPECT_EQ(entries.InsertSortedU16({0x7FFF, 2}), 0);
    EXPECT_EQ(entries.InsertSortedU16({0xFFFF, 3}), 2);
    EXPECT_EQ(YArray<Entry>::FindSortedU16(0, 2, &entries, 0x8000), 1);
    EXPECT_EQ(YArray<Entry>::FindSortedU16(0, 2, &entries, 0xFFFF), 2);
    EXPECT_EQ(YArray<Entry>::FindSortedU16(0, 2, &entries, 0x0001), -1);

    // The accent table is searched the same way.
    EXPECT_GE(YArray<YAccentPair>::FindSortedU16(0, YAccentTableCount - 1, YAccentTable, 0x00E9), 0);
    EXPECT_EQ(YArray<YAccentPair>::FindSortedU16(0, YAccentTableCount - 1, YAccentTable, 0x00D7), -1);
}

TEST(YStringListTest, IndexOfFindsTheFirstEqualString)
{
    EXPECT_EQ(YStringList().IndexOf(YString("a")), -1);
    const YStringList list = Make({"root", "Docs", "docs", "Music"});
    EXPECT_EQ(list.IndexOf(YString("docs")), 1);
    EXPECT_EQ(list.IndexOf(YString("Music")), 3);
    EXPECT_EQ(list.IndexOf(YString("Mus")), -1);
}

TEST(YStringListTest, ShakerSortOrdersByName)
{
    const std::initializer_list<const char*> cases[] = {
        {}, {"one"}, {"b", "a"}, {"a", "b", "c"}, {"e", "d", "c", "b", "a"}, {"kiwi", "Apple", "fig", "apple", "Date"}};
    for (const auto& texts : cases) {
        YStringList list = Make(texts);
        YStringList expected = Make(texts);
        if (expected.GetCount() > 1)
            expected.SelectionSort(0, expected.GetCount() - 1);
        list.ShakerSort();
        ASSERT_EQ(list.GetCount(), expected.GetCount());
        for (int32_t i = 0; i + 1 < list.GetCount(); ++i)
            EXPECT_LE(YCompareNames(list[i], list[i + 1]), 0) << list.Join(YString(",")).ToStdString();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            EXPECT_EQ(YCompareNames(list[i], expected[i]), 0);
    }
}

} // namespace
