#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/YObject.h"
#include "support/YByteTestSupport.h"
#include "system/YStream.h"

using namespace YByteTestSupport;

namespace {

// A forward-only stream: reads from a fixed byte string, records every write and read size.
// It implements neither positions nor sizes, so the base forms show.
class ScriptStream : public YStream
{
public:
    explicit ScriptStream(std::string input = {}) : input_(std::move(input)) {}

    void Write(const void* data, int32_t count) override
    {
        writes.push_back(count);
        output.append(static_cast<const char*>(data), static_cast<size_t>(count));
    }
    int32_t Read(void* buffer, int32_t count) override
    {
        reads.push_back(count);
        size_t n = std::min(static_cast<size_t>(count), input_.size() - offset_);
        std::memcpy(buffer, input_.data() + offset_, n);
        offset_ += n;
        return static_cast<int32_t>(n);
    }
    size_t Left() const { return input_.size() - offset_; }

    std::vector<int32_t> writes;
    std::vector<int32_t> reads;
    std::string output;

private:
    std::string input_;
    size_t offset_ = 0;
};

// A stream that implements nothing at all.
class BareStream : public YStream
{};

} // namespace

TEST(YStreamTest, MissingOperationsThrowNotImplementedWithTheirNames)
{
    BareStream s;
    uint8_t byte = 0;
    struct Case
    {
        const char* operation;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"return substream", [&] { s.GetSubstream(); }},
        {"write to stream", [&] { s.Write(&byte, 1); }},
        {"read from stream", [&] { s.Read(&byte, 1); }},
        {"get stream position", [&] { s.GetPosition(); }},
        {"flush stream", [&] { s.Flush(); }},
        {"end of stream test", [&] { s.IsEnd(); }},
        {"truncate stream", [&] { s.Truncate(); }},
        {"stream size detection", [&] { s.GetSize(); }},
    };
    for (const Case& c : cases) {
        YException e = CatchYException(c.call);
        EXPECT_EQ(e.GetMessage().ToStdString(), std::string("Service \"") + c.operation + "\" is not implemented.");
        EXPECT_EQ(e.GetCode(), 1);
        EXPECT_TRUE(e.GetContext().IsEmpty());
    }
    EXPECT_TRUE(s.IsOpen());
}

