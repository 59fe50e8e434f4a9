#include "system/YDateTime.h"
#include "core/YObject.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

YDateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0)
{
    YDateTime t;
    t.year = static_cast<int16_t>(y);
    t.month = static_cast<int8_t>(mo);
    t.day = static_cast<int8_t>(d);
    t.hour = static_cast<int8_t>(h);
    t.minute = static_cast<int8_t>(mi);
    t.second = static_cast<int8_t>(s);
    t.microsecond = us;
    return t;
}

} // namespace

TEST(YDateTime, WritesAndParsesBack)
{
    const YDateTime t = Make(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(t.ToText(), YString("2024-03-05 07:08:09"));
    EXPECT_EQ(YParseDateTime(YString("2024-03-05 07:08:09")), t);
    EXPECT_EQ(YParseDateTime(YString(" \r\n\t2024-03-05 07:08:09\n ")), t);
    EXPECT_EQ(Make(7, 1, 2).DateToText(), YString("0007-01-02"));
    EXPECT_EQ(Make(2024, 3, 5, 7, 8, 9, 250000).TimeToText(true), YString("07:08:09.250000"));
    EXPECT_EQ(Make(2024, 3, 5, 7, 8, 9, 5000).TimeToText(true), YString("07:08:09.5000"));
    EXPECT_EQ(YParseDateTime(YString("2024-03-05 07:08:09.250000")).microsecond, 250000);
}

TEST(YDateTime, ParsingWithoutASpaceThrows)
{
    try {
        YParseDateTime(YString("2024-03-05"));
        FAIL() << "no exception";
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage(), YString("Invalid datetime format."));
        EXPECT_EQ(e.GetCode(), 0);
        EXPECT_TRUE(e.GetContext().IsEmpty());
    }
}

TEST(YDateTime, FieldsThatCannotBeReadKeepTheirStartingValues)
{
    EXPECT_EQ(YParseDateTime(YString("2024-3 1:2")), Make(2024, 3, 1, 1, 2, 0));
    // A field without a digit becomes 0 and ends the reading.
    EXPECT_EQ(YParseDateTime(YString("x-03-05 07:08:09")), Make(0, 1, 1, 7, 8, 9));
}

TEST(YDateTime, DayOfYear)
{
    EXPECT_EQ(Make(2024, 3, 1).DayOfYear(), 60);
    EXPECT_EQ(Make(2023, 3, 1).DayOfYear(), 59);
    EXPECT_EQ(Make(1900, 3, 1).DayOfYear(), 59);
    EXPECT_EQ(Make(2000, 3, 1).DayOfYear(), 60);
    EXPECT_EQ(Make(2023, 13, 1).DayOfYear(), 334); // a month of 13 counts as December
    EXPECT_EQ(Make(2023, 0, 1).DayOfYear(), 0);
    EXPECT_FALSE(YDateTime::IsLeapYear(0));
    EXPECT_FALSE(YDateTime::IsLeapYear(-4));
}

TEST(YDateTime, SecondsSinceYearOne)
{
    EXPECT_EQ(Make(1, 1, 1).ToSeconds(), 0);
    EXPECT_EQ(Make(2000, 1, 1).ToSeconds(), 63082281600);
    EXPECT_EQ(Make(2000, 1, 1, 0, 0, 1, 7).ToMicroseconds(), 63082281601000007);
    YDateTime t = Make(1999, 5, 5, 5, 5, 5, 5);
    t.FromSeconds(63082281600);
    EXPECT_EQ(t, Make(2000, 1, 1));
    t.FromSeconds(63082281600 + 86400 * 59 + 3661);
    EXPECT_EQ(t, Make(2000, 2, 29, 1, 1, 1));
}

TEST(YDateTime, FromDaysInvertsTheDayCountAcrossTheSupportedRange)
{
    const int32_t first = static_cast<int32_t>(Make(1509, 1, 1).ToSeconds() / 86400);
    const int32_t last = static_cast<int32_t>(Make(3015, 12, 31).ToSeconds() / 86400);
    YDateTime previous;
    previous.FromDays(first - 1);
    EXPECT_EQ(previous, Make(1508, 12, 31));
    for (int32_t d = first; d <= last; ++d) {
        YDateTime t;
        t.FromDays(d);
        ASSERT_EQ(t.ToSeconds() / 86400, d) << t.ToText().ToStdString();
        ASSERT_TRUE(t.day == previous.day + 1 || t.day == 1) << t.ToText().ToStdString();
        previous = t;
    }
    EXPECT_EQ(previous, Make(3015, 12, 31));
}

TEST(YDateTime, SystemClock)
{
    const int64_t epoch = Make(1970, 1, 1).ToSeconds();
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    const YDateTime utc = YDateTime::GetSystemTime();
    EXPECT_LE(std::abs(utc.ToSeconds() - epoch - now), 2);
    EXPECT_GE(utc.microsecond, 0);
    EXPECT_LT(utc.microsecond, 1000000);
    EXPECT_EQ(utc.microsecond % 1000, 0);
    const YDateTime local = YDateTime::GetLocalTime();
    EXPECT_LE(std::abs(local.ToSeconds() - utc.ToSeconds()), 15 * 3600);
}
