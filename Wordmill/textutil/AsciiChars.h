#pragma once
// The ASCII letters and digits that markup is written in, tested without any locale.

namespace ASCIICHARS {

inline constexpr int kDecimal = 10;
inline constexpr int kHexadecimal = 16;

constexpr bool IsLetter(char32_t ch)
{
    return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z');
}

constexpr bool IsDigit(char32_t ch)
{
    return ch >= U'0' && ch <= U'9';
}

constexpr bool IsLetterOrDigit(char32_t ch)
{
    return IsLetter(ch) || IsDigit(ch);
}

constexpr char32_t ToLower(char32_t ch)
{
    return ch >= U'A' && ch <= U'Z' ? ch - U'A' + U'a' : ch;
}

// The value of a digit in base kDecimal or kHexadecimal (letters in either case); -1 for any other
// character.
constexpr int DigitValue(char32_t ch, int base)
{
    if (IsDigit(ch))
        return static_cast<int>(ch - U'0');
    const char32_t lower = ToLower(ch);
    if (base == kHexadecimal && lower >= U'a' && lower <= U'f')
        return static_cast<int>(lower - U'a') + kDecimal;
    return -1;
}

}  // namespace ASCIICHARS
