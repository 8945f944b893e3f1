#pragma once
// Numbers as the frame's messages write them.

#include <cstdint>
#include <string>

// Lower-case hexadecimal without leading zeros and without "0x".
std::u16string HexText(std::uint32_t value);
std::u16string DecimalText(std::int64_t value);
