#include "system/YDateTime.h"

#include "core/YFormatter.h"
#include "core/YObject.h"
#include "core/YTranslate.h"
#include "platform/win32/systime.h"

namespace {

const int32_t kDaysBefore[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

// Days from 0001-01-01 to the first day of the year (integer divisions toward zero).
int64_t DaysBeforeYear(int64_t year)
{
    const int64_t b = year - 1;
    return 365 * b + b / 4 - b / 100 + b / 400;
}

YDateTime FromSystem(const SYSTEMTIME& st)
{
    YDateTime t;
    t.year = static_cast<int16_t>(st.wYear);
    t.month = static_cast<int8_t>(st.wMonth);
    t.day = static_cast<int8_t>(st.wDay);
    t.hour = static_cast<int8_t>(st.wHour);
    t.minute = static_cast<int8_t>(st.wMinute);
    t.second = static_cast<int8_t>(st.wSecond);
    t.microsecond = static_cast<int32_t>(st.wMilliseconds) * 1000;
    return t;
}

} // namespace

bool YDateTime::IsLeapYear(int32_t year)
{
    return year > 0 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

YDateTime YDateTime::GetSystemTime()
{
    SYSTEMTIME st;
    ::GetSystemTime(&st);
    return FromSystem(st);
}

YDateTime YDateTime::GetLocalTime()
{
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    return FromSystem(st);
}

int32_t YDateTime::DayOfYear() const
{
    const int m = month > 12 ? 12 : (month < 1 ? 1 : month);
    return day + kDaysBefore[IsLeapYear(year) ? 1 : 0][m - 1] - 1;
}

int64_t YDateTime::ToSeconds() const
{
    const int64_t days = DayOfYear() + DaysBeforeYear(year);
    return days * 86400 + static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
}

int64_t YDateTime::ToMicroseconds() const
{
    return ToSeconds() * 1000000 + microsecond;
}

void YDateTime::FromSeconds(int64_t seconds)
{
    const int64_t days = seconds / 86400;
    const int64_t r = seconds % 86400;
    hour = static_cast<int8_t>(r / 3600);
    minute = static_cast<int8_t>((r / 60) % 60);
    second = static_cast<int8_t>(r % 60);
    microsecond = 0;
    FromDays(static_cast<int32_t>(days));
}

void YDateTime::FromDays(int32_t days)
{
    // Estimate the year, then correct it: exact for every day count from 0 up.
    int64_t y = static_cast<int64_t>(days) * 400 / 146097 + 1;
    while (y > -32768 && DaysBeforeYear(y) > days)
        --y;
    while (y < 32767 && DaysBeforeYear(y + 1) <= days)
        ++y;
    const int32_t dayOfYear = static_cast<int32_t>(days - DaysBeforeYear(y));
    const int32_t* before = kDaysBefore[IsLeapYear(static_cast<int32_t>(y)) ? 1 : 0];
    int m = 12;
    while (m > 1 && before[m - 1] > dayOfYear)
        --m;
    year = static_cast<int16_t>(y);
    month = static_cast<int8_t>(m);
    day = static_cast<int8_t>(dayOfYear - before[m - 1] + 1);
}

YString YDateTime::TimeToText(bool withMicroseconds) const
{
    YFormatter formatter(withMicroseconds ? YString("{0:02}:{1:02}:{2:02}.{3}") : YString("{0:02}:{1:02}:{2:02}"));
    formatter.Arg(static_cast<int>(hour)).Arg(static_cast<int>(minute)).Arg(static_cast<int>(second));
    if (withMicroseconds)
        formatter.Arg(static_cast<int>(microsecond));
    return formatter.ToString();
}

YString YDateTime::DateToText() const
{
    return YFormatter("{0:04}-{1:02}-{2:02}")
        .Arg(static_cast<int>(year))
        .Arg(static_cast<int>(month))
        .Arg(static_cast<int>(day))
        .ToString();
}

YString YDateTime::ToText() const
{
    return DateToText() + " " + TimeToText(false);
}

YDateTime YParseDate(const YString& text)
{
    YDateTime result;
    short year = 1980;
    char month = 1, day = 1;
    YFormatParser::Create(YString("{0:04}-{1:02}-{2:02}"), text).Get(year).Get(month).Get(day);
    result.year = year;
    result.month = static_cast<int8_t>(month);
    result.day = static_cast<int8_t>(day);
    return result;
}

YDateTime YParseTime(const YString& text)
{
    YDateTime result;
    char hour = 0, minute = 0, second = 0;
    int microsecond = 0;
    YFormatParser::Create(YString("{0:02}:{1:02}:{2:02}.{3}"), text).Get(hour).Get(minute).Get(second).Get(microsecond);
    result.hour = static_cast<int8_t>(hour);
    result.minute = static_cast<int8_t>(minute);
    result.second = static_cast<int8_t>(second);
    result.microsecond = microsecond;
    return result;
}

YDateTime YParseDateTime(const YString& text)
{
    const YString trimmed = text.Trimmed();
    const int space = trimmed.Find(u' ');
    if (space < 0)
        throw YException(YString(), YTranslate(YString("Invalid datetime format.")), 0);
    const YDateTime date = YParseDate(trimmed.Mid(0, space));
    YDateTime result = YParseTime(trimmed.Mid(space + 1, trimmed.GetLength()));
    result.year = date.year;
    result.month = date.month;
    result.day = date.day;
    return result;
}
