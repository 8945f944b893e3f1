#pragma once
// The punctuation that the library's parsers and path code look for, by name. A character with a role
// of its own has a name for the role (kPathSeparator in common/PathUtil.h).

#include "platform/WinTypes.h"

inline constexpr WCHAR kBackslash = u'\\';
inline constexpr WCHAR kSlash = u'/';
inline constexpr WCHAR kColon = u':';
inline constexpr WCHAR kSemicolon = u';';
inline constexpr WCHAR kQuote = u'"';
inline constexpr WCHAR kDot = u'.';
