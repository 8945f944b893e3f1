#include "Wordmill/results/OleDate.h"

#include <cmath>

namespace {

// Before day 0 the fraction counts forward from the day: -1.25 is 06:00 of day -1, which lies at
// -0.75 on a linear scale.
double Linear(DATE date)
{
    if (date >= 0)
        return date;
    const double day = std::ceil(date);
    return day - (date - day);
}

}  // namespace

DATE FileTimeToOleDate(const FILETIME& time)
{
    FILETIME local;
    SYSTEMTIME parts;
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &parts))
        return kInvalidOleDate;
    const SYSTEMTIME toSecond{parts.wYear, parts.wMonth, 0, parts.wDay, parts.wHour, parts.wMinute, parts.wSecond, 0};
    DATE date;
    if (!SystemTimeToVariantTime(&toSecond, &date))
        return kInvalidOleDate;
    return date;
}

bool IsValidOleDate(DATE date)
{
    const double linear = Linear(date);
    return linear >= kMinVariantDate && linear <= kMaxVariantDate;
}

double CompareOleDates(DATE a, DATE b)
{
    if (!IsValidOleDate(a) || !IsValidOleDate(b))
        return kInvalidDateDifference;
    return Linear(a) - Linear(b);
}
