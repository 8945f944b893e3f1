#pragma once
// Calendar and file times with the Windows calls' contract. FILETIME counts 100-nanosecond ticks since
// 1601-01-01 UTC; an automation DATE counts days since 1899-12-30, the time of day as the fraction
// (before that day the fraction still counts forward from the day). BOOL results: FALSE for a value
// out of range, with the output left as it was. All functions may be called from any thread.

#include <cstdint>

#include "platform/WinTypes.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// The automation date range: 0100-01-01 to 9999-12-31 23:59:59.
inline constexpr DATE kMinVariantDate = -657434.0;
inline constexpr DATE kMaxVariantDate = 2958465.9999884259;

// The day of week and the milliseconds are not looked at; the date must exist (no roll-over).
int SystemTimeToVariantTime(const SYSTEMTIME* systemTime, DATE* variantTime);
// Rounds to the nearest second; milliseconds are 0.
int VariantTimeToSystemTime(DATE variantTime, SYSTEMTIME* systemTime);

void GetSystemTime(SYSTEMTIME* systemTime);
void GetLocalTime(SYSTEMTIME* systemTime);
void GetSystemTimeAsFileTime(FILETIME* fileTime);

// Years 1601 to 30827, as on Windows.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);
// By the local time zone's offset at that moment.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime);

// A POSIX time (seconds and nanoseconds since 1970-01-01 UTC) as a FILETIME; times before 1601 give 0.
FILETIME PosixTimeToFileTime(std::int64_t seconds, std::uint32_t nanoseconds);
