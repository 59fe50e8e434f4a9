/*
 * Checks the stream that turns bytes into pairs of hex digits on the way into a wrapped stream and
 * back into bytes on the way out. One byte here is two characters there, so most expectations come
 * from halving or doubling a count. The wrapped stream is borrowed: the tests inspect it directly
 * and it must outlive the hex stream.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/YObject.h"
#include "support/YByteTestSupport.h"
#include "system/YHexaStream.h"
#include "system/YMemoryStream.h"

using namespace YByteTestSupport;

TEST(YHexaStreamTest, WritesUpperCaseDigitPairs)
{
    YMemoryStream text;
    YHexaStream hex(&text);
    // The length is passed explicitly because the first byte is zero. That byte must still give
    // two digits, "00".
    hex.Write("\x00\xAB\xFF", 3);
    EXPECT_EQ(Contents(text), "00ABFF");
    EXPECT_TRUE(hex.IsOpen());
}

TEST(YHexaStreamTest, WritesInPiecesOf256Characters)
{
    RecordingMemoryStream text;
    YHexaStream hex(&text);
    std::string data(300, '\x5A');
    hex.Write(data.data(), 300);
    // 300 bytes become 600 characters, sent on as 256 + 256 + 88.
    EXPECT_EQ(text.writes, (std::vector<int32_t>{256, 256, 88}));
    std::string expected;
    for (int i = 0; i < 300; ++i)
        expected += "5A";
    EXPECT_EQ(Contents(text), expected);
}

TEST(YHexaStreamTest, ReadsEitherCaseAndDropsAnOddLastDigit)
{
    std::unique_ptr<YMemoryStream> text(MemoryStreamOf("0a1B"));
    YHexaStream hex(text.get());
    uint8_t bytes[4] = {};
    EXPECT_EQ(hex.Read(bytes, 2), 2);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[1], 0x1B);

    std::unique_ptr<YMemoryStream> odd(MemoryStreamOf("ABC"));
    YHexaStream oddHex(odd.get());
    // Three bytes would need six characters but only three exist. "AB" gives one byte, while the
    // lone "C" is consumed without a result, so the count is 1 and the wrapped stream stands at
    // its end.
    EXPECT_EQ(oddHex.Read(bytes, 3), 1);
    EXPECT_EQ(bytes[0], 0xAB);
    EXPECT_TRUE(odd->IsEnd());
    EXPECT_EQ(oddHex.Read(bytes, 0), 0);
}

TEST(YHexaStreamTest, LongReadsSpanSeveralPieces)
{
    std::string data;
    for (int i = 0; i < 300; ++i)
        data.push_back(static_cast<char>(i));
    YMemoryStream text;
    YHexaStream writer(&text);
    writer.Write(data.data(), 300);
    text.Seek(0, 0);
    YHexaStream reader(&text);
    std::string back(400, '\0');
    // The request exceeds what is there, so the count returned is the 300 bytes available and not
    // the 400 asked for.
    EXPECT_EQ(reader.Read(back.data(), 400), 300);
    EXPECT_EQ(back.substr(0, 300), data);
}

TEST(YHexaStreamTest, NonDigitsThrowCodeZero)
{
    std::unique_ptr<YMemoryStream> text(MemoryStreamOf("zz"));
    YHexaStream hex(text.get());
    uint8_t byte;
    try {
        hex.Read(&byte, 1);
        FAIL();
    } catch (const YException& e) {
        EXPECT_EQ(e.GetCode(), 0);
        EXPECT_EQ(e.GetMessage().ToStdString(), "Invalid character to be converted to a number.");
    }
}

TEST(YHexaStreamTest, PositionAndSizeCountBytesWhileSeekCountsCharacters)
{
    std::unique_ptr<YMemoryStream> text(MemoryStreamOf("0123456789"));
    YHexaStream hex(text.get());
    // Character 4 is byte 2, and ten characters are 5 bytes. Seek passes its offset on undoubled,
    // so 6 lands on character 6.
    text->Seek(4, 0);
    EXPECT_EQ(hex.GetPosition(), 2);
    EXPECT_EQ(hex.GetSize(), 5);
    hex.Seek(6, 0);
    EXPECT_EQ(text->GetPosition(), 6);
    EXPECT_FALSE(hex.IsEnd());
    hex.Flush();
    // The unary plus turns each lambda into a plain function pointer, giving the list a single
    // element type.
    for (auto call : {+[](YHexaStream& h) { h.GetSubstream(); }, +[](YHexaStream& h) { h.Truncate(); }}) {
        try {
            call(hex);
            FAIL();
        } catch (const YException& e) {
            EXPECT_EQ(e.GetCode(), 1);
        }
    }
}

TEST(YHexaStreamTest, DestroyingLeavesTheWrappedStreamAlone)
{
    YMemoryStream text;
    {
        YHexaStream hex(&text);
        hex.Write("\x01", 1);
    }
    EXPECT_EQ(Contents(text), "01");
    EXPECT_FALSE(YHexaStream().IsOpen());
}
