/*
 * Checks the flag bits and the switch-state binding of new caption-button records, one bound to an
 * outside byte and one using its own.
 */
#include "gui/controls/YCaptionButton.h"

#include <gtest/gtest.h>

TEST(YCaptionButtonTest, ARecordStartsVisibleUnswitchableAndEnabledOnItsBinding)
{
    uint8_t outside = 1;
    YCaptionButton record(YString("Bypass"), YContentRef(YString("B"), YValueContentFlags), true,
                          YValueBinding<uint8_t>(&outside));
    EXPECT_EQ(record.GetFlags(), 0x27);
    EXPECT_EQ(record.switchState.current, &outside);
    EXPECT_EQ(record.identifier.ToStdString(), "Bypass");
    EXPECT_TRUE(record.content);
    EXPECT_TRUE(record.switchedContent);

    YCaptionButton plain(YString("settings"), YContentRef(), false);
    // Differs from the 0x27 above in bit 0x02 alone.
    EXPECT_EQ(plain.GetFlags(), 0x25);
    EXPECT_EQ(*plain.switchState.current, 0);
    EXPECT_EQ(plain.switchState.current, &plain.switchState.own);
}
