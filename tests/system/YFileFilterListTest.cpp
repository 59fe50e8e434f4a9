// The filter records the file dialog copies: a copy owns its extensions, and a cleared list
// holds nothing.
#include "system/YFileFilterList.h"

#include <gtest/gtest.h>

TEST(YFileFilterList, ACopyKeepsNameAndExtensionsButOwnsThemAndClearEmptiesTheList)
{
    YFileFilterList filters;
    YFileFilter* original = filters.Add(YString("Audio"), YString("wav;aif"));
    YFileFilterList current;
    YFileFilter* copy = current.AddCopy(*original);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->Name, YString("Audio"));
    ASSERT_EQ(copy->GetExtensionCount(), 2);
    EXPECT_EQ(copy->GetExtension(0), YString("aif"));
    EXPECT_EQ(copy->GetExtension(1), YString("wav"));

    // The copy's array is its own: changing one leaves the other.
    copy->AddExtension(YString("flac"));
    EXPECT_EQ(copy->GetExtensionCount(), 3);
    EXPECT_EQ(original->GetExtensionCount(), 2);
    EXPECT_FALSE(original->HoldsExtension(YString("flac")));

    filters.Clear();
    EXPECT_EQ(filters.GetCount(), 0);
    EXPECT_EQ(filters.GetExtensionCount(), 0);
    EXPECT_EQ(filters.GetFirstExtension(), YString());
    // The copy outlives its source.
    EXPECT_TRUE(current.Admits(YString("WAV")));
}
