#include "gui/styles/YStyleKeywordTables.h"

#include <gtest/gtest.h>

#include "support/YKeywordTableCheck.h"

TEST(YStyleKeywordTablesTest, KeywordTables)
{
    YCheckKeywordTables({
        // The build rule gives 8 for these 27 keys (10 would need five more, unnamed entries).
        {"StyleMetric", YStyleMetricKeywords, 27, 8},
    });
}
