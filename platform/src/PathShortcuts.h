#pragma once
// The common paths without the general conversion's parts lists: an absolute path of plain ASCII
// names, none of them "." or "..", no separator doubled or trailing. For such a path the answer is
// the mount's root and the rest of the path with its separators swapped. Each gives false, having
// written nothing, for any other path, which the general conversion then takes; on the paths they
// take, both give exactly what the general conversion gives.

#include <string>
#include <string_view>

#include "PathMounts.h"

namespace PLATFORM {

bool ShortPosixToWindows(std::string_view posixPath, const PathMounts& mounts, std::u16string* windowsPath);
// A drive path only ("C:\name..."); the names as given, none looked up.
bool ShortWindowsToExactPosix(std::u16string_view windowsPath, const PathMounts& mounts, std::string* posixPath);

// The general conversions, for comparing the shortcuts with.
std::u16string GeneralPosixToWindows(std::string_view posixPath);
bool GeneralWindowsToExactPosix(std::u16string_view windowsPath, std::string* posixPath);

}  // namespace PLATFORM
