#include "Wordmill/frame/TextNumbers.h"

#include <charconv>

namespace {

// Enough for any 64-bit value in any base from 10 up, with its sign.
constexpr size_t kNumberBufferSize = 24;
constexpr int kHexBase = 16;
constexpr int kDecimalBase = 10;

std::u16string ToText(std::int64_t value, int base)
{
    char buffer[kNumberBufferSize];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    return std::u16string(buffer, result.ptr);
}

}  // namespace

std::u16string HexText(std::uint32_t value)
{
    return ToText(value, kHexBase);
}

std::u16string DecimalText(std::int64_t value)
{
    return ToText(value, kDecimalBase);
}
