/*
 * Translates paths between Windows and POSIX form through a table of mounts, and answers two
 * Windows calls on top of that. A Windows path is first taken apart into a root and names, from
 * its text and the working folder alone; the root then picks a mount and the names are converted
 * one by one. The inexact conversion and the attribute query go on to look at the disk, where a
 * name may match in another case. The other direction makes the POSIX path absolute, finds its
 * mount and writes the remaining names after that mount's Windows root.
 */
#include "platform/Paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "PathMounts.h"
#include "PathNames.h"
#include "PathShortcuts.h"
#include "platform/CString.h"
#include "platform/LastError.h"

namespace {

using PLATFORM::AppendPosixName;
using PLATFORM::AppendWindowsName;

inline constexpr char16_t kBackslash = u'\\';
inline constexpr char16_t kSlash = u'/';
inline constexpr char16_t kColon = u':';
inline constexpr char16_t kVerbatimMark = u'?';
inline constexpr char16_t kDeviceMark = u'.';
inline constexpr std::u16string_view kUncMark = u"UNC";
inline constexpr std::u16string_view kCurrent = u".";
inline constexpr std::u16string_view kParent = u"..";
inline constexpr std::string_view kPosixCurrent = ".";
inline constexpr std::string_view kPosixParent = "..";
inline constexpr size_t kPrefixLength = 4;  // \\?\ and \\.\ .
inline constexpr mode_t kAnyWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
// The first guess at the length of the working folder; doubled until the folder fits.
inline constexpr size_t kFirstFolderGuess = 256;

bool IsSeparator(char16_t ch)
{
    return ch == kBackslash || ch == kSlash;
}
bool IsAsciiLetter(char16_t ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}
bool HasDrive(std::u16string_view path)
{
    return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == kColon;
}

// The folded text serves only for comparing; paths are built from the names themselves.
// CharUpperBuffW works in place, so the length stays the same.
std::u16string Fold(std::u16string_view text)
{
    std::u16string folded(text);
    CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    return folded;
}

// Returns false so that a parser can set the error and leave in one statement.
bool Fail(DWORD error)
{
    SetLastError(error);
    return false;
}

// An absolute Windows path taken apart: its root ("C:" or "\\server\share") and its names.
struct WindowsPath {
    // A parsed root has no trailing separator and keeps the letter case given; Format adds the
    // separators.
    std::u16string root;
    // AppendParts puts no empty name, "." or ".." in here, so Format can join the names without
    // checking them again.
    std::vector<std::u16string> parts;
    // Format writes it back, so "C:\a\" stays distinct from "C:\a"; the way to POSIX ignores it.
    bool trailingSeparator = false;

    bool IsShare() const { return root.size() > 2 && root[0] == kBackslash; }
};

// Adds the names of a relative stretch, resolving "." and ".." without going above the root.
void AppendParts(std::u16string_view rest, WindowsPath* path)
{
    size_t start = 0;
    // Runs one step past the end so that the last name is closed like the others. With "a\..\b\"
    // it adds a, drops it at "..", adds b and skips the empty part after the last separator.
    for (size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && !IsSeparator(rest[i]))
            continue;
        const std::u16string_view part = rest.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == kCurrent)
            continue;
        // The list may already hold the working folder's names, and ".." climbs out of those too:
        // from C:\x\y, "..\z" gives C:\x\z.
        if (part == kParent) {
            if (!path->parts.empty())
                path->parts.pop_back();
            continue;
        }
        path->parts.emplace_back(part);
    }
    // A separator counts as trailing only when a name is left before it; for a bare root Format
    // decides by the kind of root.
    path->trailingSeparator = !rest.empty() && IsSeparator(rest.back()) && !path->parts.empty();
}

std::string CurrentPosixFolder()
{
    std::string folder(kFirstFolderGuess, '\0');
    // ERANGE means the buffer is too short, so 256 grows to 512, 1024 and on. Any other failure,
    // such as a working folder that has been removed, falls back to the root.
    while (!getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE)
            return "/";
        folder.resize(folder.size() * 2);
    }
    // getcwd ends the path with a null inside the larger buffer; cutting there keeps the padding
    // out of the paths built from it.
    folder.resize(std::strlen(folder.c_str()));
    return folder;
}

