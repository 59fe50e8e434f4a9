#include "dsp/YEnvelopeKeywordTables.h"

#include <gtest/gtest.h>

#include "support/YKeywordTableCheck.h"

TEST(YEnvelopeKeywordTablesTest, KeywordTables)
{
    YCheckKeywordTables({
        {"EnvelopePointType", YEnvelopePointTypeKeywords, 12, 2},
        {"EnvelopeSmoothingType", YEnvelopeSmoothingTypeKeywords, 2, 1},
    });
}

TEST(YEnvelopeKeywordTablesTest, SmoothingTypesPlaceWithoutCollisions)
{
    YEnvelopeSmoothingTypeKeywords.Build();
    EXPECT_EQ(YEnvelopeSmoothingTypeKeywords.GetSlots(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(YEnvelopeSmoothingTypeKeywords.GetNext(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(YEnvelopeSmoothingTypeKeywords.Find(YString("mode 2")), 1);
}
