#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/YEncoding.h"
#include "core/YObject.h"
#include "support/YByteTestSupport.h"
#include "system/YMemoryStream.h"

using namespace YEncoding;
using namespace YByteTestSupport;

namespace {

std::u16string Units(const YString& text)
{
    return text.ToStdU16();
}

YString Text(std::u16string_view units)
{
    return YString(units);
}

// Reads like a socket: at most `chunk` bytes per call, so the reader refills often.
class TrickleStream : public YMemoryStream
{
public:
    explicit TrickleStream(int32_t chunk) : chunk_(chunk) {}
    int32_t Read(void* buffer, int32_t count) override
    {
        return YMemoryStream::Read(buffer, count < chunk_ ? count : chunk_);
    }

private:
    int32_t chunk_;
};

} // namespace

TEST(YEncodingTest, UTF8DecodeFollowsTheLibraryRules)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        std::u16string expected;
    };
    const Case cases[] = {
        {{0xC3, 0xA9}, u"\u00E9"},
        {{0xC3, 0x41}, u"\u0001"}, // the 41 is swallowed by the broken sequence
        {{0xE2, 0x82}, u""},       // unfinished sequence at the end
        {{0xF0, 0x9F, 0x98, 0x80}, u"\xD83D\xDE00"},
        {{0xEF, 0xBB, 0xBF, 0x41}, u"A"},
        {{0x41, 0xEF, 0xBB, 0xBF, 0x42}, u"AB"}, // a mark vanishes wherever it stands
        {{0x41, 0x00, 0x42}, u"A"},
        {{0x80, 0xBF, 0xF8, 0x41}, u"A"},                       // stray continuation bytes and F8 ignored
        {{0xED, 0xA0, 0x80}, u"\xD800"},                        // no check for encoded surrogates
        {{0x41, 0xC0, 0x80, 0x42}, std::u16string(u"A\0B", 3)}, // overlong NUL kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(Units(UTF8Codec::Instance.Decode(BytesOf(c.bytes))), c.expected);
}

TEST(YEncodingTest, UTF8EncodeFollowsTheLibraryRules)
{
    struct Case
    {
        std::u16string text;
        bool zero;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {u"A\xD83D\xDE00"
         u"B",
         false,
         {0x41, 0xF0, 0x9F, 0x98, 0x80, 0x42}},
        {u"x\xD800y", false, {0x78}},     // unpaired high surrogate takes the next unit along
        {u"\xDC00z", false, {0x7A}},      // lone low surrogate dropped
        {u"\xDBFF\xDE41", false, {0x41}}, // U+10FE41: one byte
        {u"\u00E9", true, {0xC3, 0xA9, 0x00}},
        {u"\u20AC", false, {0xE2, 0x82, 0xAC}},
        {u"", true, {0x00}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToVector(UTF8Codec::Instance.Encode(Text(c.text), c.zero)), c.expected);
}

TEST(YEncodingTest, UTF8RoundTripsEveryBasicPlaneCharacterButTheMark)
{
    std::u16string all;
    for (char32_t c = 1; c < 0x10000; ++c)
        if ((c < 0xD800 || c > 0xDFFF) && c != 0xFEFF)
            all.push_back(static_cast<char16_t>(c));
    all += u"\xD83D\xDE00\xDBFF\xDFFF";
    YString text(all);
    EXPECT_EQ(Units(UTF8Codec::Instance.Decode(UTF8Codec::Instance.Encode(text, false))), all);
}

TEST(YEncodingTest, ASCIICodec)
{
    EXPECT_EQ(ToVector(ASCIICodec::Instance.Encode(Text(u"\u00E9\u00C6\u20AC"), true)),
              (std::vector<uint8_t>{0x65, 0xC6, 0xAC, 0x00}));
    // A literal's bytes come back unchanged.
    EXPECT_EQ(ToVector(ASCIICodec::Instance.Encode(YString("a\xE9"), false)), (std::vector<uint8_t>{0x61, 0xE9}));
    EXPECT_EQ(Units(ASCIICodec::Instance.Decode(BytesOf({0x41, 0xE9, 0x00, 0x42}))), u"A\xFFE9");

    YMemoryStream out;
    {
        YTextWriter writer(out, YString());
        writer.WriteChars(Text(u"\u00E9"));
    }
    EXPECT_EQ(ContentBytes(out), (std::vector<uint8_t>{0xE9}));
}

TEST(YEncodingTest, UTF16Codec)
{
    EXPECT_EQ(ToVector(UTF16Codec::Instance.Encode(Text(u"A\u20AC"), true)),
              (std::vector<uint8_t>{0x41, 0x00, 0xAC, 0x20, 0x00, 0x00}));
    EXPECT_EQ(Units(UTF16Codec::Instance.Decode(BytesOf({0x41, 0x00, 0xAC, 0x20, 0x00, 0x00, 0x42, 0x00}))),
              u"A\u20AC");
    EXPECT_EQ(Units(UTF16Codec::Instance.Decode(BytesOf({0x41, 0x00, 0x42}))), u"A"); // odd byte ignored

    YMemoryStream out;
    {
        YTextWriter writer(out, YString("UTF-16"));
        writer.WriteLine(YString("hi"));
    }
    EXPECT_EQ(ContentBytes(out), (std::vector<uint8_t>{0xFF, 0xFE, 'h', 0, 'i', 0, 0x0A, 0}));

    out.Seek(0, 0);
    YTextReader reader(out, YString("utf16"), 3);
    YString line;
    EXPECT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, YString("hi"));
    EXPECT_FALSE(reader.ReadLine(line));
}

