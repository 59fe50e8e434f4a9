#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/YCodePages.h"
#include "core/YObject.h"
#include "support/YByteTestSupport.h"
#include "system/YMemoryStream.h"

using namespace YEncoding;
using namespace YByteTestSupport;

namespace {

char16_t DecodeOne(const char* encoding, uint8_t byte)
{
    YString text = GetCodec(YString::BorrowStatic(encoding)).Decode(BytesOf({byte}));
    return text.GetLength() == 1 ? text.GetAt(0) : char16_t(0);
}

std::string NoCodecMessage(const char* name)
{
    try {
        GetCodec(YString::BorrowStatic(name));
    } catch (const YException& e) {
        EXPECT_EQ(e.GetCode(), 0);
        return e.GetMessage().ToStdString();
    }
    return "no exception";
}

} // namespace

TEST(YCodePagesTest, UndefinedBytesPerPageMatchTheTable)
{
    const int expected[kCodePageCount] = {0, 0,  0, 7, 0, 0, 45, 6, 38, 0, 0,  0, 0, 0,
                                          0, 31, 0, 5, 1, 5, 17, 7, 23, 0, 12, 9, 0, 33};
    int names = 0;
    std::set<std::string> seen;
    for (int k = 0; k < kCodePageCount; ++k) {
        const CodePage& page = gCodePages[k];
        int undefined = 0;
        for (char16_t c : page.upper)
            undefined += c == 0xFFFD;
        EXPECT_EQ(undefined, expected[k]) << page.names[0];
        for (const char* name : page.names) {
            if (!name)
                break;
            std::string lower(name);
            for (char& ch : lower)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_TRUE(seen.insert(lower).second) << name;
            ++names;
        }
    }
    EXPECT_EQ(names, 72);
    GetCodec(YString("latin2"));
    EXPECT_EQ(CodecRegistry::GetCount(), 72);
}

