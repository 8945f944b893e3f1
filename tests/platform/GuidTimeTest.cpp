// GUIDs in their text form and memory layout; automation dates and file times.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/Guid.h"
#include "platform/Time.h"

namespace {

// Known values go through the GUID and time conversions and are compared with fixed text, bytes or
// numbers, in most cases in both directions, and malformed or out-of-range input must be refused.
// The tests are independent of one another except for the process-wide time zone, which the last
// one changes and puts back.
TEST(Guid, TextFormAndLayout)
{
    const GUID guid = {0x6B29FC40, 0xCA47, 0x1067, {0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA}};
    WCHAR text[kGuidTextBufferLength];
    // The count returned includes the terminator. A buffer without room for it gets 0 below, not a
    // shortened text.
    EXPECT_EQ(StringFromGUID2(guid, text, kGuidTextBufferLength), kGuidTextBufferLength);
    EXPECT_EQ(std::u16string(text), u"{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    EXPECT_EQ(StringFromGUID2(guid, text, kGuidTextLength), 0);

    // The first three fields lie in memory little-endian, so 0x6B29FC40 becomes 40 FC 29 6B; the
    // last eight bytes keep their written order.
    const BYTE memory[] = {0x40, 0xFC, 0x29, 0x6B, 0x47, 0xCA, 0x67, 0x10,
                           0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA};
    EXPECT_EQ(std::memcmp(&guid, memory, sizeof memory), 0);

    CLSID parsed;
    EXPECT_EQ(CLSIDFromString(u"{6b29fc40-ca47-1067-b31d-00dd010662da}", &parsed), S_OK);
    EXPECT_TRUE(parsed == guid);
    for (const LPCWSTR bad : {u"6B29FC40-CA47-1067-B31D-00DD010662DA", u"{6B29FC40-CA47-1067-B31D-00DD010662D}",
                              u"{6B29FC40-CA47-1067-B31D-00DD010662DA}x", u"{6B29FC40+CA47-1067-B31D-00DD010662DA}",
                              u"{6B29FC4G-CA47-1067-B31D-00DD010662DA}", u"{"}) {
        EXPECT_EQ(CLSIDFromString(bad, &parsed), CO_E_CLASSSTRING);
        // A failed parse clears the result. The first bad text proves it, as parsed still holds
        // the good GUID at that point.
        EXPECT_TRUE(parsed == GUID_NULL);
    }
}

TEST(Guid, RandomGuidsAreVersionFour)
{
    GUID a, b;
    ASSERT_EQ(CoCreateGuid(&a), S_OK);
    ASSERT_EQ(CoCreateGuid(&b), S_OK);
    EXPECT_FALSE(a == b);
    // The version is the top four bits of Data3; the variant is the top two bits of Data4[0],
    // binary 10.
    EXPECT_EQ(a.Data3 >> 12, 4);
    EXPECT_EQ(a.Data4[0] >> 6, 2);
    WCHAR text[kGuidTextBufferLength];
    StringFromGUID2(a, text, kGuidTextBufferLength);
    GUID back;
    EXPECT_EQ(CLSIDFromString(text, &back), S_OK);
    EXPECT_TRUE(back == a);
}

TEST(Time, VariantDates)
{
    struct Case {
        SYSTEMTIME time;
        DATE date;
    };
    // The third number is the day of the week, left at 0 here. In -1.25 the whole part goes back
    // one day to 29 December and the fraction counts forward from midnight, 0.25 being 6 o'clock.
    const Case cases[] = {
        {{2019, 12, 0, 1, 0, 0, 0, 0}, 43800.0},   {{1899, 12, 0, 30, 0, 0, 0, 0}, 0.0},
        {{1899, 12, 0, 29, 6, 0, 0, 0}, -1.25},  // before the epoch the time still counts forward
        {{1900, 3, 0, 1, 12, 0, 0, 0}, 61.5},      {{100, 1, 0, 1, 0, 0, 0, 0}, kMinVariantDate},
        {{2000, 2, 0, 29, 18, 0, 0, 0}, 36585.75},
    };
    for (const auto& c : cases) {
        DATE date = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&c.time, &date)) << c.time.wYear;
        EXPECT_DOUBLE_EQ(date, c.date);
        SYSTEMTIME back{};
        // Converts the expected date, not the computed one, so that errors in the two directions
        // cannot cancel out.
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wHour, c.time.wHour);
    }
    DATE date = 0;
    // 2019 has no 29 February, years start at 100, and month 13 and hour 24 do not exist.
    for (const SYSTEMTIME bad : {SYSTEMTIME{2019, 2, 0, 29, 0, 0, 0, 0}, SYSTEMTIME{99, 1, 0, 1, 0, 0, 0, 0},
                                 SYSTEMTIME{2019, 13, 0, 1, 0, 0, 0, 0}, SYSTEMTIME{2019, 1, 0, 1, 24, 0, 0, 0}})
        EXPECT_FALSE(SystemTimeToVariantTime(&bad, &date));
    SYSTEMTIME out;
    EXPECT_FALSE(VariantTimeToSystemTime(kMinVariantDate - 1, &out));
    // The time is 0.00000001 of a day, under a millisecond, short of midnight.
    EXPECT_TRUE(VariantTimeToSystemTime(43800.99999999, &out));  // rounds to the next day
    EXPECT_EQ(out.wDay, 2);
    EXPECT_EQ(out.wHour, 0);
}

