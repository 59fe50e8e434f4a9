/*
 * Pins down the growable in-memory stream: how capacity relates to used size, how the position
 * moves, and when its block is shared or copied. Writing overwrites at the position and extends
 * the used size only when it runs past the end. Blocks may be shared with byte arrays and other
 * streams, or borrowed from a caller's buffer, and a write that would disturb another holder of a
 * shared block works on a copy. Reading back needs a seek first, because reads and writes move the
 * same position.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/YObject.h"
#include "support/YByteTestSupport.h"
#include "system/YMemoryStream.h"

using namespace YByteTestSupport;

namespace {

void WriteString(YStream& s, const std::string& text)
{
    s.Write(text.data(), static_cast<int32_t>(text.size()));
}

} // namespace

TEST(YMemoryStreamTest, NewStreamIsEmpty)
{
    YMemoryStream s;
    uint8_t byte;
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_TRUE(s.IsEnd());
    EXPECT_EQ(s.Read(&byte, 1), 0);
    EXPECT_TRUE(s.IsOpen());
}

TEST(YMemoryStreamTest, GrowthIsGeometricFromTheFirstWrite)
{
    YMemoryStream s;
    WriteString(s, "0123456789");
    // The first write is given exactly its 10 bytes, and after that the capacity doubles. The 11th
    // byte makes it 20, the 21st makes it 40, and 31 bytes still fit in that.
    EXPECT_EQ(s.GetCapacity(), 10);
    WriteString(s, "a");
    EXPECT_EQ(s.GetCapacity(), 20);
    for (int i = 0; i < 2; ++i)
        WriteString(s, "0123456789");
    EXPECT_EQ(s.GetCapacity(), 40);
    EXPECT_EQ(s.GetSize(), 31);
    s.Compact();
    EXPECT_EQ(s.GetCapacity(), 31);
    EXPECT_EQ(Contents(s), "0123456789a01234567890123456789");
}

TEST(YMemoryStreamTest, CompactShrinksToUsedSize)
{
    YMemoryStream s;
    WriteString(s, "0123456789");
    WriteString(s, "x");
    s.Compact();
    EXPECT_EQ(s.GetCapacity(), 11);
    s.Seek(0, YStreamOrigin::Begin);
    // This only cuts the used size to 0. The block itself stays until Compact replaces it.
    s.SetCapacity(0);
    s.Compact(); // used size 0: a fresh empty block
    EXPECT_EQ(s.GetCapacity(), 0);
}

TEST(YMemoryStreamTest, OverwriteKeepsUsedSize)
{
    YMemoryStream s;
    WriteString(s, "abcde");
    s.Seek(2, YStreamOrigin::Begin);
    WriteString(s, "XY");
    EXPECT_EQ(s.GetSize(), 5);
    EXPECT_EQ(s.GetPosition(), 4);
    EXPECT_EQ(Contents(s), "abXYe");
}

TEST(YMemoryStreamTest, SeekClampsAndRejectsBadOrigins)
{
    YMemoryStream s;
    WriteString(s, "abc");
    struct Case
    {
        int64_t offset;
        int32_t origin;
        int64_t expected;
    };
    // The stream holds 3 bytes and each case starts where the last one ended. Origin 0 counts from
    // the start, 1 from the position and 2 from the end: 5 is held at 3, then 3 - 10 is held at 0,
    // and 3 - 1 gives 2.
    const Case cases[] = {{5, 0, 3}, {-10, 1, 0}, {2, 2, 3}, {-1, 2, 2}, {1, 0, 1}};
    for (const Case& c : cases) {
        s.Seek(c.offset, c.origin);
        EXPECT_EQ(s.GetPosition(), c.expected) << c.offset << "," << c.origin;
    }
    s.Seek(1, 0);
    EXPECT_EQ(CatchYException([&] { s.Seek(0, 7); }).GetCode(), 2);
    EXPECT_EQ(s.GetPosition(), 1);
    // Only the low 32 bits of the offset count.
    s.Seek((int64_t(1) << 32) + 2, 0);
    EXPECT_EQ(s.GetPosition(), 2);
}

TEST(YMemoryStreamTest, LacksTruncateAndSubstream)
{
    YMemoryStream s;
    const YException e = CatchYException([&] { s.Truncate(); });
    EXPECT_EQ(e.GetMessage().ToStdString(), "Service \"truncate stream\" is not implemented.");
    EXPECT_EQ(e.GetCode(), 1);
    EXPECT_EQ(CatchYException([&] { s.GetSubstream(); }).GetCode(), 1);
}

TEST(YMemoryStreamTest, ShareBufferIsCopyOnWrite)
{
    YMemoryStream s;
    WriteString(s, "hello");
    YByteArray shared = s.ShareBuffer();
    // The stream and the array hold one block between them. The write below moves the stream to a
    // copy of its own, which brings this count down to 1.
    EXPECT_EQ(shared.GetRefCount(), 2);
    s.Seek(0, 0);
    WriteString(s, "J");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(shared.GetData()), 5), "hello");
    EXPECT_EQ(Contents(s), "Jello");
    EXPECT_EQ(shared.GetRefCount(), 1);
}

TEST(YMemoryStreamTest, SharedBytesOutliveTheStream)
{
    YByteArray shared;
    {
        YMemoryStream s;
        WriteString(s, "keep");
        shared = s.ShareBuffer();
    }
    EXPECT_EQ(std::string(reinterpret_cast<char*>(shared.GetData()), 4), "keep");
}

TEST(YMemoryStreamTest, AssignmentAndSetBlockShareWithoutCopying)
{
    YMemoryStream a;
    WriteString(a, "abcdef");
    YMemoryStream b;
    b = a;
    EXPECT_EQ(b.GetSize(), 6);
    EXPECT_EQ(b.GetPosition(), 0);
    EXPECT_EQ(b.ShareBuffer().GetData(), a.ShareBuffer().GetData());
    // Assignment copied the contents but not the position, which is 0 in b, so the X replaces the
    // first letter. The write also separates the two blocks, leaving a unchanged.
    WriteString(b, "X");
    EXPECT_EQ(Contents(a), "abcdef");
    EXPECT_EQ(Contents(b), "Xbcdef");

    YMemoryStream c;
    c.SetBlock(YByteArray::CopyOf("xyz", 3));
    EXPECT_EQ(c.GetSize(), 3);
    EXPECT_EQ(Contents(c), "xyz");
}

TEST(YMemoryStreamTest, ReadLineKeepsZerosAndDropsCarriageReturns)
{
    YMemoryStream s;
    WriteString(s, std::string("ab\r\nc", 5));
    s.Seek(0, 0);
    char buffer[16];
    // ReadLine gives 0 for a line, including a last one without a line feed, 1 when the buffer
    // fills up first, and 2 when nothing is left.
    EXPECT_EQ(s.ReadLine(buffer, 16), 0);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(s.ReadLine(buffer, 16), 0);
    EXPECT_STREQ(buffer, "c");
    EXPECT_EQ(s.GetPosition(), s.GetSize());
    EXPECT_EQ(s.ReadLine(buffer, 16), 2);

    YMemoryStream z;
    WriteString(z, std::string("a\0b\n", 4));
    z.Seek(0, 0);
    EXPECT_EQ(z.ReadLine(buffer, 16), 0);
    // Four bytes are compared, the last being the terminator. A string comparison would stop at
    // the zero inside the line.
    EXPECT_EQ(std::memcmp(buffer, "a\0b", 4), 0);

    YMemoryStream full;
    WriteString(full, "abcdef\n");
    full.Seek(0, 0);
    // A buffer of 4 takes three characters and the terminator. The position stays behind the
    // third, so the next read continues with "def".
    EXPECT_EQ(full.ReadLine(buffer, 4), 1);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(full.GetPosition(), 3);
    YString line;
    EXPECT_TRUE(full.ReadLine(line));
    EXPECT_EQ(line, YString("def"));
}

TEST(YMemoryStreamTest, SetCapacityCutsButNeverShrinks)
{
    YMemoryStream s;
    WriteString(s, "0123456789");
    s.Seek(8, 0);
    // Cutting to 4 pulls the position back from 8 as well, while the block keeps its 10 bytes.
    s.SetCapacity(4);
    EXPECT_EQ(s.GetSize(), 4);
    EXPECT_EQ(s.GetPosition(), 4);
    EXPECT_EQ(s.GetCapacity(), 10);
    s.SetCapacity(25);
    // Growth doubles from the current 10 until the request fits: 20 is too small for 25, so it
    // becomes 40.
    EXPECT_EQ(s.GetCapacity(), 40);
}

TEST(YMemoryStreamTest, AttachWritesInPlaceWithinTheBuffer)
{
    char buffer[16];
    std::memset(buffer, '.', sizeof buffer);
    YMemoryStream s;
    s.Attach(buffer, 16);
    // The whole attached buffer counts as used from the start with the position at 0, so the write
    // below replaces bytes and does not append.
    EXPECT_EQ(s.GetSize(), 16);
    WriteString(s, "0123456789ABCDEF");
    EXPECT_EQ(std::string(buffer, 16), "0123456789ABCDEF");
    EXPECT_EQ(s.GetSize(), 16);
    s.Seek(0, 0);
    char back[4];
    EXPECT_EQ(s.Read(back, 4), 4);
    EXPECT_EQ(std::string(back, 4), "0123");
    EXPECT_EQ(s.GetDataAtPosition(), reinterpret_cast<uint8_t*>(buffer) + 4);
}

TEST(YMemoryStreamTest, WritingPastAnAttachedBufferCopiesFirst)
{
    char buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    YMemoryStream s;
    s.Attach(buffer, 8);
    // From the end, three more bytes need 11 where the buffer has 8. The stream has to move to a
    // block of its own, doubled to 16.
    s.Seek(0, 2);
    WriteString(s, "XYZ");
    // The caller's buffer is untouched; the stream now owns a grown copy.
    EXPECT_EQ(std::string(buffer, 8), "abcdefgh");
    EXPECT_EQ(Contents(s), "abcdefghXYZ");
    EXPECT_EQ(s.GetCapacity(), 16);
    EXPECT_FALSE(s.ShareBuffer().IsBorrowed());
}
