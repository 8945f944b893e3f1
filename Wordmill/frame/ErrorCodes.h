#pragma once
// The library's own failure codes, each named once here for every floor that raises or tests it.

#include "platform/WinTypes.h"

// An argument that cannot be used: an empty separator, an invalid line number.
inline constexpr HRESULT kInvalidArgument = MakeHResult(0x80040602);
// A class-library exception reached a boundary.
inline constexpr HRESULT kFrameworkError = MakeHResult(0x80040603);
// A standard-library exception reached a boundary.
inline constexpr HRESULT kStdLibraryError = MakeHResult(0x80040604);
// Anything else reached a boundary.
inline constexpr HRESULT kUnexpectedError = MakeHResult(0x80040605);
// Input that is required is missing or empty: no stream, no text.
inline constexpr HRESULT kMissingInput = MakeHResult(0x80040608);
// Text that cannot be converted in a code page: the same code, which the library gives missing and
// unusable input alike.
inline constexpr HRESULT kConversionFailed = kMissingInput;
// A path whose root is neither a drive nor a share, or that cannot be normalised.
inline constexpr HRESULT kBadPath = MakeHResult(0x80040621);