// The POSIX path made absolute and free of ".", ".." and doubled slashes; "" stands for "/".
std::vector<std::string_view> PosixParts(std::string_view path)
{
    // The views point into the caller's text, which must outlive them.
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const std::string_view part = path.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == kPosixCurrent)
            continue;
        // Resolved by the text alone: if the name before it is a symbolic link, the link is not
        // followed.
        if (part == kPosixParent) {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

// Puts a relative path behind the working folder before the mount is searched. A trailing slash is
// lost here, since trailingSeparator stays false.
WindowsPath WindowsPathOfPosix(std::string_view posixPath)
{
    std::string absolute;
    if (posixPath.empty() || posixPath[0] != '/') {
        absolute = CurrentPosixFolder();
        absolute += '/';
    }
    absolute += posixPath;
    const std::vector<std::string_view> parts = PosixParts(absolute);
    // Rebuilt from the parts, so "/a//b/../c/" is looked up as "/a/c".
    std::string normalized;
    for (const auto part : parts)
        (normalized += '/') += part;
    const PLATFORM::PathMount* mount = PLATFORM::BorrowPathMounts().FindPosixRoot(normalized);
    WindowsPath path;
    path.root = mount->root;
    // The mount's own names are already covered by its Windows root. For a mount at /mnt/data, the
    // path /mnt/data/a/b has four parts; two are skipped, and a and b are converted.
    const size_t skip = PosixParts(mount->posixRoot).size();
    for (size_t i = skip; i < parts.size(); ++i) {
        std::u16string name;
        AppendWindowsName(parts[i], &name);
        path.parts.push_back(std::move(name));
    }
    return path;
}

std::u16string Format(const WindowsPath& path)
{
    std::u16string text = path.root;
    for (const auto& part : path.parts)
        (text += kBackslash) += part;
    // A drive without names must read "C:\", because "C:" alone means the drive's working folder.
    // A share without names stays "\\server\share".
    if (path.parts.empty() ? !path.IsShare() || path.trailingSeparator : path.trailingSeparator)
        text += kBackslash;
    return text;
}

// "\\server\share" followed by the rest; false when either name is missing.
bool ParseShare(std::u16string_view afterSlashes, WindowsPath* path)
{
    size_t serverEnd = 0;
    while (serverEnd < afterSlashes.size() && !IsSeparator(afterSlashes[serverEnd]))
        ++serverEnd;
    // If no separator follows the server, this starts beyond the text and the check below refuses
    // the path; "\\server\" has an empty share and is refused too.
    size_t shareEnd = serverEnd + 1;
    while (shareEnd < afterSlashes.size() && !IsSeparator(afterSlashes[shareEnd]))
        ++shareEnd;
    if (serverEnd == 0 || shareEnd > afterSlashes.size() || shareEnd == serverEnd + 1)
        return Fail(ERROR_BAD_PATHNAME);
    path->root = u"\\\\";
    path->root.append(afterSlashes.substr(0, serverEnd));
    path->root += kBackslash;
    path->root.append(afterSlashes.substr(serverEnd + 1, shareEnd - serverEnd - 1));
    AppendParts(afterSlashes.substr(std::min(shareEnd, afterSlashes.size())), path);
    return true;
}

// \\?\ and \\.\ (the device namespace), which name drives and shares here.
bool ParsePrefixed(std::u16string_view rest, WindowsPath* path)
{
    // The size test comes first so that the character after the mark can be read. "UNC\srv\docs\a"
    // goes on as "srv\docs\a", the same form ParseShare gets for "\\srv\docs\a".
    if (rest.size() > kUncMark.size() && Fold(rest.substr(0, kUncMark.size())) == kUncMark &&
        IsSeparator(rest[kUncMark.size()]))
        return ParseShare(rest.substr(kUncMark.size() + 1), path);
    // No working folder applies after a prefix: "C:" and "C:\a" are taken, "C:a" is refused.
    if (HasDrive(rest) && (rest.size() == 2 || IsSeparator(rest[2]))) {
        path->root = rest.substr(0, 2);
        AppendParts(rest.substr(2), path);
        return true;
    }
    return Fail(ERROR_INVALID_NAME);
}

// Takes a Windows path apart, lexically, against the working folder; *verbatim tells a \\?\ path.
bool ParseWindowsPath(std::u16string_view text, WindowsPath* path, bool* verbatim)
{
    *verbatim = false;
    // Refusing empty text here is also what lets text[0] be read further down.
    if (text.empty() || text.find(u'\0') != std::u16string_view::npos)
        return Fail(ERROR_INVALID_NAME);
    const bool twoSeparators = text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1]);
    // Must come before the share test, which would otherwise take the "?" or "." for a server
    // name.
    if (twoSeparators && text.size() >= kPrefixLength && (text[2] == kVerbatimMark || text[2] == kDeviceMark) &&
        IsSeparator(text[3])) {
        *verbatim = text[2] == kVerbatimMark;
        return ParsePrefixed(text.substr(kPrefixLength), path);
    }
    if (twoSeparators)
        return ParseShare(text.substr(2), path);
    if (HasDrive(text)) {
        path->root = text.substr(0, 2);
        const bool rooted = text.size() > 2 && IsSeparator(text[2]);
        if (!rooted) {
            // "C:name" is relative to the drive's working folder, which only the current drive has.
            WindowsPath current = WindowsPathOfPosix(CurrentPosixFolder());
            // With C:\x as the working folder, "c:a" becomes c:\x\a, while "D:a" starts from that
            // drive's root and becomes D:\a.
            if (Fold(path->root) == Fold(current.root))
                path->parts = std::move(current.parts);
        }
        AppendParts(text.substr(2), path);
        return true;
    }
    // Without a drive the path belongs to the current one: from C:\x, "\a" gives C:\a and "a"
    // gives C:\x\a.
    WindowsPath current = WindowsPathOfPosix(CurrentPosixFolder());
    path->root = std::move(current.root);
    if (!IsSeparator(text[0]))
        path->parts = std::move(current.parts);
    AppendParts(text, path);
    return true;
}

