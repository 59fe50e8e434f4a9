#include "graphics/YGraphicsKeywordTables.h"

#include <gtest/gtest.h>

#include "support/YKeywordTableCheck.h"

TEST(YGraphicsKeywordTablesTest, KeywordTables)
{
    YCheckKeywordTables({
        {"BitmapFill", YBitmapFillKeywords, 4, 1},
        {"ColorOp", YColorOpKeywords, 17, 8},
        {"Alignment", YAlignmentKeywords, 11, 8},
    });
}

TEST(YGraphicsKeywordTablesTest, PlaceholderNamesAreBorrowed)
{
    EXPECT_EQ(YAlignmentKeywords.NameAt(3).ToStdString(), "yyy");
    EXPECT_TRUE(YAlignmentKeywords.NameAt(3).IsLiteral()); // borrowed, not copied
}
