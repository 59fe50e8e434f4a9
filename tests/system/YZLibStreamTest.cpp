#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/YObject.h"
#include "support/YByteTestSupport.h"
#include "system/YMemoryStream.h"
#include "system/YZLibStream.h"

using namespace YByteTestSupport;

namespace {

std::string Deflate(const std::string& data, int32_t quality)
{
    YMemoryStream target;
    YZLibStream z(&target, true, quality);
    z.Write(data.data(), static_cast<int32_t>(data.size()));
    z.Finish();
    z.Close();
    return Contents(target);
}

} // namespace

TEST(YZLibStreamTest, RoundTripCountsUncompressedBytes)
{
    YMemoryStream packed;
    YZLibStream out(&packed, true, 100);
    out.Write("abc", 3);
    EXPECT_EQ(out.GetPosition(), 3);
    out.Finish();
    out.Finish(); // the second call does nothing
    out.Close();
    EXPECT_GT(packed.GetSize(), 2);

    packed.Seek(0, 0);
    YZLibStream in(&packed, false, 100);
    std::vector<char> buffer(4096);
    EXPECT_EQ(in.Read(buffer.data(), 4096), 3);
    EXPECT_EQ(std::string(buffer.data(), 3), "abc");
    EXPECT_EQ(in.GetPosition(), 3);
    EXPECT_EQ(in.GetSubstream(), &packed);
}

TEST(YZLibStreamTest, ExactMultipleOfTheReadSizeEndsWithZero)
{
    std::string data;
    for (int i = 0; i < 8192; ++i)
        data.push_back(static_cast<char>((i * 7) ^ (i >> 3)));
    std::unique_ptr<YMemoryStream> source(MemoryStreamOf(Deflate(data, 100)));
    YZLibStream in(source.get(), false, 100);
    std::vector<char> buffer(4096);
    std::string back;
    int32_t got;
    std::vector<int32_t> sizes;
    while ((got = in.Read(buffer.data(), 4096)) > 0) {
        sizes.push_back(got);
        back.append(buffer.data(), static_cast<size_t>(got));
    }
    EXPECT_EQ(sizes, (std::vector<int32_t>{4096, 4096}));
    EXPECT_EQ(back, data);
    EXPECT_EQ(in.Read(buffer.data(), 4096), 0);
}

TEST(YZLibStreamTest, LowQualitiesGiveStoredBlocks)
{
    const std::string data(100, 'a');
    for (int32_t quality : {0, 1, 10}) {
        std::string packed = Deflate(data, quality);
        // Header, one final stored block (1 + 4 bytes), the data, the Adler-32 trailer.
        ASSERT_EQ(packed.size(), 2u + 5u + data.size() + 4u) << quality;
        EXPECT_EQ(static_cast<uint8_t>(packed[2]) & 0x07, 0x01) << quality; // final, type 00
        EXPECT_EQ(packed.substr(7, data.size()), data);
    }
    // Level 1 and up compress a run.
    EXPECT_LT(Deflate(data, 11).size(), 20u);
}

TEST(YZLibStreamTest, LargeDataCrossesBufferBoundaries)
{
    std::string data;
    uint32_t x = 1;
    for (int i = 0; i < 50000; ++i) {
        x = x * 1103515245 + 12345;
        data.push_back(static_cast<char>(x >> 24));
    }
    std::unique_ptr<YMemoryStream> source(MemoryStreamOf(Deflate(data, 100)));
    YZLibStream in(source.get(), false, 100);
    std::string back(data.size(), '\0');
    int32_t got = in.Read(back.data(), static_cast<int32_t>(back.size()));
    EXPECT_EQ(got, static_cast<int32_t>(data.size()));
    EXPECT_EQ(back, data);
}

