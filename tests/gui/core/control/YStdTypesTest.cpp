/*
 * Checks the keyword tables that turn names into enum values: their sizes and built shape, lookups
 * in any letter case, and one table's placement worked out in full.
 */
#include "gui/core/control/YStdTypes.h"

#include <gtest/gtest.h>

#include "support/YKeywordTableCheck.h"

TEST(YStdTypesTest, KeywordTables)
{
    // Each row gives a name, the table, its number of keys and the figure the build rule must
    // arrive at for them.
    YCheckKeywordTables({
        {"HorizontalObjectLayout", YHorizontalObjectLayoutKeywords, 3, 1},
        {"VerticalObjectLayout", YVerticalObjectLayoutKeywords, 3, 2},
        {"CaptionType", YCaptionTypeKeywords, 4, 1},
        {"ModalValue", YModalValueKeywords, 5, 2},
        {"CheckBoxState", YCheckBoxStateKeywords, 3, 1},
        {"StdCursor", YStdCursorKeywords, 14, 5},
        {"StdFont", YStdFontKeywords, 8, 6},
        {"StdBitmap", YStdBitmapKeywords, 5, 2},
        {"StdColor", YStdColorKeywords, 8, 3},
        {"LayoutCorner", YLayoutCornerKeywords, 8, 2},
        {"ControlType", YControlTypeKeywords, 22, 1},
        {"StdIcon", YStdIconKeywords, 53, 11},
        // The build rule gives 8 for these 27 keys (10 would need five more, unnamed entries).
        {"StyleMetric", YStyleMetricKeywords, 27, 8},
    });
}

TEST(YStdTypesTest, LookupsFoldCaseAndUnknownNamesAnswerZero)
{
    EXPECT_EQ(YStdFontKeywords.Find(YString("bold")), 1);
    EXPECT_EQ(YStdFontKeywords.Find(YString("BOLD")), 1);
    // A key followed by more letters is not a match: the whole name has to agree.
    EXPECT_EQ(YStdFontKeywords.Find(YString("bolder")), 0);
    EXPECT_EQ(YVerticalObjectLayoutKeywords.Find(YString("BOTTOM")), 2);
    EXPECT_EQ(YStdIconKeywords.Find(YString("bullet2")), 45);
    EXPECT_EQ(YKeywordTable<YCheckBoxState>::Find(YString("Grayed")), 2);
}

TEST(YStdTypesTest, TheWorkedPlacementComesOut)
{
    // The arrays are read directly below, with no lookup before them, so the table is built here
    // first.
    YVerticalObjectLayoutKeywords.Build();
    EXPECT_EQ(YVerticalObjectLayoutKeywords.GetSlots(), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(YVerticalObjectLayoutKeywords.GetNext(), (std::vector<int32_t>{3, 3, 0}));
    // Pinned next to the arrays, because a changed hash can move keys to other places.
    EXPECT_EQ(YVerticalObjectLayoutKeywords.Hash(YString("Bottom")), 881);
}
