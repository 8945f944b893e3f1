#pragma once
// Failure codes of the interpreters, their wrappers and the text tools.

#include "platform/WinTypes.h"

// Data that contradicts itself: a read larger than asked, an odd byte count of UTF-16 text, a file
// whose bytes read differ from its size.
inline constexpr HRESULT kInconsistentData = MakeHResult(0x80040612);
// The running status asked for the work to stop.
inline constexpr HRESULT kOperationCancelled = MakeHResult(0x80040615);
// There is no interpreter to do the work.
inline constexpr HRESULT kNoInterpreter = MakeHResult(0x80041003);