TEST(YZLibStreamTest, TruncatedDataThrowsCodeZero)
{
    std::string packed = Deflate(std::string(1000, 'x') + "tail", 100);
    std::unique_ptr<YMemoryStream> source(MemoryStreamOf(packed.substr(0, packed.size() - 6)));
    YZLibStream in(source.get(), false, 100);
    char buffer[2000];
    YException e = CatchYException([&] { in.Read(buffer, sizeof buffer); });
    EXPECT_EQ(e.GetCode(), 0);
    EXPECT_EQ(e.GetMessage().ToStdString(), "Source compressed stream has invalid content.");

    std::unique_ptr<YMemoryStream> empty(MemoryStreamOf(""));
    YZLibStream none(empty.get(), false, 100);
    EXPECT_EQ(CatchYException([&] { none.Read(buffer, 10); }).GetCode(), 0);
}

TEST(YZLibStreamTest, BytesThatAreNotZLibThrowCode256)
{
    std::unique_ptr<YMemoryStream> source(MemoryStreamOf("this is not zlib data at all"));
    YZLibStream in(source.get(), false, 100);
    char buffer[64];
    YException e = CatchYException([&] { in.Read(buffer, sizeof buffer); });
    EXPECT_EQ(e.GetCode(), 256);
    EXPECT_EQ(e.GetMessage().ToStdString(), "Source compressed stream has invalid content.");
}

TEST(YZLibStreamTest, UnfinishedCompressorCannotBeClosed)
{
    YMemoryStream target;
    YZLibStream z(&target, true, 100);
    YException e = CatchYException([&] { z.Close(); });
    EXPECT_EQ(e.GetMessage().ToStdString(), "ZLIB stream has not been terminated.");
    EXPECT_EQ(e.GetCode(), 256);
    // Re-initialising fails the same way and keeps the stream as it was.
    EXPECT_EQ(CatchYException([&] { z.Initialize(&target, false, 100); }).GetCode(), 256);
    EXPECT_EQ(z.GetSubstream(), &target);
    z.Write("x", 1);
    z.Finish();
    z.Close();
    EXPECT_EQ(z.GetSubstream(), nullptr);
}

TEST(YZLibStreamTest, DestroyingAnUnfinishedCompressorIsSilent)
{
    YMemoryStream target;
    int64_t written = -1;
    EXPECT_NO_THROW({
        YZLibStream z(&target, true, 100);
        z.Write("abc", 3);
        written = target.GetSize();
    });
    // Nothing more reaches the target on the way out: no flushed rest, no trailer.
    EXPECT_EQ(target.GetSize(), written);
}

TEST(YZLibStreamTest, RestartsOnANewStreamAndForwardsFlushAndEnd)
{
    YMemoryStream first;
    YZLibStream z(&first, true, 100);
    z.Write("one", 3);
    z.Finish();
    YMemoryStream second;
    z.Initialize(&second, true, 50);
    EXPECT_EQ(z.GetPosition(), 0);
    z.Write("two", 3);
    z.Finish();
    EXPECT_TRUE(z.IsEnd()); // the memory stream's answer: position at its end
    z.Flush();

    second.Seek(0, 0);
    YZLibStream in(&second, false, 100);
    char buffer[8];
    ASSERT_EQ(in.Read(buffer, 8), 3);
    EXPECT_EQ(std::string(buffer, 3), "two");
    EXPECT_EQ(CatchYException([&] { in.GetSize(); }).GetCode(), 1);
    EXPECT_EQ(CatchYException([&] { in.Truncate(); }).GetCode(), 1);
}

TEST(YZLibStreamTest, ForwardSeekDecompressesAndDiscards)
{
    std::string data = "0123456789abcdef";
    std::unique_ptr<YMemoryStream> source(MemoryStreamOf(Deflate(data, 100)));
    YZLibStream in(source.get(), false, 100);
    in.Seek(10, YStreamOrigin::Current);
    char buffer[6];
    ASSERT_EQ(in.Read(buffer, 6), 6);
    EXPECT_EQ(std::string(buffer, 6), "abcdef");
    EXPECT_EQ(CatchYException([&] { in.Seek(0, YStreamOrigin::Begin); }).GetCode(), 1);
}
