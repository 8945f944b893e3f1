/*
 * Works on Windows paths as text; only the existence test and the lookup of the application folder
 * reach outside the string. Two separate root parsers serve different needs: FindPathRoot
 * classifies strictly and may answer None, while GetPathRoot returns some root text for every
 * non-null path. PathExists relies on the latter to know where trimming must stop. No state is
 * kept between calls.
 */
#include "common/PathUtil.h"

#include <boost/algorithm/string/trim.hpp>

#include "Prefhold.h"
#include "Wordmill/frame/Boundary.h"
#include "common/CharNames.h"
#include "platform/Paths.h"
#include "wordmill/Error.h"

namespace {

constexpr char16_t kPathSeparators[] = u"\\/";
constexpr char16_t kParentFolder[] = u"..";

// What a path without a long or share prefix skips before its root can end: the drive and colon.
constexpr size_t kDriveLength = 2;

bool IsDriveLetter(WCHAR ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

bool IsBlank(WCHAR ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\v' || ch == u'\f';
}

// Length of the run of non-separators at the start of text.
template <typename IsSeparator>
size_t NameLength(std::u16string_view text, IsSeparator isSeparator)
{
    size_t length = 0;
    while (length < text.size() && !isSeparator(text[length]))
        ++length;
    return length;
}

}  // namespace

PathRootKind FindPathRoot(std::u16string_view path, bool slashesCount)
{
    const auto isSeparator = [slashesCount](WCHAR ch) {
        return ch == kPathSeparator || (slashesCount && ch == kSlash);
    };
    // The size test comes first so that path[2] can be read; "c:" alone is therefore not a drive
    // root.
    if (path.size() > kDriveLength && IsDriveLetter(path[0]) && path[1] == kColon && isSeparator(path[kDriveLength]))
        return PathRootKind::Drive;
    if (path.size() < kSharePathPrefix.size() || !isSeparator(path[0]) || !isSeparator(path[1]))
        return PathRootKind::None;
    // Takes a non-empty name closed by a separator from the front of rest.
    const auto takeName = [&](std::u16string_view& rest) {
        // For "\\srv\data\x" rest goes from "srv\data\x" to "data\x" to "x", which gives Share. In
        // "\\srv\data" the second name runs to the end without a separator, so the result is None.
        const size_t length = NameLength(rest, isSeparator);
        if (length == 0 || length == rest.size())
            return false;
        rest.remove_prefix(length + 1);
        return true;
    };
    std::u16string_view rest = path.substr(kSharePathPrefix.size());
    const bool hasServer = takeName(rest);
    const bool hasShare = hasServer && takeName(rest);
    return hasShare ? PathRootKind::Share : PathRootKind::None;
}

bool HasFileSystemRoot(const CStringW& path)
{
    return FindPathRoot(path.view(), true) != PathRootKind::None;
}

std::u16string GetPathRoot(const WCHAR* path)
{
    if (!path)
        return {};
    const std::u16string_view text(path);
    size_t skip = kDriveLength;
    bool network = false;
    // Longest prefix first: a "\\?\UNC\" path also starts with "\\?\" and with "\\", so another
    // order would pick the wrong skip.
    if (text.starts_with(kLongUncPathPrefix)) {
        skip = kLongUncPathPrefix.size();
        network = true;
    } else if (text.starts_with(kLongPathPrefix)) {
        skip = kLongPathPrefix.size();
    } else if (text.starts_with(kSharePathPrefix)) {
        skip = kSharePathPrefix.size();
        network = true;
    }
    size_t start = skip;
    if (network) {
        // A network root spans two names, so the search for its end starts after the server. In
        // "\\server\share\x" serverEnd is 8, start 9 and rootEnd 14, and the root is the first 15
        // characters.
        const size_t serverEnd = text.find(kPathSeparator, skip);
        start = serverEnd == std::u16string_view::npos ? text.size() : serverEnd + 1;
    }
    std::u16string root;
    if (start < text.size()) {
        const size_t rootEnd = text.find(kPathSeparator, start);
        if (rootEnd != std::u16string_view::npos)
            root = text.substr(0, rootEnd + 1);
    }
    // No closing backslash was found after start, as in "c:" or "\\server\share": the whole path
    // serves as root. An empty path ends up as a single backslash.
    if (root.empty())
        root = text;
    if (!root.ends_with(kPathSeparator))
        root.push_back(kPathSeparator);
    return root;
}

bool PathExists(const WCHAR* path)
{
    if (!path)
        return false;
    std::u16string trimmed(path);
    const size_t rootLength = GetPathRoot(path).size();
    // "c:\dir\\" has a root of 3 characters and is cut to "c:\dir", while "c:\" keeps its
    // backslash, since "c:" would mean the current folder of that drive. When the root is the
    // whole path plus a backslash, rootLength exceeds the size and nothing is cut.
    while (trimmed.size() > rootLength && trimmed.ends_with(kPathSeparator))
        trimmed.pop_back();
    // Any failure of the query counts as absent, including one for lack of access.
    return GetFileAttributesW(trimmed.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool PathExists(const std::u16string& path)
{
    return PathExists(path.c_str());
}

std::u16string& JoinPath(std::u16string& folder, std::u16string_view name)
{
    // Trimmed before the backslash test, as a trailing blank would hide a backslash already there.
    // An empty folder gets no backslash, so the result is name alone.
    boost::algorithm::trim_if(folder, IsBlank);
    if (!folder.empty() && !folder.ends_with(kPathSeparator))
        folder.push_back(kPathSeparator);
    folder.append(name);
    return folder;
}

std::u16string JoinedPath(std::u16string folder, std::u16string_view name)
{
    JoinPath(folder, name);
    return folder;
}

bool IsPlainFileName(std::u16string_view name)
{
    // The two dots are refused anywhere in the name, so "a..b" fails as well.
    return name.find_first_of(kPathSeparators) == std::u16string_view::npos &&
           name.find(kParentFolder) == std::u16string_view::npos;
}

HRESULT GetAppFilePath(const std::u16string& name, std::u16string* out)
{
    return Boundary(__FILE__, [&] {
        std::u16string folder;
        const HRESULT hr = PREFHOLD::GetAppPath(&folder);
        WM_THROW_IF_FAILED(hr, u"Getting path");
        *out = JoinedPath(std::move(folder), name);
        return hr;
    });
}

CStringW GetLowerExtension(const CStringW& path, const WCHAR* defaultExtension)
{
    const size_t dot = path.view().rfind(kDot);
    // Either slash ends a folder name here. In "c:/v1.2/readme" the dot is at 5 and the last
    // separator at 7, so the dot belongs to a folder and the default is returned.
    const size_t separator = path.view().find_last_of(u"\\/");
    if (dot == std::u16string_view::npos || (separator != std::u16string_view::npos && separator > dot))
        return CStringW(defaultExtension);
    CStringW extension(path.view().substr(dot + 1));
    extension.MakeLower();
    return extension;
}
