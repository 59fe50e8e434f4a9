#include "core/YKeywordTable.h"

#include "core/YLocale.h"
#include "system/YThread.h"

#include <gtest/gtest.h>

#include "support/YKeywordTableCheck.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(YKeywordTableTest, EveryTableBuildsWithItsPrefixAndFindsEveryName)
{
    YCheckKeywordTables({
        {"ThreadPriority", YThreadPriorityKeywords, 7, 1},
        {"LocaleLanguage", YLocaleLanguageKeywords, 142, 9},
        {"LocaleCountry", YLocaleCountryKeywords, 241, 10},
    });
}

TEST(YKeywordTableTest, LookupsFoldCaseAndUnknownNamesAnswerZero)
{
    EXPECT_EQ(YThreadPriorityKeywords.Find(YString("lowest")), 1);
    EXPECT_EQ(YThreadPriorityKeywords.Find(YString("LOWEST")), 1);
    EXPECT_EQ(YThreadPriorityKeywords.Find(YString("lower")), 0);
    EXPECT_EQ(YLocaleCountryKeywords.Find(YString("GERMANY")), 82);
    EXPECT_EQ(YLocaleLanguageKeywords.NameAt(1).ToStdString(), "C");
    EXPECT_TRUE(YLocaleLanguageKeywords.NameAt(1).IsLiteral()); // borrowed, not copied
}

TEST(YKeywordTableTest, EmptyNameAnswersZeroWithoutBuilding)
{
    static const char* const names[] = {"one", "two", nullptr, "four"};
    YKeywordTableData table(names, 4);
    EXPECT_EQ(table.Find(YString()), 0);
    EXPECT_FALSE(table.IsBuilt());
    EXPECT_EQ(table.Find(YString("FOUR")), 3);
    EXPECT_TRUE(table.IsBuilt());
    EXPECT_TRUE(table.NameAt(2).IsEmpty()); // a null entry reads as ""
}

// IndexOf tells the first member from a name the table lacks, which Find cannot.
TEST(YKeywordTableTest, IndexOfAnswersMinusOneForUnknownNames)
{
    static const char* const names[] = {"None", "Alpha", nullptr, "Beta"};
    YKeywordTableData table(names, 4);
    const struct
    {
        const char* name;
        int32_t index;
    } cases[] = {{"None", 0}, {"none", 0},   {"ALPHA", 1}, {"beta", 3},
                 {"", 2},     {"Blend", -1}, {"Non", -1},  {"Nonee", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(table.IndexOf(YString::BorrowStatic(c.name)), c.index) << c.name;
        EXPECT_EQ(table.Find(YString::BorrowStatic(c.name)), c.index < 0 || !*c.name ? 0 : c.index) << c.name;
    }
    static const char* const noEmpty[] = {"one"};
    YKeywordTableData single(noEmpty, 1);
    EXPECT_EQ(single.IndexOf(YString()), -1);
    EXPECT_EQ(single.IndexOf(YString("ONE")), 0);
    YKeywordTableData none(noEmpty, 0);
    EXPECT_EQ(none.IndexOf(YString("one")), -1);
}

TEST(YKeywordTableTest, FirstBuildIsSafeWhenThreadsRace)
{
    for (int round = 0; round < 20; ++round) {
        static const char* const names[] = {"arrow",  "wait",      "cross", "ibeam", "link",    "no",      "pen",
                                            "eraser", "selection", "move",  "size",  "arrowud", "arrowlr", "hollow"};
        YKeywordTableData table(names, 14);
        std::atomic<bool> go{false};
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                while (!go.load())
                    ;
                for (int i = 0; i < 14; ++i) {
                    const int index = (i + t) % 14;
                    if (table.Find(YString::BorrowStatic(names[index])) != index)
                        ++wrong;
                }
            });
        }
        go = true;
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(wrong.load(), 0);
        EXPECT_EQ(table.GetPrefixLength(), 5);
    }
}

enum class TestPriority
{
    Idle,
    Lowest,
};

} // namespace

Y_KEYWORD_TABLE(TestPriority, YThreadPriorityKeywords);

namespace {

TEST(YKeywordTableTest, EnumerationsReachTheirTableThroughTheTemplate)
{
    EXPECT_EQ(YKeywordTable<TestPriority>::Find(YString("Lowest")), static_cast<int>(TestPriority::Lowest));
    EXPECT_EQ(YKeywordTable<TestPriority>::NameAt(0).ToStdString(), "Idle");
    EXPECT_EQ(YKeywordTable<TestPriority>::IndexOf(YString("Idle")), 0);
    EXPECT_EQ(YKeywordTable<TestPriority>::IndexOf(YString("Busy")), -1);
}

} // namespace
