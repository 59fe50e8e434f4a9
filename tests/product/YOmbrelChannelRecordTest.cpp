#include "product/YOmbrelChannelRecord.h"

#include <gtest/gtest.h>

TEST(YOmbrelChannelRecord, ReleaseFreesTheBufferAndTheTexts)
{
    YOmbrelChannelRecord record;
    record.samples.Resize(100);
    for (int32_t i = 0; i < 3; ++i)
        record.texts[i] = YString::FromInteger(i + 10);
    record.Release();
    EXPECT_EQ(nullptr, record.samples.items);
    EXPECT_EQ(0, record.samples.count);
    EXPECT_EQ(0, record.samples.capacity);
    for (const YString& text : record.texts)
        EXPECT_TRUE(text.IsEmpty());
    record.Release(); // twice is harmless; the destructor runs it once more
}