TEST(YEncodingTest, UTF16HeaderErrors)
{
    std::unique_ptr<YMemoryStream> wrong(MemoryStreamOf("\xFE\xFF"));
    YException e = CatchYException([&] { UTF16Codec::Instance.ReadHeader(*wrong); });
    EXPECT_EQ(e.GetMessage().ToStdString(), "Invalid UTF8 header.");
    EXPECT_EQ(e.GetCode(), 0);

    std::unique_ptr<YMemoryStream> shortStream(MemoryStreamOf("\xFF"));
    e = CatchYException([&] { YTextReader reader(*shortStream, YString("utf-16"), 16); });
    EXPECT_EQ(e.GetMessage().ToStdString(), "Could not read required data from stream.");
    EXPECT_EQ(e.GetCode(), 256);
}

TEST(YEncodingTest, ReadLineAcrossCodecs)
{
    for (const char* encoding : {"", "utf-8", "windows-1252"}) {
        SCOPED_TRACE(encoding);
        std::unique_ptr<YMemoryStream> s(MemoryStreamOf("ab\r\ncd"));
        YTextReader reader(*s, YString::BorrowStatic(encoding), 1024);
        YString line;
        EXPECT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line, YString("ab"));
        EXPECT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line, YString("cd"));
        EXPECT_FALSE(reader.ReadLine(line));
        EXPECT_TRUE(line.IsEmpty());

        std::unique_ptr<YMemoryStream> lf(MemoryStreamOf("\n"));
        YTextReader single(*lf, YString::BorrowStatic(encoding), 1024);
        EXPECT_TRUE(single.ReadLine(line));
        EXPECT_TRUE(line.IsEmpty());
        EXPECT_FALSE(single.ReadLine(line));
    }
}

