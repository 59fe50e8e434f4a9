#include "dsp/YSignalGenerator.h"

#include <gtest/gtest.h>

#include "support/YKeywordTableCheck.h"

TEST(YSignalGeneratorTest, ShapeKeywordTable)
{
    YCheckKeywordTable({"SignalGeneratorShape", YSignalGeneratorShapeKeywords, 16, 8});
}
