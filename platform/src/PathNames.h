#pragma once
// The names of one folder entry in both worlds. A POSIX name becomes a Windows name that gives back
// exactly the same bytes: bytes that are not UTF-8 become U+DC80..U+DCFF, characters that Windows
// forbids in names become U+F000 + the character, and UTF-8 that spells one of those escape
// characters is escaped byte by byte.

#include <string>
#include <string_view>

namespace PLATFORM {

inline constexpr char16_t kNameEscapeBase = 0xF000;
inline constexpr char16_t kByteEscapeBase = 0xDC00;

void AppendWindowsName(std::string_view posixName, std::u16string* out);
// False for a name that no POSIX name gives: a NUL, a slash or a lone surrogate that is no escape.
bool AppendPosixName(std::u16string_view windowsName, std::string* out);

}  // namespace PLATFORM
