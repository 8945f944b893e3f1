#pragma once
// Long-path forms: "\\?\" before a drive path, "\\?\UNC\" in place of the two backslashes of a share
// path. Paths that already have a long or device prefix stay as they are.
//
// Threads: every function may be called from any thread.

#include <string>

#include "Wordmill/frame/ErrorCodes.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// "\\?\UNC\" followed by path (a share path without its two leading backslashes).
std::u16string MakeUncLongPath(const std::u16string& path);

// A boundary. The full path of path (drive added, "." and ".." resolved, slashes made backslashes) in
// long-path form in *result, and S_OK; or kBadPath after the failure is logged, *result untouched;
// E_POINTER for a null result.
HRESULT AddLongPathPrefixTo(const CStringW& path, CStringW* result);