TEST(YCodePagesTest, DecodesTheNamedBytes)
{
    struct Case
    {
        const char* encoding;
        uint8_t byte;
        char16_t expected;
    };
    const Case cases[] = {
        {"windows-1252", 0x80, 0x20AC}, {"windows-1252", 0x81, 0xFFFD}, {"ISO-8859-1", 0x80, 0x20AC},
        {"ISO-8859-1", 0x81, 0xFFFD},   {"ISO-8859-7", 0xA4, 0xFFFD},   {"ISO-8859-7", 0xA5, 0xFFFD},
        {"ISO-8859-7", 0xAA, 0xFFFD},   {"ISO-8859-8", 0xAF, 0x203E},   {"ISO-8859-8", 0xFD, 0xFFFD},
        {"roman8", 0x85, 0xFFFD},       {"hp-roman8", 0xA1, 0x00C0},    {"Apple Roman", 0xDB, 0x20AC},
        {"ISO-8859-2", 0x85, 0x0085},   {"KOI8-R", 0xD6, 0x0436},       {"KOI8-RU", 0xA4, 0x0454},
        {"CP1251", 0xC0, 0x0410},       {"IBM866", 0x80, 0x0410},       {"ISO 8859-8-I", 0xE0, 0x05D0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeOne(c.encoding, c.byte), c.expected) << c.encoding << " " << int(c.byte);
    // Bytes below 0x80 are themselves; decoding stops at a zero byte.
    EXPECT_EQ(GetCodec(YString("latin5")).Decode(BytesOf({'a', 0xFD, 0, 'b'})).ToStdU16(), u"a\u0131");
}

TEST(YCodePagesTest, EncodesThroughTheReverseMap)
{
    const Codec& koi8 = GetCodec(YString("KOI8-R"));
    EXPECT_EQ(ToVector(koi8.Encode(YString(u"\u0436x\u00E9"), false)), (std::vector<uint8_t>{0xD6, 'x'}));
    const Codec& cp1252 = GetCodec(YString("windows-1252"));
    EXPECT_EQ(ToVector(cp1252.Encode(YString(u"\u20AC\u4E00!"), true)), (std::vector<uint8_t>{0x80, '!', 0}));

    YMemoryStream out;
    {
        YTextWriter writer(out, YString("cp1252"));
        writer.WriteLine(YString(u"\u20AC\u00E9"));
    }
    EXPECT_EQ(ContentBytes(out), (std::vector<uint8_t>{0x80, 0xE9, 0x0A}));
}

TEST(YCodePagesTest, EveryDefinedByteRoundTrips)
{
    for (int k = 0; k < kCodePageCount; ++k) {
        const CodePage& page = gCodePages[k];
        const Codec& codec = GetCodec(YString::BorrowStatic(page.names[0]));
        std::vector<uint8_t> bytes;
        for (int b = 0x80; b < 0x100; ++b)
            if (page.upper[b - 0x80] != 0xFFFD)
                bytes.push_back(static_cast<uint8_t>(b));
        YString text = codec.Decode(BytesOf(bytes));
        EXPECT_EQ(ToVector(codec.Encode(text, false)), bytes) << page.names[0];
    }
}

TEST(YCodePagesTest, NamesCompareWithoutCase)
{
    const Codec& latin2 = GetCodec(YString("latin2"));
    EXPECT_EQ(&GetCodec(YString("LATIN2")), &latin2);
    EXPECT_EQ(&GetCodec(YString(u"Latin2")), &latin2);
    EXPECT_EQ(&GetCodec(YString("ISO-8859-2")), &latin2);
    EXPECT_EQ(latin2.GetName(), YString("ISO-8859-2"));
    EXPECT_EQ(GetCodec(YString("cp1251")).GetName(), YString("windows-1251"));
    EXPECT_EQ(GetCodec(YString("CP1251")).GetName(), YString("windows-1251"));

    EXPECT_EQ(NoCodecMessage("ascii"), "No codec found for encoding ascii.");
    EXPECT_EQ(NoCodecMessage("latin1"), "No codec found for encoding latin1.");
    EXPECT_EQ(NoCodecMessage("ISO-8859-8-I"), "No codec found for encoding ISO-8859-8-I.");
}

TEST(YCodePagesTest, RegistryFillsOnceUnderConcurrentLookups)
{
    CodecRegistry::Empty();
    ASSERT_FALSE(CodecRegistry::IsFilled());
    const int32_t before = CodecRegistry::GetFillCount();
    std::vector<std::thread> threads;
    std::vector<const Codec*> found(8, nullptr);
    std::vector<int> encoded(8, -1);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            const Codec& codec = GetCodec((i % 2 ? YString("KOI8-R") : YString("koi8-r")));
            found[i] = &codec;
            YByteArray bytes = codec.Encode(YString(u"\u0436"), false);
            encoded[i] = bytes.GetSize() == 1 ? bytes.GetData()[0] : -1;
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(CodecRegistry::GetFillCount(), before + 1);
    EXPECT_EQ(CodecRegistry::GetCount(), 72);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(found[i], found[0]);
        EXPECT_EQ(encoded[i], 0xD6);
    }
}

TEST(YCodePagesTest, EmptiedRegistryFillsAgainOnDemand)
{
    const Codec& before = GetCodec(YString("latin2"));
    before.Encode(YString(u"\u0104"), false);
    CodecRegistry::Empty();
    EXPECT_FALSE(CodecRegistry::IsFilled());
    EXPECT_EQ(gCodePages[2].reverse.count.load(), 0);
    const Codec& after = GetCodec(YString("latin2"));
    EXPECT_EQ(&after, &before);
    EXPECT_EQ(ToVector(after.Encode(YString(u"\u0104"), false)), (std::vector<uint8_t>{0xA1}));
    EXPECT_EQ(gCodePages[2].reverse.count.load(), 128);
}
