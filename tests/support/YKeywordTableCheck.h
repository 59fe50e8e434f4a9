#pragma once
// One check for every keyword table, wherever its enumeration lives: the table builds with
// the expected prefix length, finds each of its names in any case, and places each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/YKeywordTable.h"

struct YKeywordTableCase
{
    const char* name;
    YKeywordTableData& table;
    int count;
    int prefix;
};

inline void YCheckKeywordTable(const YKeywordTableCase& c)
{
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.table.GetCount(), c.count);
    c.table.Build();
    EXPECT_EQ(c.table.GetPrefixLength(), c.prefix);
    for (int i = 0; i < c.count; ++i) {
        const YString name = c.table.NameAt(i);
        EXPECT_EQ(c.table.Find(name), i) << name.ToStdString();
        EXPECT_EQ(c.table.Find(name.ToUpper()), i) << name.ToStdString();
    }
    EXPECT_EQ(c.table.Find(YString("no such member name")), 0);
    std::vector<int> seen(static_cast<size_t>(c.count), 0);
    for (int slot : c.table.GetSlots())
        ++seen[static_cast<size_t>(slot)];
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), c.count);
}

inline void YCheckKeywordTables(std::initializer_list<YKeywordTableCase> tables)
{
    for (const YKeywordTableCase& c : tables)
        YCheckKeywordTable(c);
}
