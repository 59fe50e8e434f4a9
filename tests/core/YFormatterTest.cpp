#include "core/YFormatter.h"
#include "core/YObject.h"
#include "support/YFailureMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

YString Format1(const char* pattern, double value)
{
    return YFormatter(YString::BorrowStatic(pattern)).Arg(value).ToString();
}

} // namespace

TEST(YFormatter, ArgumentsFillPlaceholdersByNumber)
{
    EXPECT_EQ(YFormatter("{1} and {0}").Arg("a").Arg("b").ToString(), YString("b and a"));
    EXPECT_EQ(YFormatter("{0}{1}").Arg("a").Arg("b").ToString(), YString("ab"));
    EXPECT_EQ(YFormatter("{1}{0}").Arg("a").Arg("b").ToString(), YString("ba"));
    EXPECT_EQ(YFormatter("[{2}|{0}|{1}]").Arg("x").Arg(YString("y")).Arg(u"z").ToString(), YString("[z|x|y]"));
    EXPECT_EQ(YFormatter("Service \"{0}\" is not implemented.").Arg("Seek").ToString(),
              YString("Service \"Seek\" is not implemented."));
    EXPECT_EQ(YFormatter("SYSTEM EXCEPTION! {0}").Arg("YModule::DLLLoaded").ToString(),
              YString("SYSTEM EXCEPTION! YModule::DLLLoaded"));
}

TEST(YFormatter, NumberOptions)
{
    EXPECT_EQ(YFormatter("{0x;02}{1x;02}").Arg(10).Arg(255).ToString(), YString("0AFF"));
    EXPECT_EQ(Format1("{0;+.02}", 0.5), YString("+0.50"));
    EXPECT_EQ(Format1("{0;+.02}", 0.0), YString("0.00"));
    EXPECT_EQ(Format1("{0;+.02}", -0.5), YString("-0.50"));
    EXPECT_EQ(YFormatter("{0 5}").Arg(42).ToString(), YString("   42"));
    EXPECT_EQ(YFormatter("{0:04}").Arg(7).ToString(), YString("0007"));
    EXPECT_EQ(YFormatter("{0:04}").Arg(-7).ToString(), YString("-0007"));
    EXPECT_EQ(YFormatter("{1:02}:{0:02}").Arg(5).Arg(3).ToString(), YString("03:05"));
    EXPECT_EQ(Format1("{0}", 1.5), YString("1.5000"));
    EXPECT_EQ(Format1("{0;.1} dB", -3.25), YString("-3.2 dB"));
    EXPECT_EQ(Format1("{0.12}", 0.1), YString("0.1"));
    EXPECT_EQ(YFormatter("{0+}").Arg(uint64_t{3}).ToString(), YString("+3"));
    EXPECT_EQ(YFormatter("{0+}").Arg(uint64_t{0}).ToString(), YString("0"));
    EXPECT_EQ(YFormatter("{0+}").Arg(int64_t{-3}).ToString(), YString("-3"));
    EXPECT_EQ(YFormatter("{0x}").Arg(uint64_t{UINT64_MAX}).ToString(), YString("FFFFFFFFFFFFFFFF"));
}

TEST(YFormatter, BracesAndMissingArguments)
{
    EXPECT_EQ(YFormatter("{{").ToString(), YString("{"));
    EXPECT_EQ(YFormatter("{{{0}}}").Arg("x").ToString(), YString("{x}"));
    EXPECT_EQ(YFormatter("a}b").ToString(), YString("ab"));
    EXPECT_EQ(YFormatter("end}").ToString(), YString("end"));
    EXPECT_EQ(YFormatter("plain").Arg("extra").ToString(), YString("plain"));
    EXPECT_EQ(YFormatter("{0} and {1}").Arg("one").ToString(), YString("one and "));
    EXPECT_EQ(YFormatter("<{0}>").Arg(static_cast<const char*>(nullptr)).ToString(), YString("<>"));
    EXPECT_EQ(YFormatter("{0}-{1}").Arg(static_cast<const char*>(nullptr)).Arg("b").ToString(), YString("-b"));
}

