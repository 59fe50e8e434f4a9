#include "core/YCharClass.h"
#include "core/YAccentTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using YCharFilter::Interface;

// Every filter against one row of characters: '+' allowed, '.' refused.
TEST(YCharFilterTest, FiltersAcceptAndRefuseTheirCharacters)
{
    const std::u16string row = u"aZ09 -.gG\u0161_";
    struct Case
    {
        const Interface& filter;
        const char* expected;
        int kind;
    };
    const Case cases[] = {
        {YCharFilter::AllFilter::Instance, "+++++++++++", 23},
        {YCharFilter::LettersFilter::Instance, "++.....++..", 1},
        {YCharFilter::AlphaFilter::Instance, "+++++++++..", 7},
        {YCharFilter::AlphaStrictFilter::Instance, "++++...++..", 3},
        {YCharFilter::IntegerHexaFilter::Instance, "+.++.......", 10},
        {YCharFilter::IntegerFilter::Instance, "..++.+.....", 2},
        {YCharFilter::FloatFilter::Instance, "..++.++....", 6},
    };
    for (const Case& c : cases) {
        std::string got;
        for (char16_t u : row)
            got += c.filter.IsAllowed(u) ? '+' : '.';
        EXPECT_EQ(got, c.expected) << "kind " << c.kind;
        EXPECT_EQ(c.filter.GetKindCode(), c.kind);
    }
    const Interface& hex = YCharFilter::IntegerHexaFilter::Instance;
    EXPECT_TRUE(hex.IsAllowed(u'f'));
    EXPECT_TRUE(hex.IsAllowed(u'F'));
    EXPECT_FALSE(hex.IsAllowed(u'g'));
}

TEST(YAccentTableTest, FoldsNamedPairsToTheirBaseLetter)
{
    struct Pair
    {
        char16_t from, to;
    };
    const Pair pairs[] = {
        {0x00C0, u'A'},
        {0x00C5, u'A'},
        {0x00E9, u'e'},
        {0x1EA4, u'A'},
        {0x0439, 0x0438},
        {0xFB4E, 0x05E4},
        {0x0161, u's'},
        {0x01FA, u'A'},
        {0x212B, u'A'},
        {0x0958, 0x0915},
        // Unchanged: below the table, not a letter, not decomposable, combining, Hangul.
        {0x00BF, 0x00BF},
        {0x00D7, 0x00D7},
        {0x00F7, 0x00F7},
        {0x00C6, 0x00C6},
        {0x0344, 0x0344},
        {0xAC00, 0xAC00},
        {u'e', u'e'},
        {0xFF80, 0xFF80},
        {0xFFFF, 0xFFFF},
    };
    for (const Pair& p : pairs)
        EXPECT_EQ(static_cast<int>(YFoldAccent(p.from)), static_cast<int>(p.to))
            << std::hex << static_cast<int>(p.from);
}

TEST(YAccentTableTest, TableIsSortedAndStartsAtLatinCapitalAGrave)
{
    ASSERT_GT(YAccentTableCount, 0);
    EXPECT_EQ(YAccentTable[0].key, 0x00C0);
    EXPECT_EQ(YAccentTable[YAccentTableCount - 1].key, 0xFB4E);
    for (int i = 1; i < YAccentTableCount; ++i)
        ASSERT_LT(YAccentTable[i - 1].key, YAccentTable[i].key) << i;
}

} // namespace
