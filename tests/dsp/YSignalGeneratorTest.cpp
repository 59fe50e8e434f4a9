#include "dsp/YSignalGenerator.h"

#include <gtest/gtest.h>

#include "support/YKeywordTableCheck.h"

TEST(YSignalGeneratorTest, KeywordTables)
{
    YCheckKeywordTable({"SignalGeneratorMode", YSignalGeneratorModeKeywords, 2, 1});
    YCheckKeywordTable({"SignalGeneratorShape", YSignalGeneratorShapeKeywords, 16, 8});
}
