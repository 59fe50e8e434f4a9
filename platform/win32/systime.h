#pragma once
// The system clock as calendar time.
#include "platform/win32/wintypes.h"

struct SYSTEMTIME
{
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

// UTC.
void WINAPI GetSystemTime(LPSYSTEMTIME time);
// The process's local time zone.
void WINAPI GetLocalTime(LPSYSTEMTIME time);
