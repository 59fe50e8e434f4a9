#include "core/YString.h"
#include "core/YCharClass.h"
#include "core/YObject.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

YString Wide(const char16_t* text)
{
    return YString(text);
}

} // namespace

// --- Representation and sharing ---

TEST(YStringSharing, EmptyStringsBorrowTheOneEmptyLiteral)
{
    const YString cases[] = {YString(), YString(static_cast<const char*>(nullptr)),
                             YString(static_cast<const char16_t*>(nullptr)), YString::FromAnsiOrEmpty(nullptr),
                             YString("abc").Mid(1, 0)};
    for (const YString& s : cases) {
        EXPECT_TRUE(s.IsLiteral());
        EXPECT_EQ(s.LiteralData(), YEmptyLiteral);
        EXPECT_EQ(s.GetLength(), 0);
    }
    YString cleared = Wide(u"xyz");
    cleared.Clear();
    EXPECT_EQ(cleared.LiteralData(), YEmptyLiteral);
}

TEST(YStringSharing, LiteralIsBorrowedAndCopiesStayBorrowed)
{
    static const char text[] = "hello";
    YString a = YString::BorrowStatic(text);
    YString b(a);
    EXPECT_TRUE(a.IsLiteral());
    EXPECT_TRUE(b.IsLiteral());
    EXPECT_EQ(a.LiteralData(), text); // no copy of the characters
    EXPECT_EQ(b.LiteralData(), text);
    EXPECT_EQ(a.GetRefCount(), 0);

    b += "!";
    EXPECT_FALSE(b.IsLiteral());
    EXPECT_EQ(b, YString("hello!"));
    EXPECT_TRUE(a.IsLiteral());
    EXPECT_EQ(a.LiteralData(), text);
    EXPECT_EQ(a, YString("hello"));
}

TEST(YStringSharing, CopySharesTheBlockAndWritingOneLeavesTheOther)
{
    YString a = YString::CopyFromAnsi("shared");
    YString b(a);
    YString c;
    c = a;
    EXPECT_TRUE(a.SharesWith(b));
    EXPECT_TRUE(a.SharesWith(c));
    EXPECT_EQ(a.GetRefCount(), 3);

    b.Append(" text");
    EXPECT_FALSE(a.SharesWith(b));
    EXPECT_EQ(a, YString("shared"));
    EXPECT_EQ(b, YString("shared text"));
    EXPECT_EQ(a.GetRefCount(), 2);

    c.Delete(0, 1);
    c.InsertChar(0, u'S');
    EXPECT_EQ(a, YString("shared"));
    EXPECT_EQ(c, YString("Shared"));
    EXPECT_EQ(a.GetRefCount(), 1);
}

TEST(YStringSharing, SelfAssignmentAndSelfAppendKeepTheText)
{
    YString a = Wide(u"ab");
    YString& alias = a;
    a = alias;
    EXPECT_EQ(a, YString("ab"));
    a += a;
    EXPECT_EQ(a, YString("abab"));
    YString shared(a);
    a += shared;
    EXPECT_EQ(a, YString("abababab"));
    EXPECT_EQ(shared, YString("abab"));
    a.Insert(1, a);
    EXPECT_EQ(a, YString("aababababbababab"));
    YString b = Wide(u"xy");
    b.AppendChars(b.WideData(), 2); // buffer inside its own block
    EXPECT_EQ(b, YString("xyxy"));
}

