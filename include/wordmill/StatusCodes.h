#pragma once
// Failure codes that a host meets from more than one interface, each defined here once.

#include "platform/WinTypes.h"

// An index or level outside the range an object holds (IResultList::GetAt,
// IContainerPathSearch::MatchLevel and MatchLevelText).
inline constexpr HRESULT WORDMILL_E_INDEX_OUT_OF_RANGE = MakeHResult(0x80040D01);
// Work stopped because its running status or its context asked it to (IResultList::ProcessFiles,
// WORDMILL::HashFile).
inline constexpr HRESULT WORDMILL_E_CANCELLED = MakeHResult(0x80040615);

namespace INTERNAL_IFC {

// Resolving a file list went deeper than kMaxFileListDepth (wordmill/FileListMgr.h) list files: a list
// that names itself, directly or through others (boolean and DOS expressions).
inline constexpr HRESULT FILELIST_E_TOO_DEEP = MakeHResult(0x80041105);
// The macro at the start of a text names no special folder (ISpecialFolder, IContainerPathMgr).
inline constexpr HRESULT FOLDER_E_UNKNOWN_MACRO = MakeHResult(0x80041101);
// The macro's folder has no path here (ISpecialFolder, IContainerPathMgr).
inline constexpr HRESULT FOLDER_E_NO_PATH = MakeHResult(0x80041102);

}  // namespace INTERNAL_IFC
