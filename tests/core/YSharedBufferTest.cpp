#include "core/YSharedBuffer.h"

#include <gtest/gtest.h>

TEST(YSharedBuffer, HoldersShareOneRecordAndTheLastFreesIt)
{
    YByteArray bytes = YByteArray::CopyOf("abcd", 4);
    ASSERT_EQ(bytes.GetRefCount(), 1);
    {
        YSharedBuffer first(bytes);
        EXPECT_EQ(bytes.GetRefCount(), 2);
        YSharedBuffer second;
        EXPECT_FALSE(second.HasRecord());
        second.Assign(first);
        YSharedBuffer third(second);
        EXPECT_EQ(first.GetRefCount(), 3);
        EXPECT_TRUE(third.GetBytes().SharesWith(bytes));

        // Assigning a buffer to itself, or to one of the same record, changes nothing.
        first.Assign(first);
        second = third;
        EXPECT_EQ(first.GetRefCount(), 3);

        third.Release();
        EXPECT_FALSE(third.HasRecord());
        EXPECT_EQ(first.GetRefCount(), 2);
        third.Release(); // a second release is harmless
        second.Release();
        EXPECT_EQ(bytes.GetRefCount(), 2); // the first buffer still holds the record
    }
    EXPECT_EQ(bytes.GetRefCount(), 1);
}

TEST(YSharedBuffer, AssignReleasesTheOldRecord)
{
    YByteArray oldBytes = YByteArray::CopyOf("old", 3);
    YByteArray newBytes = YByteArray::CopyOf("new", 3);
    YSharedBuffer buffer(oldBytes);
    YSharedBuffer other(newBytes);
    buffer.Assign(other);
    EXPECT_EQ(oldBytes.GetRefCount(), 1);
    EXPECT_EQ(other.GetRefCount(), 2);
    EXPECT_EQ(buffer.GetBytes().GetData()[0], 'n');
    buffer.Assign(YSharedBuffer());
    EXPECT_FALSE(buffer.HasRecord());
    EXPECT_EQ(other.GetRefCount(), 1);
}