TEST(YStringSharing, CapacityIsTwiceTheUnitsPlusEightRaisedToAPowerOfTwo)
{
    struct Case
    {
        int characters;
        int capacity;
    } cases[] = {{0, 16}, {3, 16}, {4, 32}, {11, 32}, {12, 64}, {100, 256}, {1000, 2048}, {1019, 2048}, {1020, 4096}};
    for (const Case& c : cases) {
        YString s;
        s.AppendRepeated(u'x', c.characters == 0 ? 0 : c.characters);
        if (c.characters == 0)
            s = YString::FromChar(0);
        EXPECT_EQ(s.GetCapacityBytes(), c.capacity) << c.characters << " characters";
    }
    // Growth by appends follows the same rule and never shrinks.
    YString grown;
    for (int i = 0; i < 20; ++i)
        grown.Append("a");
    EXPECT_EQ(grown.GetCapacityBytes(), 64);
    grown.Delete(0, 19);
    EXPECT_EQ(grown.GetCapacityBytes(), 64);
}

TEST(YStringSharing, CopiesAcrossThreadsBalanceTheCount)
{
    const YString original = YString::CopyFromAnsi("threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                YString copy(original);
                YString other;
                other = copy;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(original.GetRefCount(), 1);
}

TEST(YStringSharing, MoveLeavesTheSourceEmpty)
{
    YString a = YString::CopyFromAnsi("moved");
    YString b(std::move(a));
    EXPECT_EQ(b, YString("moved"));
    EXPECT_EQ(b.GetRefCount(), 1);
    EXPECT_TRUE(a.IsEmpty()); // NOLINT(bugprone-use-after-move): defined state
}

// --- Characters ---

TEST(YStringChars, HighBytesSignExtendAndNarrowBack)
{
    static const char text[] = "caf\xE9";
    YString s = YString::BorrowStatic(text);
    EXPECT_EQ(s.GetAt(3), u'\xFFE9');
    EXPECT_EQ(YString::CopyFromAnsi(text).GetAt(3), u'\xFFE9');
    EXPECT_EQ(s.ToFourCC(), 0xE9666163u);
    EXPECT_EQ(Wide(u"ab").ToFourCC(), 0x6261u);
}

TEST(YStringChars, FromCharAndInterop)
{
    EXPECT_EQ(YString::FromChar(u'q'), YString("q"));
    YString zero = YString::FromChar(0);
    EXPECT_FALSE(zero.IsLiteral());
    EXPECT_TRUE(zero.IsEmpty());

    YString literal("abc");
    EXPECT_EQ(literal.View(), std::u16string_view(u"abc"));
    EXPECT_FALSE(literal.IsLiteral()); // widened in place
    EXPECT_EQ(Wide(u"\u00e9t\u00e9").ToStdString(), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(YString("x") <=> YString("y"), std::strong_ordering::less);
    EXPECT_TRUE(Wide(u"abc") == "abc");
    EXPECT_TRUE("abd" != Wide(u"abc"));
    EXPECT_TRUE(YString("ab") < Wide(u"abc"));
    EXPECT_EQ(std::hash<YString>()(YString("abc")), std::hash<YString>()(Wide(u"abc")));
    std::unordered_set<YString> set{YString("one"), Wide(u"one"), YString("two")};
    EXPECT_EQ(set.size(), 2u);
}

// --- Editing ---

TEST(YStringEdit, InsertDeleteAndReplace)
{
    YString s = Wide(u"abcd");
    s.Delete(1, 10);
    EXPECT_EQ(s, YString("a"));
    s.Delete(-1, 1);
    s.Delete(1, 1);
    s.Delete(0, 0);
    EXPECT_EQ(s, YString("a"));

    YString ab("ab");
    ab.InsertChar(99, u'c');
    EXPECT_EQ(ab, YString("abc"));
    ab.Insert(1, "--");
    EXPECT_EQ(ab, YString("a--bc"));
    ab.Insert(50, "!");
    EXPECT_EQ(ab, YString("a--bc!"));

    YString path("a/b");
    EXPECT_EQ(path.ReplaceChar(u'/', "//"), 1);
    EXPECT_EQ(path, YString("a//b"));
    EXPECT_EQ(path.ReplaceChar(u'z', "y"), 0);

    YString text("One one ONE two");
    EXPECT_EQ(text.ReplaceAllNoCase("one", "oneone"), 3);
    EXPECT_EQ(text, YString("oneone oneone oneone two"));
    EXPECT_EQ(text.ReplaceAllNoCase("", "x"), 0);

    YString lines("a");
    lines.AppendNewLine().Append("b");
    lines.AppendRepeated(u'-', 3);
    EXPECT_EQ(lines, YString("a\nb---"));
    EXPECT_EQ(YString("x") + YString("y"), YString("xy"));
    EXPECT_EQ("x" + Wide(u"y"), YString("xy"));
}

TEST(YStringEdit, CaseTrimAndCleanUp)
{
    EXPECT_EQ(YString("aZ\xE9").ToUpper(), YString("AZ\xE9"));
    EXPECT_EQ(YString("aZ").ToLower(), YString("az"));

    const YString padded("  \t x y \n");
    EXPECT_EQ(padded.Trimmed(), YString("x y"));
    EXPECT_EQ(padded, YString("  \t x y \n")); // the source is unchanged

    struct Case
    {
        void (YString::*edit)();
        const char* text;
        const char* expected;
    } cases[] = {
        {&YString::TrimLeft, "  \t x y \n", "x y \n"},
        {&YString::TrimRight, "x y \n", "x y"},
        {&YString::Trim, " \x01 ", ""},
        {&YString::TrimLeftNumber, "  12 Piano", "Piano"},
        {&YString::TrimRightNumber, "Band 12", "Band"},
        {&YString::RemoveControlChars, "a\r\nb\tc\x01", "a\nb\tc"},
        {&YString::RemoveBlanks, " a b\tc ", "abc"},
        {&YString::ControlsToSpaces, "a\tb\nc", "a b c"},
    };
    for (const Case& c : cases) {
        // Literal and owned forms both edit; a shared block is never changed.
        YString literal = YString::BorrowStatic(c.text);
        YString owned = YString::CopyFromAnsi(c.text);
        const YString other(owned);
        (literal.*c.edit)();
        (owned.*c.edit)();
        EXPECT_EQ(literal, YString::BorrowStatic(c.expected)) << c.text;
        EXPECT_EQ(owned, YString::BorrowStatic(c.expected)) << c.text;
        EXPECT_EQ(other, YString::BorrowStatic(c.text)) << c.text;
    }

    YString filtered("a-1.b c");
    filtered.KeepAllowed(YCharFilter::AlphaStrictFilter::Instance);
    EXPECT_EQ(filtered, YString("a1bc"));
}

TEST(YStringEdit, MidSharesOrCopies)
{
    YString abc = Wide(u"abc");
    YString whole = abc.Mid(0, 1000);
    EXPECT_TRUE(whole.SharesWith(abc));
    EXPECT_EQ(abc.Mid(3, 1), YString());
    EXPECT_EQ(abc.Mid(4, 1), YString());
    EXPECT_EQ(abc.Mid(-1, 1), YString());
    EXPECT_EQ(abc.Mid(1, 1), YString("b"));
    YString literal("abc");
    EXPECT_TRUE(literal.Mid(0, 3).IsLiteral());
    EXPECT_EQ(literal.Mid(1, 5), YString("bc"));
}

// --- Searching and comparing ---

TEST(YStringSearch, FindAndReverseFind)
{
    YString s("abcabc");
    EXPECT_EQ(s.Find(u'c'), 2);
    EXPECT_EQ(s.Find(u'c', 3), 5);
    EXPECT_EQ(s.Find(u'c', 6), -1);
    EXPECT_EQ(s.ReverseFind(u'a', 100), 3);
    EXPECT_EQ(s.ReverseFind(u'a', 2), 0);
    EXPECT_EQ(s.ReverseFind(u'a', -1), -1);
    EXPECT_EQ(s.FindNoCase("BCA"), 1);
    EXPECT_EQ(s.FindNoCase("bc", 2), 4);
    EXPECT_EQ(s.FindNoCase("bc", 7), -1);
    EXPECT_EQ(s.FindNoCase(""), -1);
    EXPECT_EQ(s.FindNoCase("abcabcd"), -1);
    EXPECT_TRUE(YString("0123").IsAllDigits());
    EXPECT_TRUE(YString().IsAllDigits());
    EXPECT_FALSE(YString("12a").IsAllDigits());
}

TEST(YStringSearch, HashIgnoresTheCaseOfLetters)
{
    EXPECT_EQ(YString("Abc").HashNoCase(), Wide(u"aBC").HashNoCase());
    EXPECT_EQ(YString().HashNoCase(), 0);
    EXPECT_EQ(YString("a").HashNoCase(), 'a');
    EXPECT_EQ(YString("ab").HashNoCase(), 'a' ^ ('b' << 1));
    const YString longer("A rather long parameter name");
    EXPECT_EQ(longer.HashNoCase(), longer.ToLower().HashNoCase());
    EXPECT_NE(YString("Input Gain").HashNoCase(), YString("Output Gain").HashNoCase());
}

TEST(YStringSearch, CompareRegionFoldsAccentsAndCase)
{
    const YString ecoleWide = Wide(u"\u00c9cole");
    EXPECT_EQ(YString::CompareRegion(ecoleWide, 0, "ecole", 0, YString::WholeString), 0);
    EXPECT_LT(YString::CompareRegionCase(ecoleWide, 0, "ecole", 0, YString::WholeString), 0);
    EXPECT_LT(YString::CompareRegion("abc", 0, Wide(u"abcd"), 0, YString::WholeString), 0);
    EXPECT_GT(YString::CompareRegion(Wide(u"abcd"), 0, "abc", 0, YString::WholeString), 0);
    EXPECT_EQ(YString::CompareRegion("abX", 0, "abY", 0, 2), 0);
    EXPECT_EQ(YString::CompareRegion("xxITEM", 2, Wide(u"item"), 0, YString::WholeString), 0);
    EXPECT_EQ(YString::CompareRegion("Value", 0, "VALUE", 0, YString::WholeString), 0);
    // A sign-extended byte sorts after every UTF-16 letter, as an unsigned unit.
    EXPECT_GT(YString::CompareRegion("\xE9", 0, Wide(u"\u00e9"), 0, YString::WholeString), 0);
}

// --- Numbers ---

TEST(YStringNumbers, ToInt64ReadsTheLeadingNumber)
{
    struct Case
    {
        const char* text;
        int base;
        int64_t value;
        int used;
    } cases[] = {
        {"12abc", 10, 12, 2}, {"-", 10, 0, 1},      {"+5", 10, 0, 0},
        {"ff", 16, 255, 2},   {"FF", 16, 255, 2},   {"-10", 16, -16, 3},
        {"9", 8, 0, 0},       {"1f", 10, 1, 1},     {"", 10, 0, 0},
        {" 1", 10, 0, 0},     {"-42x", 10, -42, 3}, {"18446744073709551617", 10, 1, 20}, // wraps in 64 bits
    };
    for (const Case& c : cases) {
        int used = -1;
        EXPECT_EQ(YString::BorrowStatic(c.text).ToInt64(c.base, &used), c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
        EXPECT_EQ(YString::CopyFromAnsi(c.text).ToInt64(c.base), c.value) << c.text;
    }
}

TEST(YStringNumbers, IntegersToText)
{
    EXPECT_EQ(YString::FromInteger(-5, 10, 3, u'0'), YString("-005"));
    EXPECT_EQ(YString::FromInteger(-5, 10, 3, u' '), YString("-  5"));
    EXPECT_EQ(YString::FromInteger(0), YString("0"));
    EXPECT_EQ(YString::FromInteger(255, 16), YString("FF"));
    EXPECT_EQ(YString::FromInteger(1234, 10, 2), YString("1234"));
    EXPECT_EQ(YString::FromInteger(INT64_MIN), YString("-9223372036854775808"));
    EXPECT_EQ(YString::FromUInt64(UINT64_MAX, 16), YString("FFFFFFFFFFFFFFFF"));
    EXPECT_EQ(YString::FromInt(-7, 10, 4), YString("-0007"));
    EXPECT_EQ(YString::ToHex8(0xABCu), YString("00000ABC"));
    EXPECT_EQ(YString::FromInteger(5, 2, 62).GetLength(), 62);
    // The longest texts: 64 binary digits, with the sign in front.
    EXPECT_EQ(YString::FromInteger(INT64_MIN, 2), YString::CopyFromAnsi(("-1" + std::string(63, '0')).c_str()));
    EXPECT_EQ(YString::FromInteger(INT64_MIN, 2, 62, u' ').GetLength(), 65);
    EXPECT_EQ(YString::FromUInt64(UINT64_MAX, 2).GetLength(), 64);
}

class YStringLocaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        saved_ = current ? current : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
            if (std::setlocale(LC_ALL, name)) {
                commaLocale_ = true;
                break;
            }
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

    bool commaLocale_ = false;
    std::string saved_;
};

// Runs with a comma-decimal process locale when one is installed: number text must not care.
TEST_F(YStringLocaleTest, DoublesIgnoreTheProcessLocale)
{
    if (!commaLocale_)
        GTEST_SKIP() << "no comma-decimal locale installed";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(YString::FromDouble(1.5, 2), YString("1.50"));
    EXPECT_EQ(YString::FromDouble(0.25, 12), YString("0.25"));
    EXPECT_DOUBLE_EQ(YString("2.5").ToDouble(), 2.5);
    EXPECT_DOUBLE_EQ(Wide(u"2.5").ToDouble(), 2.5);
    EXPECT_EQ(YString::FormatPrintf("%.2f", 1.5), YString("1.50"));
}

TEST(YStringNumbers, DoublesToText)
{
    struct Case
    {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {1.5, 2, "1.50"},      {2.0, 4, "2.0000"},     {2.0, 10, "2"},        {1.5, 12, "1.5"},
        {0.25, 6, "0.250000"}, {-1.0, 6, "-1.000000"}, {1e-7, 6, "0.000000"}, {1234567.0, 0, "1234567"},
        {0.1, 12, "0.1"},      {1e20, 12, "1e+20"},    {-0.5, 2, "-0.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YString::FromDouble(c.value, static_cast<uint8_t>(c.digits)), YString::BorrowStatic(c.text))
            << c.value << " with " << c.digits;
    EXPECT_EQ(YString::FromDouble(1e300, 9).GetLength(), 311);
}

TEST(YStringNumbers, ToDoubleReadsLikeAtof)
{
    struct Case
    {
        const char* text;
        double value;
    } cases[] = {{"  1.5e3xyz", 1500.0}, {"abc", 0.0}, {"-3.50 dB", -3.5}, {"+2", 2.0}, {"", 0.0}, {".5", 0.5}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(YString::BorrowStatic(c.text).ToDouble(), c.value) << c.text;
        EXPECT_DOUBLE_EQ(YString::CopyFromAnsi(c.text).ToDouble(), c.value) << c.text;
    }
    // A non-ASCII unit ends the number; it is not read as its low byte.
    EXPECT_DOUBLE_EQ(Wide(u"2\u0131").ToDouble(), 2.0);
    YString longText;
    longText.AppendRepeated(u' ', 300);
    longText.Append("7.25");
    EXPECT_DOUBLE_EQ(longText.ToDouble(), 7.25);
}

TEST(YStringNumbers, FormatPrintfCutsAt8191Bytes)
{
    EXPECT_EQ(YString::FormatPrintf("%d-%s", 7, "x"), YString("7-x"));
    const std::string big(10000, 'z');
    EXPECT_EQ(YString::FormatPrintf("%s", big.c_str()).GetLength(), 8191);
}