// Uses lstat, so a symbolic link whose target is gone still exists. Other failures, such as a
// folder that may not be searched, also give false; errno then tells them apart, and Resolve reads
// it.
bool Exists(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// Lets unique_ptr close the folder on each way out of the search.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The entry of a folder whose Windows name equals the given one ignoring case; the least such entry
// when there are several, so that the choice never depends on the folder's order.
bool FindIgnoringCase(const std::string& folder, std::u16string_view windowsName, std::string* match)
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "/" : folder.c_str()));
    if (!dir)
        return false;
    const std::u16string wanted = Fold(windowsName);
    bool found = false;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == kPosixCurrent || name == kPosixParent)
            continue;
        // Entries are compared in their Windows form, the form the wanted name has, not by their
        // bytes on disk.
        std::u16string windows;
        AppendWindowsName(name, &windows);
        // The found test keeps the first hit from being compared with whatever the caller left in
        // *match. With "Readme" and "README" present, "README" wins, as its bytes sort lower.
        if (Fold(windows) == wanted && (!found || name < *match)) {
            match->assign(name);
            found = true;
        }
    }
    return found;
}

// Joins the names below the root, each tried exactly and then ignoring case, as long as the folders
// exist; what lies below the first missing name is kept as given.
std::string Resolve(const std::string& root, const WindowsPath& path, const std::vector<std::string>& names)
{
    std::string full = root;
    for (const auto& name : names)
        (full += '/') += name;
    if (full.empty())
        return "/";
    // A path spelled exactly as on disk is settled by this one call, without walking its folders.
    if (Exists(full))
        return full;
    std::string resolved = root;
    size_t i = 0;
    // Leaves i at the first name that could not be found. If only "docs" exists below /data,
    // Docs\New\a.txt resolves to /data/docs and then keeps New and a.txt, which suits a file about
    // to be created.
    for (; i < names.size(); ++i) {
        std::string candidate = resolved + '/' + names[i];
        if (Exists(candidate)) {
            resolved = std::move(candidate);
            continue;
        }
        std::string match;
        // Listing the folder helps only when the name is missing; for another error, such as a
        // parent that is no folder, the walk stops. The index serves both lists, so names must
        // match path.parts one for one.
        if (errno != ENOENT || !FindIgnoringCase(resolved, path.parts[i], &match))
            break;
        (resolved += '/') += match;
    }
    for (; i < names.size(); ++i)
        (resolved += '/') += names[i];
    return resolved;
}

// The mount's POSIX root and the POSIX form of each name, none looked up.
bool PosixNames(const WindowsPath& path, std::string* root, std::vector<std::string>* names)
{
    // The root alone picks the mount; an unknown share and an unknown drive give different errors.
    const PLATFORM::PathMount* mount = PLATFORM::BorrowPathMounts().FindWindowsRoot(path.root);
    if (!mount)
        return Fail(path.IsShare() ? ERROR_BAD_NETPATH : ERROR_PATH_NOT_FOUND);
    *root = mount->posixRoot;
    names->reserve(path.parts.size());
    for (const auto& part : path.parts) {
        std::string name;
        if (!AppendPosixName(part, &name))
            return Fail(ERROR_INVALID_NAME);
        names->push_back(std::move(name));
    }
    return true;
}

bool ToPosix(const WindowsPath& path, std::string* posixPath)
{
    std::string root;
    std::vector<std::string> names;
    if (!PosixNames(path, &root, &names))
        return false;
    *posixPath = Resolve(root, path, names);
    return true;
}