TEST(YStreamTest, ReadLineWithSmallBufferSplitsLongLines)
{
    ScriptStream s("abcdef\n");
    char buffer[4];
    EXPECT_EQ(s.ReadLine(buffer, 4), 1);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(s.ReadLine(buffer, 4), 1);
    EXPECT_STREQ(buffer, "def");
    EXPECT_EQ(s.ReadLine(buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(s.ReadLine(buffer, 4), 2);

    ScriptStream whole("abcdef\n");
    YString line;
    EXPECT_TRUE(whole.ReadLine(line));
    EXPECT_EQ(line, YString("abcdef"));
    EXPECT_FALSE(whole.ReadLine(line));
    EXPECT_TRUE(line.IsEmpty());
}

TEST(YStreamTest, ReadLineEndsAtLineFeedOrZeroAndDropsCarriageReturns)
{
    ScriptStream s(std::string("abc\r\nde", 7) + std::string("\0fg", 3));
    char buffer[64];
    EXPECT_EQ(s.ReadLine(buffer, 64), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(s.ReadLine(buffer, 64), 0);
    EXPECT_STREQ(buffer, "de");
    EXPECT_EQ(s.ReadLine(buffer, 64), 0);
    EXPECT_STREQ(buffer, "fg");
    EXPECT_EQ(s.ReadLine(buffer, 64), 2);
    EXPECT_STREQ(buffer, "");
    // A line that holds only a carriage return before the end reads as the end.
    ScriptStream cr("\r");
    EXPECT_EQ(cr.ReadLine(buffer, 64), 2);
}

TEST(YStreamTest, ReadLineIntoStringTakesLongLinesWhole)
{
    std::string text(300, 'x');
    ScriptStream s(text + "\nlast");
    YString line;
    ASSERT_TRUE(s.ReadLine(line));
    EXPECT_EQ(line.GetLength(), 300);
    EXPECT_EQ(s.ReadLineOrThrow(), YString("last"));
    YException e = CatchYException([&] { s.ReadLineOrThrow(); });
    EXPECT_EQ(e.GetMessage().ToStdString(), "Could not load a line from stream.");
    EXPECT_EQ(e.GetCode(), 256);
}

TEST(YStreamTest, WriteZerosWritesInPiecesOf1024)
{
    ScriptStream s;
    s.WriteZeros(2500);
    EXPECT_EQ(s.writes, (std::vector<int32_t>{1024, 1024, 452}));
    EXPECT_EQ(s.output, std::string(2500, '\0'));
    s.writes.clear();
    s.WriteZeros(0);
    s.WriteZeros(-5);
    EXPECT_TRUE(s.writes.empty());
}

TEST(YStreamTest, WriteTextIsUTF8WithoutTerminator)
{
    ScriptStream s;
    s.WriteText(YString(u"\u00E9"));
    EXPECT_EQ(s.output, "\xC3\xA9");
    s.output.clear();
    s.WriteTextLine(YString());
    EXPECT_EQ(s.output, "\n");
}

TEST(YStreamTest, ForwardSeekReadsAndDiscards)
{
    ScriptStream s("abcd");
    s.Seek(0, YStreamOrigin::Current);
    EXPECT_TRUE(s.reads.empty());
    s.Seek(10, YStreamOrigin::Current); // only 4 bytes left: ends silently
    EXPECT_EQ(s.Left(), 0u);

    YException back = CatchYException([&] { s.Seek(-1, YStreamOrigin::Current); });
    EXPECT_EQ(back.GetMessage().ToStdString(), "Service \"backward seek in a stream\" is not implemented.");
    EXPECT_EQ(back.GetCode(), 1);

    YException origin = CatchYException([&] { s.Seek(0, 3); });
    EXPECT_EQ(origin.GetMessage().ToStdString(), "Invalid seek origin.");
    EXPECT_EQ(origin.GetCode(), 2);

    // Origin 0 needs the position, which this stream lacks.
    YException begin = CatchYException([&] { s.Seek(0, YStreamOrigin::Begin); });
    EXPECT_EQ(begin.GetCode(), 1);
    EXPECT_EQ(begin.GetMessage().ToStdString(), "Service \"get stream position\" is not implemented.");

    ScriptStream big(std::string(3000, 'z') + "!");
    big.Seek(3000, YStreamOrigin::Current);
    EXPECT_EQ(big.reads, (std::vector<int32_t>{1024, 1024, 952}));
    EXPECT_EQ(big.Left(), 1u);
}

TEST(YStreamTest, CopyToReadsUntilAShortRead)
{
    std::string data(8192, 'q');
    data[5000] = 'r';
    ScriptStream source(data);
    ScriptStream target;
    source.CopyTo(target);
    EXPECT_EQ(source.reads, (std::vector<int32_t>{4096, 4096, 4096}));
    EXPECT_EQ(target.writes, (std::vector<int32_t>{4096, 4096}));
    EXPECT_EQ(target.output, data);
}

TEST(YStreamTest, WriteHexTextDecodesPairs)
{
    ScriptStream s;
    s.WriteHexText(YString("0aFf"));
    EXPECT_EQ(s.output, "\x0A\xFF");
    EXPECT_EQ(s.writes, (std::vector<int32_t>{1, 1}));
    s.output.clear();
    s.WriteHexText(YString(u"abc"));
    EXPECT_EQ(s.output, "\xAB");
    s.output.clear();
    YException e = CatchYException([&] { s.WriteHexText(YString("0g")); });
    EXPECT_EQ(e.GetCode(), 0);
    EXPECT_EQ(e.GetMessage().ToStdString(), "Invalid character to be converted to a number.");
    EXPECT_TRUE(s.output.empty());
}

TEST(YStreamTest, ReadAllHexAndText)
{
    ScriptStream hex(std::string("\x00\xFF\x1A", 3));
    YString text;
    EXPECT_EQ(hex.ReadAllHex(text, false), YString("00FF1A"));

    ScriptStream plain(std::string("a\r\n\0b", 5));
    plain.ReadAllText(text, false);
    EXPECT_EQ(text, YString("a\n\nb"));
}

TEST(YStreamTest, ThrowReadError)
{
    YException e = CatchYException([] { YStream::ThrowReadError(); });
    EXPECT_EQ(e.GetMessage().ToStdString(), "Could not read required data from stream.");
    EXPECT_EQ(e.GetCode(), 256);
}
