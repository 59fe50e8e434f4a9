#include "core/YHashMap.h"

#include <gtest/gtest.h>

namespace {

struct Attached : YObject
{
    explicit Attached(int* deletions) : deleted(deletions) {}
    ~Attached() override { ++*deleted; }
    int* deleted;
};

TEST(YTaggedSlotTableTest, TagsHashOnTheirBytes)
{
    EXPECT_EQ(YSmallHashMap8::Hash(0), 0);
    EXPECT_EQ(YSmallHashMap8::Hash(8), 0);
    const uint32_t w3wd = 'W' | ('3' << 8) | ('W' << 16) | (static_cast<uint32_t>('D') << 24);
    EXPECT_EQ(YSmallHashMap16::Hash(w3wd), 7);
}

TEST(YTaggedSlotTableTest, CollidingTagsProbeOnAndSurviveARemoval)
{
    int deleted = 0;
    YSmallHashMap8 table;
    ASSERT_TRUE(table.Insert(0, 1, reinterpret_cast<void*>(intptr_t{100})));
    ASSERT_TRUE(table.Insert(8, 2, new Attached(&deleted)));
    EXPECT_EQ(table.entries[0].tag, 0u);
    EXPECT_EQ(table.entries[1].tag, 8u);

    table.Remove(0);
    EXPECT_EQ(table.entries[0].tag, YSmallHashMap8::FreeTag);
    YTaggedSlot* entry = table.Find(8);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry, &table.entries[1]);
    EXPECT_EQ(entry->kind, 2);

    table.Remove(12345); // absent: nothing changes
    EXPECT_NE(table.Find(8), nullptr);
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(deleted, 0);
    table.Remove(8);
    EXPECT_EQ(deleted, 1);
}

TEST(YTaggedSlotTableTest, ClearDeletesOnlyOwnedObjects)
{
    int deleted = 0;
    Attached referenced(&deleted);
    {
        YSmallHashMap16 table;
        table.Insert(0x50504954u, 2, new Attached(&deleted));
        table.Insert(0x52454631u, 1, &referenced);
        table.Insert(3, 2, nullptr);
        table.Clear();
        EXPECT_EQ(deleted, 1);
        for (const YTaggedSlot& entry : table.entries) {
            EXPECT_EQ(entry.tag, YSmallHashMap16::FreeTag);
            EXPECT_EQ(entry.kind, 0);
        }
        table.Insert(7, 2, new Attached(&deleted));
    } // the destructor clears what is left
    EXPECT_EQ(deleted, 2);
}

TEST(YTaggedSlotTableTest, AFullTableNeitherLoopsNorOverwrites)
{
    YSmallHashMap8 table;
    for (uint32_t tag = 0; tag < 8; ++tag)
        ASSERT_TRUE(table.Insert(tag * 8, 1, nullptr));
    EXPECT_FALSE(table.Insert(99, 1, nullptr));
    EXPECT_EQ(table.Find(99), nullptr);
    EXPECT_NE(table.Find(56), nullptr);
}

TEST(YStringHashMapTest, NamesDifferingInCaseShareABucketAndAKey)
{
    EXPECT_EQ(YStringHashMap<YKeyedValue<int32_t>>::BucketOf(YString("utf8")),
              YStringHashMap<YKeyedValue<int32_t>>::BucketOf(YString("UTF8")));

    YStringHashMap<YKeyedValue<int32_t>> map;
    map.Insert({YString("utf8"), 65001});
    map.Insert({YString("ascii"), 20127});
    map.count = 2;
    ASSERT_NE(map.Get(YString("UTF8")), nullptr);
    EXPECT_EQ(map.Get(YString("UTF8"))->value, 65001);
    EXPECT_GE(map.Find(YString("Ascii")), 0);
    EXPECT_EQ(map.Find(YString("latin1")), -1);

    YStringHashMap<YKeyedValue<YString>> strings;
    strings.Insert({YString("Key"), YString::CopyFromAnsi("value")});
    EXPECT_EQ(strings.Get(YString("kEY"))->value.ToStdString(), "value");
}

TEST(YTranslationTableTest, LookupFindsTextAndContextOrAnswersTheText)
{
    YTranslationTable table;
    table.Add(YString("Cancel"), YString("Dialog"), YString::CopyFromAnsi("Abbrechen"));
    table.Add(YString("Cancel"), YString("Menu"), YString::CopyFromAnsi("Verwerfen"));
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(table.Lookup(YString("Cancel"), YString("Dialog")).ToStdString(), "Abbrechen");
    EXPECT_EQ(table.Lookup(YString("cancel"), YString("MENU")).ToStdString(), "Verwerfen");
    EXPECT_EQ(table.Lookup(YString("Cancel"), YString("Other")).ToStdString(), "Cancel");
    EXPECT_EQ(table.Lookup(YString("Open"), YString("Dialog")).ToStdString(), "Open");
}

TEST(YStringHashMapTest, ClearEmptiesEveryBucketAndDeletesAnOwnedCallback)
{
    struct Counted : YObject
    {
        explicit Counted(int& deaths) : deaths_(deaths) {}
        ~Counted() override { ++deaths_; }
        int& deaths_;
    };
    int deaths = 0;
    YStringHashMap<YKeyedValue<YString>> map;
    map.Insert({YString("a"), YString::CopyFromAnsi("1")});
    map.Insert({YString("b"), YString::CopyFromAnsi("2")});
    map.count = 2;
    map.callback.Set(2, new Counted(deaths));
    map.Clear();
    EXPECT_EQ(map.count, 0);
    EXPECT_EQ(map.Get(YString("a")), nullptr);
    EXPECT_EQ(deaths, 1);
    for (const auto& bucket : map.buckets)
        EXPECT_EQ(bucket.GetCount(), 0);
    map.Insert({YString("c"), YString::CopyFromAnsi("3")});
    EXPECT_EQ(map.Get(YString("C"))->value.ToStdString(), "3");
}

} // namespace

TEST(YStringHashMapTest, EightBucketsTakeTheLowThreeBitsAndEqualKeysGoInFront)
{
    using Table8 = YStringHashMap<YKeyedValue<int32_t>, 8>;
    EXPECT_EQ(Table8::BucketCount, 8);
    for (const char* name : {"alpha", "Beta", "gamma", "delta", "epsilon"}) {
        const YString key = YString::CopyFromAnsi(name);
        EXPECT_EQ(Table8::BucketOf(key), key.HashNoCase() & 7) << name;
    }
    Table8 table;
    EXPECT_EQ(table.Insert({YString("Folder"), 1}), 0);
    EXPECT_EQ(table.Insert({YString("folder"), 2}), 0);
    const YArray<YKeyedValue<int32_t>>& bucket = table.Bucket(YString("FOLDER"));
    ASSERT_EQ(bucket.GetCount(), 2);
    EXPECT_EQ(bucket[0].value, 2);
    EXPECT_EQ(bucket[1].value, 1);
}
