/*
 * Converts between calendar times, FILETIME ticks, variant dates and POSIX times. Calendar
 * conversions meet in a day count from 1970-01-01, which two inverse functions turn into a date
 * and back; each format then adds or subtracts the days between its own epoch and 1970. The
 * functions that return a success flag check pointers and ranges before they write, so a failed
 * call leaves its output untouched. The clock queries are built on the same conversions.
 */
#include "platform/Time.h"

#include <time.h>

#include <cmath>

namespace {

inline constexpr std::int64_t kSecondsPerDay = 86400;
inline constexpr std::int64_t kSecondsPerHour = 3600;
inline constexpr std::int64_t kSecondsPerMinute = 60;
inline constexpr std::int64_t kTicksPerSecond = 10000000;
inline constexpr std::int64_t kTicksPerMillisecond = 10000;
inline constexpr std::int64_t kNanosecondsPerTick = 100;
// Days from 1601-01-01 and from 1899-12-30 to 1970-01-01.
inline constexpr std::int64_t kFileTimeEpochDays = 134774;
inline constexpr std::int64_t kVariantEpochDays = 25569;
inline constexpr int kMinVariantYear = 100;
inline constexpr int kMaxVariantYear = 9999;
inline constexpr int kMinFileTimeYear = 1601;
inline constexpr int kMaxFileTimeYear = 30827;
inline constexpr int kMonthsPerYear = 12;
inline constexpr int kHoursPerDay = 24;
inline constexpr int kMinutesPerHour = 60;
inline constexpr int kSecondsPerMinuteInt = 60;
inline constexpr int kMillisecondsPerSecond = 1000;
inline constexpr int kThursday = 4;  // 1970-01-01
inline constexpr int kDaysPerWeek = 7;

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be from 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month)
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    year -= month <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down. An era is
    // 400 years, or 146097 days.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Months from March run in a pattern of 153 days for every five. The -3 wraps around as an
    // unsigned number and still gives the right month. For 1970-01-01 the month index is 10, so
    // (153 * 10 + 2) / 5 gives day 306 of the year that began in March 1969.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The last term moves day zero from March 1 of year 0 to 1970-01-01, for which the sum is 4 *
    // 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The inverse of DaysFromCivil, going through the same eras and years that start in March.
void CivilFromDays(std::int64_t days, int* year, int* month, int* day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing by 365; otherwise the last day of a leap year would
    // count as the first of the next.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Gives 0 for March up to 11 for February. Day 306 gives (5 * 306 + 2) / 153 = 10, which is
    // January.
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    *month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    *year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (*month <= 2));
}

bool IsValidClock(const SYSTEMTIME& time)
{
    // The month is checked before DaysInMonth uses it as an index. The day of the week is not
    // looked at, and a leap second written as 60 is refused.
    return time.wMonth >= 1 && time.wMonth <= kMonthsPerYear && time.wDay >= 1 &&
           time.wDay <= DaysInMonth(time.wYear, time.wMonth) && time.wHour < kHoursPerDay &&
           time.wMinute < kMinutesPerHour && time.wSecond < kSecondsPerMinuteInt &&
           time.wMilliseconds < kMillisecondsPerSecond;
}

std::int64_t SecondsOfDay(const SYSTEMTIME& time)
{
    return time.wHour * kSecondsPerHour + time.wMinute * kSecondsPerMinute + time.wSecond;
}

// Fills a SYSTEMTIME from days since 1970 and the milliseconds of the day.
void FillSystemTime(std::int64_t days, std::int64_t millisecondsOfDay, SYSTEMTIME* time)
{
    int year, month, day;
    CivilFromDays(days, &year, &month, &day);
    const std::int64_t seconds = millisecondsOfDay / kMillisecondsPerSecond;
    time->wYear = static_cast<WORD>(year);
    time->wMonth = static_cast<WORD>(month);
    time->wDay = static_cast<WORD>(day);
    // The remainder is negative before 1970, so a week is added first. Day -1 gives (-1 + 7 + 4) %
    // 7 = 3, a Wednesday.
    time->wDayOfWeek = static_cast<WORD>(((days % kDaysPerWeek) + kDaysPerWeek + kThursday) % kDaysPerWeek);
    time->wHour = static_cast<WORD>(seconds / kSecondsPerHour);
    time->wMinute = static_cast<WORD>(seconds % kSecondsPerHour / kSecondsPerMinute);
    time->wSecond = static_cast<WORD>(seconds % kSecondsPerMinute);
    time->wMilliseconds = static_cast<WORD>(millisecondsOfDay % kMillisecondsPerSecond);
}