TEST(YFormatter, PatternEndingInsideAPlaceholderThrows)
{
    for (const char* pattern : {"Value {0", "{", "{0;.2", "x {1:0"})
        EXPECT_EQ(YFailureMessage([pattern] { YFormatter formatter(YString::BorrowStatic(pattern)); }),
                  "Formatting string ends in an argument specification.")
            << pattern;
}

TEST(YFormatter, AtMostThirtyTwoPlaceholders)
{
    std::string pattern;
    for (int i = 0; i < 34; ++i)
        pattern += "{" + std::to_string(i) + "}.";
    YFormatter formatter{YString::CopyFromAnsi(pattern.c_str())};
    for (int i = 0; i < 34; ++i)
        formatter.Arg(i % 10);
    std::string expected;
    for (int i = 0; i < 34; ++i)
        expected += (i < 32 ? std::to_string(i % 10) : std::string()) + ".";
    EXPECT_EQ(formatter.ToString(), YString::CopyFromAnsi(expected.c_str()));
    // Numbers outside the records vanish without disturbing the others.
    EXPECT_EQ(YFormatter("{-1}{0}{999}").Arg("a").Arg("b").ToString(), YString("a"));
}

TEST(YFormatter, HandlesShareTheBlockAndResultsStayIntact)
{
    YFormatter first("{0}/{1}");
    first.Arg("a");
    const YString partial = first.ToString();
    YFormatter second(first);
    second.Arg("b");
    EXPECT_EQ(first.ToString(), YString("a/b")); // one block behind both handles
    EXPECT_EQ(partial, YString("a/"));
    second.Release();
    EXPECT_EQ(second.ToString(), YString());
    EXPECT_EQ(first.ToString(), YString("a/b"));
}

TEST(YFormatParser, ReadsFieldsBack)
{
    double gain = 0;
    YFormatParser::Create("{0;.2} dB", "-3.50 dB").Get(gain);
    EXPECT_DOUBLE_EQ(gain, -3.5);

    int ms = -1;
    YFormatParser::Create("{0} ms", "12 ms").Get(ms);
    EXPECT_EQ(ms, 12);

    YFormatParser percent = YFormatParser::Create("{0} %", "12.5 %");
    EXPECT_EQ(percent.GetField(0), YString("12.5"));
    EXPECT_EQ(percent.GetMatchedCount(), 1);

    YFormatParser none = YFormatParser::Create("x{0}", "abc");
    EXPECT_EQ(none.GetMatchedCount(), 0);

    int hours = -1, minutes = -1;
    int64_t hex = 0;
    YFormatParser::Create("{0}:{1} [{2x}]", "7:45 [ff]").Get(hours).Get(minutes).Get(hex);
    EXPECT_EQ(hours, 7);
    EXPECT_EQ(minutes, 45);
    EXPECT_EQ(hex, 255);

    short a = 5;
    char b = 5;
    YFormatParser::Create("{0}  {1}", "abc \t 9").Get(a).Get(b);
    EXPECT_EQ(a, 0); // nothing readable: 0, and reading ends
    EXPECT_EQ(b, 5);

    int unchanged = 9;
    YFormatParser::Create("{0}", "1").Get(unchanged).Get(unchanged = 9);
    EXPECT_EQ(unchanged, 9);

    EXPECT_EQ(YFailureMessage([] { YFormatParser::Create("v {0", "v 1"); }),
              "Formatting string ends in an argument specification.");
}

TEST(YFormatTimeMS, MillisecondTexts)
{
    struct Case
    {
        double seconds;
        const char* text;
    } cases[] = {{0, "0 ms"},           {0.25, "250 ms"},  {0.0025, "2.5 ms"}, {0.00025, "0.25 ms"},
                 {0.00005, "0.050 ms"}, {0.0125, "13 ms"}, {-0.25, "-250 ms"}, {1.0, "1000 ms"}};
    for (const Case& c : cases)
        EXPECT_EQ(YFormatTimeMS(c.seconds), YString::BorrowStatic(c.text)) << c.seconds;
}