// The parent of "/a/b" is "/a"; that of "/a" is "/", not empty text.
std::string ParentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// Expects the status from lstat, so that a link can be told from its target.
DWORD AttributesOf(const std::string& path, const struct stat& status)
{
    DWORD attributes = 0;
    mode_t mode = status.st_mode;
    if (S_ISLNK(mode)) {
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        struct stat target;
        // A link reports its target's kind, so one to a folder is also a directory. A link whose
        // target can't be read counts as a regular file.
        mode = stat(path.c_str(), &target) == 0 ? target.st_mode : S_IFREG;
    }
    if (S_ISDIR(mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else if (S_ISREG(mode))
        attributes |= FILE_ATTRIBUTE_ARCHIVE;
    else
        attributes |= FILE_ATTRIBUTE_DEVICE;  // FIFOs, sockets and devices: never opened
    // Set when nobody may write, as with mode 0444; 0644 does not count, even if the calling user
    // can't write the file. Folders never get it.
    if (S_ISREG(mode) && (status.st_mode & kAnyWriteBits) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    const size_t slash = path.rfind('/');
    const std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    // Dot files such as ".profile" count as hidden; "." and ".." do not, nor does "/", whose name
    // here is empty.
    if (name.size() > 1 && name[0] == '.' && name != kPosixParent)
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}

}  // namespace

// The result need not exist: names not found on disk are kept as given.
bool WindowsPathToPosix(std::u16string_view windowsPath, std::string* posixPath)
{
    WindowsPath path;
    bool verbatim;
    return ParseWindowsPath(windowsPath, &path, &verbatim) && ToPosix(path, posixPath);
}

// A path that both conversions turn down gets its last error from the general one, which runs
// last.
bool WindowsPathToExactPosix(std::u16string_view windowsPath, std::string* posixPath)
{
    return PLATFORM::ShortWindowsToExactPosix(windowsPath, PLATFORM::BorrowPathMounts(), posixPath) ||
           PLATFORM::GeneralWindowsToExactPosix(windowsPath, posixPath);
}

std::u16string PosixPathToWindows(std::string_view posixPath)
{
    std::u16string windowsPath;
    if (!PLATFORM::ShortPosixToWindows(posixPath, PLATFORM::BorrowPathMounts(), &windowsPath))
        windowsPath = PLATFORM::GeneralPosixToWindows(posixPath);
    return windowsPath;
}

bool PLATFORM::GeneralWindowsToExactPosix(std::u16string_view windowsPath, std::string* posixPath)
{
    WindowsPath path;
    bool verbatim;
    std::string root;
    std::vector<std::string> names;
    if (!ParseWindowsPath(windowsPath, &path, &verbatim) || !PosixNames(path, &root, &names))
        return false;
    *posixPath = std::move(root);
    for (const auto& name : names)
        (*posixPath += '/') += name;
    // An empty mount root with no names below it means the top folder.
    if (posixPath->empty())
        *posixPath = "/";
    return true;
}

std::u16string PLATFORM::GeneralPosixToWindows(std::string_view posixPath)
{
    return Format(WindowsPathOfPosix(posixPath));
}

// Works on the text and the working folder; whether the file exists is not checked.
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart)
{
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowsPath path;
    bool verbatim;
    const std::u16string_view given(fileName);
    if (!ParseWindowsPath(given, &path, &verbatim))
        return 0;
    // A \\?\ path is taken as it stands, as Windows does.
    const std::u16string full = verbatim ? std::u16string(given) : Format(path);
    // The terminator needs a place too. "C:\a" has 4 characters: a buffer of 4 gets 5 back, the
    // size needed, and a buffer of 5 is filled and gets 4 back.
    if (!buffer || bufferLength <= full.size())
        return static_cast<DWORD>(full.size() + 1);
    std::memcpy(buffer, full.c_str(), (full.size() + 1) * sizeof(WCHAR));
    if (filePart) {
        // Points into the caller's buffer at the last name, or is null when the path ends in a
        // backslash and so names a folder.
        const size_t last = full.find_last_of(kBackslash);
        *filePart = last == std::u16string::npos || last + 1 == full.size() ? nullptr : buffer + last + 1;
    }
    return static_cast<DWORD>(full.size());
}

DWORD GetFileAttributesW(LPCWSTR fileName)
{
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string posix;
    if (!WindowsPathToPosix(fileName, &posix))
        return INVALID_FILE_ATTRIBUTES;
    struct stat status;
    if (lstat(posix.c_str(), &status) == 0)
        return AttributesOf(posix, status);
    // Saved first, because the Exists call below overwrites errno. A missing file in an existing
    // folder and a missing folder give different errors, which callers may tell apart.
    const int error = errno;
    if (error == ENOENT && !Exists(ParentOf(posix)))
        SetLastError(ERROR_PATH_NOT_FOUND);
    else if (error == ENOTDIR)
        SetLastError(ERROR_PATH_NOT_FOUND);
    else
        SetLastErrorFromErrno(error);
    return INVALID_FILE_ATTRIBUTES;
}
