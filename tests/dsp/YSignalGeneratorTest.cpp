#include "dsp/YSignalGenerator.h"

#include <gtest/gtest.h>

#include "support/YKeywordTableCheck.h"

TEST(YSignalGeneratorTest, KeywordTables)
{
    YCheckKeywordTables({
        {"SignalGeneratorMode", YSignalGeneratorModeKeywords, 2, 1},
        {"SignalGeneratorShape", YSignalGeneratorShapeKeywords, 16, 8},
    });
}
