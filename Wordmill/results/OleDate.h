#pragma once
// File times as automation dates, for the date columns. Any thread may call.

#include "platform/Time.h"

// What FileTimeToOleDate gives for a time it cannot convert: one day below the lowest valid date.
inline constexpr DATE kInvalidOleDate = kMinVariantDate - 1.0;
// What CompareOleDates gives when either date is not valid.
inline constexpr double kInvalidDateDifference = -3615898.0;

// The UTC time as a local automation date, to the second; kInvalidOleDate when it cannot be converted.
DATE FileTimeToOleDate(const FILETIME& time);
// Whether the date lies in the automation range (a date before 1899-12-30 counts its fraction forward
// from its day, so its lowest day reaches below kMinVariantDate).
bool IsValidOleDate(DATE date);
// a - b on a linear scale; kInvalidDateDifference when either is not valid.
double CompareOleDates(DATE a, DATE b);