TEST(Time, FileTimes)
{
    const FILETIME epoch = PosixTimeToFileTime(0, 0);
    const std::uint64_t ticks = (std::uint64_t(epoch.dwHighDateTime) << 32) | epoch.dwLowDateTime;
    // The 11644473600 seconds from 1601 to 1970, in units of 100 nanoseconds.
    EXPECT_EQ(ticks, 116444736000000000ull);
    SYSTEMTIME time;
    ASSERT_TRUE(FileTimeToSystemTime(&epoch, &time));
    EXPECT_EQ(time.wYear, 1970);
    EXPECT_EQ(time.wDayOfWeek, 4);  // a Thursday
    const SYSTEMTIME when = {2019, 12, 0, 1, 13, 14, 15, 167};
    FILETIME file;
    ASSERT_TRUE(SystemTimeToFileTime(&when, &file));
    ASSERT_TRUE(FileTimeToSystemTime(&file, &time));
    EXPECT_EQ(time.wHour, 13);
    EXPECT_EQ(time.wMilliseconds, 167);
    EXPECT_EQ(time.wDayOfWeek, 0);  // a Sunday
    // This moment lies before 1601, where file times begin, and gives zero instead of wrapping
    // round to a huge unsigned value.
    const FILETIME before = PosixTimeToFileTime(-20000000000LL, 0);
    EXPECT_EQ(before.dwLowDateTime | before.dwHighDateTime, 0u);
}

// In a zone east of UTC, too, a time beyond the calendar has no local time.
TEST(Time, LocalFileTimesStayInTheCalendar)
{
    const char* const zone = std::getenv("TZ");
    // Copied because setenv may invalidate what getenv returned; afterwards zone only tells
    // whether the variable was set. POSIX counts zones westward, so "EAST-1" is one hour ahead of
    // UTC and noon becomes 13.
    const std::string saved = zone ? zone : "";
    ::setenv("TZ", "EAST-1", 1);
    ::tzset();
    const FILETIME noon = PosixTimeToFileTime(43200, 0);
    const FILETIME beyond = {0xFFFFFFFFu, 0xFFFFFFFFu};
    // The largest signed 64-bit count: adding the zone's hour would overflow it.
    const FILETIME last = {0xFFFFFFFFu, 0x7FFFFFFFu};
    FILETIME local{};
    SYSTEMTIME time{};
    // Results are kept and checked only after the zone is restored, so no check can leave the test
    // early with the wrong zone set.
    const bool noonConverted = FileTimeToLocalFileTime(&noon, &local) && FileTimeToSystemTime(&local, &time);
    const bool beyondConverted = FileTimeToLocalFileTime(&beyond, &local);
    const bool lastConverted = FileTimeToLocalFileTime(&last, &local);
    zone ? ::setenv("TZ", saved.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
    EXPECT_TRUE(noonConverted);
    EXPECT_EQ(time.wHour, 13);
    EXPECT_FALSE(beyondConverted);
    EXPECT_FALSE(lastConverted);
}

}  // namespace