TEST(YEncodingTest, ReadLineGathersLongLinesAndSurvivesSmallRefills)
{
    std::string seventy(70, 'q');
    std::unique_ptr<YMemoryStream> s(MemoryStreamOf(seventy));
    YTextReader reader(*s, YString("utf8"), 1024);
    YString line;
    EXPECT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line.GetLength(), 70);
    EXPECT_FALSE(reader.ReadLine(line));

    // A multi-byte sequence split over refills still decodes; the mark at the start vanishes.
    TrickleStream trickle(1);
    std::string text = "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\n\xF0\x9F\x98\x80";
    trickle.Write(text.data(), static_cast<int32_t>(text.size()));
    trickle.Seek(0, 0);
    YTextReader slow(trickle, YString("UTF-8"), 2);
    EXPECT_TRUE(slow.ReadLine(line));
    EXPECT_EQ(Units(line), u"\u00E9t\u00E9");
    EXPECT_TRUE(slow.ReadLine(line));
    EXPECT_EQ(Units(line), u"\xD83D\xDE00");
    EXPECT_FALSE(slow.ReadLine(line));
}

TEST(YEncodingTest, ReaderKeepsBufferedBytesWhenTheCodecChanges)
{
    std::unique_ptr<YMemoryStream> s(MemoryStreamOf("first\n\xE9\n"));
    YTextReader reader(*s, YString("utf-8"), 1024);
    YString line;
    ASSERT_TRUE(reader.ReadLine(line));
    reader.SetCodec(GetCodec(YString("ISO-8859-2")));
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(Units(line), u"\u00E9");
}

TEST(YEncodingTest, ByteSourceThrowsWhenExhausted)
{
    std::unique_ptr<YMemoryStream> s(MemoryStreamOf("x"));
    YTextReader reader(*s, YString(), 16);
    EXPECT_EQ(reader.GetSource().NextByte(), 'x');
    YException e = CatchYException([&] { reader.GetSource().NextByte(); });
    EXPECT_EQ(e.GetMessage().ToStdString(), "No more data in source stream.");
    EXPECT_EQ(e.GetCode(), 256);
}

TEST(YEncodingTest, WriterBuffers1024BytesPerWrite)
{
    RecordingMemoryStream out;
    YTextWriter writer(out, YString("utf-8"));
    writer.WriteChars(YString::FromAnsiOrEmpty(std::string(2500, 'a').c_str()));
    EXPECT_EQ(out.writes, (std::vector<int32_t>{1024, 1024}));
    writer.Finish();
    EXPECT_EQ(out.writes, (std::vector<int32_t>{1024, 1024, 452}));
    writer.Finish();
    writer.WriteChars(YString("ignored"));
    EXPECT_EQ(out.GetSize(), 2500);

    RecordingMemoryStream wide;
    {
        YTextWriter writer16(wide, YString("utf-16"));
        writer16.WriteChars(YString::FromAnsiOrEmpty(std::string(600, 'b').c_str()));
    }
    // Header (two one-byte writes), then a buffer that never splits a unit.
    EXPECT_EQ(wide.writes, (std::vector<int32_t>{1, 1, 1024, 176}));
}

TEST(YEncodingTest, GetCodecByName)
{
    EXPECT_EQ(&GetCodec(YString()), &ASCIICodec::Instance);
    EXPECT_EQ(&GetCodec(YString("utf-8")), &UTF8Codec::Instance);
    EXPECT_EQ(&GetCodec(YString("UTF-8")), &UTF8Codec::Instance);
    EXPECT_EQ(&GetCodec(YString("Utf8")), &UTF8Codec::Instance);
    EXPECT_EQ(&GetCodec(YString("utf-16")), &UTF16Codec::Instance);
    EXPECT_EQ(&GetCodec(YString("UTF16")), &UTF16Codec::Instance);
    EXPECT_EQ(GetCodec(YString()).GetName(), YString("ascii"));
    EXPECT_EQ(GetCodec(YString("utf-8")).GetName(), YString("utf8"));
    EXPECT_EQ(GetCodec(YString("utf-16")).GetName(), YString("utf16"));

    YException e = CatchYException([] { GetCodec(YString("ascii")); });
    EXPECT_EQ(e.GetMessage().ToStdString(), "No codec found for encoding ascii.");
    EXPECT_EQ(e.GetCode(), 0);
    EXPECT_TRUE(e.GetContext().IsEmpty());
}