std::uint64_t TicksOf(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FileTimeOf(std::uint64_t ticks)
{
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

timespec Now()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// The local time zone's offset from UTC at a POSIX time, in seconds.
std::int64_t LocalOffset(time_t when)
{
    tm local{};
    // The conversion fails when the year does not fit; such a time is treated as UTC.
    if (!localtime_r(&when, &local))
        return 0;
    return local.tm_gmtoff;
}

}  // namespace

int SystemTimeToVariantTime(const SYSTEMTIME* systemTime, DATE* variantTime)
{
    if (!systemTime || !variantTime || systemTime->wYear < kMinVariantYear || systemTime->wYear > kMaxVariantYear ||
        !IsValidClock(*systemTime))
        return FALSE;
    const std::int64_t days =
        DaysFromCivil(systemTime->wYear, systemTime->wMonth, systemTime->wDay) + kVariantEpochDays;
    // Milliseconds are checked as part of the clock but do not enter the result.
    const double fraction = static_cast<double>(SecondsOfDay(*systemTime)) / kSecondsPerDay;
    // Before the epoch the day counts down while the time of day still counts up.
    *variantTime = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
    return TRUE;
}

int VariantTimeToSystemTime(DATE variantTime, SYSTEMTIME* systemTime)
{
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!systemTime || !(variantTime >= kMinVariantDate && variantTime <= kMaxVariantDate))
        return FALSE;
    // Truncation goes toward zero, which matches dates before the epoch: -1.25 is day -1 with a
    // quarter of a day counted forward, so 1899-12-29 06:00.
    const double whole = std::trunc(variantTime);
    std::int64_t days = static_cast<std::int64_t>(whole);
    std::int64_t seconds = std::llround(std::fabs(variantTime - whole) * kSecondsPerDay);
    if (seconds >= kSecondsPerDay) {  // rounded up to the next midnight; the time counts forward from the day
        seconds -= kSecondsPerDay;
        ++days;
    }
    FillSystemTime(days - kVariantEpochDays, seconds * kMillisecondsPerSecond, systemTime);
    systemTime->wMilliseconds = 0;
    return TRUE;
}

void GetSystemTimeAsFileTime(FILETIME* fileTime)
{
    const timespec now = Now();
    *fileTime = PosixTimeToFileTime(now.tv_sec, static_cast<std::uint32_t>(now.tv_nsec));
}

void GetSystemTime(SYSTEMTIME* systemTime)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    FileTimeToSystemTime(&now, systemTime);
}

void GetLocalTime(SYSTEMTIME* systemTime)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // A clock so far out that it has no local time is told in UTC rather than from an unset value.
    FILETIME local;
    if (!FileTimeToLocalFileTime(&now, &local))
        local = now;
    FileTimeToSystemTime(&local, systemTime);
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime)
{
    if (!fileTime || !systemTime)
        return FALSE;
    const std::uint64_t ticks = TicksOf(*fileTime);
    // Larger counts would turn negative in the signed arithmetic below.
    if (ticks > static_cast<std::uint64_t>(INT64_MAX))
        return FALSE;
    const auto milliseconds = static_cast<std::int64_t>(ticks) / kTicksPerMillisecond;
    const std::int64_t millisecondsPerDay = kSecondsPerDay * kMillisecondsPerSecond;
    // Zero ticks give day -134774, which is 1601-01-01. Ticks below a millisecond have been cut
    // off by the division.
    FillSystemTime(milliseconds / millisecondsPerDay - kFileTimeEpochDays, milliseconds % millisecondsPerDay,
                   systemTime);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime)
{
    // The upper year is the last one that fits whole into a signed 64-bit tick count, so the
    // multiplication below cannot overflow.
    if (!systemTime || !fileTime || systemTime->wYear < kMinFileTimeYear || systemTime->wYear > kMaxFileTimeYear ||
        !IsValidClock(*systemTime))
        return FALSE;
    const std::int64_t days =
        DaysFromCivil(systemTime->wYear, systemTime->wMonth, systemTime->wDay) + kFileTimeEpochDays;
    const std::int64_t seconds = days * kSecondsPerDay + SecondsOfDay(*systemTime);
    *fileTime = FileTimeOf(
        static_cast<std::uint64_t>(seconds * kTicksPerSecond + systemTime->wMilliseconds * kTicksPerMillisecond));
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime)
{
    // A time beyond the calendar has no local time, whichever side of UTC the zone lies.
    if (!fileTime || !localFileTime || TicksOf(*fileTime) > static_cast<std::uint64_t>(INT64_MAX))
        return FALSE;
    const auto ticks = static_cast<std::int64_t>(TicksOf(*fileTime));
    const std::int64_t posixSeconds = ticks / kTicksPerSecond - kFileTimeEpochDays * kSecondsPerDay;
    // The offset is taken at the converted time and not at the present one, so summer time follows
    // the date in question.
    const std::int64_t offset = LocalOffset(static_cast<time_t>(posixSeconds)) * kTicksPerSecond;
    // Tested before the addition, which could overflow east of UTC. West of UTC a time early in
    // 1601 can fall below zero, which the check after the addition catches.
    if (offset > INT64_MAX - ticks)
        return FALSE;
    const std::int64_t local = ticks + offset;
    if (local < 0)
        return FALSE;
    *localFileTime = FileTimeOf(static_cast<std::uint64_t>(local));
    return TRUE;
}

FILETIME PosixTimeToFileTime(std::int64_t seconds, std::uint32_t nanoseconds)
{
    const std::int64_t sinceFileEpoch = seconds + kFileTimeEpochDays * kSecondsPerDay;
    // A time before 1601 or too large for the tick count gives a zero FILETIME. The spare second
    // leaves room for the nanoseconds added below.
    if (sinceFileEpoch < 0 || sinceFileEpoch > INT64_MAX / kTicksPerSecond - 1)
        return {};
    // Nanoseconds are cut to whole ticks of 100, so 250 of them add 2. POSIX time 0 becomes
    // 116444736000000000 ticks.
    const auto ticks = sinceFileEpoch * kTicksPerSecond + nanoseconds / kNanosecondsPerTick;
    return FileTimeOf(static_cast<std::uint64_t>(ticks));
}
