#pragma once
// The near blocks: Latin-1 and the basic Cyrillic letters, where most text of the European scripts
// lies. Their capitals lie a fixed distance below their small letters.

#include "platform/WinTypes.h"

namespace PLATFORM {

inline constexpr WCHAR kLatin1End = 0x100;
inline constexpr WCHAR kCyrillicFirst = 0x400;
inline constexpr WCHAR kCyrillicEnd = 0x460;
inline constexpr WCHAR kLatin1CapitalFirst = 0xC0;
inline constexpr WCHAR kLatin1CapitalLast = 0xDE;
inline constexpr WCHAR kMultiplicationSign = 0xD7;
inline constexpr WCHAR kCyrillicCapitalFirst = 0x410;
inline constexpr WCHAR kCyrillicCapitalLast = 0x42F;
inline constexpr WCHAR kCyrillicExtraCapitalLast = 0x40F;
inline constexpr WCHAR kCaseDistance = 0x20;
inline constexpr WCHAR kCyrillicExtraCaseDistance = 0x50;

constexpr bool InNearBlocks(WCHAR ch)
{
    return ch < kLatin1End || (ch >= kCyrillicFirst && ch < kCyrillicEnd);
}

// The lower case of a unit of the near blocks by the fixed distances alone.
constexpr WCHAR NearLower(WCHAR ch)
{
    if ((ch >= 'A' && ch <= 'Z') ||
        (ch >= kLatin1CapitalFirst && ch <= kLatin1CapitalLast && ch != kMultiplicationSign) ||
        (ch >= kCyrillicCapitalFirst && ch <= kCyrillicCapitalLast))
        return ch + kCaseDistance;
    if (ch >= kCyrillicFirst && ch <= kCyrillicExtraCapitalLast)
        return ch + kCyrillicExtraCaseDistance;
    return ch;
}

}  // namespace PLATFORM
