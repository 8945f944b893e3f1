#pragma once
// Failure codes that a host meets from more than one interface, each defined here once.

#include "platform/WinTypes.h"

// An index or level outside the range an object holds (IResultList::GetAt,
// IContainerPathSearch::MatchLevel and MatchLevelText).
inline constexpr HRESULT WORDMILL_E_INDEX_OUT_OF_RANGE = MakeHResult(0x80040D01);
// Work stopped because its running status or its context asked it to (IResultList::ProcessFiles,
// WORDMILL::HashFile).
inline constexpr HRESULT WORDMILL_E_CANCELLED = MakeHResult(0x80040615);
