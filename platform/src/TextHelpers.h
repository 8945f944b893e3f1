#pragma once
// Small text helpers of the platform layer's own files: strings between UTF-8 and UTF-16,
// comparisons that ignore the case of ASCII letters only, and the values of hexadecimal digits.

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "platform/CodePage.h"

namespace PLATFORM {

// Ill-formed input becomes U+FFFD; a text longer than INT_MAX units gives the empty text.
inline std::u16string Utf8ToUtf16(std::string_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int length = static_cast<int>(text.size());
    std::u16string wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0)), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

inline std::string Utf16ToUtf8(std::u16string_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int length = static_cast<int>(text.size());
    std::string bytes(
        static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                        nullptr);
    return bytes;
}

template <typename Char>
constexpr Char AsciiLower(Char ch)
{
    return ch >= Char('A') && ch <= Char('Z') ? static_cast<Char>(ch - Char('A') + Char('a')) : ch;
}

template <typename Char>
bool EqualIgnoringAsciiCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](Char x, Char y) { return AsciiLower(x) == AsciiLower(y); });
}

inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return EqualIgnoringAsciiCase<char>(a, b);
}

inline bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b)
{
    return EqualIgnoringAsciiCase<char16_t>(a, b);
}

// The value of a hexadecimal digit of either case; -1 for any other character.
template <typename Char>
constexpr int HexDigitValue(Char ch)
{
    constexpr int kLetterBase = 10;  // the value of a and A
    const Char lower = AsciiLower(ch);
    if (lower >= Char('0') && lower <= Char('9'))
        return lower - Char('0');
    if (lower >= Char('a') && lower <= Char('f'))
        return lower - Char('a') + kLetterBase;
    return -1;
}

}  // namespace PLATFORM
