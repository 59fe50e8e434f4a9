#include "gui/styles/YStyleKeywordTables.h"

#include <gtest/gtest.h>

#include "support/YKeywordTableCheck.h"

TEST(YStyleKeywordTablesTest, KeywordTables)
{
    const YKeywordTableCase tables[] = {
    // The build rule gives 8 for these 27 keys (10 would need five more, unnamed entries).
    {"StyleMetric", YStyleMetricKeywords, 27, 8},
    };
    for (const YKeywordTableCase& c : tables)
        YCheckKeywordTable(c);
}
