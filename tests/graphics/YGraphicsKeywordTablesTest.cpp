#include "graphics/YGraphicsKeywordTables.h"

#include <gtest/gtest.h>

#include "support/YFailureMessage.h"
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

TEST(YGraphicsKeywordTablesTest, ParsersFoldCaseAndGiveTheirDefaultForEmptyText)
{
    EXPECT_EQ(ParseColorOp(YString("alphablend")), YColorOp::Alphablend);
    EXPECT_EQ(ParseColorOp(YString()), YColorOp::Alphablend);
    EXPECT_EQ(ParseColorOp(YString("none")), YColorOp::None);
    EXPECT_EQ(ParseColorOp(YString("ADDANDOVERFLOW")), YColorOp::AddAndOverflow);
    EXPECT_EQ(ParseBitmapFill(YString()), YBitmapFill::Stretch);
    EXPECT_EQ(ParseBitmapFill(YString("stretch")), YBitmapFill::Stretch);
    EXPECT_EQ(ParseBitmapFill(YString("Pattern")), YBitmapFill::Pattern);
    EXPECT_EQ(ParseBitmapFill(YString("vpattern")), YBitmapFill::VPattern);
    EXPECT_EQ(ParseAlignment(YString()), YAlignment::Center);
    EXPECT_EQ(static_cast<int>(ParseAlignment(YString("Left,Top"))), 5);
    EXPECT_EQ(static_cast<int>(ParseAlignment(YString("right,bottom"))), 10);
    EXPECT_EQ(static_cast<int>(ParseAlignment(YString("xxx"))), 7);
}

TEST(YGraphicsKeywordTablesTest, ParsersRejectNamesTheirTablesLack)
{
    EXPECT_EQ(YFailureMessage([] { ParseColorOp(YString("Blend")); }), "Invalid YColorOp identifier to parse (Blend).");
    // The fifth fill name of the drawing files has no fill mode.
    EXPECT_EQ(YFailureMessage([] { ParseBitmapFill(YString("None")); }),
              "Invalid YBitmapFill identifier to parse (None).");
    EXPECT_EQ(YFailureMessage([] { ParseAlignment(YString("middle")); }),
              "Invalid YAlignment identifier to parse (middle).");
    EXPECT_EQ(YFailureMessage([] { ParseAlignment(YString("left, top")); }),
              "Invalid YAlignment identifier to parse (left, top).");
}
