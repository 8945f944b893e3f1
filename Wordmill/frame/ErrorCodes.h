#pragma once
// The library's own failure codes that the frame reports.

#include "platform/WinTypes.h"

// A class-library exception reached a boundary.
inline constexpr HRESULT kFrameworkError = MakeHResult(0x80040603);
// A standard-library exception reached a boundary.
inline constexpr HRESULT kStdLibraryError = MakeHResult(0x80040604);
// Anything else reached a boundary.
inline constexpr HRESULT kUnexpectedError = MakeHResult(0x80040605);
// Input that is required is missing or empty: no stream, no text.
inline constexpr HRESULT kMissingInput = MakeHResult(0x80040608);
