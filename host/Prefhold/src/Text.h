#pragma once
// Small text helpers of the configuration library. Case is folded in ASCII only, so that
// the comparison does not depend on any locale.

#include <optional>
#include <string>
#include <string_view>

namespace PREFHOLD::detail {

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);
// Without spaces and tabs at either end.
std::u16string_view TrimBlanks(std::u16string_view text);

// A whole number: optional sign and decimal digits in the range of int, or "0x" and up to eight
// hexadecimal digits taken as 32 bits. Blanks around it are allowed.
std::optional<int> ParseInt(std::u16string_view text);
// true/false, yes/no, on/off in any ASCII case, or a number (true when not 0).
std::optional<bool> ParseBool(std::u16string_view text);
std::u16string FormatInt(int value);
// "true" or "false".
std::u16string_view FormatBool(bool value);

}  // namespace PREFHOLD::detail
