#pragma once
// The numbers that keywords carry after a colon ("NEAR:5", "LINES:3-8"): ASCII decimal digits, read
// saturating at the largest value of the type, so an oversized number never wraps.

#include <cstddef>
#include <limits>
#include <string_view>

#include "platform/WinTypes.h"

namespace BOOLEANEXPRESSION {

inline constexpr WCHAR kParameterMark = u':';

inline bool IsDecimalDigit(WCHAR ch)
{
    return ch >= u'0' && ch <= u'9';
}

// The number whose digits start at pos; pos moves past them.
template <typename Integer>
Integer ReadDecimal(std::u16string_view text, std::size_t& pos)
{
    constexpr Integer kBase = 10;
    constexpr Integer kMax = std::numeric_limits<Integer>::max();
    Integer value = 0;
    for (; pos < text.size() && IsDecimalDigit(text[pos]); ++pos) {
        const Integer digit = text[pos] - u'0';
        value = value > (kMax - digit) / kBase ? kMax : value * kBase + digit;
    }
    return value;
}

// Where the digits after the leftmost colon that a digit follows begin; npos when there are none.
inline std::size_t FindParameterDigits(std::u16string_view text)
{
    for (std::size_t colon = text.find(kParameterMark); colon != std::u16string_view::npos;
         colon = text.find(kParameterMark, colon + 1))
        if (colon + 1 < text.size() && IsDecimalDigit(text[colon + 1]))
            return colon + 1;
    return std::u16string_view::npos;
}

}  // namespace BOOLEANEXPRESSION