TEST(YEncodingTest, StringConversions)
{
    // A literal lends its own bytes.
    static const char literal[] = "plain";
    YString borrowed = YString::BorrowStatic(literal);
    YByteArray ansi = borrowed.ToAnsi(true);
    EXPECT_TRUE(ansi.IsBorrowed());
    EXPECT_EQ(ansi.GetData(), reinterpret_cast<const uint8_t*>(literal));
    EXPECT_EQ(ansi.GetSize(), 6);
    EXPECT_EQ(borrowed.ToUTF8OrLiteral(false).GetData(), reinterpret_cast<const uint8_t*>(literal));

    YString owned = Text(u"\u00E9t\u00E9");
    EXPECT_EQ(ToVector(owned.ToAnsi(false)), (std::vector<uint8_t>{0x65, 0x74, 0x65}));
    EXPECT_EQ(ToVector(owned.ToUTF8(true)), (std::vector<uint8_t>{0xC3, 0xA9, 0x74, 0xC3, 0xA9, 0x00}));
    EXPECT_EQ(ToVector(owned.ToUTF8OrLiteral(false)), (std::vector<uint8_t>{0xC3, 0xA9, 0x74, 0xC3, 0xA9}));

    // An owned string lends its units; a literal is widened into a new block.
    YByteArray wide = owned.ToWide(true);
    EXPECT_TRUE(wide.IsBorrowed());
    EXPECT_EQ(wide.GetData(), reinterpret_cast<const uint8_t*>(owned.WideData()));
    EXPECT_EQ(wide.GetSize(), 8);
    EXPECT_EQ(owned.ToWide(false).GetSize(), 6);
    YByteArray widened = YString("a\xE9").ToWide(true);
    EXPECT_FALSE(widened.IsBorrowed());
    EXPECT_EQ(ToVector(widened), (std::vector<uint8_t>{0x61, 0x00, 0xE9, 0xFF, 0x00, 0x00}));
}

TEST(YEncodingTest, StringByteArrays)
{
    YByteArray target = YByteArray::CopyOf("zzzz", 4);
    YByteArray other = target;
    YString("ab").ToUTF16Bytes(target, true);
    EXPECT_EQ(ToVector(target), (std::vector<uint8_t>{'a', 0, 'b', 0, 0, 0}));
    EXPECT_EQ(ToVector(other), (std::vector<uint8_t>{'z', 'z', 'z', 'z'})); // the shared copy is untouched

    YString text;
    text.AssignAnsiBytes(BytesOf({'h', 0xE9, 0, 'x'}));
    EXPECT_EQ(Units(text), u"h\xFFE9");
    text.AssignUTF16Bytes(BytesOf({'h', 0, 0xAC, 0x20, 0, 0, 'x', 0}));
    EXPECT_EQ(Units(text), u"h\u20AC");
    EXPECT_EQ(Units(YString::FromUTF16Bytes(BytesOf({'o', 0, 'k', 0}))), u"ok");

    YMemoryStream out;
    YString().WriteShortUTF8(out);
    EXPECT_EQ(ContentBytes(out), (std::vector<uint8_t>{0, 0}));
    YMemoryStream e;
    Text(u"\u00E9").WriteShortUTF8(e);
    EXPECT_EQ(ContentBytes(e), (std::vector<uint8_t>{2, 0, 0xC3, 0xA9}));
    YMemoryStream big;
    YString::FromAnsiOrEmpty(std::string(70000, 'w').c_str()).WriteShortUTF8(big);
    EXPECT_EQ(big.GetSize(), 2 + 65535);
    EXPECT_EQ(ContentBytes(big)[0], 0xFF);
    EXPECT_EQ(ContentBytes(big)[1], 0xFF);
}

