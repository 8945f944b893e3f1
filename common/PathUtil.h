#pragma once
// Taking Windows paths apart and putting them together: roots, existence, joining, extensions and
// files of the application folder. Paths are Windows paths; both slashes count as separators where
// a function says so, elsewhere only the backslash does.
//
// Threads: every function may be called from any thread; none keeps state.

#include <string>
#include <string_view>

#include "platform/CString.h"
#include "platform/WinTypes.h"

inline constexpr WCHAR kPathSeparator = u'\\';
// The prefixes of share paths, long paths (a drive path follows), long share paths (server and share
// follow) and device paths.
inline constexpr std::u16string_view kSharePathPrefix = u"\\\\";
inline constexpr std::u16string_view kLongPathPrefix = u"\\\\?\\";
inline constexpr std::u16string_view kLongUncPathPrefix = u"\\\\?\\UNC\\";
inline constexpr std::u16string_view kDevicePathPrefix = u"\\\\.\\";

// The default that callers of GetLowerExtension pass to tell "no extension" from the empty one.
inline constexpr WCHAR kNoExtension[] = u"|blank|";

enum class PathRootKind { None, Drive, Share };

// The kind of root the path starts with: a drive letter (either case), a colon and a separator; or two
// separators, a server, a separator, a share and a separator, server and share being non-empty and
// free of separators. Separators are backslashes, and forward slashes too when slashesCount.
PathRootKind FindPathRoot(std::u16string_view path, bool slashesCount);

// Whether the path starts with a drive root ("c:\" or "c:/", a letter a to z in either case) or a
// share root (two separators, a server, a separator, a share and a separator; either slash).
bool HasFileSystemRoot(const CStringW& path);

// The root of a drive, share or long path, ending in a backslash: "c:\" for "c:\x" and for "c:",
// "\\server\share\" for a share path, and the same behind "\\?\" or "\\?\UNC\" with the prefix kept.
// When the root has no closing backslash, the whole path with one added. Empty for a null path.
std::u16string GetPathRoot(const WCHAR* path);

// Whether the file or folder exists. Trailing backslashes are ignored, never into the root; a null
// path does not exist.
bool PathExists(const WCHAR* path);
bool PathExists(const std::u16string& path);

// Appends name to folder after trimming ASCII white space from both ends of folder and adding a
// backslash when it is not empty and does not end in one. Returns folder.
std::u16string& JoinPath(std::u16string& folder, std::u16string_view name);
// The same on a copy: the joined path.
std::u16string JoinedPath(std::u16string folder, std::u16string_view name);

// True when name is a file name alone: no path separator ('\\' or '/') and no "..", so that it
// cannot lead out of the folder it is joined to, nor anywhere else.
bool IsPlainFileName(std::u16string_view name);

// The path of a file in the application's install folder. A boundary: a failure to find the folder
// is logged and returned, and out is left as it was.
HRESULT GetAppFilePath(const std::u16string& name, std::u16string* out);

// The extension in lower case without its dot: the text after the last dot when that dot comes after
// the last backslash. A name ending in a dot has the empty extension; without a dot the result is
// defaultExtension (the empty text when it is null).
CStringW GetLowerExtension(const CStringW& path, const WCHAR* defaultExtension);
