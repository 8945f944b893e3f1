#pragma once
// The command speaks UTF-8 to the shell and UTF-16 to the library.

#include <string>
#include <string_view>

// Bytes that are not UTF-8 become U+FFFD.
std::u16string Widen(std::string_view utf8);
// Appends the UTF-8 form; a unit that stands for no character becomes U+FFFD.
void AppendUtf8(std::string& out, std::u16string_view text);
std::string Narrow(std::u16string_view text);
