#include "core/YPath.h"
#include "core/YHexDigits.h"
#include "core/YObject.h"
#include "core/YUrl.h"
#include "core/YWords.h"
#include "system/YFile.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

std::vector<std::u16string> Parts(const YArray<YString>& list)
{
    std::vector<std::u16string> out;
    for (const YString& s : list)
        out.push_back(s.ToStdU16());
    return out;
}

std::vector<std::u16string> SplitOf(const char* text, char16_t separator)
{
    YArray<YString> parts;
    YString::BorrowStatic(text).Split(separator, parts);
    return Parts(parts);
}

std::vector<std::u16string> SplitByStringOf(const char* text, const char* separator)
{
    YArray<YString> parts;
    YString::BorrowStatic(text).SplitByString(YString::BorrowStatic(separator), parts);
    return Parts(parts);
}

using V = std::vector<std::u16string>;

} // namespace

TEST(YPath, PartsOfAPath)
{
    struct Case
    {
        const char* path;
        const char* directory;
        const char* fileName;
        const char* stripped;
        const char* extension;
        const char* removed;
    };
    const Case cases[] = {
        {"C:/x/preset.file.xml", "C:/x", "preset.file.xml", "preset.file", "xml", "C:/x/preset.file"},
        {"C:/a\\b/c", "C:/a", "b/c", "b/c", "", "C:/a\\b/c"}, // a '\' is looked for first
        {"C:/x.y/name", "C:/x.y", "name", "name", "", "C:/x.y/name"},
        {"name.txt", "", "name.txt", "name", "txt", "name"},
        {"C:", "", "C:", "C:", "", "C:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const YString p = YString::BorrowStatic(c.path);
        EXPECT_EQ(YPath::GetDirectoryPart(p), YString::BorrowStatic(c.directory));
        EXPECT_EQ(YPath::GetFileName(p), YString::BorrowStatic(c.fileName));
        EXPECT_EQ(YPath::StripExtension(p), YString::BorrowStatic(c.stripped));
        EXPECT_EQ(YPath::GetExtension(p), YString::BorrowStatic(c.extension));
        EXPECT_EQ(YPath::RemoveExtension(p), YString::BorrowStatic(c.removed));
    }
    EXPECT_EQ(YPath::ChangeExtension(YString("a/b.txt"), YString("xml")), YString("a/b.xml"));
    EXPECT_EQ(YPath::ChangeExtension(YString("a.b/c"), YString("xml")), YString("a.b/c.xml"));
    EXPECT_EQ(YPath::ChangeExtension(YString("c"), YString("xml")), YString("c.xml"));
}

TEST(YPath, NormalizeUsesForwardSlashesAndTheCurrentFolder)
{
    EXPECT_EQ(YPath::Normalize(YString()), YString());
    EXPECT_EQ(YPath::Normalize(YString("C:")), YString("C:"));
    EXPECT_EQ(YPath::Normalize(YString("C:\\Data\\")), YString("C:/Data"));
    const YString cwd = YFile::GetCurrentDirectory();
    ASSERT_EQ(cwd.GetAt(1), u':');
    EXPECT_EQ(YPath::Normalize(YString("sub\\x.txt")), cwd + "/sub/x.txt");
}

TEST(YPath, CombineRelativeResolvesLeadingDotDots)
{
    const char* cases[][3] = {
        {"C:/a/b", "../c", "C:/a/c"}, {"C:/a/b", "../../x", "C:/x"}, {"..", "..", "../.."},
        {"../", "../y", "../../y"},   {"C:/a/", "/b", "C:/a/b"},     {"", "x/y", "x/y"},
        {"C:/a", "", "C:/a"},         {"a", "../../z", "../z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + " + " + c[1]);
        EXPECT_EQ(YPath::CombineRelative(YString::BorrowStatic(c[0]), YString::BorrowStatic(c[1])),
                  YString::BorrowStatic(c[2]));
    }
}

TEST(YPath, RelativeToComparesPartsWithoutCase)
{
    const char* cases[][3] = {
        {"C:/a/b/c", "C:/a/x/y", "../../b/c"},
        {"C:/a", "C:/a/b", ".."},
        {"C:/A/b", "c:/a", "b"},
        {"D:/x", "C:/x", "D:/x"}, // no common first part
        {"C:/Same", "c:/same", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + " from " + c[1]);
        EXPECT_EQ(YPath::RelativeTo(YString::BorrowStatic(c[0]), YString::BorrowStatic(c[1])),
                  YString::BorrowStatic(c[2]));
    }
}

TEST(YStringSplit, KeepsOnlyTheEmptyPartsBetweenSeparators)
{
    EXPECT_EQ(SplitOf(",,a,,b,", u','), (V{u"a", u"", u"b"}));
    EXPECT_EQ(SplitOf("a,,,b", u','), (V{u"a", u"", u"", u"b"}));
    EXPECT_EQ(SplitOf(",,,", u','), V{});
    EXPECT_EQ(SplitOf("", u','), V{});
    EXPECT_EQ(SplitOf("C:/a/b", u'/'), (V{u"C:", u"a", u"b"}));

    YArray<YString> target;
    target.Add(YString("kept"));
    YString("x y").Split(u' ', target);
    EXPECT_EQ(Parts(target), (V{u"kept", u"x", u"y"}));
}

TEST(YStringSplit, ByStringFindsTheSeparatorWithoutCase)
{
    EXPECT_EQ(SplitByStringOf("aXXb", "xx"), (V{u"a", u"b"}));
    EXPECT_EQ(SplitByStringOf("xxa", "xx"), (V{u"", u"a"}));
    EXPECT_EQ(SplitByStringOf("axx", "xx"), (V{u"a"}));
    EXPECT_EQ(SplitByStringOf("abc", "-"), (V{u"abc"}));
    EXPECT_EQ(SplitByStringOf("", "-"), V{});
}

TEST(YWords, NormalizeJoinsNumbersToTheWordBefore)
{
    YArray<YString> words;
    YString("Band 2 Gain").Split(u' ', words);
    YNormalizeWords(words);
    EXPECT_EQ(Parts(words), (V{u"Band 2", u"Gain"}));

    YArray<YString> messy;
    YString("-- 12 x! 3").Split(u' ', messy);
    YNormalizeWords(messy);
    EXPECT_EQ(Parts(messy), (V{u"12", u"x 3"})); // a number that comes first stays a word
}

TEST(YWords, MatchWordsScoreCountsRunsOfEqualWords)
{
    EXPECT_EQ(YString("Band 1 Gain").MatchWordsScore(YString("band 1 gain")), 5);
    EXPECT_EQ(YString("Band 1 Gain").MatchWordsScore(YString("Band 1 Gain")), INT_MAX);
    EXPECT_EQ(YString("").MatchWordsScore(YString("x")), INT_MAX);
    EXPECT_EQ(YString("Gain").MatchWordsScore(YString("Freq Q")), 0);
    EXPECT_EQ(YString("Low Gain High").MatchWordsScore(YString("gain low x y")), 2);
}

TEST(YUrl, SplitIntoHostPathAndPort)
{
    struct Case
    {
        const char* address;
        const char* host;
        const char* path;
        uint16_t port;
    };
    const Case cases[] = {
        {"s://h:8080/x/y.php", "h", "/x/y.php", 8080},
        {"h", "h", "/", 80},
        {"HTTP://host:0/p", "host", "/p", 80},
        {"host:99", "host", "/", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        YString host, path;
        uint16_t port = 1;
        YSplitUrl(YString::BorrowStatic(c.address), host, path, port);
        EXPECT_EQ(host, YString::BorrowStatic(c.host));
        EXPECT_EQ(path, YString::BorrowStatic(c.path));
        EXPECT_EQ(port, c.port);
    }
}

TEST(YTextUtilities, JoinWithDashAndHexDigits)
{
    EXPECT_EQ(YJoinWithDash(YString("Gain"), YString("Left")), YString("Gain - Left"));
    EXPECT_EQ(YJoinWithDash(YString(), YString("Left")), YString("Left"));
    EXPECT_EQ(YJoinWithDash(YString("Gain"), YString()), YString("Gain"));
    EXPECT_EQ(YHexDigitValue(u'F'), 15);
    EXPECT_EQ(YHexDigitValue(u'a'), 10);
    EXPECT_EQ(YHexDigitValue(u'7'), 7);
    try {
        YHexDigitValue(u'g');
        FAIL() << "no exception";
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage(), YString("Invalid character to be converted to a number."));
        EXPECT_EQ(e.GetCode(), 0);
        EXPECT_TRUE(e.GetContext().IsEmpty());
    }
}

TEST(YTextUtilities, StreamAsHexAndAsText)
{
    YMemoryStream hex;
    const unsigned char bytes[] = {0x00, 0xFF, 0x1A};
    hex.Write(bytes, 3);
    YString text;
    EXPECT_EQ(hex.ReadAllHex(text, true), YString("00FF1A"));

    YMemoryStream plain;
    plain.Write("a\r\n\0b", 5);
    EXPECT_EQ(plain.ReadAllText(text, true), YString(u"a\n\nb"));
}
