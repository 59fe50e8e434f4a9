#pragma once
// Calendar date with a time of day in the proleptic Gregorian calendar, counted from
// 0001-01-01 00:00:00; read from the system clock, written as "2024-03-05 07:08:09" and read back.
#include <cstdint>

#include "core/YString.h"

struct YDateTime
{
    int8_t hour = 0;
    int8_t minute = 0;
    int8_t second = 0;
    int32_t microsecond = 0;
    int16_t year = 1980;
    int8_t month = 1;
    int8_t day = 1;

    // Leap years are above 0 (years of 0 and below never are).
    static bool IsLeapYear(int32_t year);

    static YDateTime GetSystemTime();
    static YDateTime GetLocalTime();

    // Zero-based day of the year; the month is clamped to 1..12.
    int32_t DayOfYear() const;
    int64_t ToSeconds() const;
    int64_t ToMicroseconds() const;
    // Sets every field; the microsecond becomes 0.
    void FromSeconds(int64_t seconds);
    // Sets year, month and day from a day count since 0001-01-01.
    void FromDays(int32_t days);

    // "07:08:09" or, with microseconds, "07:08:09.250000" (the microseconds unpadded).
    YString TimeToText(bool withMicroseconds) const;
    // "2024-03-05".
    YString DateToText() const;
    // Date, one space, time without microseconds.
    YString ToText() const;

    friend bool operator==(const YDateTime&, const YDateTime&) = default;
};

// "date time" as ToText writes it (blanks around it ignored); a text without a space throws
// "Invalid datetime format." (code 0). Fields that cannot be read keep their starting values.
YDateTime YParseDateTime(const YString& text);
// The date part of a record that starts at 1980-01-01.
YDateTime YParseDate(const YString& text);
// The time part of a record that starts at 00:00:00.000000.
YDateTime YParseTime(const YString& text);