TEST(YEncodingTest, BulkLineReadingAndWritingMatchTheCodecExactly)
{
    // Plain runs, every line end, broken and overlong sequences, marks, surrogates and
    // zero bytes, then pseudo-random bytes; read through buffers of several sizes.
    std::vector<std::string> inputs = {
        std::string(40, 'a') + "\r\n\tb\rc\n\n\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z",
        "ab\xC3\ncd\xE2\x82\n\xC0\x8A|\xC0\x8D|\xC0\x80|\xEF\xBB\xBFx\x80\xBF\xF8\xFFy",
        std::string("a\0b\n", 4) + "\xF4\x8F\xBF\xBF" + std::string(3000, 'q') + "\n",
    };
    uint32_t state = 12345;
    std::string noise;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        const uint8_t byte = static_cast<uint8_t>(state >> 24);
        // Mostly text, with line ends and high bytes mixed in.
        noise.push_back(static_cast<char>((byte & 0x30) != 0 ? 0x20 + (byte & 0x3F) : byte));
    }
    inputs.push_back(noise);
    for (const std::string& input : inputs) {
        for (const int32_t bufferSize : {2, 7, 1024}) {
            SCOPED_TRACE(bufferSize);
            std::unique_ptr<YMemoryStream> a(MemoryStreamOf(input));
            std::unique_ptr<YMemoryStream> b(MemoryStreamOf(input));
            YTextReader perByte(*a, YString("utf-8"), bufferSize);
            YTextReader bulk(*b, YString("utf-8"), bufferSize);
            YString line;
            std::string storage;
            std::string_view bytes;
            while (bulk.ReadLineBytes(storage, bytes, 1 << 20)) {
                // Lines read together are joined by their line feeds.
                for (size_t start = 0;;) {
                    const size_t feed = std::min(bytes.find('\n', start), bytes.size());
                    const std::string_view piece = bytes.substr(start, feed - start);
                    ASSERT_TRUE(perByte.ReadLine(line));
                    // The byte form gives back the very units, counted alike.
                    std::u16string units(piece.size(), u'\0');
                    units.resize(YEncoding::Detail::UnitBytesToUnits(piece, units.data()));
                    ASSERT_EQ(units, Units(line));
                    ASSERT_EQ(YEncoding::Detail::CountUnitBytes(piece), units.size());
                    std::string again;
                    YEncoding::Detail::AppendUnitBytes(again, units.data(), units.size());
                    ASSERT_EQ(again, piece);
                    if (feed == bytes.size())
                        break;
                    start = feed + 1;
                }
            }
            EXPECT_FALSE(perByte.ReadLine(line));
        }
        // The writer's bulk path gives the codec's bytes.
        const YString text =
            UTF8Codec::Instance.Decode(YByteArray::CopyOf(input.data(), static_cast<int32_t>(input.size())));
        const std::u16string wide = Units(text) + u"\xD800" + std::u16string(2000, u'w') + u"\xDC00\xD83D\xDE00";
        YMemoryStream viaCodec;
        YMemoryStream viaBulk;
        {
            YTextWriter one(viaCodec, YString("utf-8"));
            one.WriteChars(Text(wide));
            YTextWriter two(viaBulk, YString("utf-8"));
            two.WriteUnits(wide.data(), wide.size());
        }
        EXPECT_EQ(Contents(viaBulk), Contents(viaCodec));
    }
}

TEST(YEncodingTest, BulkLineReadingStopsPastItsBound)
{
    std::unique_ptr<YMemoryStream> s(MemoryStreamOf(std::string(5000, 'x') + "\nnext\n"));
    YTextReader reader(*s, YString("utf-8"), 1024);
    std::string storage;
    std::string_view line;
    ASSERT_TRUE(reader.ReadLineBytes(storage, line, 100));
    EXPECT_GT(line.size(), 100u);
    EXPECT_LT(line.size(), 100u + 1024u);
}
